#include "interpreter/commandList.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "io/littleEndian.h"

namespace {

// The shortest and longest words of the table: no other length can name a command.
constexpr auto wordLengths = [] {
  auto [shortest, longest] = std::minmax_element(
      commandList::names.begin(), commandList::names.end(),
      [](std::string_view a, std::string_view b) { return a.size() < b.size(); });
  return std::pair{shortest->size(), longest->size()};
}();
static_assert(wordLengths.second <= 7,
              "a word and its length must fit in the 8 bytes that compare it");

// `c` in lower case when it is one of A to Z. Only those fold: bytes of other alphabets and
// encodings compare as they are.
constexpr char foldedAscii(char c) {
  return static_cast<char>(c | (static_cast<unsigned char>(c - 'A') < 26 ? 0x20 : 0));
}

// A word of at most 7 bytes as one number: its length in the top byte, then its bytes, each with
// the bit of 0x20 set. That bit turns A to Z into a to z and leaves a to z as they are, and a
// lower-case letter, which has it, comes from no other byte: so a word packs as a command word
// does exactly when it is that word, its letters in either case.
constexpr std::uint64_t packFolded(std::string_view word) {
  std::uint64_t packed = std::uint64_t{word.size()} << 56;
  for (std::size_t i = 0; i < word.size(); ++i) {
    packed |= std::uint64_t{static_cast<unsigned char>(word[i] | 0x20)} << (8 * i);
  }
  return packed;
}

// The words of the table, packed; they are lower case, as packing relies on.
constexpr auto packedNames = [] {
  std::array<std::uint64_t, commandList::names.size()> packed{};
  for (std::size_t i = 0; i < packed.size(); ++i) {
    for (const char c : commandList::names[i]) {
      if (c < 'a' || c > 'z') throw "a command word of letters other than a to z";
    }
    packed[i] = packFolded(commandList::names[i]);
  }
  return packed;
}();

}  // namespace

namespace {

// The number of the command word that packs as `packed`, or -1.
int numberPacked(std::uint64_t packed) {
  for (std::size_t number = 0; number < packedNames.size(); ++number) {
    if (packed == packedNames[number]) return static_cast<int>(number);
  }
  return -1;
}

}  // namespace

int commandList::getCommand(std::string_view word) const {
  if (word.size() < wordLengths.first || word.size() > wordLengths.second) return -1;
  return numberPacked(packFolded(word));
}

int commandList::getCommand(std::string_view word, std::size_t readable) const {
  if (word.size() < wordLengths.first || word.size() > wordLengths.second) return -1;
  if (readable < 8) return numberPacked(packFolded(word));
  // packFolded's number, with every byte's case bit set at once and those past the word masked.
  constexpr std::uint64_t caseBits = 0x2020202020202020;
  const std::uint64_t bytes =
      (littleEndianWord(word.data()) | caseBits) & (~std::uint64_t{0} >> (64 - 8 * word.size()));
  return numberPacked(bytes | (std::uint64_t{word.size()} << 56));
}

namespace {

// A typo is at most this many edits from the word meant, so its length is as near to that word's.
constexpr std::size_t mostEdits = 2;
constexpr std::size_t maxWord = wordLengths.second + mostEdits;

// Edits that turn `a` into `b`: an insertion, a deletion, a change, or a swap of two neighbours,
// each counting one; letters compared as they are. Both are at most maxWord bytes long. A count
// past mostEdits is of no use, so once it is sure to be past it, mostEdits + 1 is given instead.
std::size_t editDistance(std::string_view a, std::string_view b) {
  // The last three rows of the table, the newest last; each row then takes the place of the
  // oldest.
  std::array<std::array<std::size_t, maxWord + 1>, 3> rows;
  std::size_t* twoAbove = rows[0].data();
  std::size_t* above = rows[1].data();
  std::size_t* row = rows[2].data();
  for (std::size_t j = 0; j <= b.size(); ++j) above[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    std::size_t least = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = above[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min(std::min(above[j], row[j - 1]) + 1, change);
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], twoAbove[j - 2] + 1);
      }
      least = std::min(least, row[j]);
    }
    // Every cell is at least the least of the row above (a swap's cell too: the one diagonal
    // step short of it is at most one more than where the swap starts), so no later row gets
    // back under mostEdits once a whole row is over it.
    if (least > mostEdits) return mostEdits + 1;
    std::swap(twoAbove, above);
    std::swap(above, row);
  }
  return above[b.size()];
}

// The bytes that a word and a command word have in common, each counted as often as both hold
// it: every edit but a swap changes, takes or adds one byte, and a swap moves two that both hold,
// so the longer word has at least its length less these bytes in edits.
std::size_t bytesInCommon(const std::array<unsigned char, 26>& letterCounts,
                          std::string_view name) {
  std::array<unsigned char, 26> left = letterCounts;
  std::size_t common = 0;
  for (const char c : name) {
    unsigned char& count = left[static_cast<unsigned char>(c - 'a')];
    if (count != 0) {
      --count;
      ++common;
    }
  }
  return common;
}

}  // namespace

std::string_view commandList::closestCommand(std::string_view word) const {
  if (word.size() > maxWord) return {};
  char foldedBytes[maxWord];
  for (std::size_t i = 0; i < word.size(); ++i) foldedBytes[i] = foldedAscii(word[i]);
  const std::string_view folded(foldedBytes, word.size());
  std::array<unsigned char, 26> letterCounts{};  // of a to z in the folded word
  for (const char c : folded) {
    const auto letter = static_cast<unsigned char>(c - 'a');
    if (letter < 26) ++letterCounts[letter];
  }
  std::string_view closest;
  std::size_t closestDistance = 0;
  for (std::size_t number = 0; number < names.size(); ++number) {
    if (static_cast<int>(number) == subCommand) continue;  // reserved: nothing to offer
    const std::string_view name = names[number];
    const std::size_t longer = std::max(folded.size(), name.size());
    if (longer - std::min(folded.size(), name.size()) > mostEdits) continue;
    if (longer - bytesInCommon(letterCounts, name) > mostEdits) continue;
    const std::size_t distance = editDistance(folded, name);
    // Two edits at most, and no more than half the longer word: "ad" may mean add, "ab" not.
    const bool near = distance <= mostEdits && 2 * distance <= longer;
    if (near && (closest.empty() || distance < closestDistance)) {
      closest = name;
      closestDistance = distance;
    }
  }
  return closest;
}

bool equalsFolded(std::string_view text, std::string_view lowerCase) {
  if (text.size() != lowerCase.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (foldedAscii(text[i]) != lowerCase[i]) return false;
  }
  return true;
}
