#include "io/diagnostic.h"

#include <gtest/gtest.h>

#include <string>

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
      {"past a carriage return, at the end", 2, "set y\r", 7, "    2 | set y\n      |      ^\n"},
      {"tabs stay tabs", 4, "\tset\ty 7", 8, "    4 | \tset\ty 7\n      | \t   \t  ^\n"},
      {"a control byte is escaped", 5, "set \x01 7", 7,
       "    5 | set \\x01 7\n      |          ^\n"},
      {"a carriage return inside is escaped", 5, "a\rb", 3, "    5 | a\\x0db\n      |      ^\n"},
      {"UTF-8 takes one column", 6, "set \xc3\xa9t\xe2\x82\xac 7", 12,
       "    6 | set \xc3\xa9t\xe2\x82\xac 7\n      |         ^\n"},
      {"bytes that are no UTF-8 are escaped", 7, "\xff\xc3 x", 4,
       "    7 | \\xff\\xc3 x\n      |          ^\n"},
      {"a wide line number widens the margin", 1234567, "add", 4,
       "1234567 | add\n        |    ^\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(showColumn(c.lineNumber, c.line, c.column), c.shown);
  }
}

TEST(showColumn, cutsALongLineToAWindowAroundTheCaret) {
  const std::string before(1 << 20, 'a');
  const std::string after(1 << 20, 'b');
  const std::string line = before + " x " + after;
  const std::string shown = showColumn(9, line, before.size() + 2);  // the x
  EXPECT_EQ(shown, "    9 | ..." + std::string(59, 'a') + " x " + std::string(58, 'b') +
                       "...\n      |    " + std::string(60, ' ') + "^\n");

  // Near the start nothing is cut before; a cut never splits a UTF-8 character.
  std::string accented;
  for (int i = 0; i < 100; ++i) accented += "\xc3\xa9";
  EXPECT_EQ(showColumn(1, "x " + accented, 1),
            "    1 | x " + accented.substr(0, 118) + "...\n      | ^\n");
  EXPECT_EQ(showColumn(1, accented + " x", accented.size() + 2),
            "    1 | ..." + accented.substr(accented.size() - 58) + " x\n      |    " +
                std::string(30, ' ') + "^\n");
}
