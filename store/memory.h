#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/nameIndex.h"
#include "store/valueObject.h"

class writer;

// One link of the store's list; it owns its variable.
class memory_node {
 public:
  explicit memory_node(valueObject* object);
  ~memory_node();
  memory_node(const memory_node&) = delete;
  memory_node& operator=(const memory_node&) = delete;

  valueObject* get() const { return object; }
  memory_node* next() const { return nextNode; }
  void setNext(memory_node* link) { nextNode = link; }
  void setPrev(memory_node* link) { prevNode = link; }

 private:
  valueObject* object;
  memory_node* nextNode = nullptr;
  memory_node* prevNode = nullptr;
};

// The script's variables in creation order, a doubly linked list that owns every link and
// variable. Beside the list it keeps each variable by position and the first position of each
// name, so that finding by position or by name takes constant time.
class memory {
 public:
  memory() = default;
  ~memory();
  memory(const memory&) = delete;
  memory& operator=(const memory&) = delete;

  // Appends `object`, which the store owns from then on. Names are not checked.
  void add(valueObject* object);
  std::uint32_t size() const { return count; }
  // The position of the first variable named `name`, -1 when there is none.
  std::int32_t getAddress(std::string_view name) const;
  // The first variable named `name`, nullptr when there is none.
  valueObject* getMemoryPointer(std::string_view name) const;
  // The variable at `index`, nullptr past the last one.
  valueObject* at(std::uint32_t index) const;
  // Writes the listing: a rule, the count, a line per variable, a rule.
  void dump(writer& out) const;

 private:
  // Reads the name at a position, for the index to confirm a match.
  auto nameAt() const {
    return
        [this](std::uint32_t position) -> std::string_view { return objects[position]->getName(); };
  }

  memory_node* head = nullptr;
  memory_node* tail = nullptr;
  std::uint32_t count = 0;
  std::vector<valueObject*> objects;  // objects[i] is the variable at position i
  nameIndex firstPosition;
};
