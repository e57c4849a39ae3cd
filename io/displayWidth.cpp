#include "io/displayWidth.h"

#include <algorithm>
#include <iterator>

#include "io/displayWidthTable.h"
#include "io/graphemeCluster.h"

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

constexpr char32_t zeroWidthJoiner = 0x200d;
constexpr char32_t emojiVariationSelector = 0xfe0f;  // VS16

bool isEmojiSequence(std::span<const char32_t> cluster) {
  const graphemeProperties base = graphemePropertiesOf(cluster[0]);
  if (base.breakValue == graphemeBreak::regionalIndicator) {
    return cluster.size() > 1 &&
           graphemePropertiesOf(cluster[1]).breakValue == graphemeBreak::regionalIndicator;
  }
  if (base.has(emojiPresentation)) return true;
  if (cluster.size() > 1) {
    if (cluster[1] == emojiVariationSelector && base.has(emojiCharacter)) return true;
    if (base.has(emojiModifierBase) && graphemePropertiesOf(cluster[1]).has(emojiModifier)) {
      return true;
    }
  }
  if (!base.has(extendedPictographic)) return false;
  for (std::size_t i = 1; i + 1 < cluster.size(); ++i) {
    if (cluster[i] == zeroWidthJoiner &&
        graphemePropertiesOf(cluster[i + 1]).has(extendedPictographic)) {
      return true;
    }
  }
  return false;
}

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

int displayWidth(std::span<const char32_t> cluster) {
  if (cluster.empty()) return 0;
  if (isEmojiSequence(cluster)) return 2;
  int width = 0;
  for (const char32_t codePoint : cluster) width += displayWidth(codePoint);
  return width;
}
