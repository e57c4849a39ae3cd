#include "io/notableCharacters.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "io/codePointRuns.h"
#include "io/graphemeCluster.h"
#include "io/notableCharacterTable.h"
#include "io/utf8.h"

namespace {

static_assert(sortedAndApart(invisibleRanges));

// The binary search below needs the named characters sorted; their names follow one another and
// fill characterNames.
constexpr bool namesAreWellFormed() {
  std::size_t nameEnd = 0;
  for (std::size_t i = 0; i < std::size(namedCharacters); ++i) {
    if (i > 0 && namedCharacters[i - 1].codePoint >= namedCharacters[i].codePoint) return false;
    if (namedCharacters[i].nameStart != nameEnd) return false;
    nameEnd += namedCharacters[i].nameLength;
  }
  return nameEnd == std::size(characterNames) - 1;  // and the string's closing 0
}
static_assert(namesAreWellFormed());

constexpr char32_t zeroWidthJoiner = 0x200d;
constexpr char32_t textVariationSelector = 0xfe0e;   // VS15
constexpr char32_t emojiVariationSelector = 0xfe0f;  // VS16
constexpr char32_t combiningKeycap = 0x20e3;
constexpr char32_t cancelTag = 0xe007f;

bool isTag(char32_t codePoint) { return codePoint >= 0xe0020 && codePoint <= cancelTag; }

const namedCharacter* namedEntry(char32_t codePoint) {
  const auto* entry = std::lower_bound(
      std::begin(namedCharacters), std::end(namedCharacters), codePoint,
      [](const namedCharacter& named, char32_t point) { return named.codePoint < point; });
  return entry != std::end(namedCharacters) && entry->codePoint == codePoint ? entry : nullptr;
}

std::string_view nameOf(const namedCharacter& named) {
  return {characterNames + named.nameStart, named.nameLength};
}

bool isEmoji(char32_t codePoint) { return graphemePropertiesOf(codePoint).has(emojiCharacter); }

}  // namespace

bool isInvisible(char32_t codePoint) {
  if (codePoint < invisibleRanges[0].first) return false;  // ASCII and more, without a search
  return runHolding(invisibleRanges, codePoint) != nullptr;
}

bool showsVisibly(std::span<const char32_t> cluster, std::size_t index) {
  const char32_t point = cluster[index];
  if (!isInvisible(point)) return false;
  const bool hasNext = index + 1 < cluster.size();
  if (point == zeroWidthJoiner) {
    // Inside one cluster only GB11 joins a ZWJ to the pictograph after it.
    return !(hasNext && graphemePropertiesOf(cluster[index + 1]).has(extendedPictographic));
  }
  if (point == textVariationSelector || point == emojiVariationSelector) {
    if (index == 0 || !isEmoji(cluster[index - 1])) return true;
    if (cluster[index - 1] >= 0x80) return false;
    return !(point == emojiVariationSelector && hasNext && cluster[index + 1] == combiningKeycap);
  }
  if (isTag(point)) {
    std::size_t first = index;
    while (first > 0 && isTag(cluster[first - 1])) --first;
    std::size_t last = index;
    while (last + 1 < cluster.size() && isTag(cluster[last + 1])) ++last;
    const bool tagSequence =
        first > 0 && isEmoji(cluster[first - 1]) && last > first && cluster[last] == cancelTag;
    return !tagSequence;
  }
  return true;
}

// Below this no character is named or invisible: ASCII, most of any word, is neither.
constexpr char32_t leastNotable = std::min(namedCharacters[0].codePoint, invisibleRanges[0].first);

std::optional<notableCharacter> firstNotable(std::string_view text) {
  // The cut starts at the last ASCII byte before the first byte past ASCII, which may join what
  // follows it: each ASCII byte before that is a cluster of its own, or a CR LF with its
  // neighbour, and none is notable.
  std::size_t from = 0;
  while (from < text.size() && static_cast<unsigned char>(text[from]) < 0x80) ++from;
  if (from == text.size()) return std::nullopt;
  if (from > 0) --from;
  graphemeClusters clusters(text, from);
  for (std::size_t start = from; start < text.size();) {
    const std::size_t end = clusters.next();
    // A cluster of valid characters, each with its offset; a byte that is no UTF-8 is a
    // cluster of its own, and no notable character.
    std::array<char32_t, maxClusterBytes> points;  // the first `count` of them
    std::array<std::size_t, maxClusterBytes> offsets;
    std::size_t count = 0;
    for (std::size_t at = start; at < end;) {
      const std::size_t length = utf8Length(text, at);
      if (length == 0) break;
      offsets[count] = at;
      points[count++] = decodeUtf8(text, at, length);
      at += length;
    }
    const std::span<const char32_t> cluster(points.data(), count);
    for (std::size_t i = 0; i < count; ++i) {
      if (points[i] < leastNotable) continue;
      const namedCharacter* named = namedEntry(points[i]);
      const char looksLike = named != nullptr ? named->looksLike : '\0';
      if (looksLike == '\0' && !showsVisibly(cluster, i)) continue;
      const std::size_t next = i + 1 < count ? offsets[i + 1] : end;
      return notableCharacter{offsets[i], next - offsets[i],
                              points[i],  named != nullptr ? nameOf(*named) : std::string_view{},
                              looksLike,  isInvisible(points[i])};
    }
    start = end;
  }
  return std::nullopt;
}

std::string describeCharacter(char32_t codePoint) {
  static constexpr char hexDigits[] = "0123456789ABCDEF";
  std::string digits;
  for (char32_t rest = codePoint; rest != 0 || digits.size() < 4; rest >>= 4) {
    digits.insert(digits.begin(), hexDigits[rest & 0xf]);
  }
  std::string described = "U+" + digits;
  if (const namedCharacter* named = namedEntry(codePoint)) {
    described.append(" ").append(nameOf(*named));
  }
  return described;
}
