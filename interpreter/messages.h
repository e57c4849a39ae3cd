#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the interpreter says about a line, in words. The run loop and the statements decide what
// a line came to (a finding); here alone it is put into words, and only when someone will read
// them: a script of a million such lines costs no million messages.

// The tokens of one line, in order; each views the line it came from.
using tokenList = std::vector<std::string_view>;

// What a line came to, when not to what it says.
enum class fault : std::uint8_t {
  none,
  // Warnings: the line did nothing, or less than it says, and the run goes on.
  oneCharacterLine,
  emptyFirstWord,  // a tab or a carriage return starts the line
  byteOrderMark,   // before the first word
  quotedCommand,   // a command word in double quotes
  unknownCommand,
  subReserved,
  nameExists,            // set of a name that exists
  setNoLiteral,          // set from a value that is no literal
  stringTakesNoInteger,  // add of an integer literal to a string
  integerTakesNoString,  // add of a string literal to an integer
  noSourceVariable,      // add from a name that is no variable
  acrossKinds,           // add between an integer and a string variable
  debugNeitherOnNorOff,
  extraWords,  // words past those the statement reads
  // Stops: the line ended the run.
  setWithoutEquals,
  addFromName,  // add that would create a variable from a name
};

constexpr bool isStop(fault f) { return f >= fault::setWithoutEquals; }

// A finding about a line: its fault and the word that explains it, a view into the line, or a
// view of nothing for a word the line lacks. For acrossKinds, whether the target is the integer.
struct lineFinding {
  fault what = fault::none;
  std::string_view word;
  bool targetIsInteger = false;
};

// The line a finding is about, as the message needs it.
struct lineContext {
  std::string_view line;     // as written, without its line feed
  std::string_view trimmed;  // the same line trimmed
  const tokenList& tokens;   // its first tokens, the command word first
};

// The message for a finding other than none, script words quoted and escaped.
std::string describe(const lineFinding& finding, const lineContext& context);

// A script word as a message shows it: in double quotes, unless its own quotes open it, made safe
// for a terminal and cut to a sensible length (quoteWord).
std::string quoted(std::string_view word);
// Why `token`, a name, is no literal when it looks meant as one (leading zeros, a plus sign, out of
// range, single quotes, a quote never closed), as a phrase; empty when it looks like a name.
std::string literalHint(std::string_view token);
