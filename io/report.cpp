// The form of every diagnostic on stderr. The texts of a warning and a stop are built as strings,
// since they quote the script; the count of warnings not shown, running out of memory and a write
// error are built in fixed buffers, since they may follow running out of memory.
#include "io/report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "io/diagnostic.h"

namespace {

// Room for any fixed-form diagnostic: the program's name, the script's, a count and an OS reason.
using fixedText = std::array<char, 256>;

// Formats into `into` as snprintf does; the view holds what fit, the last byte a line feed.
template <class... arguments>
std::string_view format(fixedText& into, const char* pattern, arguments... values) {
  const int length = std::snprintf(into.data(), into.size(), pattern, values...);
  const std::size_t kept = std::min(static_cast<std::size_t>(std::max(length, 0)), into.size() - 1);
  if (kept > 0) into[kept - 1] = '\n';
  return {into.data(), kept};
}

constexpr int nameLength = static_cast<int>(programName.size());

// Appends `number` in decimal.
void appendNumber(std::string& out, std::uint64_t number) {
  std::array<char, std::numeric_limits<std::uint64_t>::digits10 + 1> digits;
  const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
  out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

}  // namespace

bool report::warning(std::uint64_t lineNumber, std::size_t column, std::string_view message,
                     std::string_view line) {
  if (shown >= cap) return false;
  // Counted once shown: a warning whose text could not be built, memory being short, is among
  // those the count line tells.
  aboutLine(severity::warning, lineNumber, column, message, line);
  ++shown;
  return shown < cap;
}

void report::finished(std::uint64_t warnings) { tellNotShown(warnings); }

void report::stopped(std::uint64_t warnings, std::uint64_t lineNumber, std::size_t column,
                     std::string_view reason, std::string_view line) {
  tellNotShown(warnings);
  aboutLine(severity::stop, lineNumber, column, reason, line);
}

void report::unreadable(std::uint64_t warnings, std::error_code why) {
  tellNotShown(warnings);
  const std::string message = escapeForTerminal(why.message());
  std::string text(programName);
  text.append(": ").append(file).append(": ").append(message).append("\n");
  sink({severity::failure, 0, 0, message}, text);
}

void report::outOfMemory(std::uint64_t warnings) {
  tellNotShown(warnings);
  constexpr std::string_view message = "out of memory";
  fixedText into;
  sink({severity::failure, 0, 0, message},
       format(into, "%.*s: %.*s\n", nameLength, programName.data(),
              static_cast<int>(message.size()), message.data()));
}

void report::writeError(int errorNumber) {
  // strerror's text is the C library's own, in its own buffer: nothing to allocate.
  fixedText message;
  fixedText into;
  const std::string_view said = format(message, "write error: %s\n", std::strerror(errorNumber));
  const std::string_view reason = said.substr(0, said.size() - 1);
  sink({severity::failure, 0, 0, reason},
       format(into, "%.*s: %.*s\n", nameLength, programName.data(), static_cast<int>(reason.size()),
              reason.data()));
}

void report::tellNotShown(std::uint64_t warnings) {
  if (notShownTold || warnings <= shown) return;
  notShownTold = true;
  fixedText message;
  fixedText into;
  const std::string_view said = format(message, "%llu more warnings not shown\n",
                                       static_cast<unsigned long long>(warnings - shown));
  const std::string_view count = said.substr(0, said.size() - 1);
  sink({severity::warning, 0, 0, count},
       format(into, "%.*s: %.*s: warning: %.*s\n", nameLength, programName.data(),
              static_cast<int>(file.size()), file.data(), static_cast<int>(count.size()),
              count.data()));
}

void report::aboutLine(severity level, std::uint64_t lineNumber, std::size_t column,
                       std::string_view message, std::string_view line) {
  // The whole text in one string, made again only to grow, the record's message a view into it.
  text.clear();
  text.append(programName).append(": ").append(file).append(":");
  appendNumber(text, lineNumber);
  text.append(":");
  appendNumber(text, column);
  text.append(": ");
  if (level == severity::warning) text.append("warning: ");
  const std::size_t messageStart = text.size();
  appendEscaped(text, message);
  const std::size_t messageLength = text.size() - messageStart;
  text += '\n';
  appendColumn(text, lineNumber, line, column);
  sink({level, lineNumber, column, std::string_view(text).substr(messageStart, messageLength)},
       text);
}
