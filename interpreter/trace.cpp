#include "interpreter/trace.h"

#include "interpreter/lexer.h"
#include "io/writer.h"

void trace::lineStart() {
  out.write({digits + first, sizeof digits - first});
  out.write(" : ");
}

void trace::words(std::string_view trimmed) {
  // When the words cover the line one space apart, the echo is the line itself and a space,
  // written in one piece; otherwise a second walk writes them one by one.
  tokenCursor cursor(trimmed);
  std::size_t expected = 0;  // where the next word starts if they are one space apart
  bool spaced = true;
  for (std::string_view word = cursor.next(); word.data() != nullptr; word = cursor.next()) {
    const auto start = static_cast<std::size_t>(word.data() - trimmed.data());
    spaced = spaced && start == expected && (start == 0 || trimmed[start - 1] == ' ');
    expected = start + word.size() + 1;
  }
  if (spaced && expected == trimmed.size() + 1) {
    out.write(trimmed);
    out.write(" ");
  } else {
    tokenCursor again(trimmed);
    for (std::string_view word = again.next(); word.data() != nullptr; word = again.next()) {
      out.write(word);
      out.write(" ");
    }
  }
  out.lineEnd();
}

void trace::comment(std::string_view trimmed) { out.write(trimmed); }

void trace::lineEnd() { out.lineEnd(); }

void trace::advance() {
  for (std::size_t i = sizeof digits; i-- > first;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits[--first] = '1';
}
