// Trimming a line and cutting it into tokens. A token is always a run of adjacent characters of its
// line, so tokens are views into the line and nothing is copied.
#include "interpreter/lexer.h"

#include <array>

#include "interpreter/scripter.h"

tokenCursor tokenCursor::after(std::string_view line, std::string_view token) {
  auto end = static_cast<std::size_t>(token.data() + token.size() - line.data());
  // A token ends at a closing quote, the quote its last byte, or at a separator, which the walk
  // steps over; or at the line's end, past which there is nothing.
  const bool closedByQuote = !token.empty() && isQuote(token.back());
  if (end < line.size() && !closedByQuote) ++end;
  tokenCursor walk(line);
  walk.at = end;
  return walk;
}

std::string_view scripter::trim(std::string_view line) {
  // A line of one character trims to nothing, whatever the character is.
  if (line.size() == 1) return {};
  std::size_t start = 0;
  while (start < line.size() && line[start] == ' ') ++start;
  if (start == line.size()) return line;  // only spaces: kept as it is
  std::size_t end = line.size();
  while (line[end - 1] == ' ') --end;
  return line.substr(start, end - start);
}

void scripter::getTarken(std::string_view line, tokenList& tokens, std::size_t limit) {
  cutTokens(line, line.size(), tokens, limit);
}

void cutTokens(std::string_view line, std::size_t readable, std::vector<std::string_view>& tokens,
               std::size_t limit) {
  tokens.clear();
  tokenCursor cursor(line, readable);
  for (std::size_t cut = 0; cut < limit; ++cut) {
    const std::string_view token = cursor.next();
    if (token.data() == nullptr) break;
    tokens.push_back(token);
  }
}
