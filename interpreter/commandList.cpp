#include "interpreter/commandList.h"

#include <algorithm>

namespace {

// The shortest and longest words of the table: no other length can name a command.
constexpr auto wordLengths = [] {
  auto [shortest, longest] = std::minmax_element(
      commandList::names.begin(), commandList::names.end(),
      [](std::string_view a, std::string_view b) { return a.size() < b.size(); });
  return std::pair{shortest->size(), longest->size()};
}();

}  // namespace

int commandList::getCommand(std::string_view word) const {
  if (word.size() < wordLengths.first || word.size() > wordLengths.second) return -1;
  for (std::size_t number = 0; number < names.size(); ++number) {
    if (equalsFolded(word, names[number])) return static_cast<int>(number);
  }
  return -1;
}

bool equalsFolded(std::string_view text, std::string_view lowerCase) {
  if (text.size() != lowerCase.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Only A to Z fold: bytes of other alphabets and encodings compare as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerCase[i]) return false;
  }
  return true;
}
