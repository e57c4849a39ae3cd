// Large and malformed scripts, run end to end: each must give its exact stdout, stderr and status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/binaryRun.h"
#include "tests/diagnosticText.h"
#include "tests/listing.h"

// Blank lines write nothing while the trace is off, so the output stays at the header and the
// closing line feed however long the script is.
TEST(hostileInput, aMillionLineFeeds) {
  expectBinaryRun(
      {"a million line feeds", std::string(1000000, '\n'), "source lines : 1000001\n\n\n"});
}

TEST(hostileInput, aMillionTracedBlankLinesKeepTheirNumbers) {
  std::string expected = "source lines : 1000001\n\n\n";  // debug on gets its line end
  for (int i = 1; i <= 1000000; ++i) expected.append(std::to_string(i)).append(" : \n");
  expectBinaryRun({"debug on, then a million blank lines", "debug on" + std::string(1000000, '\n'),
                   expected + "\n"});
}

TEST(hostileInput, aMillionEmptyTokensOnOneTracedLine) {
  // After w the first space only ends the word, so a million spaces give 999999 empty tokens.
  // After "w\t" the tab ends it and all million count, which is why that echo has one space more.
  const std::string spaces(1000000, ' ');
  // Each space after the first token makes an empty one, which the trace echoes with its space.
  expectBinaryRun(
      {"a million spaces between two words, after a space and after a tab",
       "debug on\nw" + spaces + "x\nw\t" + spaces + "x\n",
       "source lines : 4\n\n\n1 : w" + spaces + "x \n\n2 : w " + spaces + "x \n\n3 : \n\n",
       // w is no command; the excerpt is cut to its window, a tab taking eight columns of it.
       warningAt(2, 1, "unknown command \"w\"" + nearNone,
                 std::string("w").append(119, ' ').append("...")) +
           warningAt(3, 1, "unknown command \"w\"" + nearNone,
                     std::string("w\t").append(111, ' ').append("..."))});
}

TEST(hostileInput, oneLineOfTenMegabytes) {
  // 10485760 bytes, which must come back whole in the listing, without the quotes.
  const std::string value(10 << 20, 'x');
  expectBinaryRun({"a ten-megabyte string", "set s = \"" + value + "\"\ndump\n",
                   "source lines : 3\n\n" + listing({"s:" + value}) + "\n"});
}

TEST(hostileInput, aZeroByteEndsTheScriptAndHighBytesAreOrdinary) {
  std::string script = "set \xff\x80 = \"\xc3\xa9\xfe\"\ndump\n";
  // Added as a character, since a literal passed as a pointer would end at its zero byte. The
  // count of 3 comes from the two line feeds before it.
  script += '\0';
  script += "set after = 1\ndump\n";
  expectBinaryRun({"a byte 0 after two lines", script,
                   "source lines : 3\n\n" + listing({"\xff\x80:\xc3\xa9\xfe"}) + "\n"});
}

// These are warnings, so the run goes on to its normal end. s is missing from the listing because
// its set created nothing, while the lone quote makes t an empty string. The set of u comes after
// the dump, so its warning is what shows the outcome.
TEST(hostileInput, anUnclosedQuoteAtTheEndOfTheFile) {
  expectBinaryRun(
      {"unclosed quotes", "set s = \"ab\nadd t \"\ndump\nset u = \"open",
       "source lines : 4\n\n" + listing({"t:"}) + "\n",
       warningAt(1, 9, "set creates nothing: \"ab is no string: its quote is never closed",
                 "set s = \"ab") +
           warningAt(2, 7, "a lone quote is the empty string; write \"\" for it", "add t \"") +
           warningAt(4, 9, "set creates nothing: \"open is no string: its quote is never closed",
                     "set u = \"open")});
}

// The offset of 12 is column 10 less one, plus 3 because the carriage return before dump is shown
// four columns wide as \x0d. The last of the three at the end goes with the line end, so two are
// shown.
TEST(hostileInput, aCarriageReturnOnlyFileIsOneLine) {
  // The one line is debug on followed by ignored tokens: the trace gives it its line end.
  expectBinaryRun({"carriage returns only", "debug on\rdump\r\r\r", "source lines : 1\n\n\n\n",
                   diagnosticAt(1, 10,
                                "warning: extra words from \"dump\" on are ignored: a carriage "
                                "return alone does not end a line",
                                "debug on\\x0ddump\\x0d\\x0d", 12)});
}

TEST(hostileInput, aNameOfOneMegabyte) {
  // Used as the name and again as the operand, so add looks it up twice and 1 + 1 gives 2.
  const std::string name(1 << 20, 'n');
  expectBinaryRun({"a one-megabyte name",
                   "set " + name + " = 1\nadd " + name + " " + name + "\ndump\n",
                   "source lines : 4\n\n" + listing({name + ":2"}) + "\n"});
}

// Adding a variable to itself doubles it, so v7 ends as 14. The 200000 statements and the dump
// have 200001 line feeds, hence the count of 200002.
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
  expectBinaryRun({"a hundred thousand variables", script + "dump\n",
                   "source lines : 200002\n\n" + listing(listed) + "\n"});
}

// Of the four words alone, sub and debug give warnings and let the run go on, dump works as usual,
// and add stops it with status 1. The second empty listing is the one that the failing add writes,
// after a message with an empty name.
TEST(hostileInput, onlyTheWordsOfTheLanguageAndNoOperands) {
  expectBinaryRun(
      {"command words alone", "sub\ndebug\ndump\nadd\n",
       "source lines : 5\n\n" + emptyListing + "don't hav name : \n" + emptyListing,
       warningAt(1, 1, "sub is reserved and does nothing", "sub") +
           warningAt(2, 6, "debug switches the trace off: on or off is missing after it", "debug") +
           stopAt(4, 4, "add needs a name and a value after it", "add"),
       1});
}
