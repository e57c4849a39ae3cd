#include "io/diagnostic.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "io/displayWidth.h"

namespace {

std::string repeated(std::string_view text, std::size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

std::string spaces(std::size_t count) { return std::string(count, ' '); }

}  // namespace

TEST(displayWidth, countsColumnsFromTheUnicodeData) {
  const struct {
    const char* what;
    char32_t codePoint;
    int width;
  } cases[] = {
      {"ASCII", U'a', 1},
      {"a control, never shown raw", 0x1b, 1},
      {"Latin-1", 0xe9, 1},
      {"soft hyphen, a format character that prints", 0xad, 1},
      {"combining acute accent", 0x301, 0},
      {"zero width space", 0x200b, 0},
      {"zero width joiner, a format character", 0x200d, 0},
      {"Hangul medial vowel, first", 0x1160, 0},
      {"Hangul final consonant, last", 0x11ff, 0},
      {"Ethiopic after the Hangul jamo", 0x1200, 1},
      {"Hangul leading consonant", 0x1100, 2},
      {"CJK ideograph", 0x65e5, 2},
      {"ideographic space, fullwidth", 0x3000, 2},
      {"a mark that is also wide takes none", 0x302a, 0},
      {"fullwidth A", 0xff21, 2},
      {"halfwidth katakana", 0xff71, 1},
      {"emoji grinning face", 0x1f600, 2},
      {"emoji heart, text by default", 0x2764, 1},
      {"unassigned in plane 2", 0x2fffd, 2},
      {"variation selector supplement", 0xe0100, 0},
      {"last code point", 0x10ffff, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(displayWidth(c.codePoint), c.width);
  }
}

TEST(escapeForTerminal, showsPrintableTextAndEscapesEveryOtherByte) {
  using std::string_literals::operator""s;
  const struct {
    const char* what;
    std::string text;
    std::string shown;
  } cases[] = {
      {"printable ASCII and the backslash", "set x = \"a\\x41\"", "set x = \"a\\x41\""},
      {"empty", "", ""},
      {"a colour sequence", "\x1b[31mred", "\\x1b[31mred"},
      {"a title sequence", "\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {"NUL", "a\0b"s, "a\\x00b"},
      {"DEL", "a\x7f", "a\\x7f"},
      {"a carriage return", "a\rb\r", "a\\x0db\\x0d"},
      {"a tab", "a\tb", "a\\x09b"},
      {"C1 CSI",
       "\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},
      {"C1, first and last", "\xc2\x80\xc2\x9f", "\\xc2\\x80\\xc2\\x9f"},
      {"no-break space after C1 prints", "\xc2\xa0", "\xc2\xa0"},
      {"Arabic letter mark", "\xd8\x9c", "\\xd8\\x9c"},
      {"left-to-right and right-to-left marks", "\xe2\x80\x8e\xe2\x80\x8f",
       "\\xe2\\x80\\x8e\\xe2\\x80\\x8f"},
      {"embeddings and overrides", "\xe2\x80\xaa\xe2\x80\xae", "\\xe2\\x80\\xaa\\xe2\\x80\\xae"},
      {"isolates", "\xe2\x81\xa6\xe2\x81\xa9", "\\xe2\\x81\\xa6\\xe2\\x81\\xa9"},
      {"line and paragraph separators", "\xe2\x80\xa8\xe2\x80\xa9",
       "\\xe2\\x80\\xa8\\xe2\\x80\\xa9"},
      {"byte order mark", "\xef\xbb\xbfset", "\\xef\\xbb\\xbfset"},
      {"beside the controls, what prints", "\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xaa\xef\xbb\xbe",
       "\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xaa\xef\xbb\xbe"},
      {"overlong of two bytes", "\xc0\xaf", "\\xc0\\xaf"},
      {"overlong of three bytes", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
      {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"last before the surrogates", "\xed\x9f\xbf", "\xed\x9f\xbf"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"U+10FFFF", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
      {"no lead byte past f4", "\xf5\x80", "\\xf5\\x80"},
      {"truncated at the end", "\xe2\x82", "\\xe2\\x82"},
      {"truncated before ASCII", "\xe2\x82x", "\\xe2\\x82x"},
      {"truncated before a character", "\xf0\x9f\x98\xc3\xa9", "\\xf0\\x9f\\x98\xc3\xa9"},
      {"a lone continuation byte", "\x80", "\\x80"},
      {"wide, combining and emoji characters",
       "\xe6\x97\xa5\xe6\x9c\xac e\xcc\x81 \xf0\x9f\x98\x80",
       "\xe6\x97\xa5\xe6\x9c\xac e\xcc\x81 \xf0\x9f\x98\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(escapeForTerminal(c.text), c.shown);
    EXPECT_EQ(escapeForTerminal(c.shown), c.shown);  // what comes out passes unchanged
  }
}

TEST(quoteWord, quotesAndCutsAfterThirtyTwoColumns) {
  const std::string wide = "\xe6\x97\xa5";      // 2 columns
  const std::string override = "\xe2\x80\xae";  // 3 escapes, 12 columns
  const std::string acute = "\xcc\x81";         // combining, no column
  const struct {
    const char* what;
    std::string word;
    std::string quoted;
  } cases[] = {
      {"a name", "x", "\"x\""},
      {"the empty word", "", "\"\""},
      {"a tab is escaped", "a\tb", "\"a\\x09b\""},
      {"a colour sequence", "\x1b[31m", "\"\\x1b[31m\""},
      {"32 columns whole", std::string(32, 'a'), "\"" + std::string(32, 'a') + "\""},
      {"33 columns cut", std::string(33, 'a'), "\"" + std::string(32, 'a') + "...\""},
      {"a megabyte name", std::string(1 << 20, 'n'), "\"" + std::string(32, 'n') + "...\""},
      {"wide characters", repeated(wide, 17), "\"" + repeated(wide, 16) + "...\""},
      {"a wide character is not split", std::string(31, 'a') + wide,
       "\"" + std::string(31, 'a') + "...\""},
      {"escapes", std::string(9, '\x01'), "\"" + repeated("\\x01", 8) + "...\""},
      {"an escape is not split", "a" + std::string(8, '\x01'),
       "\"a" + repeated("\\x01", 7) + "...\""},
      {"a control's escapes are not split", std::string(25, 'a') + override,
       "\"" + std::string(25, 'a') + "...\""},
      {"a mark on the last column stays", std::string(31, 'a') + "e" + acute,
       "\"" + std::string(31, 'a') + "e" + acute + "\""},
      {"a megabyte of marks is cut at 128 bytes", "e" + repeated(acute, 1 << 19),
       "\"e" + repeated(acute, 63) + "...\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string quoted = quoteWord(c.word);
    EXPECT_EQ(quoted, c.quoted);
    EXPECT_EQ(escapeForTerminal(quoted), quoted);
  }
}

TEST(showColumn, putsACaretUnderTheColumn) {
  const struct {
    const char* what;
    std::uint64_t lineNumber;
    std::string line;
    std::size_t column;
    std::string shown;
  } cases[] = {
      {"a plain line", 3, "set y 7", 7, "    3 | set y 7\n      |       ^\n"},
      {"leading spaces count", 3, "  set y 7", 9, "    3 |   set y 7\n      |         ^\n"},
      {"a carriage return is not shown", 1, "set y 7\r", 7, "    1 | set y 7\n      |       ^\n"},
      {"one past the end", 2, "set y", 6, "    2 | set y\n      |      ^\n"},
      {"far past the end", 2, "set y", 60, "    2 | set y\n      |      ^\n"},
      {"past a carriage return, at the end", 2, "set y\r", 7, "    2 | set y\n      |      ^\n"},
      {"tabs stay tabs", 4, "\tset\ty 7", 8, "    4 | \tset\ty 7\n      | \t   \t  ^\n"},
      {"a control byte is escaped", 5, "set \x01 7", 7,
       "    5 | set \\x01 7\n      |          ^\n"},
      {"a carriage return inside is escaped", 5, "a\rb", 3, "    5 | a\\x0db\n      |      ^\n"},
      {"a colour sequence", 5, "set \x1b[31mx 7", 12,
       "    5 | set \\x1b[31mx 7\n      | " + spaces(14) + "^\n"},
      {"a title sequence", 5, "set \x1b]0;t\x07 7", 12,
       "    5 | set \\x1b]0;t\\x07 7\n      | " + spaces(17) + "^\n"},
      {"DEL", 5, "set \x7f 7", 7, "    5 | set \\x7f 7\n      | " + spaces(9) + "^\n"},
      {"C1 CSI", 5, "set \xc2\x9b 7", 8, "    5 | set \\xc2\\x9b 7\n      | " + spaces(13) + "^\n"},
      {"a right-to-left override", 5, "set \xe2\x80\xae 7", 9,
       "    5 | set \\xe2\\x80\\xae 7\n      | " + spaces(17) + "^\n"},
      {"a byte order mark", 1, "\xef\xbb\xbfset", 4,
       "    1 | \\xef\\xbb\\xbfset\n      | " + spaces(12) + "^\n"},
      {"a lone continuation byte", 5, "set \x80 7", 7,
       "    5 | set \\x80 7\n      | " + spaces(9) + "^\n"},
      {"a caret inside a control's escapes points at its byte", 5, "a\xe2\x80\xae", 3,
       "    5 | a\\xe2\\x80\\xae\n      | " + spaces(5) + "^\n"},
      {"a caret inside a character points at it", 5, "a\xe6\x97\xa5", 3,
       "    5 | a\xe6\x97\xa5\n      | " + spaces(1) + "^\n"},
      {"accented letters take one column", 6, "set \xc3\xa9t\xe2\x82\xac 7", 12,
       "    6 | set \xc3\xa9t\xe2\x82\xac 7\n      |         ^\n"},
      {"wide characters take two", 6, "set \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e y", 15,
       "    6 | set \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e y\n      | " + spaces(11) + "^\n"},
      {"past the end after a wide character", 6, "set \xe6\x97\xa5", 8,
       "    6 | set \xe6\x97\xa5\n      | " + spaces(6) + "^\n"},
      {"combining marks take none", 6,
       "set e\xcc\x81"
       "e\xcc\x81 y",
       12,
       "    6 | set e\xcc\x81"
       "e\xcc\x81 y\n      | " +
           spaces(7) + "^\n"},
      {"an emoji takes two", 6, "set \xf0\x9f\x98\x80 y", 10,
       "    6 | set \xf0\x9f\x98\x80 y\n      | " + spaces(7) + "^\n"},
      {"a zero width space takes none", 6,
       "set a\xe2\x80\x8b"
       "b y",
       11,
       "    6 | set a\xe2\x80\x8b"
       "b y\n      | " +
           spaces(7) + "^\n"},
      {"bytes that are no UTF-8 are escaped", 7, "\xff\xc3 x", 4,
       "    7 | \\xff\\xc3 x\n      |          ^\n"},
      {"an overlong form, a surrogate and past U+10FFFF", 7,
       "\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80 x", 12,
       "    7 | \\xe0\\x80\\xaf\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80 x\n      | " + spaces(41) +
           "^\n"},
      {"a wide line number widens the margin", 1234567, "add", 4,
       "1234567 | add\n        |    ^\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(showColumn(c.lineNumber, c.line, c.column), c.shown);
  }
}

TEST(showColumn, cutsALongLineToAWindowThatHoldsTheCaret) {
  const std::string wide = "\xe6\x97\xa5";
  const std::string otherWide = "\xe6\x9c\xac";
  const std::string accented = "\xc3\xa9";
  const std::string acute = "\xcc\x81";
  const std::string megabyteA(1 << 20, 'a');
  const std::string megabyteB(1 << 20, 'b');
  const struct {
    const char* what;
    std::string line;
    std::size_t column;
    std::string shown;
  } cases[] = {
      {"the middle of a megabyte line", megabyteA + " x " + megabyteB, megabyteA.size() + 2,
       "    9 | ..." + std::string(59, 'a') + " x " + std::string(58, 'b') + "...\n      |    " +
           spaces(60) + "^\n"},
      {"the start of a megabyte line", "x " + megabyteB, 1,
       "    9 | x " + std::string(118, 'b') + "...\n      | ^\n"},
      {"past the end of a megabyte line", megabyteA, megabyteA.size() + 1,
       "    9 | ..." + std::string(60, 'a') + "\n      |    " + spaces(60) + "^\n"},
      {"the start, accented", "x " + repeated(accented, 200), 1,
       "    9 | x " + repeated(accented, 118) + "...\n      | ^\n"},
      {"the end, accented", repeated(accented, 100) + " x", 202,
       "    9 | ..." + repeated(accented, 59) + " x\n      |    " + spaces(60) + "^\n"},
      {"the middle, wide", repeated(wide, 200) + " x " + repeated(otherWide, 200), 602,
       "    9 | ..." + repeated(wide, 29) + " x " + repeated(otherWide, 29) + "...\n      |    " +
           spaces(59) + "^\n"},
      {"escapes after the caret", "set x y" + std::string(200, '\x80'), 7,
       "    9 | set x y" + repeated("\\x80", 28) + "...\n      |       ^\n"},
      {"escapes before the caret", "set " + std::string(100, '\x80') + " y", 106,
       "    9 | ..." + repeated("\\x80", 14) + " y\n      |    " + spaces(57) + "^\n"},
      {"a megabyte of escapes", std::string(1 << 20, '\x80') + "y" + std::string(1 << 20, '\x80'),
       (1 << 20) + 1,
       "    9 | ..." + repeated("\\x80", 15) + "y" + repeated("\\x80", 14) + "...\n      |    " +
           spaces(60) + "^\n"},
      {"a control's escapes are not split", "\xe2\x80\xae" + std::string(50, 'a') + " x", 55,
       "    9 | ..." + std::string(50, 'a') + " x\n      |    " + spaces(51) + "^\n"},
      {"no mark right after the dots", repeated("e" + acute, 200) + " x", 602,
       "    9 | ..." + repeated("e" + acute, 59) + " x\n      |    " + spaces(60) + "^\n"},
      {"a megabyte of marks before the caret", "x" + repeated(acute, 1 << 19) + " y", (1 << 20) + 3,
       "    9 | ... y\n      |     ^\n"},
      {"a megabyte of marks", "x" + repeated(acute, 1 << 19) + " y", 1,
       "    9 | x" + repeated(acute, 239) + "...\n      | ^\n"},
      {"tabs reckon with eight columns", std::string(20, '\t') + "x", 21,
       "    9 | ..." + std::string(7, '\t') + "x\n      |    " + std::string(7, '\t') + "^\n"},
  };
  const std::clock_t cpuBefore = std::clock();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(showColumn(9, c.line, c.column), c.shown);
  }
  // A window is walked from the caret outwards, so it costs the same on a line of any length.
  const double cpuSeconds = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
  EXPECT_LT(cpuSeconds, 0.02);  // about 0.0001 here; 0.13 when each step scans from the start
}
