#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class writer;

// The trace's form, in one place: with the trace on, each line is written as its 0-based number,
// " : " and its words, each followed by a space (a comment: its text), before it runs; a line end
// follows the echo of a statement, and another follows the line once it has run.
class trace {
 public:
  explicit trace(writer& out) : out(out) {}

  // The number of the line about to run, `number` from 0, and " : ".
  void lineStart(std::uint64_t number);
  // Every word of a trimmed line that is no comment, however many, each followed by a space, then
  // the line end. `cut` holds its first words, at most `limit` of them: the rest, if any, follow
  // the last of them.
  void words(std::string_view trimmed, const std::vector<std::string_view>& cut, std::size_t limit);
  // A comment line's own text.
  void comment(std::string_view trimmed);
  // The line end after a line has run.
  void lineEnd();
  // Forgets the number last written, for a script loaded afresh.
  void restart() { held = false; }

 private:
  // The digits of `line`, worked out anew: once a trace starts, and after lines it did not write.
  [[gnu::noinline]] void hold(std::uint64_t line);

  writer& out;
  // The number last written, as decimal digits, kept as text: the next line's number is most
  // often one more, written without working out its digits anew.
  char digits[24] = {};
  std::size_t first = sizeof digits;  // digits[first..] hold the number
  std::uint64_t number = 0;           // the number the digits hold, when `held`
  bool held = false;
};
