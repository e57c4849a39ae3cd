#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "interpreter/commandList.h"
#include "interpreter/lexer.h"
#include "interpreter/lineList.h"
#include "interpreter/messages.h"
#include "interpreter/readAhead.h"
#include "interpreter/scriptStop.h"
#include "interpreter/scriptWarning.h"
#include "interpreter/trace.h"
#include "io/fileDescriptor.h"

class memory;
class writer;

// The token at `position`, or a view of nothing when the line has no such token.
inline std::string_view operand(const tokenList& tokens, std::size_t position) {
  return position < tokens.size() ? tokens[position] : std::string_view{};
}

// The token classes of a value token.
enum tokenClass { integerLiteral = 1, stringLiteral = 2, nameToken = 3 };

// A value token's class and, for an integerLiteral, its value.
struct valueToken {
  int tokenClass = 0;
  std::int32_t integer = 0;
};

// Where the run loop stands in the script.
struct lineCursor {
  std::int64_t lineIndex = -1;  // 0-based; the line whose execution began last
  // That line, as read; it is not copied, since its parts were written a moment before, and a
  // copy read back at once would wait on those stores.
  const preparedLine* current = nullptr;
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
  // The same of the regular file open at `file`, which the scripter closes when it goes: read once
  // through now, then again as its lines run, into a window of `windowBytes` at first. A read
  // that fails after the run has begun, or finds the file changed, throws std::system_error.
  std::error_code loadOpenFile(fileDescriptor file,
                               std::size_t windowBytes = lineList::windowBytes);
  // The same of the file that `read` reads.
  std::error_code loadPieces(lineList::pieceReader read, std::size_t windowBytes);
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
  // a comment.
  static void getTarken(std::string_view line, tokenList& tokens,
                        std::size_t limit = std::numeric_limits<std::size_t>::max());
  // True when `c` is one of `characters`, a text that ends at a byte 0.
  // The lexer's role table is built with it.
  static constexpr bool existsChar(char c, const char* characters) {
    return lexing::existsChar(c, characters);
  }

  // Token classes and literal values; getInt takes an integerLiteral.
  static int getTarkenType(std::string_view token);
  static std::int32_t getInt(std::string_view token);
  // getTarkenType and, for an integer, getInt, in one walk over the token.
  static valueToken readValue(std::string_view token);
  // The value of a stringLiteral: what lies between its first and its last character, as it
  // is; empty for a token of one or two characters.
  static std::string_view getStr(std::string_view token);
  // True for "on" and "true" in any letter case; false for every other text.
  static bool getBool(std::string_view text);

  // The statements; `tokens` are a line's first tokens, the command word first, and `lookups` what
  // the statement looks up among them, worked out when the line was read. Each gives what the
  // line came to: nothing, a warning, or (add) a stop, once its message is written.
  lineFinding method_set(const tokenList& tokens, const lineLookups& lookups);
  lineFinding method_add(const tokenList& tokens, const lineLookups& lookups);

  // The lines of the run so far that did nothing, or less than they say: each one warned, or
  // would have, had the sink taken more.
  std::uint64_t warningCount() const { return warningsGiven; }

  // The store, for the checks that look into it after a run.
  const memory& getVars() const { return *vars; }

 private:
  // add to a name that is no variable: it creates one from a literal, or stops the run. Apart
  // from add, whose every line runs the rest, so that the common path stays small.
  [[gnu::noinline]] lineFinding addToNone(const tokenList& tokens);
  // The stages of a line.
  stopOrNone runStep();
  // What a line with tokens came to, its statement run.
  lineFinding dispatch(const preparedLine& line);
  // What a first word that names no command came to.
  lineFinding unknownCommand(const tokenList& tokens) const;
  // The first word past the first `position` tokens that is not empty, among them or past the
  // last one cut; a view of nothing when there is none.
  std::string_view wordPast(const tokenList& tokens, std::size_t position) const;
  // Tells `warnings` of a finding, its message worked out only when the sink takes it.
  void warn(const lineFinding& finding, const tokenList& tokens);
  // The stop of a finding.
  scriptStop stopFor(const lineFinding& finding, const tokenList& tokens) const;
  // The column, from 1, of `word`, a view into the current line; a word the line lacks is placed
  // just past its last word, whatever separators follow it.
  std::size_t columnOf(std::string_view word) const;

  lineList lines;
  std::unique_ptr<memory> vars;
  commandList commands;
  lineCursor cursor;
  bool debugOn = false;
  readAhead ahead;  // the lines, each read before its turn
  writer& out;
  trace tracer;
  warningSink warnings;
  bool warningsWanted;  // false once the sink takes no more, or when there is none
  std::uint64_t warningsGiven = 0;
};
