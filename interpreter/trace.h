#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

class writer;

// The trace's form, in one place: with the trace on, each line is written as its 0-based number,
// " : " and its words, each followed by a space (a comment: its text), before it runs; a line end
// follows the echo of a statement, and another follows the line once it has run.
class trace {
 public:
  explicit trace(writer& out) : out(out) {}

  // The number of the line about to run and " : ".
  void lineStart();
  // Every word of a trimmed line that is no comment, however many, each followed by a space, then
  // the line end. `cut` holds its first words, at most `limit` of them: the rest, if any, follow
  // the last of them.
  void words(std::string_view trimmed, const std::vector<std::string_view>& cut, std::size_t limit);
  // A comment line's own text.
  void comment(std::string_view trimmed);
  // The line end after a line has run.
  void lineEnd();
  // The next line's number: every line counts, traced or not.
  void advance();
  // Back to line 0, for a script loaded afresh.
  void restart() {
    first = sizeof digits - 1;
    digits[first] = '0';
  }

 private:
  writer& out;
  // The number as decimal digits, kept as text, so that the trace writes a line's number without
  // working out its digits: it only ever goes up by one.
  char digits[24] = {'0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                     '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};
  std::size_t first = sizeof digits - 1;  // "0"
};
