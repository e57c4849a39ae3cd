#!/usr/bin/env python3
"""Writes io/displayWidthTable.h, the code points that take 0 or 2 terminal columns.

    python3 io/generateDisplayWidth.py /usr/share/unicode [--check]

Zero columns: General_Category Mn, Me and Cf, but U+00AD SOFT HYPHEN and the
Prepended_Concatenation_Mark characters (U+0600 ARABIC NUMBER SIGN and the like, PropList.txt),
which print; the Hangul medial vowels and final consonants, Hangul_Syllable_Type V and T
(HangulSyllableType.txt), which join the leading consonant before them; and U+200B ZERO WIDTH
SPACE. Two columns: East_Asian_Width W or F. A code point in both sets takes zero. Every other
code point takes one.
"""

import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
import unicodeData  # noqa: E402

GENERATOR = "generateDisplayWidth.py"


def zero_width_code_points(folder):
    points = unicodeData.unicode_data(folder)
    zero = {code for code, (_, category) in points.items() if category in ("Mn", "Me", "Cf")}
    zero.discard(0x00AD)
    prop_list = unicodeData.properties(unicodeData.read(folder, "PropList.txt"))
    zero -= prop_list["Prepended_Concatenation_Mark"]
    hangul = unicodeData.properties(unicodeData.read(folder, "HangulSyllableType.txt"))
    zero |= hangul["V"] | hangul["T"]
    zero.add(0x200B)
    return zero


def main():
    folder = unicodeData.folder_from_arguments(GENERATOR)
    east_asian_width = unicodeData.read(folder, "EastAsianWidth.txt")
    version = unicodeData.version_of(east_asian_width, "EastAsianWidth.txt")
    wide = unicodeData.properties(east_asian_width)  # unlisted code points are N
    widths = {code: 2 for code in wide.get("W", set()) | wide.get("F", set())}
    widths.update({code: 0 for code in zero_width_code_points(folder)})

    sources = ["UnicodeData.txt", "EastAsianWidth.txt", "PropList.txt", "HangulSyllableType.txt"]
    lines = unicodeData.header(GENERATOR, sources, version)
    lines += [
        "// The code points that take 0 or 2 terminal columns, as sorted runs that neither overlap nor",
        "// touch with the same width; every code point outside them takes 1.",
        "struct displayWidthRange {",
        "  char32_t first;",
        "  char32_t last;  // inclusive",
        "  int width;",
        "};",
        "",
        "inline constexpr displayWidthRange displayWidthRanges[] = {",
    ]
    runs = unicodeData.runs_of(widths)
    entries = [f"{{0x{first:05x}, 0x{last:05x}, {width}}}," for first, last, width in runs]
    lines += unicodeData.four_a_line(entries)
    lines += ["};", ""]
    unicodeData.write_or_check("displayWidthTable.h", lines)


if __name__ == "__main__":
    main()
