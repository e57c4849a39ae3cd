#include "interpreter/commandList.h"

commandList::commandList() : names{"set", "add", "sub", "dump", "debug"} {}

int commandList::getCommand(std::string_view word) const {
  if (word.size() < 3 || word.size() > 5) return -1;  // the lengths of the words in the table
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
