#include "io/diagnostic.h"

#include <algorithm>

namespace {

// The window's reach, in bytes of the line: before the caret, and in all.
constexpr std::size_t shownBeforeCaret = 60;
constexpr std::size_t shownInAll = 120;

constexpr std::size_t leastNumberWidth = 5;

bool inRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// The length of the valid UTF-8 sequence of two to four bytes that starts at `at`, or 0.
std::size_t utf8Length(std::string_view line, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return at + i < line.size() ? static_cast<unsigned char>(line[at + i]) : 0;
  };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the range of the byte after the lead
  if (inRange(lead, 0xc2, 0xdf)) {
    length = 2;
  } else if (inRange(lead, 0xe0, 0xef)) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // no overlong forms
    if (lead == 0xed) high = 0x9f;  // no surrogates
  } else if (inRange(lead, 0xf0, 0xf4)) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (!inRange(byte(1), low, high)) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!inRange(byte(i), 0x80, 0xbf)) return 0;
  }
  return length;
}

bool isContinuation(char c) { return inRange(static_cast<unsigned char>(c), 0x80, 0xbf); }

}  // namespace

std::string showColumn(std::uint64_t lineNumber, std::string_view line, std::size_t column) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // The caret goes under the byte at `caret`, or just past the end of what is shown.
  const std::size_t caret = std::min(column == 0 ? 0 : column - 1, line.size());

  std::size_t start = caret > shownBeforeCaret ? caret - shownBeforeCaret : 0;
  while (start > 0 && start < caret && isContinuation(line[start])) ++start;
  std::size_t end = std::min(line.size(), start + shownInAll);
  while (end < line.size() && end > caret && isContinuation(line[end])) --end;

  std::string number = std::to_string(lineNumber);
  const std::string margin(std::max(leastNumberWidth, number.size()), ' ');
  number.insert(0, margin.size() - number.size(), ' ');

  std::string shown = number + " | ";
  std::string pointer = margin + " | ";
  if (start > 0) {
    shown += "...";
    pointer += "   ";
  }
  static constexpr char hexDigits[] = "0123456789abcdef";
  for (std::size_t i = start; i < end;) {
    const char c = line[i];
    const auto byte = static_cast<unsigned char>(c);
    std::size_t length = 1;
    std::string_view filler = " ";
    if (c == '\t') {
      shown += c;
      filler = "\t";
    } else if (inRange(byte, 0x20, 0x7e)) {
      shown += c;
    } else if ((length = utf8Length(line, i)) != 0) {
      shown.append(line.substr(i, length));
    } else {
      length = 1;
      shown += "\\x";
      shown += hexDigits[byte >> 4];
      shown += hexDigits[byte & 0xf];
      filler = "    ";
    }
    if (i < caret) pointer += filler;
    i += length;
  }
  if (end < line.size()) shown += "...";
  pointer += '^';
  return shown + "\n" + pointer + "\n";
}

std::string quoteWord(std::string_view word) {
  static constexpr char hexDigits[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (std::size_t i = 0; i < word.size() && i < 32; ++i) {
    const auto byte = static_cast<unsigned char>(word[i]);
    if (inRange(byte, 0x20, 0x7e)) {
      quoted += word[i];
    } else {
      quoted += "\\x";
      quoted += hexDigits[byte >> 4];
      quoted += hexDigits[byte & 0xf];
    }
  }
  if (word.size() > 32) quoted += "...";
  return quoted + "\"";
}

std::string escapeForTerminal(std::string_view text) {
  static constexpr char hexDigits[] = "0123456789abcdef";
  std::string shown;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      shown += c;
    } else {
      shown += "\\x";
      shown += hexDigits[byte >> 4];
      shown += hexDigits[byte & 0xf];
    }
  }
  return shown;
}
