/*
 * Works out terminal columns from a table of code point runs, and for a whole cluster first asks
 * whether it draws as one emoji, since adding up its parts would count too much: two wide
 * pictographs around a ZWJ would give 2 + 0 + 2 = 4, not 2.
 */
#include "io/displayWidth.h"

#include <algorithm>
#include <iterator>

#include "io/codePointRuns.h"
#include "io/displayWidthTable.h"
#include "io/graphemeCluster.h"

namespace {

// The shortcut in displayWidth takes the first run's start as the lowest of all, which holds only
// while the runs are sorted.
static_assert(sortedAndApart(displayWidthRanges));

constexpr char32_t zeroWidthJoiner = 0x200d;
constexpr char32_t emojiVariationSelector = 0xfe0f;  // VS16

// `cluster` must not be empty, as its first code point is read unchecked.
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
  // Stopping one short keeps cluster[i + 1] in range when a ZWJ comes last.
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
  const displayWidthRange* run = runHolding(displayWidthRanges, codePoint);
  // A code point in no run takes 1.
  return run != nullptr ? run->width : 1;
}

int displayWidth(std::span<const char32_t> cluster) {
  if (cluster.empty()) return 0;
  if (isEmojiSequence(cluster)) return 2;
  int width = 0;
  for (const char32_t codePoint : cluster) width += displayWidth(codePoint);
  return width;
}
