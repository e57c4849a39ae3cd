/*
 * Checks how text of any bytes is made fit to show on a terminal: the columns a code point or
 * cluster takes, the escaping of controls and malformed UTF-8, the quoting of a word, and the
 * excerpt of a line with a caret under one column. Each test walks a table of inputs and expected
 * results, and names the case in a trace so that a failure tells which row broke. The widths
 * checked first are the unit of the later tables: the cut of a quoted word, the caret's indent and
 * the window of a long line are all reckoned in columns, not bytes.
 */
#include "io/diagnostic.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "io/displayWidth.h"
#include "tests/utf8Text.h"

namespace {

// Joins `times` copies of `text`, and gives an empty string for zero. Reserving the whole size
// first spares the megabyte cases repeated reallocation.
std::string repeated(std::string_view text, std::size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// Writes a caret's indent as a count that can be checked by hand. For `set `, an ESC byte and
// `[31mx 7` with the caret on the 7, it is 4 for `set `, 4 for the escape, 4 for `[31m`, 1 for x
// and 1 for the space: spaces(14).
std::string spaces(std::size_t count) { return std::string(count, ' '); }

// Emoji sequences: a ZWJ sequence of 18 bytes (man, woman, girl), a flag, a skin tone, a keycap.
const std::string family = utf8(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
// Two regional indicators of 4 bytes each: 8 bytes, 2 columns. The byte lengths of these constants
// matter because showColumn is given byte columns.
const std::string flag = utf8(U"\U0001F1EB\U0001F1F7");
// A base emoji and its modifier, 4 bytes each, which would take 4 columns if each were counted
// alone but take 2 together.
const std::string thumbsUpLight = utf8(U"\U0001F44D\U0001F3FB");
// One byte for the number sign and three for each of the two code points after it: 7 bytes. With
// the flag and the skin tone that makes 23, so in the caret case that puts ` x` after all three, x
// is at byte column 25 but at indent 3 * 2 + 1 = 7.
const std::string keycap = utf8(U"#\uFE0F\u20E3");

}  // namespace

// Single code points, many chosen at the edge of a range together with a neighbour outside it:
// U+11FF takes no column, U+1200 takes one. Where two rules meet, zero width wins over wide, as
// U+302A shows. Hangul vowels and finals count 0 so that a syllable written in jamo adds up to the
// 2 columns of its leading consonant.
TEST(displayWidth, countsColumnsFromTheUnicodeData) {
  const struct {
    const char* what;
    // A number rather than a character, since many of these code points cannot be seen or told
    // apart in the source.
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
      {"Hangul medial vowel of Jamo Extended-B, first", 0xd7b0, 0},
      {"Hangul final consonant of Jamo Extended-B, last", 0xd7fb, 0},
      {"unassigned between them", 0xd7c7, 1},
      {"Hangul leading consonant", 0x1100, 2},
      {"Arabic number sign, a format character that prints", 0x600, 1},
      {"Kaithi number sign, another", 0x110bd, 1},
      {"Arabic letter mark, a format character that does not", 0x61c, 0},
      {"combining enclosing circle", 0x20dd, 0},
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

// A cluster is either an emoji sequence, which takes 2 columns whatever its length, or the sum of
// its code points. The family would sum to 2 + 0 + 2 + 0 + 2 = 6 but takes 2, while an Arabic
// number sign and its digit sum to 1 + 1 = 2. The pairs that differ in one code point fix the
// border: a keycap takes 2 with VS16 and 1 without it, and the heart takes 2 with VS16 and 1 with
// VS15.
TEST(displayWidth, takesTwoColumnsForAnEmojiSequenceAndTheSumForAnyOtherCluster) {
  const struct {
    const char* what;
    std::u32string cluster;
    int width;
  } cases[] = {
      {"a ZWJ sequence of three emoji", U"\U0001F468\u200D\U0001F469\u200D\U0001F467", 2},
      {"a ZWJ sequence that starts with a text-default pictograph", U"\U0001F3F3\u200D\U0001F308",
       2},
      {"a flag", U"\U0001F1EB\U0001F1F7", 2},
      {"a lone regional indicator", U"\U0001F1EB", 1},
      {"a keycap", U"#\uFE0F\u20E3", 2},
      {"a keycap without VS16", U"#\u20E3", 1},
      {"a skin tone on an emoji", U"\U0001F44D\U0001F3FB", 2},
      {"a skin tone on a text-default emoji", U"\u261D\U0001F3FB", 2},
      {"VS16 on a text-default emoji", U"\u2764\uFE0F", 2},
      {"VS15 on it", U"\u2764\uFE0E", 1},
      {"a subdivision flag",
       U"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F", 2},
      {"an emoji with a mark", U"\U0001F600\u0301", 2},
      {"a letter and its marks", U"e\u0301\u0323", 1},
      {"a Hangul syllable of jamo", U"\u1100\u1161\u11A8", 2},
      {"of Jamo Extended-B", U"\u1100\uD7B0\uD7CB", 2},
      {"a wide ideograph with a variation selector", U"\u845B\U000E0100", 2},
      {"a prepended concatenation mark and its digit", U"\u0600\u0661", 2},
      {"a base and a spacing mark", U"\u0915\u093F", 2},
      {"nothing", U"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The span makes this the overload for a whole cluster; the empty string gives a span of
    // length zero, whose width must be 0.
    EXPECT_EQ(displayWidth(std::span<const char32_t>(c.cluster)), c.width);
  }
}

// Escapes are written per byte, as \x and two lowercase hex digits, even when several bytes form
// one valid control: C1 CSI becomes \xc2\x9b. Malformed UTF-8 is escaped the same way, and reading
// resumes at the next byte that starts a character: after the truncated f0 9f 98, the bytes c3 a9
// still print as a letter. A backslash is not doubled here, so the output can pass through again
// and stay the same.
TEST(escapeForTerminal, showsPrintableTextAndEscapesEveryOtherByte) {
  using std::string_literals::operator""s;
  const struct {
    const char* what;
    // A std::string, so that a byte 0 can stand inside it; that row needs the s suffix, as a plain
    // literal would be read only up to the NUL. Some rows split a literal in two because a hex
    // escape takes in as many hex digits as follow it: \x9b followed directly by 31m would read as
    // one longer escape.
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
      {"a control among printable bytes, read eight at a time", "set x = 1\x1b[0m is red",
       "set x = 1\\x1b[0m is red"},
      {"DEL and a byte past ASCII among them", "abcdefgh\x7fijklmnop\xff",
       "abcdefgh\\x7fijklmnop\\xff"},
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

// The limit is 32 columns of shown text, with neither the quotes nor the dots counted, and the
// dots appear when something was left out. The cut falls before the first cluster or escape that
// would pass the limit, so less than 32 may be shown: after 31 letters a wide character would
// reach 33, so 31 stay; after `a` and seven escapes, 1 + 7 * 4 = 29, an eighth would reach 33.
TEST(quoteWord, quotesAndCutsAfterThirtyTwoColumns) {
  const std::string wide = "\xe6\x97\xa5";      // 2 columns
  // The language gives `override` its special meaning only in a member function's declaration, so
  // it can name a variable here.
  const std::string override = "\xe2\x80\xae";  // 3 escapes, 12 columns
  // Marks add no column, so a column limit alone would let a word of them run on without end; the
  // last row of the table checks the byte limit that stops it. It keeps the e and 511 marks of 2
  // bytes, 1 + 1022 = 1023 bytes: one more mark would pass 1024. In clusters of at most 64 bytes
  // that is 31 marks beside the e and 15 clusters of 32 marks.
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
      {"an emoji sequence takes 2 columns", std::string(30, 'a') + family,
       "\"" + std::string(30, 'a') + family + "\""},
      {"an emoji sequence is not split", std::string(31, 'a') + family,
       "\"" + std::string(31, 'a') + "...\""},
      {"emoji sequences fill the 32 columns", repeated(family, 17),
       "\"" + repeated(family, 16) + "...\""},
      {"a letter and its mark are not split", std::string(32, 'a') + "e" + acute,
       "\"" + std::string(32, 'a') + "...\""},
      {"an invisible character's form is not split", std::string(25, 'a') + "\xe2\x80\x8b",
       "\"" + std::string(25, 'a') + "...\""},
      {"nor a doubled backslash", std::string(31, 'a') + "\\",
       "\"" + std::string(31, 'a') + "...\""},
      {"a megabyte of marks is cut into clusters of 64 bytes, and at 1024",
       "e" + repeated(acute, 1 << 19), "\"e" + repeated(acute, 511) + "...\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string quoted = quoteWord(c.word);
    EXPECT_EQ(quoted, c.quoted);
    // The quoted form must survive escapeForTerminal unchanged, cut or not: a cut through the
    // middle of a character would leave stray bytes, which this second pass would turn into
    // escapes.
    EXPECT_EQ(escapeForTerminal(quoted), quoted);
  }
}

TEST(quoteWord, showsBackslashesAndInvisibleCharactersSoThatTheyCanBeTold) {
  const struct {
    const char* what;
    std::string word;
    std::string quoted;
  } cases[] = {
      {"a written \\x1b", "a\\x1b", "\"a\\\\x1b\""},
      {"beside the ESC byte", "a\x1b", "\"a\\x1b\""},
      {"a backslash with a mark on it", "\\\xcc\x81", "\"\\\\\xcc\x81\""},
      {"a zero width space", "dump\xe2\x80\x8b", "\"dump\\u{200b}\""},
      {"a no-break space", "set\xc2\xa0x", "\"set\\u{a0}x\""},
      {"an ideographic space", utf8(U"a\u3000b"), "\"a\\u{3000}b\""},
      {"a word joiner", utf8(U"a\u2060b"), "\"a\\u{2060}b\""},
      {"a soft hyphen", utf8(U"a\u00ADb"), "\"a\\u{ad}b\""},
      {"a Hangul filler", utf8(U"\u3164"), "\"\\u{3164}\""},
      {"a joiner after a letter", utf8(U"a\u200D"), "\"a\\u{200d}\""},
      {"a joiner after an emoji that joins it to nothing", utf8(U"\U0001F468\u200D"),
       "\"" + utf8(U"\U0001F468") + "\\u{200d}\""},
      {"an emoji ZWJ sequence shows as it is", family, "\"" + family + "\""},
      {"so do a flag, a skin tone and a keycap", flag + thumbsUpLight + keycap,
       "\"" + flag + thumbsUpLight + keycap + "\""},
      {"a keycap after a letter is one cluster", "x" + keycap, "\"x" + keycap + "\""},
      {"VS16 after a text-default emoji", utf8(U"\u2764\uFE0F"),
       "\"" + utf8(U"\u2764\uFE0F") + "\""},
      {"VS16 after a letter", utf8(U"x\uFE0F"), "\"x\\u{fe0f}\""},
      {"VS16 after a digit, outside a keycap", utf8(U"1\uFE0F"), "\"1\\u{fe0f}\""},
      {"a subdivision flag",
       utf8(U"\U0001F3F4\U000E0067\U000E0062\U000E0077\U000E006C\U000E0073\U000E007F"),
       "\"" + utf8(U"\U0001F3F4\U000E0067\U000E0062\U000E0077\U000E006C\U000E0073\U000E007F") +
           "\""},
      {"tags without their cancel tag", utf8(U"\U0001F3F4\U000E0067\U000E0062"),
       "\"" + utf8(U"\U0001F3F4") + "\\u{e0067}\\u{e0062}\""},
      {"a cancel tag alone", utf8(U"\U0001F3F4\U000E007F"),
       "\"" + utf8(U"\U0001F3F4") + "\\u{e007f}\""},
      {"an unassigned default-ignorable code point", utf8(U"\U000E0FFF"), "\"\\u{e0fff}\""},
      {"a bidirectional control keeps its byte escapes", utf8(U"\u202E"), "\"\\xe2\\x80\\xae\""},
      {"an Arabic number sign prints", utf8(U"\u0600\u0661"), "\"" + utf8(U"\u0600\u0661") + "\""},
      {"a look-alike prints", utf8(U"\uFF1D\u201C"), "\"" + utf8(U"\uFF1D\u201C") + "\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string quoted = quoteWord(c.word);
    // Compared as bytes, so the expected strings hold doubled backslashes once for the C++ literal
    // and once more for the quoting: four in the source stand for two in the output.
    EXPECT_EQ(quoted, c.quoted);
    EXPECT_EQ(escapeForTerminal(quoted), quoted);
  }
}

// Takes a column counted in bytes from 1 and must put the caret under what is shown there, so the
// indent is the shown width of all that comes before it. In `set `, byte 01, ` 7`, the 7 is byte
// 7; before it stand 4 columns, an escape of 4 and a space, so the indent is 9 and not 6.
TEST(showColumn, putsACaretUnderTheColumn) {
  const struct {
    const char* what;
    // Right-aligned in a margin of five columns, which a longer number widens on both lines: with
    // the seven digits of 1234567, the caret's line starts with seven spaces so that the two bars
    // stay aligned.
    std::uint64_t lineNumber;
    std::string line;
    // May lie past the end: 60 on the 5 bytes of `set y` puts the caret just after the y, as 6
    // does. A column inside a printing character or an emoji sequence goes back to its start, but
    // one inside an escaped control goes to that byte's own escape: for `a` and e2 80 ae, column 3
    // is the second escape, at indent 1 + 4 = 5.
    std::size_t column;
    // Both lines with their newlines. Tabs before the caret are repeated in the caret's line
    // instead of being turned into spaces, so the two lines agree at whatever tab stops the
    // terminal uses. A carriage return is dropped at the end of the line but escaped inside it.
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
      {"a zero width space is shown as \\u{200b}", 6,
       "set a\xe2\x80\x8b"
       "b y",
       11, "    6 | set a\\u{200b}b y\n      | " + spaces(15) + "^\n"},
      {"bytes that are no UTF-8 are escaped", 7, "\xff\xc3 x", 4,
       "    7 | \\xff\\xc3 x\n      |          ^\n"},
      {"an overlong form, a surrogate and past U+10FFFF", 7,
       "\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80 x", 12,
       "    7 | \\xe0\\x80\\xaf\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80 x\n      | " + spaces(41) +
           "^\n"},
      {"an overlong form of four bytes", 7, "\xf0\x8f\xbf\xbf x", 6,
       "    7 | \\xf0\\x8f\\xbf\\xbf x\n      | " + spaces(17) + "^\n"},
      {"a stray continuation byte after a whole character", 7, "\xc3\xa9\x80 x", 3,
       "    7 | \xc3\xa9\\x80 x\n      | " + spaces(1) + "^\n"},
      {"past it", 7, "\xc3\xa9\x80 x", 5, "    7 | \xc3\xa9\\x80 x\n      | " + spaces(6) + "^\n"},
      {"an emoji ZWJ sequence before the caret takes 2", 6, "set s = \"" + family + "\" x", 30,
       "    6 | set s = \"" + family + "\" x\n      | " + spaces(13) + "^\n"},
      {"so do a flag, a skin tone and a keycap", 6, flag + thumbsUpLight + keycap + " x", 25,
       "    6 | " + flag + thumbsUpLight + keycap + " x\n      | " + spaces(7) + "^\n"},
      {"a caret inside an emoji sequence goes under its start", 6, "a" + family + "b", 7,
       "    6 | a" + family + "b\n      | " + spaces(1) + "^\n"},
      {"a grave accent and an enclosing circle take no column", 6, utf8(U"set a\u0300\u20DD y"), 12,
       "    6 | " + utf8(U"set a\u0300\u20DD y") + "\n      | " + spaces(6) + "^\n"},
      {"Hangul jamo of Extended-B join their syllable", 6, utf8(U"\u1100\uD7B0\uD7CB x"), 11,
       "    6 | " + utf8(U"\u1100\uD7B0\uD7CB x") + "\n      | " + spaces(3) + "^\n"},
      {"an Arabic number sign takes a column", 6, utf8(U"\u0600\u0661 x"), 6,
       "    6 | " + utf8(U"\u0600\u0661 x") + "\n      | " + spaces(3) + "^\n"},
      {"a written backslash is doubled", 5, "set \\x1b y", 10,
       "    5 | set \\\\x1b y\n      | " + spaces(10) + "^\n"},
      {"beside the ESC byte", 5, "set \x1b y", 7,
       "    5 | set \\x1b y\n      | " + spaces(9) + "^\n"},
      {"a no-break space before the caret", 3, "set x\xc2\xa0= 5", 8,
       "    3 | set x\\u{a0}= 5\n      | " + spaces(11) + "^\n"},
      {"a caret on a zero width space", 3, "dump\xe2\x80\x8b", 5,
       "    3 | dump\\u{200b}\n      | " + spaces(4) + "^\n"},
      {"a wide line number widens the margin", 1234567, "add", 4,
       "1234567 | add\n        |    ^\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(showColumn(c.lineNumber, c.line, c.column), c.shown);
  }
}

// The window is 120 columns, the dots not counted, with at most 60 of them before the caret. In
// the first case 59 letters and a space make those 60, and x, a space and 58 letters fill the
// rest. Clusters and escapes are kept or dropped whole, so a window may fall short: 29 wide
// characters and a space make 59, as a thirtieth would reach 61.
TEST(showColumn, cutsALongLineToAWindowThatHoldsTheCaret) {
  const std::string wide = "\xe6\x97\xa5";
  // Differs from `wide`, as megabyteB does from megabyteA, so that the expected text shows which
  // side of the caret each part of the window came from.
  const std::string otherWide = "\xe6\x9c\xac";
  // Two bytes but one column, so 118 of them and `x ` fill the window with 238 bytes: a window
  // measured in bytes would fail here.
  const std::string accented = "\xc3\xa9";
  const std::string acute = "\xcc\x81";
  // Built before the table because its size also gives the caret's column: the x of ` x ` stands
  // at size() + 2, one byte past the space.
  const std::string megabyteA(1 << 20, 'a');
  const std::string megabyteB(1 << 20, 'b');
  const struct {
    const char* what;
    std::string line;
    // Where the window starts later than the line, the caret's line has three more spaces, for the
    // dots. A tab is reckoned as 8 columns whatever its position: 7 tabs make 56, and an eighth
    // would pass 60.
    std::size_t column;
    // A cluster is also judged whole at the window's left edge: U+0600 and the letter after it
    // take 2 columns together, so with 59 letters already before the caret they would reach 61,
    // and both are left out although the letter alone would fit.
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
      {"a megabyte of marks, in clusters of 64 bytes", "x" + repeated(acute, 1 << 19) + " y", 1,
       "    9 | x" + repeated(acute, 1919) + "...\n      | ^\n"},
      {"a line as long as the window", std::string(120, 'a'), 1,
       "    9 | " + std::string(120, 'a') + "\n      | ^\n"},
      {"a line one column longer", std::string(121, 'a'), 1,
       "    9 | " + std::string(120, 'a') + "...\n      | ^\n"},
      {"an invisible character just past a window of ASCII", std::string(119, 'a') + "\xe2\x80\x8b",
       1, "    9 | " + std::string(119, 'a') + "...\n      | ^\n"},
      {"a prepended mark joins the letter that would start it",
       utf8(U"b\u0600") + std::string(60, 'a') + "x", 64,
       "    9 | ..." + std::string(59, 'a') + "x\n      |    " + spaces(59) + "^\n"},
      {"its last column", std::string(121, 'a'), 121,
       "    9 | ..." + std::string(61, 'a') + "\n      |    " + spaces(60) + "^\n"},
      {"emoji sequences fill the window", repeated(family, 100), 1,
       "    9 | " + repeated(family, 60) + "...\n      | ^\n"},
      {"emoji sequences far into a line before the caret", repeated(family, 1000) + " x", 18002,
       "    9 | ..." + repeated(family, 29) + " x\n      |    " + spaces(59) + "^\n"},
      {"tabs reckon with eight columns", std::string(20, '\t') + "x", 21,
       "    9 | ..." + std::string(7, '\t') + "x\n      |    " + std::string(7, '\t') + "^\n"},
  };
  // Processor time, not time on the clock, so that other load on the machine does not count. It
  // starts after the table is built, which leaves the making of the megabyte strings out of the
  // measure.
  const std::clock_t cpuBefore = std::clock();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixed line number 9 keeps the margin at five columns, so the rows differ only by the
    // window and the caret.
    EXPECT_EQ(showColumn(9, c.line, c.column), c.shown);
  }
  // A window is walked from a bounded reach before the caret, so it costs the same on a line of
  // any length.
  const double cpuSeconds = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
  EXPECT_LT(cpuSeconds, 0.02);  // about 0.0005 here; 0.19 when the walk starts at the line start
}
