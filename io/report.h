#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The texts that the program writes to stderr, each ended by a line feed. Script text in them is
// made safe for a terminal (escapeForTerminal), however it got into the message.

inline constexpr std::string_view programName = "scripter";

// A diagnostic about a word of the script, as compilers show one: its first line, then the line
// and a caret under the word (showColumn). `severity` is "" for a stop or "warning: ".
//   scripter: test.script:1:1: warning: unknown command "sett"; did you mean "set"?
//       1 | sett x = 1
//         | ^
std::string describeAt(std::string_view file, std::uint64_t lineNumber, std::size_t column,
                       std::string_view severity, std::string_view message, std::string_view line);

// A diagnostic about no line in particular: "scripter: test.script: No such file or directory".
std::string describe(std::string_view message);

// Lets the first `cap` warnings of a run through and counts the rest, which one line tells:
//   scripter: test.script: warning: 12 more warnings not shown
class warningLimit {
 public:
  static constexpr std::uint64_t cap = 100;

  // True while fewer than `cap` warnings have been let through; counts the warning either way.
  bool admit() { return ++seen <= cap; }
  // The warnings not let through.
  std::uint64_t suppressed() const { return seen > cap ? seen - cap : 0; }

 private:
  std::uint64_t seen = 0;
};

// The line that tells of `count` warnings not shown.
std::string describeSuppressed(std::string_view file, std::uint64_t count);
