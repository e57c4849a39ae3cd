#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "io/littleEndian.h"

// The piece of `text` that starts at byte `offset` and ends before the next `delimiter` (not
// empty), or at the end of the text. `offset` moves just past that delimiter; after the last
// piece it lies past the end of the text. So k delimiters cut a text into k + 1 pieces, the
// empty ones included.
inline std::string_view nextPiece(std::string_view text, std::string_view delimiter,
                                  std::size_t& offset) {
  const std::string_view rest = text.substr(offset);
  // A one-byte delimiter is searched as a byte: the library's fastest search.
  const std::size_t found = delimiter.size() == 1 ? rest.find(delimiter[0]) : rest.find(delimiter);
  const std::string_view piece = rest.substr(0, found);
  offset += piece.size() + delimiter.size();
  return piece;
}

// The bytes before the first line feed of the `left` bytes at `start`, or `left` when there is
// none. Most lines are short: their first bytes are searched here, eight at a time, where a call
// to the library's search would cost more than the search.
inline std::size_t lineLength(const char* start, std::size_t left) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  constexpr std::size_t wordsSearchedHere = 4;
  std::size_t at = 0;
  for (std::size_t k = 0; k < wordsSearchedHere && at + 8 <= left; ++k, at += 8) {
    const std::uint64_t lineFeeds = littleEndianWord(start + at) ^ (ones * '\n');
    // The lowest byte that is zero here is the first line feed (bit 7 of a byte after it may be
    // set too, never of a byte before it).
    const std::uint64_t found = (lineFeeds - ones) & ~lineFeeds & (ones * 0x80);
    if (found != 0) return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
  }
  const char* lineFeed = std::char_traits<char>::find(start + at, left - at, '\n');
  return lineFeed == nullptr ? left : static_cast<std::size_t>(lineFeed - start);
}

// A script's text, held once, seen as its lines: the pieces between line feeds, the piece after
// the last line feed included even when it is empty. A carriage return stays on its line.
class lineList {
 public:
  // No lines at all, as before any script is loaded.
  lineList() = default;
  // k line feeds make k + 1 lines; the empty text is one empty line.
  explicit lineList(std::string text);

  std::uint64_t size() const { return count; }
  // The bytes of the text from the start of `piece`, a view into it, to the text's end: what may
  // be read from there, past the piece's own end too.
  std::size_t readableFrom(std::string_view piece) const {
    return static_cast<std::size_t>(text.data() + text.size() - piece.data());
  }
  // The text from byte `offset` to its end, where the line at `offset` and those after it lie; a
  // view of nothing past the end.
  std::string_view from(std::size_t offset) const {
    if (offset > text.size()) return {};
    return {text.data() + offset, text.size() - offset};
  }
  // The line that starts at byte `offset`; `offset` moves to the start of the line after it, or
  // past the end of the text after the last line. Past the end, the line is empty.
  std::string_view next(std::size_t& offset) const {
    const std::string_view rest = from(offset);
    if (rest.data() == nullptr) return {};
    const std::size_t length = lineLength(rest.data(), rest.size());
    offset += length + 1;
    return rest.substr(0, length);
  }

 private:
  std::string text;
  std::uint64_t count = 0;
};
