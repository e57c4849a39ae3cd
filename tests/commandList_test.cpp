#include "interpreter/commandList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

TEST(getCommand, numbersTheWordsInAnyLetterCase) {
  const struct {
    std::string word;
    int number;
  } cases[] = {
      {"set", 0},    {"ADD", 1},     {"sub", 2},       {"dump", 3},
      {"DUMP", 3},   {"Dump", 3},    {"dUmP", 3},      {"debug", 4},
      {"Debug", 4},  {"", -1},       {"dum", -1},      {"dumps", -1},
      {" dump", -1}, {"dump\r", -1}, {"\"dump\"", -1}, {"s\xc3\xa9t", -1},
  };
  commandList commands;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(commands.getCommand(c.word), c.number);
  }
  // A byte 0 before "dump" packs to its number: the length tells them apart.
  EXPECT_EQ(commands.getCommand(std::string_view("\0dump", 5)), -1);
}

TEST(equalsFolded, foldsOnlyAsciiLetters) {
  EXPECT_TRUE(equalsFolded("SeT", "set"));
  EXPECT_FALSE(equalsFolded("set", "se"));
  EXPECT_FALSE(equalsFolded("\xc0", "\xe0"));  // Latin-1 letters do not fold
  EXPECT_FALSE(equalsFolded("[", "{"));        // nor do the bytes beside A to Z
  EXPECT_FALSE(equalsFolded("@", "`"));
}

namespace {

// Edits from `a` to `b`, a swap of neighbours counting one, by the whole table.
std::size_t fullEditDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The nearest command word but sub, two edits away at most and no more than half the longer
// word; the first of the nearest.
std::string_view nearestCommand(std::string word) {
  for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  std::string_view nearest;
  std::size_t nearestDistance = 3;
  for (const std::string_view name : commandList::names) {
    if (name == "sub") continue;
    const std::size_t distance = fullEditDistance(word, std::string(name));
    const std::size_t longer = std::max(word.size(), name.size());
    if (distance <= 2 && 2 * distance <= longer && distance < nearestDistance) {
      nearest = name;
      nearestDistance = distance;
    }
  }
  return nearest;
}

}  // namespace

TEST(closestCommand, agreesWithTheWholeEditTable) {
  // Words of the command words' letters, in either case, and of bytes that are none of them.
  const std::string alphabet = "setadubmpgSEDx#\xc3";
  std::mt19937 random(7);
  commandList commands;
  for (int round = 0; round < 200000; ++round) {
    std::string word(random() % 8, ' ');
    for (char& c : word) c = alphabet[random() % alphabet.size()];
    SCOPED_TRACE(word);
    ASSERT_EQ(commands.closestCommand(word), nearestCommand(word));
  }
  EXPECT_EQ(commands.closestCommand("stet"), "set");  // a letter too many
  EXPECT_EQ(commands.closestCommand("ssst"), "set");  // of the three, one s in common
  EXPECT_EQ(commands.closestCommand("dmup"), "dump");
  EXPECT_EQ(commands.closestCommand("xyz"), "");
}
