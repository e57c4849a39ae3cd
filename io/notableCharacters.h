#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The characters that a diagnostic names, because a reader cannot see them or would take them
// for a character that the script language gives a meaning to. Both sets come from the Unicode
// data through io/generateNotableCharacters.py, whose opening comment lists them in full:
// - invisible: the format characters (General_Category Cf) but those that print (U+0600 ARABIC
//   NUMBER SIGN and the other Prepended_Concatenation_Mark characters), the spaces (Zs) other
//   than U+0020 (U+00A0 NO-BREAK SPACE, U+2000..U+200A, U+202F, U+205F, U+3000 IDEOGRAPHIC SPACE
//   among them), every Default_Ignorable_Code_Point (U+200B..U+200F, U+2060 WORD JOINER, U+FEFF,
//   the variation selectors, U+034F, the Hangul fillers U+115F, U+1160, U+3164 and U+FFA0, the
//   tags U+E0000..U+E0FFF, and unassigned code points kept for more such), and U+2800 BRAILLE
//   PATTERN BLANK;
// - look-alikes of "=", '"', "'", the space, "#", the digits and "-": fullwidth forms, curly,
//   prime and low quotes, dashes and the minus sign, mathematical and segmented digits, and the
//   like; each passes for one of those ASCII characters.
// The invisible spaces and blanks pass for a space, U+00AD SOFT HYPHEN for "-".
//   firstNotable("set\xc2\xa0x")  ->  offset 3, length 2, U+00A0, "NO-BREAK SPACE", ' ', invisible
//   describeCharacter(0xff1d)      ->  "U+FF1D FULLWIDTH EQUALS SIGN"

struct notableCharacter {
  std::size_t offset;  // in bytes of the text
  std::size_t length;  // in bytes
  char32_t codePoint;
  std::string_view name;  // its Unicode name; empty for an unassigned code point
  char looksLike;         // the ASCII character it passes for; '\0' when it passes for none
  bool invisible;         // prints as nothing or as blank space
};

// The first invisible character or look-alike in `text`, or none when it has neither. The
// invisible characters that play their part in an emoji sequence (showsVisibly) are left out.
[[gnu::cold]] std::optional<notableCharacter> firstNotable(std::string_view text);

// "U+" and the code point in upper-case hex, at least four digits, then a space and its name
// when it is an invisible character or a look-alike: "U+200B ZERO WIDTH SPACE", "U+0041".
[[gnu::cold]] std::string describeCharacter(char32_t codePoint);

[[gnu::cold]] bool isInvisible(char32_t codePoint);

// Whether the code point at `index` of one grapheme cluster's code points is an invisible
// character that a message or an excerpt shows in a visible form (io/diagnostic.h): every one but
// those an emoji sequence is made of, a ZWJ between two pictographs, a variation selector after an
// emoji (after an ASCII one, only in a keycap sequence such as "#\ufe0f\u20e3"), and the tags of
// an emoji tag sequence that ends with U+E007F CANCEL TAG.
[[gnu::cold]] bool showsVisibly(std::span<const char32_t> cluster, std::size_t index);
