// Trimming a line and cutting it into tokens. A token is always a run of adjacent characters
// of its line, so tokens are views into the line and nothing is copied.
#include <array>
#include <string>

#include "interpreter/scripter.h"
#include "interpreter/tokenCursor.h"
#include "io/writer.h"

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
    char c = static_cast<char>(byte);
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

std::string_view scripter::trim(std::string_view line) {
  // A line of one character trims to nothing, whatever the character is.
  if (line.size() == 1) return {};
  std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return line;  // only spaces: kept as it is
  std::size_t end = line.find_last_not_of(' ');
  return line.substr(start, end - start + 1);
}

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

void scripter::getTarken(std::string_view line, tokenList& tokens, std::size_t limit,
                         writer* echo) {
  tokens.clear();
  tokenCursor cursor(line);
  std::string_view token;
  if (echo == nullptr) {
    while (tokens.size() < limit && (token = cursor.next()).data() != nullptr) {
      tokens.push_back(token);
    }
    return;
  }
  // The trace walks every token. When they cover the line one space apart, the echo is the line
  // itself and a space, written in one piece; otherwise a second walk writes them one by one.
  std::size_t expected = 0;  // where in the line the next token starts if they are one space apart
  bool spaced = true;
  while ((token = cursor.next()).data() != nullptr) {
    if (tokens.size() < limit) tokens.push_back(token);
    const auto start = static_cast<std::size_t>(token.data() - line.data());
    spaced = spaced && start == expected && (start == 0 || line[start - 1] == ' ');
    expected = start + token.size() + 1;
  }
  if (spaced && expected == line.size() + 1) {
    echo->write(line);
    echo->write(" ");
    return;
  }
  tokenCursor again(line);
  while ((token = again.next()).data() != nullptr) {
    echo->write(token);
    echo->write(" ");
  }
}

std::string scripter::emptyWordCause(std::string_view token) const {
  // An empty word begins at the separator that ends it; the byte before it ended the word before.
  const auto at = static_cast<std::size_t>(token.data() - cursor.line.data());
  if (at == 0 || at >= cursor.line.size()) return "an empty word stands here";
  const auto nameOf = [](char separator) -> std::string_view {
    return separator == ' ' ? "space" : separator == '\t' ? "tab" : "carriage return";
  };
  const char before = cursor.line[at - 1];
  const char separator = cursor.line[at];
  if (roleOf(before) == quote) {
    return "the " + std::string(nameOf(separator)) + " after a closing quote makes an empty word";
  }
  if (before == separator) return "two " + std::string(nameOf(separator)) + "s make an empty word";
  return "a " + std::string(nameOf(before)) + " and a " + std::string(nameOf(separator)) +
         " make an empty word";
}
