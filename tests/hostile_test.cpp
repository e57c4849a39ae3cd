// Large and malformed scripts, run end to end: each must give its exact output and status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/binaryRun.h"
#include "tests/listing.h"

namespace {

const std::string emptyListing = listing({});

}  // namespace

TEST(hostileInput, aMillionLineFeeds) {
  runResult result = runBinary(std::string(1000000, '\n'));
  EXPECT_EQ(result.out, "source lines : 1000001\n\n\n");
  EXPECT_EQ(result.status, 0);
}

TEST(hostileInput, aMillionTracedBlankLinesKeepTheirNumbers) {
  runResult result = runBinary("debug on" + std::string(1000000, '\n'));
  std::string expected = "source lines : 1000001\n\n\n";  // debug on gets its line end
  for (int i = 1; i <= 1000000; ++i) expected.append(std::to_string(i)).append(" : \n");
  EXPECT_EQ(result.out, expected + "\n");
  EXPECT_EQ(result.status, 0);
}

TEST(hostileInput, aMillionEmptyTokensOnOneTracedLine) {
  const std::string spaces(1000000, ' ');
  runResult result = runBinary("debug on\nw" + spaces + "x\nw\t" + spaces + "x\n");
  // Each space after the first token makes an empty one, which the trace echoes with its space.
  EXPECT_EQ(result.out,
            "source lines : 4\n\n\n1 : w" + spaces + "x \n\n2 : w " + spaces + "x \n\n3 : \n\n");
  EXPECT_EQ(result.status, 0);
}

TEST(hostileInput, oneLineOfTenMegabytes) {
  std::string line = "set s = \"" + std::string(10 << 20, 'x') + "\"";
  runResult result = runBinary(line + "\ndump\n");
  EXPECT_EQ(result.out,
            "source lines : 3\n\n" + listing({"s:" + std::string(10 << 20, 'x')}) + "\n");
  EXPECT_EQ(result.status, 0);
}

TEST(hostileInput, aZeroByteEndsTheScriptAndHighBytesAreOrdinary) {
  std::string script = "set \xff\x80 = \"\xc3\xa9\xfe\"\ndump\n";
  script += '\0';
  script += "set after = 1\ndump\n";
  runResult result = runBinary(script);
  EXPECT_EQ(result.out, "source lines : 3\n\n" + listing({"\xff\x80:\xc3\xa9\xfe"}) + "\n");
  EXPECT_EQ(result.status, 0);
}

TEST(hostileInput, anUnclosedQuoteAtTheEndOfTheFile) {
  runResult result = runBinary("set s = \"ab\nadd t \"\ndump\nset u = \"open");
  EXPECT_EQ(result.out, "source lines : 4\n\n" + listing({"t:"}) + "\n");
  EXPECT_EQ(result.status, 0);
}

TEST(hostileInput, aCarriageReturnOnlyFileIsOneLine) {
  runResult result = runBinary("debug on\rdump\r\r\r");
  // The one line is debug on followed by ignored tokens: the trace gives it its line end.
  EXPECT_EQ(result.out, "source lines : 1\n\n\n\n");
  EXPECT_EQ(result.status, 0);
}

TEST(hostileInput, aNameOfOneMegabyte) {
  std::string name(1 << 20, 'n');
  runResult result = runBinary("set " + name + " = 1\nadd " + name + " " + name + "\ndump\n");
  EXPECT_EQ(result.out, "source lines : 4\n\n" + listing({name + ":2"}) + "\n");
  EXPECT_EQ(result.status, 0);
}

TEST(hostileInput, aHundredThousandVariablesThenDump) {
  std::string script;
  std::vector<std::string> listed;
  for (int i = 0; i < 100000; ++i) {
    std::string name(1, 'v');
    name += std::to_string(i);
    const std::string value = std::to_string(i);
    script.append("set ").append(name).append(" = ").append(value).append("\n");
    script.append("add ").append(name).append(" ").append(name).append("\n");
    listed.push_back(name + ":" + std::to_string(2 * i));
  }
  runResult result = runBinary(script + "dump\n");
  EXPECT_EQ(result.out, "source lines : 200002\n\n" + listing(listed) + "\n");
  EXPECT_EQ(result.status, 0);
}

TEST(hostileInput, onlyTheWordsOfTheLanguageAndNoOperands) {
  runResult result = runBinary("sub\ndebug\ndump\nadd\n");
  EXPECT_EQ(result.out,
            "source lines : 5\n\n" + emptyListing + "don't hav name : \n" + emptyListing);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "scripter: test.script:4:4: add creates \"\" only from a literal, and \"\" is a name\n"
            "    4 | add\n      |    ^\n");
}
