// Running out of memory, end to end, under an address-space limit: the run ends with its message
// and status 2, after the output and the warnings that came before it, however early it happens.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <set>
#include <string>

#include "tests/binaryRun.h"
#include "tests/diagnosticText.h"
#include "tests/listing.h"

namespace {

// Why this build cannot run under an address-space limit, or nullptr when it can.
const char* whyNoLimitFits() {
#if defined(SCRIPTER_SANITIZED)
  return "the sanitizers reserve more address space than any limit would leave";
#elif defined(SCRIPTER_EMULATOR)
  return "qemu-user takes an address-space limit and does not apply it, since it would bound the "
         "emulator as well: the program would run unlimited";
#else
  return nullptr;
#endif
}

// Lines that double a string until no memory is left for it, and the limit they outgrow.
std::string doublingLines() {
  std::string lines = "set s = \"abcdefghijklmnop\"\n";
  for (int i = 0; i < 40; ++i) lines += "add s s\n";
  return lines;
}
constexpr rlim_t doublingLimit = rlim_t{512} << 20;

}  // namespace

TEST(memoryExhaustion, endsWithAMessageAndStatusTwo) {
  if (const char* why = whyNoLimitFits()) GTEST_SKIP() << why;
  const std::string script = "dump\n" + doublingLines() + "dump\n";
  runOptions limited;
  limited.addressSpaceLimit = doublingLimit;
  runResult result = runBinary(script, limited);
  EXPECT_EQ(result.out, "source lines : 44\n\n" + emptyListing);
  EXPECT_EQ(result.err, "scripter: out of memory\n");
  EXPECT_EQ(result.status, 2);
  // With both streams on one file, the listing comes before the diagnostic.
  limited.stdoutKind = runOptions::withStderr;
  EXPECT_EQ(runBinary(script, limited).out,
            "source lines : 44\n\n" + emptyListing + "scripter: out of memory\n");
}

TEST(memoryExhaustion, countsTheWarningsNotShownBeforeItsMessage) {
  if (const char* why = whyNoLimitFits()) GTEST_SKIP() << why;
  // 150 warnings, then the output of a line, then no memory left.
  std::string script = "dump\n";
  std::string warnings;
  for (int i = 2; i <= 151; ++i) {
    script += "sub\n";
    if (i <= 101) warnings += warningAt(i, 1, "sub is reserved and does nothing", "sub");
  }
  script += "dump\n" + doublingLines();
  const std::string header = "source lines : 194\n\n";
  const std::string ending =
      "scripter: test.script: warning: 50 more warnings not shown\nscripter: out of memory\n";
  runOptions limited;
  limited.addressSpaceLimit = doublingLimit;
  const runResult result = runBinary(script, limited);
  EXPECT_EQ(result.out, header + emptyListing + emptyListing);
  EXPECT_EQ(result.err, warnings + ending);
  EXPECT_EQ(result.status, 2);
  // On one file, the count comes after the output of the lines past the cap, with the message.
  limited.stdoutKind = runOptions::withStderr;
  EXPECT_EQ(runBinary(script, limited).out,
            header + emptyListing + warnings + emptyListing + ending);
}

TEST(memoryExhaustion, isToldFromTheFirstMomentsOfARun) {
  if (const char* why = whyNoLimitFits()) GTEST_SKIP() << why;
#ifdef SCRIPTER_COVERAGE
  GTEST_SKIP()
      << "the coverage runtime writes its counts at exit, and crashes when memory is short";
#endif
  // A script of a megabyte, run under address-space limits from below what the binary needs to
  // start up to what the whole run needs: memory runs out while the script loads, then while it
  // runs, then never. Below the C library's own floor the process dies before main, writing
  // nothing; from main on, every run ends in its output or in the out-of-memory message.
  const std::string value(1 << 20, 'v');
  const std::string script = "set s = \"" + value + "\"\ndump\n";
  const std::string finished = "source lines : 3\n\n" + listing({"s:" + value}) + "\n";
  std::set<int> statuses;
  rlim_t mainRanAt = 0;  // the lowest limit under which main ran; 0 before the first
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
      // before main: nothing of ours has run. A run that died after main would look the same,
      // its stdout lost in the buffer: so none may die under a limit above one under which main
      // ran.
      EXPECT_TRUE(result.status == 128 + SIGSEGV || result.status == couldNotStartBinary)
          << "status " << result.status << ", stderr " << result.err;
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(mainRanAt, 0u) << "died at a limit of " << limit << " bytes, above the "
                               << mainRanAt << " under which main ran";
    }
    if ((result.status == 0 || result.status == 2) && mainRanAt == 0) mainRanAt = limit;
  }
  // The sweep crossed both edges: runs that ran out and runs that finished.
  EXPECT_TRUE(statuses.count(2) == 1 && statuses.count(0) == 1);
}
