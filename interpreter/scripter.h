#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "interpreter/commandList.h"
#include "interpreter/lineList.h"
#include "interpreter/scriptStop.h"

class memory;
class writer;

// The tokens of one line, in order; each views the line it came from.
using tokenList = std::vector<std::string_view>;

// The token at `position`, or the empty token when the line has no such token.
inline std::string_view operand(const tokenList& tokens, std::size_t position) {
  return position < tokens.size() ? tokens[position] : std::string_view{};
}

// The token classes of a value token.
enum tokenClass { integerLiteral = 1, stringLiteral = 2, nameToken = 3 };

// The interpreter: it loads a script, runs its lines one after another and writes what they
// say to the writer it is given. It owns the script's text and the variable store.
class scripter {
 public:
  explicit scripter(writer& out);
  ~scripter();
  scripter(const scripter&) = delete;
  scripter& operator=(const scripter&) = delete;

  // Loading. loadFile gives the reason the file could not be opened or read, or no error once
  // it is loaded; the script text is the file's bytes up to the first byte 0.
  std::error_code loadFile(const std::string& path);
  int loadString(std::string text);  // always 1
  static std::vector<std::string> split(std::string_view text, std::string_view delimiter);
  void init();

  // Runs every line once; the stop, when a line ended the script early.
  stopOrNone run();

  // The line lexer.
  static std::string_view trim(std::string_view line);
  // Fills `tokens` with the tokens of a trimmed line, views into `line`; none for a comment.
  static void getTarken(std::string_view line, tokenList& tokens);
  // True when `c` is one of `characters`, a text that ends at a byte 0.
  static constexpr bool existsChar(char c, const char* characters) {
    for (; *characters != '\0'; ++characters) {
      if (*characters == c) return true;
    }
    return false;
  }

  // Token classes and literal values; getInt takes an integerLiteral, getStr a stringLiteral.
  static int getTarkenType(std::string_view token);
  static std::int32_t getInt(std::string_view token);
  static std::string_view getStr(std::string_view token);
  static bool getBool(std::string_view text);

  // The statements; `tokens` are a line's first tokens (four at most), the command word first.
  void method_set(const tokenList& tokens);
  stopOrNone method_add(const tokenList& tokens);

  // The store, for the checks that look into it after a run.
  const memory& getVars() const { return *vars; }

 private:
  stopOrNone runStep();
  // A stop at the word `position` of the current line's tokens; a word the line does not have
  // is placed just past the end of the trimmed line.
  scriptStop stopAt(const tokenList& tokens, std::size_t position, std::string reason) const;

  lineList lines;
  std::unique_ptr<memory> vars;
  commandList commands;
  std::int64_t lineIndex = -1;  // 0-based; the line whose execution began last
  bool debugOn = false;
  std::size_t nextLineStart = 0;  // the byte where the line after lineIndex starts
  std::string_view currentLine;   // the line at lineIndex as written, and trimmed
  std::string_view currentTrimmed;
  tokenList lineTokens;  // the current line's first tokens, the buffer reused from line to line
  writer& out;
};
