#include "interpreter/commandList.h"

#include <gtest/gtest.h>

#include <string>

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
