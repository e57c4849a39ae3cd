#!/usr/bin/env python3
"""Writes io/displayWidthTable.h, the code points that take 0 or 2 terminal columns.

Regenerate (Debian's unicode-data package puts the files under /usr/share/unicode):
    python3 io/generateDisplayWidth.py /usr/share/unicode io/displayWidthTable.h

Zero columns: General_Category Mn, Me and Cf (but U+00AD SOFT HYPHEN takes one), the Hangul
medial vowels and final consonants U+1160..U+11FF, and U+200B ZERO WIDTH SPACE. Two columns:
East_Asian_Width W or F. A code point in both sets takes zero. Every other code point takes one.
"""

import pathlib
import re
import sys

REGENERATE = "python3 io/generateDisplayWidth.py /usr/share/unicode io/displayWidthTable.h"


def zero_width_code_points(unicode_data):
    zero = set()
    range_start = None
    for line in unicode_data.splitlines():
        fields = line.split(";")
        code, name, category = int(fields[0], 16), fields[1], fields[2]
        # A range of code points is given by its first and its last line.
        if name.endswith(", First>"):
            range_start = code
            continue
        first = range_start if name.endswith(", Last>") else code
        range_start = None
        if category in ("Mn", "Me", "Cf"):
            zero.update(range(first, code + 1))
    zero.discard(0x00AD)
    zero.update(range(0x1160, 0x1200))
    zero.add(0x200B)
    return zero


def wide_code_points(east_asian_width):
    wide = set()
    entry = re.compile(r"^([0-9A-F]+)(?:\.\.([0-9A-F]+))?\s*;\s*(\w+)")
    for line in east_asian_width.splitlines():
        match = entry.match(line)
        if not match:
            continue  # a comment or a blank line; unlisted code points are N
        first = int(match.group(1), 16)
        last = int(match.group(2), 16) if match.group(2) else first
        if match.group(3) in ("W", "F"):
            wide.update(range(first, last + 1))
    return wide


def ranges_of(widths):
    """Sorted, merged (first, last, width) runs of the code points in `widths`."""
    runs = []
    for code in sorted(widths):
        width = widths[code]
        if runs and runs[-1][1] == code - 1 and runs[-1][2] == width:
            runs[-1][1] = code
        else:
            runs.append([code, code, width])
    return runs


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: " + REGENERATE)
    folder, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    east_asian_width = (folder / "EastAsianWidth.txt").read_text(encoding="utf-8")
    version = re.match(r"# EastAsianWidth-([0-9.]+)\.txt", east_asian_width)
    if not version:
        sys.exit("EastAsianWidth.txt does not open with its version")
    zero = zero_width_code_points((folder / "UnicodeData.txt").read_text(encoding="utf-8"))
    widths = {code: 2 for code in wide_code_points(east_asian_width)}
    widths.update({code: 0 for code in zero})

    lines = [
        f"// Generated from Unicode {version.group(1)} (UnicodeData.txt, EastAsianWidth.txt) by",
        "// io/generateDisplayWidth.py; do not edit. Regenerate from the source tree's root:",
        f"//   {REGENERATE}",
        "#pragma once",
        "",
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
    # Four runs a line, each printed at the same width, as clang-format lays out the list.
    entries = [f"{{0x{first:05x}, 0x{last:05x}, {width}}}," for first, last, width in ranges_of(widths)]
    lines += ["    " + " ".join(entries[i : i + 4]) for i in range(0, len(entries), 4)]
    lines += ["};", ""]
    output.write_text("\n".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main()
