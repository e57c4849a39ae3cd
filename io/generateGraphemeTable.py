#!/usr/bin/env python3
"""Writes io/graphemeTable.h, the properties that cut text into extended grapheme clusters and
tell an emoji sequence, for every code point.

    python3 io/generateGraphemeTable.py /usr/share/unicode [--check]

Grapheme_Cluster_Break from auxiliary/GraphemeBreakProperty.txt (a code point it does not list
is Other); Extended_Pictographic, Emoji, Emoji_Presentation, Emoji_Modifier_Base and
Emoji_Modifier from emoji/emoji-data.txt.
"""

import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
import unicodeData  # noqa: E402

GENERATOR = "generateGraphemeTable.py"

# The Grapheme_Cluster_Break values, in the order of the enumeration written below; Other first,
# so that it is the value of a code point the table leaves out.
BREAK_VALUES = [
    ("Other", "other"),
    ("CR", "carriageReturn"),
    ("LF", "lineFeed"),
    ("Control", "control"),
    ("Extend", "extend"),
    ("ZWJ", "zeroWidthJoiner"),
    ("Regional_Indicator", "regionalIndicator"),
    ("Prepend", "prepend"),
    ("SpacingMark", "spacingMark"),
    ("L", "leadingJamo"),
    ("V", "vowelJamo"),
    ("T", "trailingJamo"),
    ("LV", "syllableLV"),
    ("LVT", "syllableLVT"),
]
# The emoji properties, each a bit of `emojiProperties`.
EMOJI_BITS = [
    ("Extended_Pictographic", "extendedPictographic"),
    ("Emoji", "emojiCharacter"),
    ("Emoji_Presentation", "emojiPresentation"),
    ("Emoji_Modifier_Base", "emojiModifierBase"),
    ("Emoji_Modifier", "emojiModifier"),
]


def main():
    folder = unicodeData.folder_from_arguments(GENERATOR)
    break_text = unicodeData.read(folder, "auxiliary/GraphemeBreakProperty.txt")
    version = unicodeData.version_of(break_text, "GraphemeBreakProperty.txt")
    emoji_text = unicodeData.read(folder, "emoji/emoji-data.txt")
    breaks = unicodeData.properties(break_text)
    emoji = unicodeData.properties(emoji_text)
    known = {name for name, _ in BREAK_VALUES}
    if set(breaks) - known:
        raise SystemExit(f"GraphemeBreakProperty.txt has new values: {set(breaks) - known}")

    values = {}
    for number, (name, _) in enumerate(BREAK_VALUES):
        for code in breaks.get(name, ()):
            values[code] = (number, 0)
    for bit, (name, _) in enumerate(EMOJI_BITS):
        for code in emoji[name]:
            number, bits = values.get(code, (0, 0))
            values[code] = (number, bits | 1 << bit)

    sources = ["auxiliary/GraphemeBreakProperty.txt", "emoji/emoji-data.txt"]
    lines = unicodeData.header(GENERATOR, sources, version)
    lines += [
        "// Each code point's Grapheme_Cluster_Break value and emoji properties, as sorted runs that",
        "// neither overlap nor touch with the same properties; a code point outside them is Other and",
        "// no emoji.",
        "enum class graphemeBreak : unsigned char {",
    ]
    lines += unicodeData.aligned([(f"  {identifier},", name) for name, identifier in BREAK_VALUES])
    lines += ["};", "", "// The bits of graphemeRange::emojiProperties.", "enum emojiProperty : unsigned char {"]
    lines += unicodeData.aligned(
        [(f"  {identifier} = {1 << bit},", name) for bit, (name, identifier) in enumerate(EMOJI_BITS)]
    )
    lines += [
        "};",
        "",
        "struct graphemeRange {",
        "  char32_t first;",
        "  char32_t last;  // inclusive",
        "  graphemeBreak breakValue;",
        "  unsigned char emojiProperties;",
        "};",
        "",
        "inline constexpr graphemeRange graphemeRanges[] = {",
    ]
    names = [identifier for _, identifier in BREAK_VALUES]
    for first, last, (number, bits) in unicodeData.runs_of(values):
        lines.append(
            f"    {{0x{first:05x}, 0x{last:05x}, graphemeBreak::{names[number]}, {bits}}},"
        )
    lines += ["};", ""]
    unicodeData.write_or_check("graphemeTable.h", lines)


if __name__ == "__main__":
    main()
