// Large and malformed scripts, run end to end: each must give its exact output and status.
#include <gtest/gtest.h>

#include <string>

#include "tests/binaryRun.h"

namespace {

const std::string emptyListing = "\n----------------\nDump [0]\n----------------\n";

}  // namespace

TEST(hostileInput, aMillionLineFeeds) {
  runResult result = runBinary(std::string(1000000, '\n'));
  EXPECT_EQ(result.out, "source lines : 1000001\n\n\n");
  EXPECT_EQ(result.status, 0);
}

TEST(hostileInput, aMillionTracedBlankLinesKeepTheirNumbers) {
  runResult result = runBinary("debug on" + std::string(1000000, '\n'));
  ASSERT_EQ(result.status, 0);
  const std::string last = "\n999999 : \n1000000 : \n\n";
  ASSERT_GE(result.out.size(), last.size());
  EXPECT_EQ(result.out.substr(result.out.size() - last.size()), last);
}

TEST(hostileInput, oneLineOfTenMegabytes) {
  std::string line = "set s = \"" + std::string(10 << 20, 'x') + "\"";
  runResult result = runBinary(line + "\ndump\n");
  EXPECT_EQ(result.out, "source lines : 3\n\n\n----------------\nDump [1]\ns:" +
                            std::string(10 << 20, 'x') + "\n----------------\n\n");
  EXPECT_EQ(result.status, 0);
}

TEST(hostileInput, aZeroByteEndsTheScriptAndHighBytesAreOrdinary) {
  std::string script = "set \xff\x80 = \"\xc3\xa9\xfe\"\ndump\n";
  script += '\0';
  script += "set after = 1\ndump\n";
  runResult result = runBinary(script);
  EXPECT_EQ(result.out,
            "source lines : 3\n\n\n----------------\nDump [1]\n\xff\x80:\xc3\xa9\xfe\n"
            "----------------\n\n");
  EXPECT_EQ(result.status, 0);
}

TEST(hostileInput, anUnclosedQuoteAtTheEndOfTheFile) {
  runResult result = runBinary("set s = \"ab\nadd t \"\ndump\nset u = \"open");
  EXPECT_EQ(result.out,
            "source lines : 4\n\n\n----------------\nDump [1]\nt:\n----------------\n\n");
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
  EXPECT_EQ(result.out, "source lines : 4\n\n\n----------------\nDump [1]\n" + name +
                            ":2\n----------------\n\n");
  EXPECT_EQ(result.status, 0);
}

TEST(hostileInput, aHundredThousandVariablesThenDump) {
  std::string script;
  std::string listing;
  for (int i = 0; i < 100000; ++i) {
    std::string name(1, 'v');
    name += std::to_string(i);
    const std::string value = std::to_string(i);
    script.append("set ").append(name).append(" = ").append(value).append("\n");
    script.append("add ").append(name).append(" ").append(name).append("\n");
    listing.append(name).append(":").append(std::to_string(2 * i)).append("\n");
  }
  runResult result = runBinary(script + "dump\n");
  EXPECT_EQ(result.out, "source lines : 200002\n\n\n----------------\nDump [100000]\n" + listing +
                            "----------------\n\n");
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
