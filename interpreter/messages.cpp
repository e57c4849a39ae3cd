// Every reason and hint the interpreter gives, in words. The texts quote script words through
// quoted(), which escapes them for a terminal; the report gives them their form.
#include "interpreter/messages.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "interpreter/commandList.h"
#include "interpreter/lexer.h"
#include "interpreter/scripter.h"
#include "io/diagnostic.h"
#include "io/notableCharacters.h"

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

// What a character of `word` is that a reader cannot see or would take for another, and what to
// write instead; empty when it has none.
std::string characterHint(std::string_view word) {
  const std::optional<notableCharacter> found = firstNotable(word);
  if (!found) return {};
  const std::string named = describeCharacter(found->codePoint);
  switch (found->looksLike) {
    case '"':
      return named + " looks like a double quote but is not: strings take straight double quotes";
    case '\'':
      return named + " looks like a single quote but is not";
    case '#':
      return named + " looks like \"#\" but is not: a comment starts with #";
    case '\0':
    case ' ':
      return named + " is not a word separator";
    default:
      return named + " looks like \"" + std::string(1, found->looksLike) + "\" but is not";
  }
}

// The hint of the first word among `words` that holds a notable character, after "; ".
std::string characterHintIn(std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words) {
    if (std::string hint = characterHint(word); !hint.empty()) return "; " + hint;
  }
  return {};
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
  if (!hint.empty()) return hint;
  return quoted(token) + std::string(asName) + characterHintIn({token});
}

std::string_view kindName(bool integer) { return integer ? "an integer" : "a string"; }

// The command words a line may start with, as a message lists them: "set, add, dump and debug".
// The reserved word is left out: it does nothing.
std::string commandWords() {
  std::string listed;
  std::size_t left = commandList::names.size() - 1;
  for (std::size_t number = 0; number < commandList::names.size(); ++number) {
    if (static_cast<int>(number) == subCommand) continue;
    listed.append(commandList::names[number]);
    --left;
    listed.append(left > 1 ? ", " : left == 1 ? " and " : "");
  }
  return listed;
}

// The did-you-mean of a word that names no command, or, for a word near none, the commands there
// are and how a comment starts.
std::string commandHint(std::string_view word) {
  const std::string_view closest = commandList{}.closestCommand(word);
  if (!closest.empty()) return "did you mean " + quoted(closest) + "?";
  return "the commands are " + commandWords() + ", and a comment starts with #";
}

std::string unknownCommand(std::string_view word) {
  // A character that looks like a separator, or like nothing, is the likelier slip than a typo.
  if (std::string hint = characterHint(word); !hint.empty()) {
    return "unknown command " + quoted(word) + ": " + hint;
  }
  return "unknown command " + quoted(word) + "; " + commandHint(word);
}

// A line as the message suggests writing it, quoted: `words` joined by spaces.
std::string suggestion(std::initializer_list<std::string_view> words) {
  std::string line;
  for (const std::string_view word : words) {
    if (!line.empty()) line += ' ';
    line.append(word);
  }
  return quoted(line);
}

// What to write instead of an add with "=" as its value, as set is written.
std::string withoutEquals(const lineContext& context) {
  const std::string_view value = tokenAt(context, 3);
  if (value.data() == nullptr) return "add takes no \"=\": its value comes right after the name";
  return "add takes no \"=\": write " + suggestion({"add", tokenAt(context, 1), value});
}

// Whether `token` opens a quote that the line never closes: it then runs to the line's end.
bool opensUnclosedQuote(std::string_view token) {
  return !token.empty() && isQuote(token.front()) && (token.size() == 1 || !isQuote(token.back()));
}

std::string setWithoutEquals(const lineContext& context) {
  const tokenList& tokens = context.tokens;
  std::string reason = "\"=\" expected as the third word of set";
  // The likely slips: an empty word before it, a quote that swallowed the rest of the line, or
  // "=" glued to the name.
  for (std::size_t i = 1; i <= 2 && i < tokens.size(); ++i) {
    const std::string_view token = tokens[i];
    if (token.empty()) return reason + "; " + emptyWordCause(context, token);
    if (opensUnclosedQuote(token)) {
      return reason + "; the quote before " + quoted(token.substr(1)) +
             " is never closed, so the rest of the line is one word";
    }
  }
  if (std::string hint = characterHintIn({tokenAt(context, 1), tokenAt(context, 2)});
      !hint.empty()) {
    return reason + hint;
  }
  if (tokens.size() == 2) {
    // A name, "=" and a value glued into one word: one "=" with something on each side, and no
    // quote, which would make the split another line than the one meant.
    const std::string_view word = tokens[1];
    const std::size_t equals = word.find('=');
    const bool glued = equals != std::string_view::npos && equals > 0 && equals + 1 < word.size() &&
                       word.find('=', equals + 1) == std::string_view::npos &&
                       std::none_of(word.begin(), word.end(), isQuote);
    if (glued) {
      return reason + "; words are separated by spaces: write " +
             suggestion({"set", word.substr(0, equals), "=", word.substr(equals + 1)});
    }
  }
  return reason;
}

std::string addFromName(const lineContext& context) {
  const tokenList& tokens = context.tokens;
  if (tokens.size() < 2) return "add needs a name and a value after it";
  const std::string_view name = tokens[1];
  std::string reason = "add creates " + quoted(name) + " only from a literal, and " +
                       whyNoLiteral(context, 2, " is a name");
  if (tokens.size() > 2 && tokens[2] == "=") return reason + "; " + withoutEquals(context);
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
      // Whatever follows it, the mark is what to mend; a typo after it gets its hint as well.
      const std::string_view rest = word.substr(byteOrderMark.size());
      const std::string mend = "; save the file without it";
      if (!rest.empty() && rest.front() == '#') {
        return "a byte order mark comes first, so the line is no comment" + mend;
      }
      if (commandList{}.getCommand(rest) != -1) {
        return "a byte order mark comes before " + quoted(rest) + mend;
      }
      const std::string_view closest = commandList{}.closestCommand(rest);
      if (!closest.empty()) {
        return "a byte order mark comes before " + quoted(rest) + mend + "; did you mean " +
               quoted(closest) + "?";
      }
      return "unknown command " + quoted(rest) + " after a byte order mark" + mend;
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
    case fault::setFromVariable: {
      const std::string_view name = tokenAt(context, 1);
      return "set creates nothing: " + quoted(word) +
             " is a variable, and set takes only a literal; to copy it, write " +
             suggestion({"set", name, "=", finding.integer ? "0" : "\"\""}) + " and then " +
             suggestion({"add", name, word});
    }
    case fault::emptyName:
      return "the variable created has an empty name: " + emptyWordCause(context, word);
    case fault::loneQuote:
      return "a lone quote is the empty string; write \"\" for it";
    case fault::caseVariant:
      return "add creates " + quoted(word) + ", though " + quoted(finding.other) +
             " exists: names differ in letter case";
    case fault::stringTakesNoInteger:
      return "add changes nothing: the string " + quoted(tokenAt(context, 1)) + " takes no integer";
    case fault::integerTakesNoString:
      return "add changes nothing: the integer " + quoted(tokenAt(context, 1)) + " takes no string";
    case fault::noSourceVariable:
      return "add changes nothing: " + whyNoLiteral(context, 2, " is no variable");
    case fault::addWithEquals:
      return "add changes nothing: " + withoutEquals(context);
    case fault::acrossKinds:
      return "add changes nothing: " + quoted(tokenAt(context, 1)) + " is " +
             std::string(kindName(finding.integer)) + " and " + quoted(word) + " " +
             std::string(kindName(!finding.integer));
    case fault::debugNeitherOnNorOff: {
      std::string reason = "debug switches the trace off: ";
      if (context.tokens.size() < 2) return reason + "on or off is missing after it";
      if (word.empty())
        return reason + "the word after it is empty; " + emptyWordCause(context, word);
      // A word in quotes is another word than the one it holds.
      if (scripter::getTarkenType(word) == stringLiteral) {
        const std::string_view inside = scripter::getStr(word);
        if (scripter::getBool(inside) || equalsFolded(inside, "off") ||
            equalsFolded(inside, "false")) {
          return reason + quoted(word) + " is in quotes, which make it another word; write " +
                 suggestion({"debug", inside});
        }
      }
      return reason + quoted(word) + " is neither on nor off" + characterHintIn({word});
    }
    case fault::extraWords: {
      std::string reason = "extra words from " + quoted(word) + " on are ignored";
      // Its separator ends a line only before a line feed.
      const auto at = static_cast<std::size_t>(word.data() - context.line.data());
      if (at > 0 && context.line[at - 1] == '\r') {
        reason += ": a carriage return alone does not end a line";
      }
      return reason;
    }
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
