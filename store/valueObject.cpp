/*
 * Builds the variable kinds, changes their values in place and ends their lives. Each constructor
 * passes its kind's tag down to the base, where it stays fixed, and the deleter later relies on
 * that tag to pick the class to destroy.
 */
#include "store/valueObject.h"

valueObject::valueObject(std::uint32_t address, std::string_view name)
    : valueObject(address, name, bareKind) {}

valueObject::valueObject(std::uint32_t address, std::string_view name, kind varType)
    : address(address), name(name), varType(varType) {}

intObject::intObject(std::uint32_t address, std::string_view name)
    : valueObject(address, name, intKind) {}

intObject& intObject::operator=(std::int32_t value) {
  intValue = value;
  return *this;
}

// The other value is passed as a copy, so adding a variable to itself doubles it.
intObject& intObject::operator+=(const intObject& other) { return *this += other.intValue; }

// At the top of the range the sum wraps: 2147483647 plus 1 gives -2147483648.
intObject& intObject::operator+=(std::int32_t value) {
  // Unsigned arithmetic wraps without undefined behaviour; the conversion back is modular.
  intValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(intValue) +
                                       static_cast<std::uint32_t>(value));
  return *this;
}

stringObject::stringObject(std::uint32_t address, std::string_view name)
    : valueObject(address, name, stringKind) {}

stringObject& stringObject::operator=(std::string_view value) {
  strValue.assign(value);
  return *this;
}

stringObject& stringObject::operator+=(const stringObject& other) {
  // std::string::append copes with its own contents as the argument.
  strValue.append(other.strValue);
  return *this;
}

stringObject& stringObject::operator+=(std::string_view value) {
  // The bytes are copied, so the view need only last for the call.
  strValue.append(value);
  return *this;
}

void variableDeleter::operator()(valueObject* variable) const noexcept {
  switch (variable->getType()) {  // never null, one of three tags: no other way is taken
    case valueObject::intKind:
      std::destroy_at(static_cast<intObject*>(variable));
      break;
    case valueObject::stringKind:
      // Destroyed as a plain valueObject, it would lose its name but leak a long value's heap
      // buffer.
      std::destroy_at(static_cast<stringObject*>(variable));
      break;
    case valueObject::bareKind:
      std::destroy_at(variable);
      break;
  }
}
