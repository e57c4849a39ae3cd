#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "interpreter/scripter.h"

namespace {

std::vector<std::string> tokensOf(const std::string& line) {
  tokenList tokens;
  scripter::getTarken(line, tokens);
  return {tokens.begin(), tokens.end()};
}

}  // namespace

TEST(trim, stripsOnlySpacesAndKeepsTheOddCases) {
  const struct {
    std::string line;
    std::string trimmed;
  } cases[] = {
      {"", ""},
      {" x ", "x"},
      {"   set x = 5  ", "set x = 5"},
      {"x", ""},  // one character trims to nothing, whatever it is
      {"#", ""},
      {" ", ""},
      {"\r", ""},
      {"  ", "  "},  // only spaces: unchanged
      {"   ", "   "},
      {"   \r", "\r"},
      {"\tdump\t", "\tdump\t"},  // tabs stay
      {"x\r", "x\r"},
      {"  # note", "# note"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(std::string(scripter::trim(c.line)), c.trimmed);
  }
}

TEST(getTarken, cutsALineIntoTokens) {
  const struct {
    std::string line;
    std::vector<std::string> tokens;
  } cases[] = {
      {"set x = 5", {"set", "x", "=", "5"}},
      {"set x = 5\r", {"set", "x", "=", "5"}},
      {"set x = 5  \r", {"set", "x", "=", "5", "", ""}},
      {"set s = \"a b\"", {"set", "s", "=", "\"a b\""}},
      {"set s = \"a b\"\r", {"set", "s", "=", "\"a b\"", ""}},
      {"add  x", {"add", "", "x"}},  // each extra space is an empty token
      {"\"ab\" cd", {"\"ab\"", "", "cd"}},
      {"say\"hi there\"", {"say\"hi there\""}},
      {"\"ab\"cd", {"\"ab\"", "cd"}},  // a closing quote ends its token
      {"\"ab\"\"cd\"", {"\"ab\"", "\"cd\""}},
      {"\"it's\"", {"\"it'", "s\""}},  // either quote closes; the last one opens anew
      {"'ab'", {"'ab'"}},
      {"x \ty", {"x", "", "y"}},
      {"x\x0by\x0cz", {"x\x0by\x0cz"}},
      {"\xff\x80 \xc3\xa9", {"\xff\x80", "\xc3\xa9"}},
      {"\tdump", {"", "dump"}},
      {"\t# note", {"", "#", "note"}},
      {"a#b", {"a#b"}},
      {"   ", {"", "", ""}},
      {"\r", {""}},
      {"x\r", {"x"}},
      {"add s \"open\r", {"add", "s", "\"open\r"}},  // an unclosed quote runs to the end
      {"\"", {"\""}},
      {"\"\"", {"\"\""}},
      {"a \"b c\" d", {"a", "\"b c\"", "", "d"}},
      {"# note", {}},
      {"#", {}},
      {"#set x = 5", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(tokensOf(c.line), c.tokens);
  }
}

TEST(getTarken, readsEveryByteValueByItsRoleAlone) {
  // Bytes from 0x80 up are ordinary, whatever the signedness of char.
  for (int value = 1; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    SCOPED_TRACE(value);
    const std::string inName = std::string("a") + byte + "z";
    const std::string inQuotes = std::string("\"a") + byte + "z\"";
    const bool separates = byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
    const bool isQuote = byte == '"' || byte == '\'';
    const std::vector<std::string> nameTokens =
        separates ? std::vector<std::string>{"a", "z"} : std::vector<std::string>{inName};
    const std::vector<std::string> quotedTokens =
        isQuote ? std::vector<std::string>{inQuotes.substr(0, 3), "z\""}
                : std::vector<std::string>{inQuotes};
    EXPECT_EQ(tokensOf(inName), nameTokens);
    EXPECT_EQ(tokensOf(inQuotes), quotedTokens);
  }
}

TEST(getTarken, startsEveryLineAfresh) {
  tokenList tokens;
  scripter::getTarken("add s \"open", tokens);
  scripter::getTarken("dump now", tokens);
  EXPECT_EQ(tokens, (tokenList{"dump", "now"}));
}

TEST(getTarken, cutsALineInALongerTextAsItCutsTheLineAlone) {
  // Where the text goes on past the line, words are searched eight bytes at a time; the bytes
  // past the line, separators and quotes among them, must change nothing. Lines of bytes that
  // separate, quote, lie just below or above the bound of that search, or are ordinary, at every
  // position of a word.
  const std::string alphabet = {' ', '\t', '\r', '\n', '"', '\'',   '#',    '!',    '&',   '(',
                                'a', 'z',  '=',  '-',  '1', '\x01', '\x7f', '\x80', '\xff'};
  std::mt19937 random(2026);
  const auto byte = [&] { return alphabet[random() % alphabet.size()]; };
  for (int round = 0; round < 20000; ++round) {
    std::string line(random() % 40, ' ');
    for (char& c : line) c = byte();
    if (random() % 4 != 0) line.erase(0, line.find_first_not_of('#'));  // fewer comment lines
    std::string text = line;
    for (std::size_t more = random() % 12; more > 0; --more) text += byte();
    SCOPED_TRACE(::testing::PrintToString(text) + " holding a line of " +
                 std::to_string(line.size()));
    tokenList alone;
    scripter::getTarken(line, alone, commandList::mostWordsRead);
    tokenList inText;
    cutTokens(std::string_view(text).substr(0, line.size()), text.size(), inText,
              commandList::mostWordsRead);
    ASSERT_EQ(inText.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
      EXPECT_EQ(inText[i], alone[i]);
      EXPECT_EQ(inText[i].data() - text.data(), alone[i].data() - line.data());
    }
  }
}

TEST(cutLineAt, findsTrimsAndCutsEachLineAsTheStepsOneAfterTheOtherDo) {
  // Texts of several lines over the bytes that matter: separators, quotes, line feeds, bytes just
  // below and above the bound of the eight-byte search, runs of spaces at either end, lines of one
  // byte, and lines that end where the text does, at every position of an eight-byte word.
  const std::string alphabet = {' ', ' ', ' ', '\t', '\r', '\n', '"', '\'',   '#',    '!',
                                '&', '(', 'a', 'z',  '=',  '-',  '1', '\x01', '\x7f', '\xff'};
  std::mt19937 random(2027);
  const auto byte = [&] { return alphabet[random() % alphabet.size()]; };
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 48, ' ');
    for (char& c : text) c = byte();
    const std::size_t limit = 1 + random() % 5;
    SCOPED_TRACE(::testing::PrintToString(text) + " cut to " + std::to_string(limit));
    for (std::size_t offset = 0; offset <= text.size();) {
      const std::string_view rest = std::string_view(text).substr(offset);
      std::size_t next = 0;
      const std::string_view line = nextPiece(rest, "\n", next);
      const std::string_view trimmed = scripter::trim(line);
      tokenList stepByStep;
      if (!trimmed.empty()) scripter::getTarken(trimmed, stepByStep, limit);

      std::string_view oneWalkTrimmed = "unset";
      tokenList oneWalk = {"stale"};
      ASSERT_EQ(cutLineAt(rest, oneWalkTrimmed, oneWalk, limit), line.size()) << offset;
      EXPECT_EQ(oneWalkTrimmed, trimmed) << offset;
      EXPECT_EQ(oneWalkTrimmed.data(), trimmed.data()) << offset;
      ASSERT_EQ(oneWalk.size(), stepByStep.size()) << offset;
      for (std::size_t i = 0; i < oneWalk.size(); ++i) {
        EXPECT_EQ(oneWalk[i], stepByStep[i]) << offset;
        EXPECT_EQ(oneWalk[i].data(), stepByStep[i].data()) << offset;
      }
      offset += line.size() + 1;
    }
  }
  std::string_view trimmed = "unset";
  tokenList tokens = {"stale"};
  EXPECT_EQ(cutLineAt({}, trimmed, tokens, 4), 0u);  // past the last line
  EXPECT_TRUE(trimmed.empty());
  EXPECT_TRUE(tokens.empty());
}

TEST(existsChar, findsOnlyTheCharactersBeforeTheEnd) {
  EXPECT_TRUE(scripter::existsChar('"', "\"'"));
  EXPECT_TRUE(scripter::existsChar('\'', "\"'"));
  EXPECT_FALSE(scripter::existsChar('x', "\"'"));
  EXPECT_FALSE(scripter::existsChar('\0', "\"'"));
  EXPECT_FALSE(scripter::existsChar('x', ""));
}
