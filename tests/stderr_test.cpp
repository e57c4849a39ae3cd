// What the program says on stderr, end to end: warnings, their cap and what the warnings past it
// cost, and script bytes made safe for the terminal.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "tests/binaryRun.h"
#include "tests/diagnosticText.h"
#include "tests/listing.h"
#include "tests/temporaryFolder.h"

namespace {

// The CPU time, user and system, of the children of this process that have ended and been waited
// for.
std::chrono::microseconds childrenCpuTime() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto time = [](const timeval& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
  };
  return time(usage.ru_utime) + time(usage.ru_stime);
}

}  // namespace

TEST(warnings, followTheOutputOfTheLinesBeforeThem) {
  runOptions together;
  together.stdoutKind = runOptions::withStderr;
  const runResult result = runBinary("set x = 1\nsett x = 2\ndump\nset x = 3\n", together);
  EXPECT_EQ(result.out,
            "source lines : 5\n\n" +
                warningAt(2, 1, "unknown command \"sett\"; did you mean \"set\"?", "sett x = 2") +
                listing({"x:1"}) +
                warningAt(4, 5, "\"x\" already exists; set does not change it", "set x = 3") +
                "\n");
  EXPECT_EQ(result.status, 0);
}

TEST(warnings, stopAtTheirCapAndOneLineCountsTheRest) {
  std::string script;
  std::string err;
  for (int i = 1; i <= 250; ++i) {
    script += "dupm\n";
    if (i <= 100)
      err += warningAt(i, 1, "unknown command \"dupm\"; did you mean \"dump\"?", "dupm");
  }
  err += "scripter: test.script: warning: 150 more warnings not shown\n";
  expectBinaryRun({"250 warnings", script, "source lines : 251\n\n\n", err});

  // A warning on every line of a million: still linear, and still a hundred and the count.
  std::string million;
  for (int i = 0; i < 1000000; ++i) million += "add x 1 2\n";
  const runResult result = runBinary(million);
  EXPECT_EQ(result.out, "source lines : 1000001\n\n\n");
  EXPECT_EQ(result.status, 0);
  const std::string last = warningAt(100, 9, "extra words from \"2\" on are ignored", "add x 1 2") +
                           "scripter: test.script: warning: 999900 more warnings not shown\n";
  ASSERT_GE(result.err.size(), last.size());
  EXPECT_EQ(result.err.substr(result.err.size() - last.size()), last);
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 100 * 3 + 1);
}

TEST(warnings, areCountedAfterTheOutputOfTheWholeRun) {
  // With both streams on one file, the count comes after every byte of stdout, and before a stop.
  std::string lines = "dump\n";
  std::string shown;
  for (int i = 2; i <= 102; ++i) {
    lines += "sub\n";
    if (i <= 101) shown += warningAt(i, 1, "sub is reserved and does nothing", "sub");
  }
  lines += "dump\n";
  const std::string count = "scripter: test.script: warning: 1 more warnings not shown\n";
  runOptions together;
  together.stdoutKind = runOptions::withStderr;
  const runResult finished = runBinary(lines, together);
  EXPECT_EQ(finished.out,
            "source lines : 104\n\n" + emptyListing + shown + emptyListing + "\n" + count);
  EXPECT_EQ(finished.status, 0);
  const runResult stopped = runBinary(lines + "set x 5\n", together);
  EXPECT_EQ(stopped.out, "source lines : 105\n\n" + emptyListing + shown + emptyListing +
                             "error \n" + count +
                             stopAt(104, 7, "\"=\" expected as the third word of set", "set x 5"));
  EXPECT_EQ(stopped.status, 1);
}

TEST(warnings, pastTheCapCostWhatTheLinesCostWithoutThem) {
  // Past the cap the interpreter only counts: it builds no message for a line that warns. So a
  // million lines with an extra word of 32 letters cost what the same lines with spaces in its
  // place cost, where building a message for each, the word quoted in it, makes them cost three
  // times as much.
  temporaryFolder warned;
  temporaryFolder plain;
  const std::string warnedLine = "add x 1 " + std::string(32, 'w') + "\n";
  const std::string plainLine = "add x 1" + std::string(33, ' ') + "\n";
  std::string warnedLines;
  std::string plainLines;
  for (int i = 0; i < 1000000; ++i) {
    warnedLines += warnedLine;
    plainLines += plainLine;
  }
  warned.write("test.script", warnedLines);
  plain.write("test.script", plainLines);
  auto warnedCpu = std::chrono::microseconds::max();
  auto plainCpu = std::chrono::microseconds::max();
  for (int round = 0; round < 5; ++round) {  // the least of five runs each, taking turns
    for (auto [folder, cpu] : {std::pair{&warned, &warnedCpu}, std::pair{&plain, &plainCpu}}) {
      const auto before = childrenCpuTime();
      const runResult result = runBinaryIn(*folder);
      *cpu = std::min(*cpu, childrenCpuTime() - before);
      ASSERT_EQ(result.status, 0);
    }
  }
  RecordProperty("warnedMicroseconds", static_cast<int>(warnedCpu.count()));
  RecordProperty("plainMicroseconds", static_cast<int>(plainCpu.count()));
  EXPECT_LT(warnedCpu, 2 * plainCpu)
      << "warned " << warnedCpu.count() << " us, plain " << plainCpu.count() << " us";
}

TEST(stderrText, escapesTheScriptBytesOfAStopMessage) {
  const std::string header = "source lines : 2\n\n";
  // An escape is wider in the shown line than its byte: the caret sits past the column less one.
  const binaryCase cases[] = {
      {"a colour sequence in the name", "add \x1b[31mred x\n",
       header + "don't hav name : \x1b[31mred\n" + emptyListing,
       diagnosticAt(1, 14, "add creates \"\\x1b[31mred\" only from a literal, and \"x\" is a name",
                    "add \\x1b[31mred x", 16),
       1},
      {"a title sequence in the name", "add \x1b]0;owned\x07 x\n",
       header + "don't hav name : \x1b]0;owned\x07\n" + emptyListing,
       diagnosticAt(1, 16,
                    "add creates \"\\x1b]0;owned\\x07\" only from a literal, and \"x\" is a name",
                    "add \\x1b]0;owned\\x07 x", 21),
       1},
      {"a carriage return inside an unclosed quote of a CR LF file", "add y \"a\r\n",
       header + "don't hav name : y\n" + emptyListing,
       stopAt(1, 7,
              "add creates \"y\" only from a literal, and \"a\\x0d is no string: its quote is "
              "never closed",
              "add y \"a"),
       1},
      {"C1 and bidirectional controls", "add \xc2\x9b\xe2\x80\xae x\n",
       header + "don't hav name : \xc2\x9b\xe2\x80\xae\n" + emptyListing,
       diagnosticAt(1, 11,
                    "add creates \"\\xc2\\x9b\\xe2\\x80\\xae\" only from a literal, and \"x\" is a "
                    "name",
                    "add \\xc2\\x9b\\xe2\\x80\\xae x", 25),
       1},
  };
  for (const auto& c : cases) expectBinaryRun(c);

  // A name of a megabyte is cut in the message as in the excerpt.
  const std::string name(1 << 20, 'n');
  const runResult result = runBinary("add " + name + " x\n");
  EXPECT_EQ(result.err, diagnosticAt(1, name.size() + 6,
                                     "add creates \"" + std::string(32, 'n') +
                                         "...\" only from a literal, and \"x\" is a name",
                                     "..." + std::string(59, 'n') + " x", 63));
  EXPECT_EQ(result.status, 1);
}
