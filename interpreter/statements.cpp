// The set and add statements: creating variables from literals and adding to them, or telling
// what the line came to when it does nothing.
#include <tuple>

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

}  // namespace

lineFinding scripter::method_set(const tokenList& tokens) {
  const std::string_view name = operand(tokens, 1);
  // An existing name keeps its value, and a name as the value creates nothing.
  if (vars->getAddress(name) != -1) return {fault::nameExists, name};
  if (!createFromLiteral(*vars, name, operand(tokens, 3))) {
    return {fault::setNoLiteral, operand(tokens, 3)};
  }
  return {};
}

lineFinding scripter::method_add(const tokenList& tokens) {
  const std::string_view name = operand(tokens, 1);
  const std::string_view value = operand(tokens, 2);
  const int valueClass = getTarkenType(value);
  valueObject* target = nullptr;
  const valueObject* source = nullptr;
  if (valueClass == nameToken) {
    std::tie(target, source) = vars->getMemoryPointers(name, value);
  } else {
    target = vars->getMemoryPointer(name);
  }
  if (target == nullptr) {
    if (createFromLiteral(*vars, name, value)) return {};
    out.write("don't hav name : ");
    out.write(name);
    out.lineEnd();
    vars->dump(out);
    return {fault::addFromName, tokens.size() < 2 ? name : value};
  }

  // Mixed kinds, and a source that does not exist, leave the target as it is.
  const bool targetIsInteger = target->getType() == valueObject::intKind;
  switch (valueClass) {
    case integerLiteral:
      if (!targetIsInteger) return {fault::stringTakesNoInteger, value};
      *static_cast<intObject*>(target) += getInt(value);
      return {};
    case stringLiteral:
      if (targetIsInteger) return {fault::integerTakesNoString, value};
      *static_cast<stringObject*>(target) += getStr(value);
      return {};
    default:
      break;
  }
  if (source == nullptr) return {fault::noSourceVariable, value};
  if (source->getType() != target->getType()) return {fault::acrossKinds, value, targetIsInteger};
  if (targetIsInteger) {
    *static_cast<intObject*>(target) += *static_cast<const intObject*>(source);
  } else {
    *static_cast<stringObject*>(target) += *static_cast<const stringObject*>(source);
  }
  return {};
}
