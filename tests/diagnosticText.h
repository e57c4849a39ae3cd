#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

// The bytes of a diagnostic about a word of test.script, as the program writes them to stderr:
// the message line, the line as shown, and the caret `caretIndent` columns in. For a line shown
// as written in ASCII without tabs, the caret's indent is the column less one, the default.
inline std::string diagnosticAt(std::uint64_t lineNumber, std::size_t column,
                                const std::string& message, const std::string& shownLine,
                                std::size_t caretIndent) {
  std::string number = std::to_string(lineNumber);
  const std::string margin(std::max<std::size_t>(5, number.size()), ' ');
  number.insert(0, margin.size() - number.size(), ' ');
  return "scripter: test.script:" + std::to_string(lineNumber) + ":" + std::to_string(column) +
         ": " + message + "\n" + number + " | " + shownLine + "\n" + margin + " | " +
         std::string(caretIndent, ' ') + "^\n";
}

inline std::string warningAt(std::uint64_t lineNumber, std::size_t column,
                             const std::string& message, const std::string& shownLine) {
  return diagnosticAt(lineNumber, column, "warning: " + message, shownLine, column - 1);
}

inline std::string stopAt(std::uint64_t lineNumber, std::size_t column, const std::string& message,
                          const std::string& shownLine) {
  return diagnosticAt(lineNumber, column, message, shownLine, column - 1);
}

// What a warning about a first word near no command word adds after the word.
inline const std::string nearNone =
    "; the commands are set, add, dump and debug, and a comment starts with #";
