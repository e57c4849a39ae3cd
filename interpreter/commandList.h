#pragma once
#include <string>
#include <string_view>
#include <vector>

// The command words a line may start with; a word's position in `names` is its command number.
class commandList {
 public:
  static constexpr int setCommand = 0;
  static constexpr int addCommand = 1;
  static constexpr int subCommand = 2;
  static constexpr int dumpCommand = 3;
  static constexpr int debugCommand = 4;

  commandList();
  // The number of `word`, its ASCII letters compared in lower case; -1 when it is no command.
  int getCommand(std::string_view word) const;

 private:
  std::vector<std::string> names;
};

// True when `text` equals `lowerCase` once its ASCII letters A to Z are folded to lower case.
bool equalsFolded(std::string_view text, std::string_view lowerCase);
