#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A script's text, held once, seen as its lines: the pieces between line feeds, the piece after
// the last line feed included even when it is empty. A carriage return stays on its line.
class lineList {
 public:
  // No lines at all, as before any script is loaded.
  lineList() = default;
  // k line feeds make k + 1 lines; the empty text is one empty line.
  explicit lineList(std::string text);

  std::uint64_t size() const { return count; }
  // The line that starts at byte `offset`; `offset` moves to the start of the line after it, or
  // past the end of the text after the last line. Past the end, the line is empty.
  std::string_view next(std::size_t& offset) const {
    if (offset > text.size()) return {};
    const char* start = text.data() + offset;
    const std::size_t rest = text.size() - offset;
    const void* lineFeed = std::memchr(start, '\n', rest);
    const std::size_t length =
        lineFeed == nullptr ? rest : static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start);
    offset += length + 1;
    return {start, length};
  }

 private:
  std::string text;
  std::uint64_t count = 0;
};
