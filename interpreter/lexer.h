#pragma once
#include <cstddef>
#include <string_view>

// What a line is made of. Every byte has one role, from one table: it separates words, it quotes,
// or it is ordinary. Whoever needs to know which bytes separate or quote asks here.

// True for the bytes that end a word outside quotes: space, tab and carriage return (a line holds
// no line feed).
bool isSeparator(char c);
// True for the bytes that open a quoted part of a word and close it: either quote closes either.
bool isQuote(char c);

// A byte order mark, which an editor may put before the first word of a file.
inline constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";

// Walks the tokens of a trimmed line one at a time, each a view into the line, so that a line of
// any number of tokens is cut in constant memory. A comment line has no tokens.
class tokenCursor {
 public:
  explicit tokenCursor(std::string_view line)
      : line(line), at(line.empty() || line.front() == '#' ? line.size() + 1 : 0) {}
  // Walks on after `token`, a token of `line` that this walk would have given: the tokens that
  // follow it, as a walk from the start would give them.
  static tokenCursor after(std::string_view line, std::string_view token);

  // The next token; after the last one, a view of nothing whose data() is nullptr. (Every token,
  // the empty ones too, points into the line.)
  std::string_view next();

 private:
  tokenCursor(std::string_view line, std::size_t at) : line(line), at(at) {}

  std::string_view line;
  std::size_t at;  // where the next token starts; past the end when there is none
};
