#pragma once
#include <array>
#include <cstddef>
#include <string_view>

// A command word and the words its statement reads, the command word included: a word past them
// is ignored, and warned of.
struct commandWord {
  std::string_view word;
  std::size_t wordsRead;
};

// The command words a line may start with; a word's position in `names` is its command number.
class commandList {
 public:
  static constexpr std::array<commandWord, 5> table = {{
      {"set", 4},    // set NAME = VALUE
      {"add", 3},    // add NAME VALUE
      {"sub", 1},    // reserved
      {"dump", 1},   // dump
      {"debug", 2},  // debug on
  }};
  static constexpr std::array<std::string_view, table.size()> names = [] {
    std::array<std::string_view, table.size()> words{};
    for (std::size_t i = 0; i < table.size(); ++i) words[i] = table[i].word;
    return words;
  }();
  // The most words a statement reads: a line is cut into no more tokens than these.
  static constexpr std::size_t mostWordsRead = [] {
    std::size_t most = 0;
    for (const commandWord& command : table)
      most = command.wordsRead > most ? command.wordsRead : most;
    return most;
  }();

  // The words that the statement of command `number` reads.
  static constexpr std::size_t wordsRead(int number) {
    return table[static_cast<std::size_t>(number)].wordsRead;
  }

  // The number of `word`, its ASCII letters compared in lower case; -1 when it is no command.
  int getCommand(std::string_view word) const;
  // The same for a word of which `readable` bytes from its start may be read, past its end too:
  // with eight of them, its bytes are packed from one word.
  int getCommand(std::string_view word, std::size_t readable) const;
  // The command word closest to `word`, a word that names none, when it is close enough to be
  // a typo of it (an edit or two, a swap of neighbours counting as one; letter case ignored);
  // empty otherwise. The reserved word is never offered.
  std::string_view closestCommand(std::string_view word) const;

  // The number of a word of the table, worked out while compiling; a word not in it fails the
  // build.
  static consteval int numberOf(std::string_view word) {
    for (std::size_t number = 0; number < names.size(); ++number) {
      if (names[number] == word) return static_cast<int>(number);
    }
    throw "not a command word";
  }
};

inline constexpr int setCommand = commandList::numberOf("set");
inline constexpr int addCommand = commandList::numberOf("add");
inline constexpr int subCommand = commandList::numberOf("sub");
inline constexpr int dumpCommand = commandList::numberOf("dump");
inline constexpr int debugCommand = commandList::numberOf("debug");

// True when `text` equals `lowerCase` once its ASCII letters A to Z are folded to lower case.
bool equalsFolded(std::string_view text, std::string_view lowerCase);
