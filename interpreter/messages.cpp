// Every reason and hint the interpreter gives, in words. The texts quote script words through
// quoted(), which escapes them for a terminal; the report gives them their form.
#include "interpreter/messages.h"

#include "interpreter/commandList.h"
#include "interpreter/lexer.h"
#include "interpreter/scripter.h"
#include "io/diagnostic.h"

namespace {

// The token at `position`, or a view of nothing when the line has no such token.
std::string_view tokenAt(const lineContext& context, std::size_t position) {
  return position < context.tokens.size() ? context.tokens[position] : std::string_view{};
}

std::string_view separatorName(char separator) {
  return separator == ' ' ? "space" : separator == '\t' ? "tab" : "carriage return";
}

// What made `token`, an empty word of the line, as a phrase.
std::string emptyWordCause(const lineContext& context, std::string_view token) {
  // An empty word begins at the separator that ends it; the byte before it ended the word before.
  const std::string_view line = context.line;
  const auto at = static_cast<std::size_t>(token.data() - line.data());
  if (at == 0 || at >= line.size()) return "an empty word stands here";
  const char before = line[at - 1];
  const char separator = line[at];
  if (isQuote(before)) {
    return "the " + std::string(separatorName(separator)) +
           " after a closing quote makes an empty word";
  }
  if (before == separator)
    return "two " + std::string(separatorName(separator)) + "s make an empty word";
  return "a " + std::string(separatorName(before)) + " and a " +
         std::string(separatorName(separator)) + " make an empty word";
}

// Why the word `position` of the line is no literal: it is missing, empty, looks like a literal
// that is not one (literalHint), or is `asName` after it.
std::string whyNoLiteral(const lineContext& context, std::size_t position,
                         std::string_view asName) {
  const tokenList& tokens = context.tokens;
  if (position >= tokens.size()) return "there is no value after " + quoted(tokens.back());
  const std::string_view token = tokens[position];
  if (token.empty()) return "the value is empty; " + emptyWordCause(context, token);
  std::string hint = literalHint(token);
  return hint.empty() ? quoted(token) + std::string(asName) : hint;
}

std::string_view kindName(bool integer) { return integer ? "an integer" : "a string"; }

std::string unknownCommand(std::string_view word) {
  const std::string_view closest = commandList{}.closestCommand(word);
  return "unknown command " + quoted(word) +
         (closest.empty() ? "" : "; did you mean " + quoted(closest) + "?");
}

std::string setWithoutEquals(const lineContext& context) {
  std::string reason = "\"=\" expected as the third word of set";
  // An empty word before it is the likely slip: say what made it.
  for (std::size_t i = 1; i <= 2 && i < context.tokens.size(); ++i) {
    if (context.tokens[i].empty())
      return reason + "; " + emptyWordCause(context, context.tokens[i]);
  }
  return reason;
}

std::string addFromName(const lineContext& context) {
  const tokenList& tokens = context.tokens;
  if (tokens.size() < 2) return "add needs a name and a value after it";
  const std::string_view name = tokens[1];
  std::string reason = "add creates " + quoted(name) + " only from a literal, and " +
                       whyNoLiteral(context, 2, " is a name");
  // An empty name is told too, unless the value is an empty word whose reason has said why words
  // are empty.
  const bool valueIsEmptyWord = tokens.size() > 2 && tokens[2].empty();
  if (name.empty() && !valueIsEmptyWord) {
    reason += "; the name is empty: " + emptyWordCause(context, name);
  }
  return reason;
}

}  // namespace

std::string describe(const lineFinding& finding, const lineContext& context) {
  const std::string_view word = finding.word;
  switch (finding.what) {
    case fault::none:
      break;
    case fault::oneCharacterLine:
      return "a line of one character is skipped";
    case fault::emptyFirstWord:
      return context.trimmed.front() == '\t'
                 ? "the first word is empty: a tab is not skipped as leading spaces are"
                 : "the first word is empty: the line starts with a carriage return";
    case fault::byteOrderMark: {
      const std::string_view rest = word.substr(byteOrderMark.size());
      return commandList{}.getCommand(rest) != -1
                 ? "a byte order mark comes before " + quoted(rest) + "; save the file without it"
                 : "unknown command " + quoted(rest) + " after a byte order mark";
    }
    case fault::quotedCommand:
      return "unknown command " + quoted(word) + ": a command word takes no quotes";
    case fault::unknownCommand:
      return unknownCommand(word);
    case fault::subReserved:
      return "sub is reserved and does nothing";
    case fault::nameExists:
      return quoted(word) + " already exists; set does not change it";
    case fault::setNoLiteral:
      return "set creates nothing: " + whyNoLiteral(context, 3, " is no literal");
    case fault::stringTakesNoInteger:
      return "add changes nothing: the string " + quoted(tokenAt(context, 1)) + " takes no integer";
    case fault::integerTakesNoString:
      return "add changes nothing: the integer " + quoted(tokenAt(context, 1)) + " takes no string";
    case fault::noSourceVariable:
      return "add changes nothing: " + whyNoLiteral(context, 2, " is no variable");
    case fault::acrossKinds:
      return "add changes nothing: " + quoted(tokenAt(context, 1)) + " is " +
             std::string(kindName(finding.targetIsInteger)) + " and " + quoted(word) + " " +
             std::string(kindName(!finding.targetIsInteger));
    case fault::debugNeitherOnNorOff: {
      std::string reason = "debug switches the trace off: ";
      if (context.tokens.size() < 2) return reason + "on or off is missing after it";
      if (word.empty())
        return reason + "the word after it is empty; " + emptyWordCause(context, word);
      return reason + quoted(word) + " is neither on nor off";
    }
    case fault::extraWords:
      return "extra words from " + quoted(word) + " on are ignored";
    case fault::setWithoutEquals:
      return setWithoutEquals(context);
    case fault::addFromName:
      return addFromName(context);
  }
  return {};
}

std::string quoted(std::string_view word) {
  std::string shown = quoteWord(word);
  // A word that opens with a quote shows where it starts and ends by itself.
  if (!word.empty() && isQuote(word.front())) shown = shown.substr(1, shown.size() - 2);
  return shown;
}

std::string literalHint(std::string_view token) {
  if (token.empty()) return {};
  if (isQuote(token.front())) {
    const std::string shown = quoted(token);
    if (token.front() == '\'') return shown + " is no string: strings take double quotes";
    return shown + (token.back() == '\'' ? " is no string: a single quote closes it"
                                         : " is no string: its quote is never closed");
  }
  // A sign and digits, and nothing else: an integer in all but its form or its range.
  const std::size_t digitsStart = token.front() == '+' || token.front() == '-' ? 1 : 0;
  const std::string_view digits = token.substr(digitsStart);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return {};
  if (token.front() == '+') return quoted(token) + " is no integer: an integer has no plus sign";
  if (digits == "0") return quoted(token) + " is no integer: zero is written 0";
  if (digits.front() == '0')
    return quoted(token) + " is no integer: an integer has no leading zeros";
  return quoted(token) + " is out of the 32-bit range of an integer";
}
