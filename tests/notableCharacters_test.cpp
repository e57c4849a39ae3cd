/*
 * Checks, from tables of cases, two functions for characters that a reader may not see or may take
 * for ASCII: firstNotable, which finds the first such character in a text and gives nothing when
 * there is none, and describeCharacter, which writes a code point out as text. Both tests trace a
 * label for each row, so a failure names its case. The texts are UTF-8, some spelled as bytes and
 * some converted by utf8, and one starts with a byte that is not valid UTF-8.
 */
#include "io/notableCharacters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/utf8Text.h"

TEST(firstNotable, findsTheFirstInvisibleCharacterOrLookAlike) {
  // Three emoji held together by two joiners take 4 + 3 + 4 + 3 + 4 = 18 bytes, hence the offset
  // of 18 for the space put right after them. Alone, the sequence must give nothing, since each
  // joiner stands between two emoji.
  const std::string family = utf8(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
  const struct {
    const char* what;
    std::string text;
    // Empty where the text has nothing to report. Otherwise the values are offset, length, code
    // point, name, look-alike and invisible, in that order.
    std::optional<notableCharacter> found;
  } cases[] = {
      {"a zero width space", "dump\xe2\x80\x8b",
       notableCharacter{4, 3, 0x200b, "ZERO WIDTH SPACE", '\0', true}},
      {"a no-break space", "set\xc2\xa0x",
       notableCharacter{3, 2, 0xa0, "NO-BREAK SPACE", ' ', true}},
      {"an ideographic space", utf8(U"x\u3000"),
       notableCharacter{1, 3, 0x3000, "IDEOGRAPHIC SPACE", ' ', true}},
      {"a word joiner", utf8(U"a\u2060b"),
       notableCharacter{1, 3, 0x2060, "WORD JOINER", '\0', true}},
      {"a Hangul filler", utf8(U"\u3164"),
       notableCharacter{0, 3, 0x3164, "HANGUL FILLER", ' ', true}},
      {"a soft hyphen", utf8(U"\u00AD5"), notableCharacter{0, 2, 0xad, "SOFT HYPHEN", '-', true}},
      {"a right-to-left override", utf8(U"a\u202E"),
       notableCharacter{1, 3, 0x202e, "RIGHT-TO-LEFT OVERRIDE", '\0', true}},
      {"an unassigned default-ignorable code point", utf8(U"\U000E0FFF"),
       notableCharacter{0, 4, 0xe0fff, "", '\0', true}},
      {"a fullwidth equals sign", utf8(U"x \uFF1D 5"),
       notableCharacter{2, 3, 0xff1d, "FULLWIDTH EQUALS SIGN", '=', false}},
      {"a curly quote", utf8(U"\u201Chello\u201D"),
       notableCharacter{0, 3, 0x201c, "LEFT DOUBLE QUOTATION MARK", '"', false}},
      {"an apostrophe", utf8(U"it\u2019s"),
       notableCharacter{2, 3, 0x2019, "RIGHT SINGLE QUOTATION MARK", '\'', false}},
      {"a prime", utf8(U"\u2032a"), notableCharacter{0, 3, 0x2032, "PRIME", '\'', false}},
      {"a minus sign", utf8(U"\u22125"), notableCharacter{0, 3, 0x2212, "MINUS SIGN", '-', false}},
      {"an en dash", utf8(U"\u20135"), notableCharacter{0, 3, 0x2013, "EN DASH", '-', false}},
      {"a fullwidth number sign", utf8(U"\uFF03 note"),
       notableCharacter{0, 3, 0xff03, "FULLWIDTH NUMBER SIGN", '#', false}},
      {"a fullwidth digit", utf8(U"1\uFF15"),
       notableCharacter{1, 3, 0xff15, "FULLWIDTH DIGIT FIVE", '5', false}},
      {"a mathematical digit", utf8(U"\U0001D7D3"),
       notableCharacter{0, 4, 0x1d7d3, "MATHEMATICAL BOLD DIGIT FIVE", '5', false}},
      {"an emoji that passes for a minus sign", utf8(U"\u2796"),
       notableCharacter{0, 3, 0x2796, "HEAVY MINUS SIGN", '-', false}},
      {"the first of two", utf8(U"a\u200B\u00A0"),
       notableCharacter{1, 3, 0x200b, "ZERO WIDTH SPACE", '\0', true}},
      {"after bytes that are no UTF-8", "\xff\xe2\x80\x8b",
       notableCharacter{1, 3, 0x200b, "ZERO WIDTH SPACE", '\0', true}},
      {"after an emoji sequence", family + "\xe2\x80\x8b",
       notableCharacter{18, 3, 0x200b, "ZERO WIDTH SPACE", '\0', true}},
      {"a joiner that joins an emoji to nothing", utf8(U"\U0001F468\u200D"),
       notableCharacter{4, 3, 0x200d, "ZERO WIDTH JOINER", '\0', true}},
      {"a joiner with a mark after it, in one cluster", utf8(U"x\u200D\u0301"),
       notableCharacter{1, 3, 0x200d, "ZERO WIDTH JOINER", '\0', true}},
      {"a variation selector after a digit, outside a keycap", utf8(U"1\uFE0F"),
       notableCharacter{1, 3, 0xfe0f, "VARIATION SELECTOR-16", '\0', true}},
      {"ASCII, letters, ideographs and marks", utf8(U"set x = \u00E9\u65E5e\u0301"), std::nullopt},
      {"an emoji sequence", family, std::nullopt},
      {"a keycap and a subdivision flag",
       utf8(U"#\uFE0F\u20E3\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"),
       std::nullopt},
      {"a keycap after more ASCII, its digit in it", utf8(U"add x 1\uFE0F\u20E3"), std::nullopt},
      {"after a CR and an LF", "a\r\n\xc2\xa0",
       notableCharacter{3, 2, 0xa0, "NO-BREAK SPACE", ' ', true}},
      {"an Arabic number sign, which prints", utf8(U"\u0600\u0661"), std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<notableCharacter> found = firstNotable(c.text);
    // A mismatch ends the whole test here, so the lines below never read through an empty c.found;
    // the rows after it are then not run.
    ASSERT_EQ(found.has_value(), c.found.has_value());
    if (!found) continue;
    // Offsets count bytes, not characters: the invalid byte 0xff before a zero width space puts
    // that space at 1, and "a", CR and LF put a no-break space at 3.
    EXPECT_EQ(found->offset, c.found->offset);
    // The size of the character in UTF-8: 2 for U+00A0, 3 for U+200B, 4 for U+1D7D3.
    EXPECT_EQ(found->length, c.found->length);
    EXPECT_EQ(found->codePoint, c.found->codePoint);
    // An unassigned code point such as U+E0FFF is still found, with an empty name.
    EXPECT_EQ(found->name, c.found->name);
    // '\0' means that the character passes for no ASCII one, as with the zero width space.
    EXPECT_EQ(found->looksLike, c.found->looksLike);
    // Not the opposite of having a look-alike: a soft hyphen is invisible and also has '-'.
    EXPECT_EQ(found->invisible, c.found->invisible);
  }
}

// The number is in upper-case hexadecimal, padded to four digits (0x41 gives U+0041) and longer
// when it needs to be (0x10ffff gives U+10FFFF). A space and the name follow only if there is a
// name, so U+E0FFF, notable but nameless, ends after its digits.
TEST(describeCharacter, givesTheCodePointAndItsNameWhenItIsNotable) {
  const struct {
    char32_t codePoint;
    const char* described;
  } cases[] = {
      {0x200b, "U+200B ZERO WIDTH SPACE"},
      {0xa0, "U+00A0 NO-BREAK SPACE"},
      {0xff1d, "U+FF1D FULLWIDTH EQUALS SIGN"},
      {0x1f7f0, "U+1F7F0 HEAVY EQUALS SIGN"},
      {0xe01ef, "U+E01EF VARIATION SELECTOR-256"},
      {0x41, "U+0041"},
      {0, "U+0000"},
      {0xe0fff, "U+E0FFF"},
      {0x10ffff, "U+10FFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.described);
    EXPECT_EQ(describeCharacter(c.codePoint), c.described);
  }
}
