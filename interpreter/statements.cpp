// The set and add statements: creating variables from literals and adding to them, and saying so
// when a line of either does nothing.
#include "interpreter/scripter.h"
#include "io/diagnostic.h"
#include "io/writer.h"
#include "store/memory.h"
#include "store/valueObject.h"

namespace {

// Adds a new variable named `name` with the value of the literal `value`; false, and nothing
// added, when `value` is a name rather than a literal.
bool createFromLiteral(memory& vars, std::string_view name, std::string_view value) {
  switch (scripter::getTarkenType(value)) {
    case integerLiteral:
      vars.addInt(name, scripter::getInt(value));
      return true;
    case stringLiteral:
      vars.addString(name, scripter::getStr(value));
      return true;
    case nameToken:
      break;
  }
  return false;
}

std::string_view kindName(const valueObject& variable) {
  return variable.getType() == valueObject::intKind ? "an integer" : "a string";
}

}  // namespace

void scripter::method_set(const tokenList& tokens) {
  std::string_view name = operand(tokens, 1);
  // An existing name keeps its value, and a name as the value creates nothing.
  if (vars->getAddress(name) != -1) {
    warnAt(tokens, 1, [&] { return quoted(name) + " already exists; set does not change it"; });
    return;
  }
  if (!createFromLiteral(*vars, name, operand(tokens, 3))) {
    warnAt(tokens, 3,
           [&] { return "set creates nothing: " + whyNoLiteral(tokens, 3, " is no literal"); });
  }
}

stopOrNone scripter::method_add(const tokenList& tokens) {
  std::string_view name = operand(tokens, 1);
  std::string_view value = operand(tokens, 2);
  valueObject* target = vars->getMemoryPointer(name);
  if (target == nullptr) {
    if (createFromLiteral(*vars, name, value)) return std::nullopt;
    out.write("don't hav name : ");
    out.write(name);
    out.lineEnd();
    vars->dump(out);
    if (tokens.size() < 2) return stopAt(tokens, 1, "add needs a name and a value after it");
    std::string reason = "add creates " + quoted(name) + " only from a literal, and " +
                         whyNoLiteral(tokens, 2, " is a name");
    // An empty name is told too, unless the value is an empty word whose reason has said why
    // words are empty.
    const bool valueIsEmptyWord = tokens.size() > 2 && value.empty();
    if (name.empty() && !valueIsEmptyWord)
      reason += "; the name is empty: " + emptyWordCause(tokens[1]);
    return stopAt(tokens, 2, std::move(reason));
  }

  // Mixed kinds, and a source that does not exist, leave the target as it is.
  switch (getTarkenType(value)) {
    case integerLiteral:
      if (target->getType() == valueObject::intKind) {
        *static_cast<intObject*>(target) += getInt(value);
      } else {
        warnAt(tokens, 2, [&] {
          return "add changes nothing: the string " + quoted(name) + " takes no integer";
        });
      }
      break;
    case stringLiteral:
      if (target->getType() == valueObject::stringKind) {
        *static_cast<stringObject*>(target) += getStr(value);
      } else {
        warnAt(tokens, 2, [&] {
          return "add changes nothing: the integer " + quoted(name) + " takes no string";
        });
      }
      break;
    default: {
      const valueObject* source = vars->getMemoryPointer(value);
      if (source == nullptr) {
        warnAt(tokens, 2, [&] {
          return "add changes nothing: " + whyNoLiteral(tokens, 2, " is no variable");
        });
      } else if (source->getType() != target->getType()) {
        warnAt(tokens, 2, [&] {
          return "add changes nothing: " + quoted(name) + " is " + std::string(kindName(*target)) +
                 " and " + quoted(value) + " " + std::string(kindName(*source));
        });
      } else if (target->getType() == valueObject::intKind) {
        *static_cast<intObject*>(target) += *static_cast<const intObject*>(source);
      } else if (target->getType() == valueObject::stringKind) {
        *static_cast<stringObject*>(target) += *static_cast<const stringObject*>(source);
      }
      break;
    }
  }
  return std::nullopt;
}

std::string scripter::whyNoLiteral(const tokenList& tokens, std::size_t position,
                                   std::string_view asName) const {
  if (position >= tokens.size()) return "there is no value after " + quoted(tokens.back());
  const std::string_view token = tokens[position];
  if (token.empty()) return "the value is empty; " + emptyWordCause(token);
  std::string hint = literalHint(token);
  return hint.empty() ? quoted(token) + std::string(asName) : hint;
}
