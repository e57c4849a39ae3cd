#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "io/littleEndian.h"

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

// Every byte that separates or quotes lies below this one, as do a few ordinary bytes (control
// characters other than tab, line feed and carriage return, and ! # $ % &), which the table tells
// apart: a search for the end of a word looks for bytes below it, eight at a time.
inline constexpr unsigned char belowOrdinary = 0x28;
static_assert([] {
  for (int byte = belowOrdinary; byte < 256; ++byte) {
    if (characterRoles[static_cast<std::size_t>(byte)] != ordinary) return false;
  }
  return true;
}());

// Bit 7 of each byte of `word` that lies below belowOrdinary, and of no other byte: each byte is
// tested on its own, with no borrow between bytes, so every such byte of a word is found at once.
constexpr std::uint64_t bytesBelowOrdinary(std::uint64_t word) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  // Below 0x80, a byte's low seven bits plus 0x80 - bound reach bit 7 exactly when the byte is at
  // or past the bound, and never carry out of the byte; a byte from 0x80 has bit 7 itself.
  const std::uint64_t atOrPast = ((word & (ones * 0x7f)) + ones * (0x80 - belowOrdinary)) | word;
  return ~atOrPast & (ones * 0x80);
}

// The first byte of bytes[from, size) below belowOrdinary, or a position at or past `size` when
// there is none. While the eight bytes from a position lie before `readable` (at or past `size`,
// for a line that lies in a longer text), they are tested as one word.
inline std::size_t firstBelowOrdinary(const char* bytes, std::size_t from, std::size_t size,
                                      std::size_t readable) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  std::size_t i = from;
  for (; i < size && i + 8 <= readable; i += 8) {
    const std::uint64_t word = littleEndianWord(bytes + i);
    // Bit 7 of each byte below the bound is set, and maybe of bytes after the first such byte (a
    // borrow moves up), never before it: the lowest set bit is the first byte below the bound.
    const std::uint64_t below = (word - ones * belowOrdinary) & ~word & (ones * 0x80);
    if (below != 0) return i + static_cast<std::size_t>(std::countr_zero(below)) / 8;
  }
  while (i < size && static_cast<unsigned char>(bytes[i]) >= belowOrdinary) ++i;
  return i;
}

// The first quote of either kind in bytes[from, size), or a position at or past `size` when there
// is none; eight bytes at a time while they lie before `readable`, as firstBelowOrdinary.
inline std::size_t firstQuote(const char* bytes, std::size_t from, std::size_t size,
                              std::size_t readable) {
  static_assert(quoteCharacters[0] == '"' && quoteCharacters[1] == '\'' &&
                quoteCharacters[2] == '\0');
  constexpr std::uint64_t ones = 0x0101010101010101;
  constexpr std::uint64_t highs = ones * 0x80;
  std::size_t i = from;
  for (; i < size && i + 8 <= readable; i += 8) {
    const std::uint64_t word = littleEndianWord(bytes + i);
    // A byte equal to the quote is a zero byte of the difference; the lowest zero byte is found
    // exactly, as below.
    const std::uint64_t doubleQuotes = word ^ (ones * '"');
    const std::uint64_t singleQuotes = word ^ (ones * '\'');
    const std::uint64_t found = ((doubleQuotes - ones) & ~doubleQuotes & highs) |
                                ((singleQuotes - ones) & ~singleQuotes & highs);
    if (found != 0) return i + static_cast<std::size_t>(std::countr_zero(found)) / 8;
  }
  while (i < size && roleOf(bytes[i]) != quote) ++i;
  return i;
}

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
  explicit tokenCursor(std::string_view line) : tokenCursor(line, line.size()) {}
  // The same walk over a line that lies in a longer text, `readable` bytes of which, from the
  // line's start, may be read (at least the line's size): it then reads eight bytes at a time.
  tokenCursor(std::string_view line, std::size_t readable)
      : line(line),
        at(line.empty() || line.front() == '#' ? line.size() + 1 : 0),
        readable(readable) {}
  // Walks on after `token`, a token of `line` that this walk would have given: the tokens that
  // follow it, as a walk from the start would give them.
  static tokenCursor after(std::string_view line, std::string_view token);

  // The next token; after the last one, a view of nothing whose data() is nullptr. (Every token,
  // the empty ones too, points into the line.)
  std::string_view next();

 private:
  std::string_view line;
  std::size_t at;        // where the next token starts; past the end when there is none
  std::size_t readable;  // bytes from line.data() that may be read
};

// Inline: the run loop cuts every line with it, and a call a token costs a tenth of a line.
inline std::string_view tokenCursor::next() {
  const char* bytes = line.data();
  const std::size_t size = line.size();
  const std::size_t start = at;
  // Only bytes below belowOrdinary can end a word; the table tells which of them do.
  for (std::size_t i = lexing::firstBelowOrdinary(bytes, start, size, readable); i < size;
       i = lexing::firstBelowOrdinary(bytes, i + 1, size, readable)) {
    const lexing::characterRole role = lexing::roleOf(bytes[i]);
    if (role == lexing::whitespace) {
      at = i + 1;
      return {bytes + start, i - start};  // even when empty
    }
    if (role == lexing::quote) {
      // An opening quote belongs to the token, and either quote character closes it, and the
      // token with it.
      i = lexing::firstQuote(bytes, i + 1, size, readable);
      if (i < size) {
        at = i + 1;
        return {bytes + start, i + 1 - start};
      }
      break;
    }
  }
  // The rest of the line is the last token, unless it is empty.
  at = size + 1;
  if (start >= size) return {};
  return {bytes + start, size - start};
}

// Fills `tokens` with the first `limit` tokens of a trimmed line, which lies in a text of which
// `readable` bytes from the line's start may be read (tokenCursor).
void cutTokens(std::string_view line, std::size_t readable, std::vector<std::string_view>& tokens,
               std::size_t limit);

// The length of the line at the start of `text` (a view of nothing: none), with the line trimmed
// in `trimmed` and its first `limit` tokens (at least one) in `tokens`: what lineLength,
// scripter::trim and cutTokens give one after the other, found in one walk over the line where its
// first word starts at once. (The parts are written where the caller keeps them: a pair of views
// built here and copied there would be read back whole while its halves are still being written.)
std::size_t cutLineAt(std::string_view text, std::string_view& trimmed,
                      std::vector<std::string_view>& tokens, std::size_t limit);
