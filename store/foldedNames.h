#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/nameHash.h"

class memory_node;
class valueObject;

// Finds a variable by its name with the letters A to Z folded to lower case, among the variables
// of a store's list: the names that differ only in letter case fold to one. An open-addressing
// table like the store's own index, over the folded names' keyed hashes; it copies no name. The
// list is indexed only when first asked, then caught up with what it gained since: a script that
// never asks pays nothing.
class foldedNames {
 public:
  explicit foldedNames(hashKey key) : key(key) {}

  // The first variable, from `head` along the links, whose folded name is that of `name`;
  // nullptr when there is none. When it throws (no memory to grow), what it holds is unchanged.
  const valueObject* find(const memory_node* head, std::string_view name);

 private:
  struct slot {
    std::uint64_t hash = 0;
    const valueObject* variable = nullptr;  // nullptr marks an empty slot
  };

  std::uint64_t hashOf(std::string_view name) const;
  const valueObject* probe(std::string_view name, std::uint64_t hash) const;
  // Records `variable` unless a name that folds alike is there: the first one stays.
  void insert(const valueObject* variable);

  hashKey key;
  std::vector<slot> slots;  // slotsForNames(used) in size, as the store's index
  std::size_t used = 0;
  const memory_node* last = nullptr;  // the last link indexed, nullptr before the first
};
