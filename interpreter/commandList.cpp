#include "interpreter/commandList.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace {

// The shortest and longest words of the table: no other length can name a command.
constexpr auto wordLengths = [] {
  auto [shortest, longest] = std::minmax_element(
      commandList::names.begin(), commandList::names.end(),
      [](std::string_view a, std::string_view b) { return a.size() < b.size(); });
  return std::pair{shortest->size(), longest->size()};
}();
static_assert(wordLengths.second <= 8, "a word must fit in the 8 bytes that compare it at once");

// `c` in lower case when it is one of A to Z. Only those fold: bytes of other alphabets and
// encodings compare as they are.
constexpr char foldedAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The bytes of a word of at most 8 bytes as one number, its letters folded to lower case.
constexpr std::uint64_t packFolded(std::string_view word) {
  std::uint64_t packed = 0;
  for (char c : word) packed = (packed << 8) | static_cast<unsigned char>(foldedAscii(c));
  return packed;
}

// The words of the table, packed: a word and its packed form name the same command exactly
// when they are of one length, which getCommand checks first.
constexpr auto packedNames = [] {
  std::array<std::uint64_t, commandList::names.size()> packed{};
  for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = packFolded(commandList::names[i]);
  return packed;
}();

}  // namespace

int commandList::getCommand(std::string_view word) const {
  if (word.size() < wordLengths.first || word.size() > wordLengths.second) return -1;
  const std::uint64_t packed = packFolded(word);
  for (std::size_t number = 0; number < names.size(); ++number) {
    if (packed == packedNames[number] && word.size() == names[number].size()) {
      return static_cast<int>(number);
    }
  }
  return -1;
}

bool equalsFolded(std::string_view text, std::string_view lowerCase) {
  if (text.size() != lowerCase.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (foldedAscii(text[i]) != lowerCase[i]) return false;
  }
  return true;
}
