// Trimming a line and cutting it into tokens. A token is always a run of adjacent characters
// of its line, so tokens are views into the line and nothing is copied.
#include <array>

#include "interpreter/scripter.h"

namespace {

constexpr char quoteCharacters[] = {'"', '\'', '\0'};
constexpr char separators[] = {' ', '\t', '\n', '\r', '"', '\'', '\0'};

enum characterKind : unsigned char { ordinary, whitespace, quote };

// Each byte's kind, worked out once from the two character sets.
constexpr std::array<characterKind, 256> characterKinds = [] {
  std::array<characterKind, 256> kinds{};
  for (int byte = 0; byte < 256; ++byte) {
    char c = static_cast<char>(byte);
    if (scripter::existsChar(c, quoteCharacters)) {
      kinds[static_cast<std::size_t>(byte)] = quote;
    } else if (scripter::existsChar(c, separators)) {
      kinds[static_cast<std::size_t>(byte)] = whitespace;
    }
  }
  return kinds;
}();

characterKind kindOf(char c) { return characterKinds[static_cast<unsigned char>(c)]; }

}  // namespace

std::string_view scripter::trim(std::string_view line) {
  // A line of one character trims to nothing, whatever the character is.
  if (line.size() == 1) return {};
  std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return line;  // only spaces: kept as it is
  std::size_t end = line.find_last_not_of(' ');
  return line.substr(start, end - start + 1);
}

void scripter::getTarken(std::string_view line, tokenList& tokens) {
  tokens.clear();
  if (line.empty() || line.front() == '#') return;
  std::size_t start = 0;  // where the current token begins
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    characterKind kind = kindOf(line[i]);
    if (quoted) {
      // Either quote character closes the quote, and the token with it.
      if (kind == quote) {
        tokens.push_back(line.substr(start, i + 1 - start));
        start = i + 1;
        quoted = false;
      }
    } else if (kind == quote) {
      quoted = true;  // an opening quote belongs to the current token
    } else if (kind == whitespace) {
      tokens.push_back(line.substr(start, i - start));  // even when empty
      start = i + 1;
    }
  }
  if (start < line.size()) tokens.push_back(line.substr(start));
}
