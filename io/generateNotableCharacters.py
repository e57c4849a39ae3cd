#!/usr/bin/env python3
"""Writes io/notableCharacterTable.h: the characters that a diagnostic names, because they cannot
be seen or pass for a character the script language gives a meaning to.

    python3 io/generateNotableCharacters.py /usr/share/unicode [--check]

Invisible: General_Category Cf (format characters) but the Prepended_Concatenation_Mark ones
(U+0600 ARABIC NUMBER SIGN and the like, which print), Zs (spaces) but U+0020, every
Default_Ignorable_Code_Point (DerivedCoreProperties.txt: the zero-width characters, variation
selectors, the Hangul fillers, unassigned code points kept for more of them), and U+2800 BRAILLE
PATTERN BLANK, which prints as a blank. Look-alikes: the hand-picked LOOK_ALIKES below, the
confusables people meet when a script is typed on a phone, pasted from a word processor or typed
with an East Asian input method, each named here from UnicodeData.txt.
"""

import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
import unicodeData  # noqa: E402

GENERATOR = "generateNotableCharacters.py"

# The ASCII characters the language gives a meaning to (the assignment's "=", the string's
# double quote, the single quote that also closes a quoted word, the word separator, the comment's
# "#", the digits and minus sign of integers), each with the characters that pass for it.
LOOK_ALIKES = {
    "=": [0xFF1D, 0xFE66, 0x207C, 0x208C, 0xA78A, 0x1400, 0x30A0, 0x2E40, 0x2550, 0x1F7F0],
    '"': [0x201C, 0x201D, 0x201E, 0x201F, 0x2033, 0x2036, 0x02BA, 0x02DD, 0x02EE, 0x3003,
          0x301D, 0x301E, 0x301F, 0xFF02, 0x05F4, 0x2E42, 0x275D, 0x275E],
    "'": [0x2018, 0x2019, 0x201A, 0x201B, 0x2032, 0x2035, 0x02B9, 0x02BB, 0x02BC, 0x02C8,
          0x02CA, 0x00B4, 0xFF07, 0x05F3, 0x055A, 0xA78C, 0x1FBF, 0x1FFD, 0x0374, 0x275B,
          0x275C],
    "#": [0xFF03, 0xFE5F, 0x266F, 0x2317],
    "-": [0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015, 0x2212, 0xFE63, 0xFF0D, 0x2043,
          0x02D7, 0x2796, 0x058A, 0x1806, 0x2E3A, 0x2E3B, 0x30FC, 0xFE58, 0x207B, 0x208B,
          0x2500, 0x23AF, 0x00AD, 0x1680],
    # The invisible characters that show as a blank; the other spaces are added below.
    " ": [0x115F, 0x1160, 0x3164, 0xFFA0, 0x2800],
}
# Fullwidth, mathematical and segmented digits, ten in a row from a zero.
DIGIT_ZEROS = [0xFF10, 0x1D7CE, 0x1D7D8, 0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1FBF0]


def cpp_character(character):
    return {"\0": "'\\0'", "'": "'\\''"}.get(character, f"'{character}'")


def main():
    folder = unicodeData.folder_from_arguments(GENERATOR)
    points = unicodeData.unicode_data(folder)
    derived = unicodeData.read(folder, "DerivedCoreProperties.txt")
    version = unicodeData.version_of(derived, "DerivedCoreProperties.txt")
    prop_list = unicodeData.properties(unicodeData.read(folder, "PropList.txt"))
    ignorable = unicodeData.properties(derived)["Default_Ignorable_Code_Point"]

    format_characters = {code for code, (_, category) in points.items() if category == "Cf"}
    spaces = {code for code, (_, category) in points.items() if category == "Zs"} - {0x20}
    invisible = (format_characters - prop_list["Prepended_Concatenation_Mark"]) | spaces
    invisible |= ignorable | {0x2800}

    looks_like = {code: " " for code in spaces}
    for character, codes in LOOK_ALIKES.items():
        looks_like.update({code: character for code in codes})
    for zero in DIGIT_ZEROS:
        looks_like.update({zero + digit: str(digit) for digit in range(10)})

    named = {}
    for code in sorted((invisible & points.keys()) | looks_like.keys()):
        name = points.get(code, ("", ""))[0]
        if not name or name.startswith("<"):
            raise SystemExit(f"U+{code:04X} has no name in UnicodeData.txt")
        named[code] = (looks_like.get(code, "\0"), name)

    sources = ["UnicodeData.txt", "DerivedCoreProperties.txt", "PropList.txt"]
    lines = unicodeData.header(GENERATOR, sources, version)
    lines += [
        "// The invisible code points, as sorted runs that neither overlap nor touch.",
        "struct invisibleRange {",
        "  char32_t first;",
        "  char32_t last;  // inclusive",
        "};",
        "",
        "inline constexpr invisibleRange invisibleRanges[] = {",
    ]
    runs = unicodeData.runs_of({code: True for code in invisible})
    lines += unicodeData.four_a_line([f"{{0x{first:05x}, 0x{last:05x}}}," for first, last, _ in runs])
    lines += [
        "};",
        "",
        "// The names of the characters below, one after another, so that the table holds no pointer",
        "// that a start-up would have to relocate.",
        "inline constexpr char characterNames[] =",
    ]
    lines += [f'    "{name}"' for _, name in named.values()]
    lines[-1] += ";"
    lines += [
        "",
        "// The assigned invisible characters and the look-alikes, sorted by code point, each with the",
        "// ASCII character it passes for ('\\0' for none) and where in characterNames its name is.",
        "struct namedCharacter {",
        "  char32_t codePoint;",
        "  char looksLike;",
        "  unsigned short nameStart;",
        "  unsigned char nameLength;",
        "};",
        "",
        "inline constexpr namedCharacter namedCharacters[] = {",
    ]
    entries = []
    start = 0
    for code, (character, name) in named.items():
        entries.append((f"    {{0x{code:05x}, {cpp_character(character)}, {start}, {len(name)}}},", name))
        start += len(name)
    lines += unicodeData.aligned(entries)
    lines += ["};", ""]
    unicodeData.write_or_check("notableCharacterTable.h", lines)


if __name__ == "__main__":
    main()
