// Trimming a line and cutting it into tokens. A token is always a run of adjacent characters of its
// line, so tokens are views into the line and nothing is copied.
#include "interpreter/lexer.h"

#include <array>

#include "interpreter/scripter.h"

namespace {

constexpr char quoteCharacters[] = {'"', '\'', '\0'};
// The separators include the quotes, but the table below takes quotes first, so only space, tab
// and carriage return end a token as whitespace; a line holds no line feed.
constexpr char separators[] = {' ', '\t', '\n', '\r', '"', '\'', '\0'};

enum characterRole : unsigned char { ordinary, whitespace, quote };

// Each byte's role, worked out while compiling from the two character sets.
constexpr std::array<characterRole, 256> characterRoles = [] {
  std::array<characterRole, 256> roles{};
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    if (scripter::existsChar(c, quoteCharacters)) {
      roles[static_cast<std::size_t>(byte)] = quote;
    } else if (scripter::existsChar(c, separators)) {
      roles[static_cast<std::size_t>(byte)] = whitespace;
    }
  }
  return roles;
}();

characterRole roleOf(char c) { return characterRoles[static_cast<unsigned char>(c)]; }

}  // namespace

bool isSeparator(char c) { return roleOf(c) == whitespace; }

bool isQuote(char c) { return roleOf(c) == quote; }

std::string_view tokenCursor::next() {
  const std::size_t start = at;
  bool quoted = false;
  for (std::size_t i = start; i < line.size(); ++i) {
    const characterRole role = roleOf(line[i]);
    if (quoted) {
      // Either quote character closes the quote, and the token with it.
      if (role == quote) {
        at = i + 1;
        return line.substr(start, i + 1 - start);
      }
    } else if (role == quote) {
      quoted = true;  // an opening quote belongs to the current token
    } else if (role == whitespace) {
      at = i + 1;
      return line.substr(start, i - start);  // even when empty
    }
  }
  // The rest of the line is the last token, unless it is empty.
  at = line.size() + 1;
  if (start >= line.size()) return {};
  return line.substr(start);
}

tokenCursor tokenCursor::after(std::string_view line, std::string_view token) {
  auto end = static_cast<std::size_t>(token.data() + token.size() - line.data());
  // A token ends at a closing quote, the quote its last byte, or at a separator, which the walk
  // steps over; or at the line's end, past which there is nothing.
  const bool closedByQuote = !token.empty() && isQuote(token.back());
  if (end < line.size() && !closedByQuote) ++end;
  return {line, end};
}

std::string_view scripter::trim(std::string_view line) {
  // A line of one character trims to nothing, whatever the character is.
  if (line.size() == 1) return {};
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return line;  // only spaces: kept as it is
  const std::size_t end = line.find_last_not_of(' ');
  return line.substr(start, end - start + 1);
}

void scripter::getTarken(std::string_view line, tokenList& tokens, std::size_t limit) {
  tokens.clear();
  tokenCursor cursor(line);
  for (std::string_view token;
       tokens.size() < limit && (token = cursor.next()).data() != nullptr;) {
    tokens.push_back(token);
  }
}
