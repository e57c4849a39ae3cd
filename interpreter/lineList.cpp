#include "interpreter/lineList.h"

#include <algorithm>
#include <utility>

std::string_view nextPiece(std::string_view text, std::size_t& offset,
                           std::string_view delimiter) {
  if (offset > text.size()) {
    offset = std::string_view::npos;
    return {};
  }
  std::size_t found = text.find(delimiter, offset);
  std::string_view piece = text.substr(offset, found == std::string_view::npos ? found : found - offset);
  offset = found == std::string_view::npos ? found : found + delimiter.size();
  return piece;
}

lineList::lineList(std::string text)
    : text(std::move(text)),
      count(static_cast<std::uint64_t>(std::count(this->text.begin(), this->text.end(), '\n')) +
            1) {}
