/*
 * Checks how text is cut into grapheme clusters, first against the Unicode data files and then
 * against a table of short byte strings. The break test is used twice for a line: its code points
 * go one by one through graphemeBreaker, and the same text in UTF-8 goes through graphemeClusters,
 * by way of clusterLengths. The emoji test adds the display width and the quoting of whole
 * sequences. The table covers malformed UTF-8 and the limit of 64 bytes, which the data files do
 * not test.
 */
#include "io/graphemeCluster.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "io/diagnostic.h"
#include "io/displayWidth.h"
#include "tests/utf8Text.h"

namespace {

// Debian's unicode-data package puts the Unicode Consortium's test files here; the tests that
// read them skip when they are missing.
const std::filesystem::path unicodeFolder = "/usr/share/unicode";

// A file that cannot be opened gives no lines rather than an error; the tests notice it by their
// count of cases.
std::vector<std::string> linesOf(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// The code points written in hex and apart, as in "1F468 200D 1F469".
std::u32string codePointsOf(const std::string& hex) {
  std::istringstream words(hex);
  std::u32string points;
  for (std::string word; words >> word;) {
    // std::stoul throws on a word that does not start as a hex number, so callers strip signs and
    // comments first.
    points += static_cast<char32_t>(std::stoul(word, nullptr, 16));
  }
  return points;
}

// The lengths in bytes of the clusters that `text` is cut into.
std::vector<std::size_t> clusterLengths(std::string_view text) {
  graphemeClusters clusters(text, 0);
  std::vector<std::size_t> lengths;
  for (std::size_t start = 0; start < text.size();) {
    // next() gives the offset where the cluster ends, not its length. The loop stops when that
    // offset reaches the end of the text, so an empty text gives no lengths and next() is not
    // called.
    const std::size_t end = clusters.next();
    lengths.push_back(end - start);
    start = end;
  }
  return lengths;
}

}  // namespace

TEST(graphemeBreaker, agreesWithEveryLineOfTheUnicodeBreakTest) {
  const std::filesystem::path path = unicodeFolder / "auxiliary/GraphemeBreakTest.txt";
  if (!std::filesystem::exists(path)) {
    GTEST_SKIP() << path << " is missing; Debian's unicode-data package holds it";
  }
  std::size_t cases = 0;
  for (const std::string& line : linesOf(path)) {
    // Without a # the search gives npos, and substr then keeps the whole line.
    const std::string test = line.substr(0, line.find('#'));
    if (test.find_first_not_of(" \t") == std::string::npos) continue;
    SCOPED_TRACE(line);
    ++cases;
    // "÷ 0020 × 0308 ÷": a break or none before each code point, and the break at the end.
    std::istringstream words(test);
    std::u32string points;
    std::vector<bool> breaks;
    std::vector<std::size_t> lengths;
    std::string text;
    for (std::string word; words >> word;) {
      if (word == "\xc3\xb7" || word == "\xc3\x97") {  // ÷ or ×
        breaks.push_back(word == "\xc3\xb7");
        continue;
      }
      const char32_t point = codePointsOf(word)[0];
      // `lengths` holds byte offsets of boundaries at this point. For "÷ 0020 × 0308 ÷ 0020 ÷" it
      // gets 3, the size of the text before the third code point. The sign before the first point
      // is left out, as no cluster ends there. Reading breaks.back() needs a sign ahead of each
      // code point.
      if (breaks.back() && !points.empty()) lengths.push_back(text.size());
      points += point;
      text += utf8(std::u32string(1, point));
    }
    // Stops the test here on a mismatch, because the loop below indexes `breaks` by code point.
    ASSERT_EQ(breaks.size(), points.size() + 1);
    // A new one for each line, since the answer depends on the code points already passed to it.
    graphemeBreaker breaker;
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(breaker.breaksBefore(graphemePropertiesOf(points[i])), breaks[i])
          << "before code point " << i;
    }
    // The same boundaries in the UTF-8 text, none of whose clusters is long enough to be cut.
    std::vector<std::size_t> expected;
    // Turns the offsets into lengths: with a boundary at 3 in a text of 4 bytes, the loop gives 3
    // and the line after it gives 1 for the last cluster, whose end was not recorded.
    std::size_t previous = 0;
    for (const std::size_t boundary : lengths) {
      expected.push_back(boundary - previous);
      previous = boundary;
    }
    expected.push_back(text.size() - previous);
    EXPECT_EQ(clusterLengths(text), expected);
  }
  // Without this, a file that could not be read or held no cases would pass.
  EXPECT_GT(cases, 0U) << "no test read from " << path;
}

TEST(graphemeClusters, takeEveryFullyQualifiedEmojiSequenceWholeAtTwoColumns) {
  const std::filesystem::path path = unicodeFolder / "emoji/emoji-test.txt";
  if (!std::filesystem::exists(path)) {
    GTEST_SKIP() << path << " is missing; Debian's unicode-data package holds it";
  }
  std::size_t cases = 0;
  for (const std::string& line : linesOf(path)) {
    // "1F468 200D 1F469 200D 1F467 ; fully-qualified # ..."
    const std::size_t semicolon = line.find(';');
    if (line.empty() || line[0] == '#' || semicolon == std::string::npos) continue;
    // Compares exactly the 15 characters of "fully-qualified" at the start of the status, which
    // leaves out the lines with another status, such as unqualified.
    if (line.compare(line.find_first_not_of(' ', semicolon + 1), 15, "fully-qualified") != 0) {
      continue;
    }
    SCOPED_TRACE(line);
    ++cases;
    const std::u32string points = codePointsOf(line.substr(0, semicolon));
    const std::string sequence = utf8(points);
    // The letters on both sides show that the sequence joins neither neighbour. The family in the
    // example above has 4 + 3 + 4 + 3 + 4 = 18 bytes, so the lengths are 1, 18 and 1.
    EXPECT_EQ(clusterLengths("a" + sequence + "b"),
              (std::vector<std::size_t>{1, sequence.size(), 1}));
    // The width belongs to the sequence as a whole; adding up the three people of that family
    // would give 6.
    EXPECT_EQ(displayWidth(std::span<const char32_t>(points)), 2);
    // Shown as it is, the characters it is made of included.
    EXPECT_EQ(quoteWord(sequence), "\"" + sequence + "\"");
  }
  EXPECT_GT(cases, 0U) << "no fully-qualified sequence read from " << path;
}

TEST(graphemeClusters, cutsEachStrayByteApartAndNoClusterPast64Bytes) {
  const std::string acute = "\xcc\x81";
  // 1 + 40 * 2 = 81 bytes. The limit does not split a character: 31 marks reach byte 63 and
  // another would reach 65, so the cut falls at 63 and leaves nine marks, 18 bytes.
  std::string manyMarks = "e";
  for (int i = 0; i < 40; ++i) manyMarks += acute;
  std::string circled = "e";  // an enclosing circle has 3 bytes: 64 in all
  for (int i = 0; i < 21; ++i) circled += "\xe2\x83\x9d";
  // Bytes that form no valid character stand alone, even when several follow one another, as in
  // the overlong form of U+FFFF. A mark joins a valid character before it but not a stray byte.
  // Regional indicators pair off from the left, so three of them give 8 bytes and then 4.
  const struct {
    const char* what;
    std::string text;
    std::vector<std::size_t> lengths;
  } cases[] = {
      {"letters", "ab", {1, 1}},
      {"a letter and its mark", "e" + acute + "x", {3, 1}},
      {"a carriage return and a line feed", "\r\n", {2}},
      {"a stray continuation byte after a whole character", "\xc3\xa9\x80x", {2, 1, 1}},
      {"a stray byte after a mark", acute + "\x80", {2, 1}},
      {"a character cut short", "a\xe2\x80", {1, 1, 1}},
      {"an overlong form of four bytes", "\xf0\x8f\xbf\xbf", {1, 1, 1, 1}},
      {"a mark after a stray byte starts a cluster", "\x80" + acute, {1, 2}},
      {"three regional indicators", utf8(U"\U0001F1EB\U0001F1F7\U0001F1EA"), {8, 4}},
      {"a regional indicator and a stray byte", utf8(U"\U0001F1EB") + "\x80", {4, 1}},
      {"a letter with forty marks, cut after 64 bytes", manyMarks, {63, 18}},
      {"a cluster of 64 bytes whole", circled, {64}},
      {"one of 67 cut", circled + "\xe2\x83\x9d", {64, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(clusterLengths(c.text), c.lengths);
  }
}
