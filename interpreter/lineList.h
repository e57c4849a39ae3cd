#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
  // The line that starts at byte `offset`; `offset` moves to the start of the line after it, or
  // past the end of the text after the last line. Past the end, the line is empty.
  std::string_view next(std::size_t& offset) const {
    if (offset > text.size()) return {};
    // nextPiece's search over the bytes left, written so that its bound is plain: through substr
    // and find, once inlined far from here, the compiler cannot see it and warns.
    const char* start = text.data() + offset;
    const std::size_t left = text.size() - offset;
    const char* lineFeed = std::char_traits<char>::find(start, left, '\n');
    const std::size_t length =
        lineFeed == nullptr ? left : static_cast<std::size_t>(lineFeed - start);
    offset += length + 1;
    return {start, length};
  }

 private:
  std::string text;
  std::uint64_t count = 0;
};
