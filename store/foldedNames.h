#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "store/nameHash.h"

class memory_node;
class valueObject;

// Finds a variable by its name with the letters A to Z folded to lower case, among the variables
// of a store's list: the names that differ only in letter case fold to one. The list is indexed
// only when first asked, then caught up with what it gained since: a script that never asks
// pays nothing.
class foldedNames {
 public:
  explicit foldedNames(hashKey key) : byFolded(0, keyedHasher{key}) {}

  // The first variable, from `head` along the links, whose folded name is that of `name`;
  // nullptr when there is none.
  const valueObject* find(const memory_node* head, std::string_view name);

 private:
  struct keyedHasher {
    hashKey key;
    std::size_t operator()(const std::string& folded) const {
      return static_cast<std::size_t>(keyedHash(folded, key));
    }
  };
  std::unordered_map<std::string, const valueObject*, keyedHasher> byFolded;
  const memory_node* last = nullptr;  // the last link indexed, nullptr before the first
};
