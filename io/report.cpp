#include "io/report.h"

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

std::string describeSuppressed(std::string_view file, std::uint64_t count) {
  std::string text(file);
  text.append(": warning: ").append(std::to_string(count)).append(" more warnings not shown");
  return describe(text);
}
