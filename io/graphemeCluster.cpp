#include "io/graphemeCluster.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "io/codePointRuns.h"
#include "io/utf8.h"

namespace {

static_assert(sortedAndApart(graphemeRanges));

// The properties of ASCII, the bulk of script text, worked out while compiling from the runs.
constexpr auto asciiProperties = [] {
  std::array<graphemeProperties, 0x80> properties{};
  for (const graphemeRange& run : graphemeRanges) {
    for (char32_t point = run.first; point <= run.last && point < properties.size(); ++point) {
      properties[point] = {run.breakValue, run.emojiProperties};
    }
  }
  return properties;
}();

// next() takes each ASCII character before another for a cluster of its own, but CR before LF,
// and the state it leaves the breaker in for one that nothing before it changes: so every ASCII
// character must be Other, CR, LF or Control, and no pictograph.
static_assert(std::all_of(asciiProperties.begin(), asciiProperties.end(), [](auto properties) {
  using enum graphemeBreak;
  const graphemeBreak value = properties.breakValue;
  return (value == other || value == carriageReturn || value == lineFeed || value == control) &&
         (properties.emojiProperties & extendedPictographic) == 0;
}));

bool isControlLike(graphemeBreak value) {
  return value == graphemeBreak::control || value == graphemeBreak::carriageReturn ||
         value == graphemeBreak::lineFeed;
}

}  // namespace

graphemeProperties graphemePropertiesOf(char32_t codePoint) {
  if (codePoint < std::size(asciiProperties)) return asciiProperties[codePoint];
  const graphemeRange* run = runHolding(graphemeRanges, codePoint);
  if (run == nullptr) return {graphemeBreak::other, 0};
  return {run->breakValue, run->emojiProperties};
}

bool graphemeBreaker::breaksBefore(graphemeProperties next) {
  using enum graphemeBreak;
  const graphemeBreak before = previous;
  const graphemeBreak after = next.breakValue;
  const bool joins = joinerAfterPictographic && next.has(extendedPictographic);
  const bool pairsFlags = oddRegionalIndicators && after == regionalIndicator;
  const bool first = !started;

  started = true;
  previous = after;
  joinerAfterPictographic = after == zeroWidthJoiner && pictographicRun;
  pictographicRun = next.has(extendedPictographic) || (pictographicRun && after == extend);
  oddRegionalIndicators = after == regionalIndicator && !oddRegionalIndicators;

  if (first) return true;                                           // GB1
  if (before == carriageReturn && after == lineFeed) return false;  // GB3
  if (isControlLike(before) || isControlLike(after)) return true;   // GB4, GB5
  if (before == leadingJamo &&
      (after == leadingJamo || after == vowelJamo || after == syllableLV || after == syllableLVT)) {
    return false;  // GB6
  }
  if ((before == syllableLV || before == vowelJamo) &&
      (after == vowelJamo || after == trailingJamo)) {
    return false;  // GB7
  }
  if ((before == syllableLVT || before == trailingJamo) && after == trailingJamo) {
    return false;  // GB8
  }
  if (after == extend || after == zeroWidthJoiner) return false;  // GB9
  if (after == spacingMark) return false;                         // GB9a
  if (before == prepend) return false;                            // GB9b
  if (joins) return false;                                        // GB11
  if (pairsFlags) return false;                                   // GB12, GB13
  return true;                                                    // GB999
}

bool graphemeClusters::feed(std::size_t position, std::size_t& length) {
  length = utf8Length(text, position);
  if (length == 0) {
    length = 1;
    return breaker.breaksBefore({graphemeBreak::control, 0});
  }
  return breaker.breaksBefore(graphemePropertiesOf(decodeUtf8(text, position, length)));
}

std::size_t graphemeClusters::next() {
  if (at >= text.size()) return text.size();
  const std::size_t start = at;
  // An ASCII character before another, or last, is a cluster of its own but for CR LF: ASCII
  // holds no character that extends, joins, prepends or pairs (asciiProperties). The breaker is
  // not fed it: whatever came before, fed an ASCII character the breaker is left as the
  // character alone leaves it, so the next cluster is cut as though this one had been fed.
  const auto lead = static_cast<unsigned char>(text[start]);
  if (lead < 0x80 &&
      (start + 1 == text.size() || (static_cast<unsigned char>(text[start + 1]) < 0x80 &&
                                    !(lead == '\r' && text[start + 1] == '\n')))) {
    at = start + 1;
    fedLength = 0;
    return at;
  }
  if (fedLength == 0) feed(start, fedLength);
  std::size_t end = start + fedLength;
  while (end < text.size()) {
    std::size_t length = 0;
    const bool boundary = feed(end, length);
    if (boundary || end + length - start > maxClusterBytes) {
      at = end;
      fedLength = length;
      return end;
    }
    end += length;
  }
  at = end;
  fedLength = 0;
  return end;
}
