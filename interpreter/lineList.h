#pragma once
#include <cstddef>
#include <cstdint>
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
    const std::string_view rest = std::string_view(text).substr(offset);
    const std::string_view line = rest.substr(0, rest.find('\n'));
    offset += line.size() + 1;
    return line;
  }

 private:
  std::string text;
  std::uint64_t count = 0;
};
