// What the program says on stderr, end to end: warnings and their cap, script bytes made safe for
// the terminal, and the first moments of a run under a tight memory limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "tests/binaryRun.h"
#include "tests/diagnosticText.h"
#include "tests/listing.h"

namespace {

const std::string emptyListing = listing({});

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

TEST(loading, readsADeviceThatNeverEndsOnlyToItsFirstZero) {
  temporaryFolder folder;
  std::filesystem::create_symlink("/dev/zero", folder.path / "test.script");
  const runResult result = runBinaryIn(folder);
  EXPECT_EQ(result.out, "source lines : 1\n\n\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

TEST(memoryExhaustion, isToldFromTheFirstMomentsOfARun) {
#ifdef SCRIPTER_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit would leave";
#endif
#ifdef SCRIPTER_EMULATOR
  GTEST_SKIP() << "qemu-user takes an address-space limit and does not apply it, since it would "
                  "bound the emulator as well: the program would run unlimited";
#endif
#ifdef SCRIPTER_COVERAGE
  GTEST_SKIP()
      << "the coverage runtime writes its counts at exit, and crashes when memory is short";
#endif
  // A script of a megabyte, run under address-space limits from below what the binary needs to
  // start up to what the whole run needs. Below the C library's own floor the process dies before
  // main, writing nothing; from main on, every run ends in its output or in the out-of-memory
  // message, never in an abort.
  const std::string value(1 << 20, 'v');
  const std::string script = "set s = \"" + value + "\"\ndump\n";
  const std::string finished = "source lines : 3\n\n" + listing({"s:" + value}) + "\n";
  std::set<int> statuses;
  for (rlim_t limit = rlim_t{512} << 10; limit <= rlim_t{8} << 20; limit += rlim_t{16} << 10) {
    SCOPED_TRACE(limit);
    runOptions limited;
    limited.addressSpaceLimit = limit;
    const runResult result = runBinary(script, limited);
    statuses.insert(result.status);
    if (result.status == 0) {
      EXPECT_EQ(result.out, finished);
      EXPECT_EQ(result.err, "");
    } else if (result.status == 2) {
      EXPECT_EQ(result.err, "scripter: out of memory\n");
    } else {
      // The C library's start-up (a static binary's, 128 + SIGSEGV; the dynamic loader's, 127),
      // before main: nothing of ours has run.
      EXPECT_TRUE(result.status == 128 + SIGSEGV || result.status == couldNotStartBinary)
          << "status " << result.status << ", stderr " << result.err;
      EXPECT_EQ(result.out, "");
    }
  }
  // The sweep crossed both edges: runs that ran out and runs that finished.
  EXPECT_TRUE(statuses.count(2) == 1 && statuses.count(0) == 1);
}
