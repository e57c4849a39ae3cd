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

namespace {

// The words of a line cut from its first word on, eight bytes at a time: every byte of such a
// piece that may end a word, or the line, is found at once, so that finding each one waits on
// nothing found before it.
struct wordsCut {
  static constexpr std::size_t most = 8;
  // Where each word starts and its length (views would be built, and zeroed, before they are cut).
  std::size_t starts[most];
  std::size_t sizes[most];
  std::size_t count = 0;

  // Cuts at most `limit` words (at most `most`) of the line from byte `first` of the `left` bytes
  // at `bytes`, which starts a word, and gives the line's end. Spaces at the line's end are cut
  // as words too. A byte past the text reads as a byte 0, below the bound too: it ends the line.
  std::size_t cut(const char* bytes, std::size_t left, std::size_t first, std::size_t limit) {
    std::size_t wordStart = first;
    bool quoted = false;  // within a quoted part of the word from wordStart
    for (std::size_t base = first;; base += 8) {
      const std::uint64_t word = base + 8 <= left ? littleEndianWord(bytes + base)
                                                  : littleEndianTail(bytes + base, left - base);
      for (std::uint64_t found = lexing::bytesBelowOrdinary(word); found != 0; found &= found - 1) {
        const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(found)) / 8;
        const char c = at < left ? bytes[at] : '\n';
        if (c == '\n') {
          add(wordStart, at);  // the rest of the line, or nothing past its last separator
          return at;
        }
        const lexing::characterRole role = lexing::roleOf(c);
        if (role == lexing::quote) {
          if (quoted) {  // either quote closes a quoted part, and the word with it
            add(wordStart, at + 1);
            wordStart = at + 1;
          }
          quoted = !quoted;
        } else if (role == lexing::whitespace && !quoted) {
          add(wordStart, at);
          wordStart = at + 1;
        } else {
          continue;
        }
        if (count == limit) return wordStart + lineLength(bytes + wordStart, left - wordStart);
      }
    }
  }

  void add(std::size_t start, std::size_t end) {
    starts[count] = start;
    sizes[count++] = end - start;
  }
};

}  // namespace

std::size_t cutLineAt(std::string_view text, std::string_view& trimmed,
                      std::vector<std::string_view>& tokens, std::size_t limit) {
  const char* bytes = text.data();
  const std::size_t left = text.size();
  std::size_t first = 0;
  while (first < left && bytes[first] == ' ') ++first;
  if (first == left || bytes[first] == '\n' || bytes[first] == '#' || limit > wordsCut::most) {
    // Nothing, spaces alone or a comment: trimmed and cut one step after the other, since the
    // walk below would cut spaces into words where trimming keeps them all.
    const std::size_t length = lineLength(bytes, left);
    trimmed = scripter::trim(text.substr(0, length));
    tokens.clear();
    if (!trimmed.empty()) {
      cutTokens(trimmed, left - static_cast<std::size_t>(trimmed.data() - bytes), tokens, limit);
    }
    return length;
  }
  wordsCut words;
  const std::size_t end = words.cut(bytes, left, first, limit);
  std::size_t count = words.count;
  if (end == 1) {  // a line of one character trims to nothing
    trimmed = {};
    tokens.clear();
    return end;
  }
  // Trailing spaces, cut as words, are trimmed away: words that start among them are dropped, and
  // the last word, when it ran into them through an unclosed quote, ends before them.
  std::size_t trimmedEnd = end;
  while (bytes[trimmedEnd - 1] == ' ') --trimmedEnd;
  while (count > 0 && words.starts[count - 1] >= trimmedEnd) --count;
  if (count > 0 && words.starts[count - 1] + words.sizes[count - 1] > trimmedEnd) {
    words.sizes[count - 1] = trimmedEnd - words.starts[count - 1];
  }
  tokens.resize(count);
  for (std::size_t k = 0; k < count; ++k) tokens[k] = {bytes + words.starts[k], words.sizes[k]};
  trimmed = {bytes + first, trimmedEnd - first};
  return end;
}
