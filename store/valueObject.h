#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// A script variable: its slot number, its name and the tag of its kind. The kinds derive from it
// without virtual functions; code that needs the value reads the tag and converts to the kind.
class valueObject {
 public:
  static constexpr int bareKind = 0;
  static constexpr int intKind = 1;
  static constexpr int stringKind = 2;

  valueObject(std::uint32_t address, std::string_view name);
  std::uint32_t getAddress() const { return address; }
  const std::string& getName() const { return name; }
  int getType() const { return varType; }

 protected:
  valueObject(std::uint32_t address, std::string_view name, int varType);

 private:
  std::uint32_t address;  // the position the variable took in the store
  std::string name;
  int varType;
};

// A variable of kind 1, a 32-bit signed integer; sums wrap around modulo 2^32.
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

// A variable of kind 2, a byte string, empty when created.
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
