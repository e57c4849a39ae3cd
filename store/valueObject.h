#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A script variable: its position in the store, its name and the tag of its kind. The kinds derive
// from it without virtual functions; code that needs the value reads the tag and converts.
class valueObject {
 public:
  enum kind : int { bareKind = 0, intKind = 1, stringKind = 2 };

  valueObject(std::uint32_t address, std::string_view name);
  std::uint32_t getAddress() const { return address; }
  const std::string& getName() const { return name; }
  kind getType() const { return varType; }

 protected:
  valueObject(std::uint32_t address, std::string_view name, kind varType);

 private:
  std::uint32_t address;  // the position, from 0, that the variable took in the store
  std::string name;
  kind varType;
};

// An integer variable, 32-bit signed; sums wrap around modulo 2^32.
class intObject : public valueObject {
 public:
  intObject(std::uint32_t address, std::string_view name);
  std::int32_t get() const { return intValue; }
  intObject& operator=(std::int32_t value);
  intObject& operator+=(const intObject& other);
  intObject& operator+=(std::int32_t value);

 private:
  std::int32_t intValue = 0;
};

// A string variable, a byte string, empty when created.
class stringObject : public valueObject {
 public:
  stringObject(std::uint32_t address, std::string_view name);
  const std::string& get() const { return strValue; }
  stringObject& operator=(std::string_view value);
  // Appending a variable to itself repeats its value.
  stringObject& operator+=(const stringObject& other);
  stringObject& operator+=(std::string_view value);

 private:
  std::string strValue;
};

// Ends a variable's life as the class its tag names, since the classes have no virtual
// destructor. Its bytes are not freed: they are the store's pool's (variablePool).
struct variableDeleter {
  void operator()(valueObject* variable) const noexcept;
};

// A variable with its one owner.
using ownedVariable = std::unique_ptr<valueObject, variableDeleter>;
