#include "io/displayWidth.h"

#include <algorithm>
#include <iterator>

#include "io/displayWidthTable.h"

namespace {

// The binary search below needs the runs sorted and apart.
constexpr bool runsAreSortedAndApart() {
  const auto& runs = displayWidthRanges;
  for (std::size_t i = 0; i < std::size(runs); ++i) {
    if (runs[i].first > runs[i].last) return false;
    if (i > 0 && runs[i - 1].last >= runs[i].first) return false;
  }
  return true;
}
static_assert(runsAreSortedAndApart());

}  // namespace

int displayWidth(char32_t codePoint) {
  if (codePoint < displayWidthRanges[0].first) return 1;  // ASCII and Latin-1, without a search
  // The first run that ends at or after the code point; it holds the code point if it starts
  // at or before it.
  const auto* run = std::lower_bound(
      std::begin(displayWidthRanges), std::end(displayWidthRanges), codePoint,
      [](const displayWidthRange& range, char32_t point) { return range.last < point; });
  return run != std::end(displayWidthRanges) && run->first <= codePoint ? run->width : 1;
}
