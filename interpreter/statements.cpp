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
  const valueToken read = scripter::readValue(value);
  switch (read.tokenClass) {
    case integerLiteral:
      vars.addInt(name, read.integer);
      return true;
    case stringLiteral:
      vars.addString(name, scripter::getStr(value));
      return true;
    case nameToken:
      break;
  }
  return false;
}

// What a line that created `name` from `value` tells: nothing, unless the name is empty or the
// value is a lone quote, which are easy to write without meaning to.
lineFinding created(std::string_view name, std::string_view value) {
  if (name.empty()) return {fault::emptyName, name};
  if (value == "\"") return {fault::loneQuote, value};
  return {};
}

}  // namespace

lineFinding scripter::method_set(const tokenList& tokens, const lineLookups& lookups) {
  const std::string_view name = operand(tokens, 1);
  const std::string_view value = operand(tokens, 3);
  // An existing name keeps its value, and a name as the value creates nothing.
  if (vars->getMemoryPointer(lookups.name) != nullptr) return {fault::nameExists, name};
  if (createFromLiteral(*vars, name, value)) return created(name, value);
  if (!value.empty()) {
    if (const valueObject* variable = vars->getMemoryPointer(value)) {
      return {fault::setFromVariable, value, variable->getType() == valueObject::intKind};
    }
  }
  return {fault::setNoLiteral, value};
}

lineFinding scripter::method_add(const tokenList& tokens, const lineLookups& lookups) {
  const std::string_view value = operand(tokens, 2);
  const int valueClass = lookups.valueClass;
  valueObject* target = nullptr;
  const valueObject* source = nullptr;
  if (valueClass == nameToken) {
    std::tie(target, source) = vars->getMemoryPointers(lookups.name, lookups.value);
  } else {
    target = vars->getMemoryPointer(lookups.name);
  }
  if (target == nullptr) return addToNone(tokens);

  // Mixed kinds, and a source that does not exist, leave the target as it is.
  const bool targetIsInteger = target->getType() == valueObject::intKind;
  switch (valueClass) {
    case integerLiteral:
      if (!targetIsInteger) return {fault::stringTakesNoInteger, value};
      *static_cast<intObject*>(target) += lookups.integer;
      return {};
    case stringLiteral:
      if (targetIsInteger) return {fault::integerTakesNoString, value};
      *static_cast<stringObject*>(target) += getStr(value);
      if (value == "\"") return {fault::loneQuote, value};
      return {};
    default:
      break;
  }
  if (source == nullptr) {
    return {value == "=" ? fault::addWithEquals : fault::noSourceVariable, value};
  }
  if (source->getType() != target->getType()) return {fault::acrossKinds, value, targetIsInteger};
  if (targetIsInteger) {
    *static_cast<intObject*>(target) += *static_cast<const intObject*>(source);
  } else {
    *static_cast<stringObject*>(target) += *static_cast<const stringObject*>(source);
  }
  return {};
}

lineFinding scripter::addToNone(const tokenList& tokens) {
  const std::string_view name = operand(tokens, 1);
  const std::string_view value = operand(tokens, 2);
  // A name that differs from one that exists in letter case alone is likely that one, mistyped.
  const valueObject* lookalike = name.empty() ? nullptr : vars->getFoldedMatch(name);
  if (createFromLiteral(*vars, name, value)) {
    if (lookalike != nullptr) return {fault::caseVariant, name, false, lookalike->getName()};
    return created(name, value);
  }
  out.write("don't hav name : ");
  out.write(name);
  out.lineEnd();
  vars->dump(out);
  return {fault::addFromName, tokens.size() < 2 ? name : value};
}
