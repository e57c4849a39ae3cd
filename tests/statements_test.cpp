#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/bothRuns.h"
#include "tests/inProcessRun.h"
#include "tests/listing.h"

namespace {

// A script whose last line is dump, and the listing that dump must print. What the lines that do
// nothing say, the warnings tables state.
struct statementCase {
  const char* what;
  std::vector<std::string> lines;  // dump is added after them
  std::vector<std::string> listed;
};

// In this process and end to end.
void expectListing(const statementCase& c) {
  std::string script;
  for (const std::string& line : c.lines) script.append(line).append("\n");
  expectOutputInBothRuns(
      {c.what, script + "dump\n",
       "source lines : " + std::to_string(c.lines.size() + 2) + "\n\n" + listing(c.listed) + "\n"});
}

}  // namespace

TEST(setStatement, createsVariablesFromLiteralsInCreationOrder) {
  const statementCase cases[] = {
      {"each literal",
       {"set a = 1", "set b = \"x y\"", "set c = -2147483648", "set d = \"\""},
       {"a:1", "b:x y", "c:-2147483648", "d:"}},
      {"an unclosed quote, zero and quoted digits",
       {"set a = 0", "set d = \"", "set e = \"5\""},
       {"a:0", "d:", "e:5"}},
      {"values that only look like numbers, and single quotes",
       {"set f = 007", "set g = +7", "set h = -0", "set i = 2147483648", "set j = 1e3",
        "set k = 'q'"},
       {}},
      {"names are never checked",
       {"set 5 = -3", "set  = 7", "set \"q\"= 1"},
       {"5:-3", ":7", "\"q\":1"}},  // two spaces make the empty name
      {"a quoted digit is a string", {"set s = \"5\"", "add s \"6\""}, {"s:56"}},
      {"an existing name keeps its value", {"set x = 1", "set x = 2", "set x = \"s\""}, {"x:1"}},
      {"a name as the value creates nothing",
       {"set x = 1", "set y = x", "set z = 007", "set w =", "set v = +1", "set u =  5"},
       {"x:1"}},
      {"a carriage return and a tab inside quotes",
       {"set s = \"a\rb\tc\"", "add s \"\r\t\""},
       {"s:a\rb\tc\r\t"}},
  };
  for (const auto& c : cases) expectListing(c);
}

TEST(addStatement, addsAndAppendsFromLiteralsAndVariables) {
  const statementCase cases[] = {
      {"integers",
       {"set i = 5", "add i 3", "add i -10", "set j = 100", "add i j"},
       {"i:98", "j:100"}},
      {"strings",
       {"set s = \"ab\"", "add s \"cd\"", "set t = \" e\"", "add s t"},
       {"s:abcd e", "t: e"}},
      {"strings keep spaces and tabs", {"set s = \"a \tb\"", "add s \" c\""}, {"s:a \tb c"}},
      {"a new name from a literal", {"add n 7", "add m \"new\""}, {"n:7", "m:new"}},
      {"itself", {"set x = 21", "add x x", "set s = \"ab\"", "add s s"}, {"x:42", "s:abab"}},
      {"wraparound at both ends",
       {"set hi = 2147483647", "add hi 1", "set lo = -2147483648", "add lo -1", "add lo lo"},
       {"hi:-2147483648", "lo:-2"}},
      {"mixed kinds, unknown sources and look-alike names change nothing",
       {"set i = 1", "set s = \"a\"", "add i \"x\"", "add s 5", "add i s", "add s i", "add i nope",
        "add i 007", "add i +1", "add i  1", "add i", "set i = 9", "set t = i"},
       {"i:1", "s:a"}},
      {"a literal as the value is never the variable of that name",
       {"set 5 = 3", "set i = 1", "add i 5", "add 5 1"},
       {"5:4", "i:6"}},
  };
  for (const auto& c : cases) expectListing(c);
}

TEST(setStatement, stopsWithoutAnEqualsSign) {
  const std::string lines[] = {"set x 5",       "set x := 5", "set",      "set x",
                               "set \"a\" = 5", "set x == 5", "set x =5", "set x =\"\""};
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    inProcessRun run("set a = 1\n" + line + "\nset b = 2\ndump\n");
    ASSERT_TRUE(run.stop);
    EXPECT_EQ(run.stop->lineNumber, 2u);
    EXPECT_EQ(run.output, "source lines : 5\n\nerror \n");
  }
}

TEST(addStatement, stopsWhenANewNameWouldComeFromAName) {
  const struct {
    std::string line;
    std::string name;
  } cases[] = {{"add y x", "y"}, {"add y  3", "y"}, {"add y", "y"}, {"add", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    inProcessRun run("set x = 1\n" + c.line + "\nset z = 2\ndump\n");
    ASSERT_TRUE(run.stop);
    EXPECT_EQ(run.stop->lineNumber, 2u);
    EXPECT_EQ(run.output,
              "source lines : 5\n\ndon't hav name : " + c.name + "\n" + listing({"x:1"}));
  }
}

TEST(setStatement, keepsEveryByteValueInNamesAndInQuotedValues) {
  // Each byte but the separators and quotes in a name, and each byte but a line feed and the
  // quotes in a quoted value; the script's text ends at its first byte 0, so that one is left out.
  std::string script;
  std::vector<std::string> listed;
  for (int value = 1; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    const std::string number = std::to_string(value);
    if (byte != '\n' && byte != '"' && byte != '\'') {
      script.append("set q").append(number).append(" = \"<").append(1, byte).append(">\"\n");
      listed.push_back(std::string("q").append(number).append(":<").append(1, byte).append(">"));
    }
    if (byte != ' ' && byte != '\t' && byte != '\r' && byte != '\n' && byte != '"' &&
        byte != '\'') {
      const std::string name = std::string("n").append(1, byte);
      script.append("set ").append(name).append(" = ").append(number).append("\n");
      listed.push_back(std::string(name).append(":").append(number));
    }
  }
  inProcessRun run(script + "dump\n");
  const auto lines = static_cast<std::size_t>(std::count(script.begin(), script.end(), '\n')) + 2;
  EXPECT_FALSE(run.stop);
  EXPECT_EQ(run.output,
            "source lines : " + std::to_string(lines) + "\n\n" + listing(listed) + "\n");
}

TEST(addStatement, findsANameOnTheLinesRightAfterTheOneThatMadeIt) {
  // Each name is made on one line and read on the next, while the index grows under them; runs of
  // lines on one name, and names that begin alike, come between. In a small store each line is
  // read just before it runs; past some thousands of names, lines are read some way ahead of
  // their turn and their names hashed then, before the lines between have made them.
  for (const int namesBefore : {0, 10000}) {
    std::vector<std::string> lines;
    std::vector<std::string> listed;
    for (int k = 0; k < namesBefore; ++k) {
      const std::string name = std::string("w").append(std::to_string(k));
      lines.push_back(std::string("set ").append(name).append(" = 1"));
      listed.push_back(name.substr().append(":1"));
    }
    lines.emplace_back("add a0 1");
    listed.emplace_back("a0:1");
    for (int k = 1; k <= 40; ++k) {
      const std::string name = std::string("a").append(std::to_string(k));
      lines.push_back(std::string("add ").append(name).append(" 1"));
      lines.push_back(std::string("add ").append(name).append(" a").append(std::to_string(k - 1)));
      listed.push_back(name.substr().append(":").append(std::to_string(k + 1)));
    }
    const std::vector<std::string> run = {"add c 1", "add c 1", "add cc 1",
                                          "add c c", "add c 1", "add cc c"};
    lines.insert(lines.end(), run.begin(), run.end());
    listed.insert(listed.end(), {"c:5", "cc:6"});
    const std::string what =
        "names read as soon as they are made, after " + std::to_string(namesBefore) + " others";
    expectListing({what.c_str(), lines, listed});
  }
}
