#include "interpreter/trace.h"

#include <charconv>
#include <cstring>

#include "interpreter/lexer.h"
#include "io/writer.h"

void trace::lineStart(std::uint64_t line) {
  if (held && line == number + 1) {
    // One more: the 9s at the end turn to 0 and the digit before them goes up, or a 1 goes before
    // them all.
    std::size_t i = sizeof digits;
    while (i > first && digits[i - 1] == '9') digits[--i] = '0';
    if (i > first) {
      ++digits[i - 1];
    } else {
      digits[--first] = '1';  // 20 digits hold any 64-bit number, so there is room
    }
    number = line;
  } else {
    hold(line);
  }
  out.write({digits + first, sizeof digits - first});
  out.write(" : ");
}

void trace::hold(std::uint64_t line) {
  const char* end = std::to_chars(digits, digits + sizeof digits, line).ptr;
  const auto size = static_cast<std::size_t>(end - digits);
  std::memmove(digits + sizeof digits - size, digits, size);
  first = sizeof digits - size;
  number = line;
  held = true;
}

void trace::words(std::string_view trimmed, const std::vector<std::string_view>& cut,
                  std::size_t limit) {
  // When the words cover the line one space apart, the echo is the line itself and a space,
  // written in one piece; otherwise a second walk writes them one by one. The words cut for the
  // statement are not walked again.
  std::size_t expected = 0;  // where the next word starts if they are one space apart
  bool spaced = true;
  const auto follows = [&](std::string_view word) {
    const auto start = static_cast<std::size_t>(word.data() - trimmed.data());
    spaced = spaced && start == expected && (start == 0 || trimmed[start - 1] == ' ');
    expected = start + word.size() + 1;
  };
  for (const std::string_view word : cut) follows(word);
  const bool more = cut.size() == limit;
  if (more) {
    tokenCursor rest = tokenCursor::after(trimmed, cut.back());
    for (std::string_view word = rest.next(); word.data() != nullptr; word = rest.next()) {
      follows(word);
    }
  }
  if (spaced && expected == trimmed.size() + 1) {
    out.write(trimmed);
    out.writeByte(' ');
  } else {
    for (const std::string_view word : cut) {
      out.write(word);
      out.writeByte(' ');
    }
    if (more) {
      tokenCursor rest = tokenCursor::after(trimmed, cut.back());
      for (std::string_view word = rest.next(); word.data() != nullptr; word = rest.next()) {
        out.write(word);
        out.writeByte(' ');
      }
    }
  }
  out.lineEnd();
}

void trace::comment(std::string_view trimmed) { out.write(trimmed); }

void trace::lineEnd() { out.lineEnd(); }
