/*
 * Pins how a token's spelling alone decides whether it is an integer, a string or a name, and what
 * value the two literal kinds then yield.
 */
#include <gtest/gtest.h>

#include <string>

#include "interpreter/scripter.h"

// An integer has one spelling, the one a 32-bit value prints as: "007", "-0" and "2147483648", one
// past the largest, all fall back to names, as does a string whose last character is a carriage
// return.
TEST(getTarkenType, classifiesIntegersStringsAndNames) {
  const struct {
    std::string token;
    int tokenClass;
  } cases[] = {
      {"0", integerLiteral},
      {"42", integerLiteral},
      {"-7", integerLiteral},
      {"2147483647", integerLiteral},
      {"-2147483648", integerLiteral},
      {"+7", nameToken},
      {"007", nameToken},
      {"-0", nameToken},
      {"12abc", nameToken},
      {"2147483648", nameToken},
      {"-2147483649", nameToken},
      {"99999999999999999999", nameToken},
      {"1e3", nameToken},
      {" 5", nameToken},
      {"-", nameToken},
      {"", nameToken},
      {"x", nameToken},
      {"'ab'", nameToken},
      {"\"ab'", nameToken},
      {"\"ab\r", nameToken},
      {"\"abc", nameToken},
      {"\"ab\"", stringLiteral},
      {"\"\"", stringLiteral},
      {"\"", stringLiteral},  // one double quote is its own first and last character
      {"\"a\tb c\"", stringLiteral},
      {"\"5\"", stringLiteral},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(scripter::getTarkenType(c.token), c.tokenClass);
  }
}

TEST(getInt, readsTheValueOfAnIntegerLiteral) {
  EXPECT_EQ(scripter::getInt("0"), 0);
  EXPECT_EQ(scripter::getInt("-7"), -7);
  EXPECT_EQ(scripter::getInt("2147483647"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so negating it would give a
  // wider type.
  EXPECT_EQ(scripter::getInt("-2147483648"), -2147483647 - 1);
}

// A lone quote has size 1, so a length taken as size - 2 would wrap round; it must give the empty
// string.
TEST(getStr, takesWhatLiesBetweenTheFirstAndLastCharacter) {
  const struct {
    std::string token;
    std::string value;
  } cases[] = {
      {"\"ab\"", "ab"},         {"\"\"", ""},       {"\"", ""},
      {"\"a\tb c\"", "a\tb c"}, {"\"x\r\"", "x\r"}, {"\"\\n\"", "\\n"},  // no escapes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(std::string(scripter::getStr(c.token)), c.value);
  }
}
