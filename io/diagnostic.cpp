// Text is cut into pieces, each shown whole or not at all: a printable ASCII byte, a tab, a valid
// UTF-8 character (shown, or each of its bytes escaped when it is a control), or one other byte,
// escaped. A byte that is no UTF-8 continuation always starts a piece, so the piece holding any
// byte is found by looking back at most three bytes, and a window is walked from the caret
// outwards without reading the rest of the line.
#include "io/diagnostic.h"

#include <algorithm>

#include "io/displayWidth.h"

namespace {

// The window's reach in columns: before the caret, and in all.
constexpr int shownBeforeCaret = 60;
constexpr int shownInAll = 120;
// A quoted word's reach in columns.
constexpr int quotedColumns = 32;
// Zero-width characters take no columns, so a reach in columns alone could take in a megabyte of
// combining marks. Four bytes a column, the longest character of one column, bounds it in bytes
// too, and cuts nothing else.
constexpr std::size_t bytesPerColumn = 4;

constexpr int escapeColumns = 4;  // \xHH
// A tab takes up to 8 columns, as many as it takes to reach the next tab stop; the window reckons
// with the most.
constexpr int tabColumns = 8;

constexpr std::size_t leastNumberWidth = 5;

enum class tabs { shown, escaped };

struct piece {
  std::size_t length;  // in bytes of the text
  int width;           // in columns
  bool escaped;        // shown as one \xHH per byte
  bool tab;            // shown as a tab
};

bool inRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

bool isContinuation(char c) { return inRange(static_cast<unsigned char>(c), 0x80, 0xbf); }

// The length of the valid UTF-8 sequence of two to four bytes that starts at `at`, or 0.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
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

// The code point of the valid UTF-8 sequence of `length` bytes at `at`.
char32_t decode(std::string_view text, std::size_t at, std::size_t length) {
  static constexpr unsigned char leadBits[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
  char32_t point = static_cast<unsigned char>(text[at]) & leadBits[length];
  for (std::size_t i = 1; i < length; ++i) {
    point = point << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3f);
  }
  return point;
}

// The characters that steer a terminal or the direction of the text rather than print.
bool isControl(char32_t point) {
  return (point >= 0x80 && point <= 0x9f) || point == 0x61c || point == 0x200e || point == 0x200f ||
         (point >= 0x202a && point <= 0x202e) || (point >= 0x2066 && point <= 0x2069) ||
         point == 0x2028 || point == 0x2029 || point == 0xfeff;
}

// The piece that starts at `at`, which is where a piece starts.
piece pieceAt(std::string_view text, std::size_t at, tabs tab) {
  const char c = text[at];
  if (inRange(static_cast<unsigned char>(c), 0x20, 0x7e)) return {1, 1, false, false};
  if (c == '\t' && tab == tabs::shown) return {1, tabColumns, false, true};
  const std::size_t length = utf8Length(text, at);
  if (length == 0) return {1, escapeColumns, true, false};
  const char32_t point = decode(text, at, length);
  if (isControl(point)) return {length, escapeColumns * static_cast<int>(length), true, false};
  return {length, displayWidth(point), false, false};
}

// Where the piece that holds the byte at `at` starts.
std::size_t pieceStart(std::string_view text, std::size_t at) {
  if (!isContinuation(text[at])) return at;
  for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
    const std::size_t lead = at - back;
    if (!isContinuation(text[lead])) return utf8Length(text, lead) > back ? lead : at;
  }
  return at;  // a stray continuation byte
}

void append(std::string& out, std::string_view text, std::size_t at, const piece& p) {
  if (!p.escaped) {
    out.append(text.substr(at, p.length));
    return;
  }
  static constexpr char hexDigits[] = "0123456789abcdef";
  for (std::size_t i = at; i < at + p.length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    out += "\\x";
    out += hexDigits[byte >> 4];
    out += hexDigits[byte & 0xf];
  }
}

}  // namespace

std::string escapeForTerminal(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const piece p = pieceAt(text, at, tabs::escaped);
    append(escaped, text, at, p);
    at += p.length;
  }
  return escaped;
}

std::string quoteWord(std::string_view word) {
  std::string quoted = "\"";
  int columns = 0;
  std::size_t at = 0;
  while (at < word.size()) {
    const piece p = pieceAt(word, at, tabs::escaped);
    if (columns + p.width > quotedColumns || at + p.length > quotedColumns * bytesPerColumn) break;
    append(quoted, word, at, p);
    columns += p.width;
    at += p.length;
  }
  if (at < word.size()) quoted += "...";
  quoted += '"';
  return quoted;
}

std::string showColumn(std::uint64_t lineNumber, std::string_view line, std::size_t column) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t caret = std::min(column == 0 ? 0 : column - 1, line.size());
  // The piece the caret points at, or the line's end.
  const std::size_t caretStart = caret < line.size() ? pieceStart(line, caret) : caret;

  // The window is [start, end): from the caret back while the reach before it lasts, then on
  // while the whole reach lasts, the caret's piece always inside.
  std::size_t start = caretStart;
  int columns = 0;
  while (start > 0) {
    const std::size_t previous = pieceStart(line, start - 1);
    const piece p = pieceAt(line, previous, tabs::shown);
    if (columns + p.width > shownBeforeCaret ||
        caretStart - previous > shownBeforeCaret * bytesPerColumn) {
      break;
    }
    columns += p.width;
    start = previous;
  }
  if (start > 0) {
    // A zero-width character right after the leading "..." would combine with the dots.
    while (start < caretStart) {
      const piece p = pieceAt(line, start, tabs::shown);
      if (p.width != 0) break;
      start += p.length;
    }
  }
  std::size_t end = caretStart;
  if (end < line.size()) {
    const piece p = pieceAt(line, end, tabs::shown);
    columns += p.width;
    end += p.length;
  }
  while (end < line.size()) {
    const piece p = pieceAt(line, end, tabs::shown);
    if (columns + p.width > shownInAll || end + p.length - start > shownInAll * bytesPerColumn) {
      break;
    }
    columns += p.width;
    end += p.length;
  }

  std::string number = std::to_string(lineNumber);
  const std::string margin(std::max(leastNumberWidth, number.size()), ' ');
  number.insert(0, margin.size() - number.size(), ' ');

  std::string shown = number + " | ";
  std::string pointer = margin + " | ";
  if (start > 0) {
    shown += "...";
    pointer += "   ";
  }
  for (std::size_t at = start; at < end;) {
    const piece p = pieceAt(line, at, tabs::shown);
    append(shown, line, at, p);
    if (at < caretStart) {
      pointer.append(p.tab ? 1 : static_cast<std::size_t>(p.width), p.tab ? '\t' : ' ');
    } else if (at == caretStart && p.escaped) {
      // Under the escape of the caret's own byte, where a control is escaped byte by byte.
      pointer.append(static_cast<std::size_t>(escapeColumns) * (caret - caretStart), ' ');
    }
    at += p.length;
  }
  if (end < line.size()) shown += "...";
  pointer += '^';
  return shown + "\n" + pointer + "\n";
}
