#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The piece of `text` from `offset` up to the next `delimiter` (which must not be empty), or to
// the end. `offset` moves just past that delimiter, or to npos when the piece was the last one;
// from npos the piece is empty.
std::string_view nextPiece(std::string_view text, std::size_t& offset, std::string_view delimiter);

// A script's text, held once, seen as its lines: the pieces between line feeds, the piece after
// the last line feed included even when it is empty. A carriage return stays on its line.
class lineList {
 public:
  // No lines at all, as before any script is loaded.
  lineList() = default;
  // k line feeds make k + 1 lines; the empty text is one empty line.
  explicit lineList(std::string text);

  std::uint64_t size() const { return count; }
  // The line that starts at byte `offset`; `offset` moves to the start of the line after it.
  std::string_view next(std::size_t& offset) const { return nextPiece(text, offset, "\n"); }

 private:
  std::string text;
  std::uint64_t count = 0;
};
