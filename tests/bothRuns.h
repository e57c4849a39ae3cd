#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/binaryRun.h"
#include "tests/inProcessRun.h"

// Runs the case end to end and in this process. In process the interpreter alone runs: its output
// must be the binary's stdout and it must stop where the binary's status is 1; the diagnostic on
// stderr is main's, so only the binary's run shows it.
inline void expectInBothRuns(const binaryCase& c) {
  expectBinaryRun(c);
  SCOPED_TRACE(std::string(c.what) + ", in process");
  const inProcessRun run(c.script);
  EXPECT_EQ(run.output, c.out);
  EXPECT_EQ(run.stop ? 1 : 0, c.status);
}
