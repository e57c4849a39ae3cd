#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "interpreter/commandList.h"
#include "interpreter/lineList.h"
#include "interpreter/scriptStop.h"
#include "interpreter/scriptWarning.h"
#include "interpreter/tokenCursor.h"
#include "io/writer.h"

class memory;

// The tokens of one line, in order; each views the line it came from.
using tokenList = std::vector<std::string_view>;

// The token at `position`, or the empty token when the line has no such token.
inline std::string_view operand(const tokenList& tokens, std::size_t position) {
  return position < tokens.size() ? tokens[position] : std::string_view{};
}

// The token classes of a value token.
enum tokenClass { integerLiteral = 1, stringLiteral = 2, nameToken = 3 };

// Where the run loop stands in the script.
struct lineCursor {
  std::int64_t lineIndex = -1;    // 0-based; the line whose execution began last
  std::size_t nextLineStart = 0;  // the byte of the text where the line after it starts
  std::string_view line;          // the line at lineIndex as written, without its line feed
  std::string_view trimmed;       // the same line trimmed
};

// The interpreter: it loads a script, runs its lines one after another and writes what they
// say to the writer it is given; a line that does nothing is told to `warnings`. It owns the
// script's text and the variable store.
class scripter {
 public:
  explicit scripter(writer& out, warningSink warnings = {});
  ~scripter();
  scripter(const scripter&) = delete;
  scripter& operator=(const scripter&) = delete;

  // Loading. loadFile gives the reason the file could not be opened or read, or no error once
  // it is loaded; the script text is the file's bytes up to the first byte 0, and reading stops
  // there, so a device that never ends is read only that far.
  std::error_code loadFile(const std::string& path);
  int loadString(std::string text);  // always 1
  // The pieces of `text` between occurrences of `delimiter` (not empty): k occurrences make
  // k + 1 pieces, the empty ones included. The script's lines are cut the same way.
  static std::vector<std::string> split(std::string_view text, std::string_view delimiter);
  // Puts the cursor before the first line and turns the trace off.
  void init();

  // Runs every line once; the stop, when a line ended the script early.
  stopOrNone run();

  // The line lexer.
  // The line without its leading and trailing spaces (only spaces); a line of one character
  // trims to nothing, and a line of nothing but spaces stays as it is.
  static std::string_view trim(std::string_view line);
  // Fills `tokens` with the first `limit` tokens of a trimmed line, views into `line`; none for
  // a comment. With `echo`, every token of the line, however many, is written to it, each
  // followed by a space, as the trace shows them.
  // Inline, since the run loop cuts every line.
  static void getTarken(std::string_view line, tokenList& tokens,
                        std::size_t limit = std::numeric_limits<std::size_t>::max(),
                        writer* echo = nullptr) {
    if (echo != nullptr) return getTarkenEchoing(line, tokens, limit, *echo);
    tokens.clear();
    tokenCursor cursor(line);
    for (std::string_view token;
         tokens.size() < limit && (token = cursor.next()).data() != nullptr;) {
      tokens.push_back(token);
    }
  }
  // The tokens a line is cut into for its statement: the command word and the three after it,
  // the most that a statement reads.
  static constexpr std::size_t tokensCut = 4;
  // True when `c` is one of `characters`, a text that ends at a byte 0.
  static constexpr bool existsChar(char c, const char* characters) {
    for (; *characters != '\0'; ++characters) {
      if (*characters == c) return true;
    }
    return false;
  }

  // Token classes and literal values; getInt takes an integerLiteral.
  static int getTarkenType(std::string_view token);
  static std::int32_t getInt(std::string_view token);
  // The value of a stringLiteral: what lies between its first and its last character, as it
  // is; empty for a token of one or two characters.
  static std::string_view getStr(std::string_view token);
  // True for "on" and "true" in any letter case; false for every other text.
  static bool getBool(std::string_view text);
  // Why `token`, a nameToken, is no literal when it looks meant as one (leading zeros, a plus
  // sign, out of range, single quotes, a quote never closed), as a phrase for a message; empty
  // when it looks like a name.
  static std::string literalHint(std::string_view token);
  // A script word as a message shows it: in double quotes, unless its own quotes open it, and
  // made safe for a terminal and cut to a sensible length (quoteWord).
  static std::string quoted(std::string_view word);

  // The statements; `tokens` are a line's first tokens, the command word first.
  void method_set(const tokenList& tokens);
  stopOrNone method_add(const tokenList& tokens);

  // The lines of the run so far that did nothing, or less than they say: each one warned, or
  // would have, had the sink taken more.
  std::uint64_t warningCount() const { return warningsGiven; }

  // The store, for the checks that look into it after a run.
  const memory& getVars() const { return *vars; }

 private:
  // getTarken for the trace, which walks every token of the line and echoes it; inline, like
  // getTarken, since a traced run cuts every line with it.
  static void getTarkenEchoing(std::string_view line, tokenList& tokens, std::size_t limit,
                               writer& echo);
  stopOrNone runStep();
  // Tells `warnings` that the current line does nothing for the reason that `reason()` gives,
  // pointing at the word `position` of its tokens. The reason is worked out only when the sink
  // takes it, so that a script of a million such lines costs no million messages.
  template <class reasonMaker>
  void warnAt(const tokenList& tokens, std::size_t position, reasonMaker&& reason) {
    warnAtWord(position < tokens.size() ? tokens[position] : std::string_view{}, reason);
  }
  // The same about `word`, a view into the current line, or a view of nothing for a word the
  // line lacks.
  template <class reasonMaker>
  void warnAtWord(std::string_view word, reasonMaker&& reason) {
    ++warningsGiven;
    if (!warningsWanted) return;
    warningsWanted = warnings(scriptWarning{static_cast<std::uint64_t>(cursor.lineIndex) + 1,
                                            columnOfWord(word), reason(), cursor.line});
  }
  // True when the current line has a word that is not empty past its first `position` tokens,
  // among them or past the last one cut: a statement that reads `position` words reads none of
  // them. Every line that does something asks: inline, and walking only the bytes past the cut.
  bool hasWordsPast(const tokenList& tokens, std::size_t position) const {
    for (std::size_t i = position; i < tokens.size(); ++i) {
      if (!tokens[i].empty()) return true;
    }
    if (tokens.size() < tokensCut) return false;  // the line had no more tokens than these
    // Past the last token cut: most lines end there, or have only separators after it.
    const std::string_view line = cursor.trimmed;
    const std::string_view last = tokens.back();
    for (auto i = static_cast<std::size_t>(last.data() + last.size() - line.data());
         i < line.size(); ++i) {
      if (line[i] != ' ' && line[i] != '\t' && line[i] != '\r') return true;
    }
    return false;
  }
  // Warns about the first such word.
  void warnOfExtraWords(const tokenList& tokens, std::size_t position);
  // Warns about a first word that names no command.
  void warnOfUnknownCommand(const tokenList& tokens);
  // Why the word `position` of the current line is no literal, as a phrase for a message: it is
  // missing, empty, looks like a literal that is not one (literalHint), or is `asName` after it.
  std::string whyNoLiteral(const tokenList& tokens, std::size_t position,
                           std::string_view asName) const;
  // What made `token`, an empty word of the current line, as a phrase for a message.
  std::string emptyWordCause(std::string_view token) const;
  // A stop at the word `position` of the current line's tokens.
  scriptStop stopAt(const tokenList& tokens, std::size_t position, std::string reason) const;
  // The column, from 1, of the word `position`; a word the line lacks is placed just past its
  // last word, whatever spaces or carriage return follow it.
  std::size_t columnOf(const tokenList& tokens, std::size_t position) const {
    return columnOfWord(position < tokens.size() ? tokens[position] : std::string_view{});
  }
  // The column of `word`, a view into the current line, or of a word the line lacks.
  std::size_t columnOfWord(std::string_view word) const;

  lineList lines;
  std::unique_ptr<memory> vars;
  commandList commands;
  lineCursor cursor;
  bool debugOn = false;
  tokenList lineTokens;  // the current line's first tokens, the buffer reused from line to line
  writer& out;
  warningSink warnings;
  bool warningsWanted;  // false once the sink takes no more, or when there is none
  std::uint64_t warningsGiven = 0;
};

inline void scripter::getTarkenEchoing(std::string_view line, tokenList& tokens, std::size_t limit,
                                       writer& echo) {
  tokens.clear();
  tokenCursor cursor(line);
  std::string_view token;
  // The trace walks every token. When they cover the line one space apart, the echo is the line
  // itself and a space, written in one piece; otherwise a second walk writes them one by one.
  std::size_t expected = 0;  // where in the line the next token starts if they are one space apart
  bool spaced = true;
  while ((token = cursor.next()).data() != nullptr) {
    if (tokens.size() < limit) tokens.push_back(token);
    const auto start = static_cast<std::size_t>(token.data() - line.data());
    spaced = spaced && start == expected && (start == 0 || line[start - 1] == ' ');
    expected = start + token.size() + 1;
  }
  if (spaced && expected == line.size() + 1) {
    echo.write(line);
    echo.write(" ");
    return;
  }
  tokenCursor again(line);
  while ((token = again.next()).data() != nullptr) {
    echo.write(token);
    echo.write(" ");
  }
}
