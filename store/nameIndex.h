#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/nameHash.h"

class valueObject;

// Finds a variable by name: an open-addressing hash table with linear probing, kept at most half
// full, over names hashed under a secret key. It holds pointers to variables that it does not own.
class nameIndex {
 public:
  explicit nameIndex(hashKey key) : key(key) {}

  // The variable recorded under `name`, nullptr when there is none.
  valueObject* find(std::string_view name) const;
  // Records `variable` under its name unless the name is already there: the first one stays.
  // When it throws (no memory to grow), the index is as it was.
  void insert(valueObject* variable);

 private:
  struct slot {
    std::uint64_t hash = 0;
    valueObject* variable = nullptr;  // nullptr marks an empty slot
  };

  void grow();

  hashKey key;
  std::vector<slot> slots;  // empty, or a power of two in size
  std::size_t used = 0;
};
