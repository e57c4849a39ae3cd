#pragma once
#include <cstddef>
#include <string_view>

// Walks the tokens of a trimmed line one at a time, each a view into the line, so that a line of
// any number of tokens is cut in constant memory. A comment line has no tokens.
class tokenCursor {
 public:
  explicit tokenCursor(std::string_view line)
      : line(line), at(line.empty() || line.front() == '#' ? line.size() + 1 : 0) {}

  // Sets `token` to the next token; false, and `token` unchanged, after the last one.
  bool next(std::string_view& token);

 private:
  std::string_view line;
  std::size_t at;  // where the next token starts; past the end when there is none
};
