#include "interpreter/lineList.h"

#include <utility>

namespace {

// Counts in blocks of a fixed length, a loop the compiler turns into vector instructions; a
// script of a gigabyte is counted in a fraction of the time it takes to read.
std::uint64_t countLineFeeds(std::string_view text) {
  constexpr std::size_t block = 128;  // small enough that a byte counter cannot overflow
  std::uint64_t count = 0;
  std::size_t i = 0;
  for (; i + block <= text.size(); i += block) {
    unsigned char inBlock = 0;
    for (std::size_t j = 0; j < block; ++j) inBlock += text[i + j] == '\n';
    count += inBlock;
  }
  for (; i < text.size(); ++i) count += text[i] == '\n';
  return count;
}

}  // namespace

lineList::lineList(std::string text)
    : text(std::move(text)), count(countLineFeeds(this->text) + 1) {}
