// Every reason and hint the interpreter gives, in words. The texts quote script words through
// quoted(), which escapes them for a terminal; the report gives them their form. Each text is
// composed in one string, made once with room for its pieces.
#include "interpreter/messages.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

#include "interpreter/commandList.h"
#include "interpreter/lexer.h"
#include "interpreter/scripter.h"
#include "io/diagnostic.h"
#include "io/notableCharacters.h"

namespace {

// quoted(), appending to `out`.
void appendQuoted(std::string& out, std::string_view word) {
  const std::size_t start = out.size();
  appendQuotedWord(out, word);
  // A word that opens with a quote shows where it starts and ends by itself.
  if (!word.empty() && isQuote(word.front())) {
    out.pop_back();
    out.erase(start, 1);
  }
}

// A script word among the pieces of a message, shown as quoted() shows it.
struct quotedWord {
  std::string_view word;
};

// A piece of a message: a text as it is, or a script word.
struct piece {
  piece(const char* text) : text(text) {}
  piece(std::string_view text) : text(text) {}
  piece(const std::string& text) : text(text) {}
  piece(quotedWord word) : text(word.word), quoted(true) {}

  std::string_view text;
  bool quoted = false;
};

// A message of `pieces` one after another, in one string made with room for them: a quoted word
// of ASCII that is not cut takes its quotes and its dots more.
std::string compose(std::initializer_list<piece> pieces) {
  std::size_t room = 0;
  for (const piece& part : pieces) {
    room += part.quoted ? std::min<std::size_t>(part.text.size(), 32) + 5 : part.text.size();
  }
  std::string said;
  said.reserve(room);
  for (const piece& part : pieces) {
    if (part.quoted) {
      appendQuoted(said, part.text);
    } else {
      said.append(part.text);
    }
  }
  return said;
}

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
    return compose(
        {"the ", separatorName(separator), " after a closing quote makes an empty word"});
  }
  if (before == separator)
    return compose({"two ", separatorName(separator), "s make an empty word"});
  return compose(
      {"a ", separatorName(before), " and a ", separatorName(separator), " make an empty word"});
}

// What a character of `word` is that a reader cannot see or would take for another, and what to
// write instead; empty when it has none.
std::string characterHint(std::string_view word) {
  // Every character that firstNotable finds lies past ASCII, as most words do whole.
  std::size_t ascii = 0;
  while (ascii < word.size() && static_cast<unsigned char>(word[ascii]) < 0x80) ++ascii;
  if (ascii == word.size()) return {};
  const std::optional<notableCharacter> found = firstNotable(word);
  if (!found) return {};
  const std::string named = describeCharacter(found->codePoint);
  switch (found->looksLike) {
    case '"':
      return compose(
          {named, " looks like a double quote but is not: strings take straight double quotes"});
    case '\'':
      return compose({named, " looks like a single quote but is not"});
    case '#':
      return compose({named, " looks like \"#\" but is not: a comment starts with #"});
    case '\0':
    case ' ':
      return compose({named, " is not a word separator"});
    default:
      return compose(
          {named, " looks like \"", std::string_view(&found->looksLike, 1), "\" but is not"});
  }
}

// The hint of the first word among `words` that holds a notable character, after "; ".
std::string characterHintIn(std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words) {
    if (std::string hint = characterHint(word); !hint.empty()) return compose({"; ", hint});
  }
  return {};
}

// Why the word `position` of the line is no literal: it is missing, empty, looks like a literal
// that is not one (literalHint), or is `asName` after it.
std::string whyNoLiteral(const lineContext& context, std::size_t position,
                         std::string_view asName) {
  const tokenList& tokens = context.tokens;
  if (position >= tokens.size()) {
    return compose({"there is no value after ", quotedWord{tokens.back()}});
  }
  const std::string_view token = tokens[position];
  if (token.empty()) return compose({"the value is empty; ", emptyWordCause(context, token)});
  std::string hint = literalHint(token);
  if (!hint.empty()) return hint;
  return compose({quotedWord{token}, asName, characterHintIn({token})});
}

std::string_view kindName(bool integer) { return integer ? "an integer" : "a string"; }

// The command words a line may start with, as a message lists them: "set, add, dump and debug".
// The reserved word is left out: it does nothing. Worked out while compiling, first its length.
template <class appender>
constexpr void listCommandWords(appender&& append) {
  std::size_t left = commandList::names.size() - 1;
  for (std::size_t number = 0; number < commandList::names.size(); ++number) {
    if (static_cast<int>(number) == subCommand) continue;
    append(commandList::names[number]);
    --left;
    append(left > 1 ? ", " : left == 1 ? " and " : "");
  }
}
constexpr auto commandWordsText = [] {
  constexpr std::size_t length = [] {
    std::size_t counted = 0;
    listCommandWords([&](std::string_view piece) { counted += piece.size(); });
    return counted;
  }();
  std::array<char, length> text{};
  std::size_t at = 0;
  listCommandWords([&](std::string_view piece) {
    for (const char c : piece) text[at++] = c;
  });
  return text;
}();
constexpr std::string_view commandWords(commandWordsText.data(), commandWordsText.size());

std::string unknownCommand(std::string_view word) {
  // A character that looks like a separator, or like nothing, is the likelier slip than a typo.
  if (std::string hint = characterHint(word); !hint.empty()) {
    return compose({"unknown command ", quotedWord{word}, ": ", hint});
  }
  // The did-you-mean, or, for a word near no command, the commands there are and how a comment
  // starts.
  const std::string_view closest = commandList{}.closestCommand(word);
  if (!closest.empty()) {
    return compose(
        {"unknown command ", quotedWord{word}, "; did you mean ", quotedWord{closest}, "?"});
  }
  return compose({"unknown command ", quotedWord{word}, "; the commands are ", commandWords,
                  ", and a comment starts with #"});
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
  return compose({"add takes no \"=\": write ", suggestion({"add", tokenAt(context, 1), value})});
}

// Whether `token` opens a quote that the line never closes: it then runs to the line's end.
bool opensUnclosedQuote(std::string_view token) {
  return !token.empty() && isQuote(token.front()) && (token.size() == 1 || !isQuote(token.back()));
}

std::string setWithoutEquals(const lineContext& context) {
  const tokenList& tokens = context.tokens;
  constexpr std::string_view reason = "\"=\" expected as the third word of set";
  // The likely slips: an empty word before it, a quote that swallowed the rest of the line, or
  // "=" glued to the name.
  for (std::size_t i = 1; i <= 2 && i < tokens.size(); ++i) {
    const std::string_view token = tokens[i];
    if (token.empty()) return compose({reason, "; ", emptyWordCause(context, token)});
    if (opensUnclosedQuote(token)) {
      return compose({reason, "; the quote before ", quotedWord{token.substr(1)},
                      " is never closed, so the rest of the line is one word"});
    }
  }
  if (std::string hint = characterHintIn({tokenAt(context, 1), tokenAt(context, 2)});
      !hint.empty()) {
    return compose({reason, hint});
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
      return compose({reason, "; words are separated by spaces: write ",
                      suggestion({"set", word.substr(0, equals), "=", word.substr(equals + 1)})});
    }
  }
  return std::string(reason);
}

std::string addFromName(const lineContext& context) {
  const tokenList& tokens = context.tokens;
  if (tokens.size() < 2) return "add needs a name and a value after it";
  const std::string_view name = tokens[1];
  std::string reason = compose({"add creates ", quotedWord{name}, " only from a literal, and ",
                                whyNoLiteral(context, 2, " is a name")});
  if (tokens.size() > 2 && tokens[2] == "=") return compose({reason, "; ", withoutEquals(context)});
  // An empty name is told too, unless the value is an empty word whose reason has said why words
  // are empty.
  const bool valueIsEmptyWord = tokens.size() > 2 && tokens[2].empty();
  if (name.empty() && !valueIsEmptyWord) {
    return compose({reason, "; the name is empty: ", emptyWordCause(context, name)});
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
      constexpr std::string_view mend = "; save the file without it";
      if (!rest.empty() && rest.front() == '#') {
        return compose({"a byte order mark comes first, so the line is no comment", mend});
      }
      if (commandList{}.getCommand(rest) != -1) {
        return compose({"a byte order mark comes before ", quotedWord{rest}, mend});
      }
      const std::string_view closest = commandList{}.closestCommand(rest);
      if (!closest.empty()) {
        return compose({"a byte order mark comes before ", quotedWord{rest}, mend,
                        "; did you mean ", quotedWord{closest}, "?"});
      }
      return compose({"unknown command ", quotedWord{rest}, " after a byte order mark", mend});
    }
    case fault::quotedCommand:
      return compose({"unknown command ", quotedWord{word}, ": a command word takes no quotes"});
    case fault::unknownCommand:
      return unknownCommand(word);
    case fault::subReserved:
      return "sub is reserved and does nothing";
    case fault::nameExists:
      return compose({quotedWord{word}, " already exists; set does not change it"});
    case fault::setNoLiteral:
      return compose({"set creates nothing: ", whyNoLiteral(context, 3, " is no literal")});
    case fault::setFromVariable: {
      const std::string_view name = tokenAt(context, 1);
      return compose({"set creates nothing: ", quotedWord{word},
                      " is a variable, and set takes only a literal; to copy it, write ",
                      suggestion({"set", name, "=", finding.integer ? "0" : "\"\""}), " and then ",
                      suggestion({"add", name, word})});
    }
    case fault::emptyName:
      return compose({"the variable created has an empty name: ", emptyWordCause(context, word)});
    case fault::loneQuote:
      return "a lone quote is the empty string; write \"\" for it";
    case fault::caseVariant:
      return compose({"add creates ", quotedWord{word}, ", though ", quotedWord{finding.other},
                      " exists: names differ in letter case"});
    case fault::stringTakesNoInteger:
      return compose({"add changes nothing: the string ", quotedWord{tokenAt(context, 1)},
                      " takes no integer"});
    case fault::integerTakesNoString:
      return compose({"add changes nothing: the integer ", quotedWord{tokenAt(context, 1)},
                      " takes no string"});
    case fault::noSourceVariable:
      return compose({"add changes nothing: ", whyNoLiteral(context, 2, " is no variable")});
    case fault::addWithEquals:
      return compose({"add changes nothing: ", withoutEquals(context)});
    case fault::acrossKinds:
      return compose({"add changes nothing: ", quotedWord{tokenAt(context, 1)}, " is ",
                      kindName(finding.integer), " and ", quotedWord{word}, " ",
                      kindName(!finding.integer)});
    case fault::debugNeitherOnNorOff: {
      constexpr std::string_view reason = "debug switches the trace off: ";
      if (context.tokens.size() < 2) return compose({reason, "on or off is missing after it"});
      if (word.empty()) {
        return compose({reason, "the word after it is empty; ", emptyWordCause(context, word)});
      }
      // A word in quotes is another word than the one it holds.
      if (scripter::getTarkenType(word) == stringLiteral) {
        const std::string_view inside = scripter::getStr(word);
        if (scripter::getBool(inside) || equalsFolded(inside, "off") ||
            equalsFolded(inside, "false")) {
          return compose({reason, quotedWord{word},
                          " is in quotes, which make it another word; write ",
                          suggestion({"debug", inside})});
        }
      }
      return compose({reason, quotedWord{word}, " is neither on nor off", characterHintIn({word})});
    }
    case fault::extraWords: {
      // Its separator ends a line only before a line feed.
      const auto at = static_cast<std::size_t>(word.data() - context.line.data());
      const bool afterCarriageReturn = at > 0 && context.line[at - 1] == '\r';
      return compose({"extra words from ", quotedWord{word}, " on are ignored",
                      afterCarriageReturn ? ": a carriage return alone does not end a line" : ""});
    }
    case fault::setWithoutEquals:
      return setWithoutEquals(context);
    case fault::addFromName:
      return addFromName(context);
  }
  return {};
}

std::string quoted(std::string_view word) {
  std::string shown;
  appendQuoted(shown, word);
  return shown;
}

std::string literalHint(std::string_view token) {
  if (token.empty()) return {};
  if (isQuote(token.front())) {
    if (token.front() == '\'') {
      return compose({quotedWord{token}, " is no string: strings take double quotes"});
    }
    return compose({quotedWord{token}, token.back() == '\''
                                           ? " is no string: a single quote closes it"
                                           : " is no string: its quote is never closed"});
  }
  // A sign and digits, and nothing else: an integer in all but its form or its range.
  const std::size_t digitsStart = token.front() == '+' || token.front() == '-' ? 1 : 0;
  const std::string_view digits = token.substr(digitsStart);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return {};
  if (token.front() == '+') {
    return compose({quotedWord{token}, " is no integer: an integer has no plus sign"});
  }
  if (digits == "0") return compose({quotedWord{token}, " is no integer: zero is written 0"});
  if (digits.front() == '0') {
    return compose({quotedWord{token}, " is no integer: an integer has no leading zeros"});
  }
  return compose({quotedWord{token}, " is out of the 32-bit range of an integer"});
}
