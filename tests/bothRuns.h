#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/diagnostic.h"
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

// The bytes stderr shows for `warnings` about lines of `script`, each as inProcessRun keeps them,
// "LINE:COLUMN: MESSAGE": the message, then its line with the caret as the excerpt shows them.
inline std::string warningsShown(const std::string& script,
                                 const std::vector<std::string>& warnings) {
  std::vector<std::string> lines(1);
  for (const char c : script) {
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  std::string shown;
  for (const std::string& warning : warnings) {
    const std::size_t numberEnd = warning.find(':');
    const std::size_t columnEnd = warning.find(": ", numberEnd + 1);
    const std::uint64_t lineNumber = std::stoull(warning.substr(0, numberEnd));
    const std::size_t column =
        std::stoull(warning.substr(numberEnd + 1, columnEnd - numberEnd - 1));
    shown += "scripter: test.script:" + warning.substr(0, columnEnd) +
             ": warning: " + warning.substr(columnEnd + 2) + "\n" +
             showColumn(lineNumber, lines.at(lineNumber - 1), column);
  }
  return shown;
}

// A script that runs to its end, and the stdout it must write in this process and end to end.
// What its lines that do nothing say is for the warnings tables to state: here stderr must show
// the warnings that the run in this process gave, and no other.
struct outputCase {
  const char* what;
  std::string script;
  std::string out;
};

inline void expectOutputInBothRuns(const outputCase& c) {
  SCOPED_TRACE(c.what);
  const inProcessRun run(c.script);
  EXPECT_EQ(run.output, c.out);
  EXPECT_FALSE(run.stop);
  const runResult result = runBinary(c.script);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, warningsShown(c.script, run.warnings));
  EXPECT_EQ(result.status, 0);
}
