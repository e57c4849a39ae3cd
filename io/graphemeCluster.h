#pragma once
#include <cstddef>
#include <string_view>

#include "io/graphemeTable.h"

// Extended grapheme clusters (UAX #29, Unicode 15.0): the characters as a reader sees them, each
// a letter with its marks, a Hangul syllable of jamo, an emoji sequence, a flag, which a terminal
// draws as one. The properties come from io/graphemeTable.h, generated from the Unicode data.
// Like the rest of the text for stderr, the code here runs only for a line that is wrong, and is
// marked cold.

struct graphemeProperties {
  graphemeBreak breakValue;
  unsigned char emojiProperties;  // emojiProperty bits

  bool has(emojiProperty property) const { return (emojiProperties & property) != 0; }
};

[[gnu::cold]] graphemeProperties graphemePropertiesOf(char32_t codePoint);

// Tells the cluster boundaries between code points fed one at a time, in order, by the rules of
// UAX #29 (GB3 to GB999).
class graphemeBreaker {
 public:
  // Whether a boundary comes before `next`, the code point after those fed so far; always true
  // for the first.
  [[gnu::cold]] bool breaksBefore(graphemeProperties next);

 private:
  bool started = false;
  graphemeBreak previous = graphemeBreak::other;
  bool pictographicRun = false;          // Extended_Pictographic, then only Extend, up to here
  bool joinerAfterPictographic = false;  // such a run, then ZWJ, the last code point fed
  bool oddRegionalIndicators = false;    // an odd number of Regional_Indicator ends here
};

// A cluster is cut after this many bytes. The longest emoji sequence has 35, and no script
// writes a letter with more marks; only a run of marks longer than any text is cut, so that a
// line of a million of them is not one cluster that no window can hold.
inline constexpr std::size_t maxClusterBytes = 64;

// Cuts UTF-8 text into clusters from a position taken to be a boundary. A byte that starts no
// valid character (utf8Length) is a cluster of its own, as a control is.
class graphemeClusters {
 public:
  graphemeClusters(std::string_view text, std::size_t from) : text(text), at(from) {}
  // The end of the cluster that starts where the last one ended (or at `from`), at most
  // maxClusterBytes further; the text's size once there.
  [[gnu::cold]] std::size_t next();

 private:
  std::string_view text;
  std::size_t at;             // where the next cluster starts
  std::size_t fedLength = 0;  // of the character at `at`, once the breaker has been fed it
  graphemeBreaker breaker;

  // The length of the character at `position` (1 for a byte that is none), fed to the breaker:
  // whether a boundary comes before it.
  [[gnu::cold]] bool feed(std::size_t position, std::size_t& length);
};
