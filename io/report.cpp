#include "io/report.h"

#include <algorithm>
#include <cstdio>

#include "io/diagnostic.h"

std::string describeAt(std::string_view file, std::uint64_t lineNumber, std::size_t column,
                       std::string_view severity, std::string_view message, std::string_view line) {
  std::string first(programName);
  first.append(": ").append(file).append(":").append(std::to_string(lineNumber));
  first.append(":").append(std::to_string(column)).append(": ").append(severity);
  first.append(message);
  return escapeForTerminal(first) + "\n" + showColumn(lineNumber, line, column);
}

std::string describe(std::string_view message) {
  std::string text(programName);
  text.append(": ").append(message);
  return escapeForTerminal(text) + "\n";
}

std::string_view describeSuppressed(suppressedText& into, std::string_view file,
                                    std::uint64_t count) {
  const int length = std::snprintf(
      into.data(), into.size(), "%.*s: %.*s: warning: %llu more warnings not shown\n",
      static_cast<int>(programName.size()), programName.data(), static_cast<int>(file.size()),
      file.data(), static_cast<unsigned long long>(count));
  // `file` is the program's own name for the script, so the line fits; were it cut, the view
  // would still end inside `into`.
  return {into.data(), std::min(static_cast<std::size_t>(std::max(length, 0)), into.size() - 1)};
}
