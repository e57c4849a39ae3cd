#pragma once
#include <array>
#include <cstddef>
#include <string_view>

// What a line is made of. Every byte has one role, from one table: it separates words, it quotes,
// or it is ordinary. Whoever needs to know which bytes separate or quote asks here.

namespace lexing {

constexpr char quoteCharacters[] = {'"', '\'', '\0'};
// The separators include the quotes, but the table below takes quotes first, so only space, tab
// and carriage return end a token as whitespace; a line holds no line feed.
constexpr char separators[] = {' ', '\t', '\n', '\r', '"', '\'', '\0'};

// True when `c` is one of `characters`, a text that ends at a byte 0.
constexpr bool existsChar(char c, const char* characters) {
  for (; *characters != '\0'; ++characters) {
    if (*characters == c) return true;
  }
  return false;
}

enum characterRole : unsigned char { ordinary, whitespace, quote };

// Each byte's role, worked out while compiling from the two character sets.
inline constexpr std::array<characterRole, 256> characterRoles = [] {
  std::array<characterRole, 256> roles{};
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    if (existsChar(c, quoteCharacters)) {
      roles[static_cast<std::size_t>(byte)] = quote;
    } else if (existsChar(c, separators)) {
      roles[static_cast<std::size_t>(byte)] = whitespace;
    }
  }
  return roles;
}();

constexpr characterRole roleOf(char c) { return characterRoles[static_cast<unsigned char>(c)]; }

}  // namespace lexing

// True for the bytes that end a word outside quotes: space, tab and carriage return (a line holds
// no line feed).
constexpr bool isSeparator(char c) { return lexing::roleOf(c) == lexing::whitespace; }
// True for the bytes that open a quoted part of a word and close it: either quote closes either.
constexpr bool isQuote(char c) { return lexing::roleOf(c) == lexing::quote; }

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

// Inline: the run loop cuts every line with it, and a call a token costs a tenth of a line.
inline std::string_view tokenCursor::next() {
  const char* bytes = line.data();
  const std::size_t size = line.size();
  const std::size_t start = at;
  for (std::size_t i = start; i < size; ++i) {
    const lexing::characterRole role = lexing::roleOf(bytes[i]);
    if (role == lexing::ordinary) continue;
    if (role == lexing::whitespace) {
      at = i + 1;
      return {bytes + start, i - start};  // even when empty
    }
    // An opening quote belongs to the token, and either quote character closes it, and the token
    // with it.
    for (++i; i < size; ++i) {
      if (lexing::roleOf(bytes[i]) == lexing::quote) {
        at = i + 1;
        return {bytes + start, i + 1 - start};
      }
    }
  }
  // The rest of the line is the last token, unless it is empty.
  at = size + 1;
  if (start >= size) return {};
  return {bytes + start, size - start};
}
