#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The texts that the program writes to stderr, each ended by a line feed. Script text in them is
// made safe for a terminal (escapeForTerminal), however it got into the message.
// The builders are cold, like those of diagnostic.h.

inline constexpr std::string_view programName = "scripter";

// A diagnostic about a word of the script, as compilers show one: its first line, then the line
// and a caret under the word (showColumn). `severity` is "" for a stop or "warning: ".
//   scripter: test.script:1:1: warning: unknown command "sett"; did you mean "set"?
//       1 | sett x = 1
//         | ^
[[gnu::cold]] std::string describeAt(std::string_view file, std::uint64_t lineNumber,
                                     std::size_t column, std::string_view severity,
                                     std::string_view message, std::string_view line);

// A diagnostic about no line in particular: "scripter: test.script: No such file or directory".
[[gnu::cold]] std::string describe(std::string_view message);

// Lets the first `cap` warnings of a run through; one line tells of the rest:
//   scripter: test.script: warning: 12 more warnings not shown
class warningLimit {
 public:
  static constexpr std::uint64_t cap = 100;

  // Counts a warning: true when it is one of the first `cap`, to be shown.
  bool admit() { return ++seen <= cap; }
  // True once `cap` warnings have been let through: no more will be.
  bool full() const { return seen >= cap; }
  // Of `total` warnings in a run, those not let through.
  static std::uint64_t notShown(std::uint64_t total) { return total > cap ? total - cap : 0; }

 private:
  std::uint64_t seen = 0;
};

// The line that tells of `count` warnings not shown, made in `into` without allocating, since it
// may follow running out of memory; `file` is the program's own name for the script.
using suppressedText = std::array<char, 128>;
[[gnu::cold]] std::string_view describeSuppressed(suppressedText& into, std::string_view file,
                                                  std::uint64_t count);
