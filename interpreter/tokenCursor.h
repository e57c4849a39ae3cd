#pragma once
#include <cstddef>
#include <string_view>

// Walks the tokens of a trimmed line one at a time, each a view into the line, so that a line of
// any number of tokens is cut in constant memory. A comment line has no tokens.
class tokenCursor {
 public:
  explicit tokenCursor(std::string_view line)
      : line(line), at(line.empty() || line.front() == '#' ? line.size() + 1 : 0) {}
  // Walks on from byte `from`, where a token ended: a token starts there, or a separator comes
  // first and makes an empty one.
  tokenCursor(std::string_view line, std::size_t from) : line(line), at(from) {}

  // The next token; after the last one, a view of nothing whose data() is nullptr. (Every token,
  // the empty ones too, points into the line.) The view comes back in registers, which a token
  // written through a reference would not.
  std::string_view next();

 private:
  std::string_view line;
  std::size_t at;  // where the next token starts; past the end when there is none
};
