// The set and add statements: creating variables from literals and adding to them.
#include "interpreter/scripter.h"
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

std::string quoted(std::string_view text) {
  std::string result = "\"";
  result.append(text);
  result.append("\"");
  return result;
}

}  // namespace

void scripter::method_set(const tokenList& tokens) {
  std::string_view name = operand(tokens, 1);
  // An existing name keeps its value, and a name as the value creates nothing.
  if (vars->getAddress(name) != -1) return;
  createFromLiteral(*vars, name, operand(tokens, 3));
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
    return stopAt(tokens, 2,
                  "add creates " + quoted(name) + " only from a literal, and " + quoted(value) +
                      " is a name");
  }

  // Mixed kinds, and a source that does not exist, leave the target as it is.
  switch (getTarkenType(value)) {
    case integerLiteral:
      if (target->getType() == valueObject::intKind) {
        *static_cast<intObject*>(target) += getInt(value);
      }
      break;
    case stringLiteral:
      if (target->getType() == valueObject::stringKind) {
        *static_cast<stringObject*>(target) += getStr(value);
      }
      break;
    default: {
      const valueObject* source = vars->getMemoryPointer(value);
      if (source == nullptr || source->getType() != target->getType()) break;
      if (target->getType() == valueObject::intKind) {
        *static_cast<intObject*>(target) += *static_cast<const intObject*>(source);
      } else if (target->getType() == valueObject::stringKind) {
        *static_cast<stringObject*>(target) += *static_cast<const stringObject*>(source);
      }
      break;
    }
  }
  return std::nullopt;
}
