#pragma once
#include <cstdint>
#include <deque>
#include <string_view>
#include <utility>

#include "store/foldedNames.h"
#include "store/nameHash.h"
#include "store/nameIndex.h"
#include "store/recentNames.h"
#include "store/valueObject.h"
#include "store/variablePool.h"

class writer;

// A name as a line's lookup takes it: found already among the variables found lately, or hashed
// for the index.
struct nameLookup {
  hashedName hashed;             // the name; its hash is taken only when `found` is null
  valueObject* found = nullptr;  // the name's first variable, found lately
};

// One link of the store's list; it owns its variable.
class memory_node {
 public:
  explicit memory_node(ownedVariable object) : object(std::move(object)) {}

  valueObject* get() const { return object.get(); }
  memory_node* next() const { return nextNode; }
  void setNext(memory_node* link) { nextNode = link; }
  void setPrev(memory_node* link) { prevNode = link; }

 private:
  ownedVariable object;
  memory_node* nextNode = nullptr;
  memory_node* prevNode = nullptr;  // kept on every append; every walk goes forward
};

// The script's variables in creation order: a doubly linked list whose links own their variables,
// and an index that finds a variable by its name. The links lie in blocks, and the variables'
// bytes in a pool of their own: creating a variable allocates nothing but its name and
// value when they are too long to be held in place, and a large store's variables lie together,
// where the lookups touch few pages.
class memory {
 public:
  // An empty store whose index is keyed afresh from the operating system (or with the fixed key,
  // in a build made to measure colliding names).
  memory();
  explicit memory(hashKey key);
  memory(const memory&) = delete;
  memory& operator=(const memory&) = delete;

  // Create a variable at the next position and append it. Names are not checked: a second
  // variable of a name is listed, but lookups find the first. When one throws, the store is
  // unchanged and nothing leaks.
  intObject& addInt(std::string_view name, std::int32_t value);
  stringObject& addString(std::string_view name, std::string_view value);

  std::uint32_t size() const { return count; }
  // `name` with its hash, for the lookups that take one: a name read once and looked up soon
  // after is hashed once.
  hashedName hashed(std::string_view name) const { return firstByName.hashed(name); }
  // The position of the first variable of the name, -1 when there is none.
  std::int32_t getAddress(std::string_view name) const { return getAddress(hashed(name)); }
  std::int32_t getAddress(const hashedName& name) const;
  // The first variable of the name, nullptr when there is none.
  valueObject* getMemoryPointer(std::string_view name) const { return firstByName.find(name); }
  // The first variable of a name of a line, found lately or looked up now; one looked up and
  // found is held among those found lately, under recentNames::keyOf its name.
  valueObject* getMemoryPointer(const nameLookup& name) const {
    return name.found != nullptr ? name.found : lookUp(name.hashed);
  }
  // The first variables of `first` and `second`; those not found lately are looked up together,
  // so that in a store too large for the caches the two waits for memory overlap.
  std::pair<valueObject*, valueObject*> getMemoryPointers(const nameLookup& first,
                                                          const nameLookup& second) const {
    if (first.found == nullptr && second.found == nullptr) {
      const auto found = firstByName.findBoth(first.hashed, second.hashed);
      if (!outgrowsCaches()) rememberBoth(first.hashed, second.hashed, found);
      return found;
    }
    if (first.found != nullptr && second.found != nullptr) return {first.found, second.found};
    return {getMemoryPointer(first), getMemoryPointer(second)};
  }
  // The first variable of `name`, a view into a text of which `readable` bytes from its start may
  // be read, when it is among those found lately; nullptr otherwise. It hashes nothing.
  valueObject* recentlyFound(std::string_view name, std::size_t readable) const {
    return recent.find(recentNames::keyOf(name, readable));
  }
  // A lookup of the name asked for ahead, in two stages: its slot, then, once that has arrived,
  // its variable (nameIndex::prefetchSlot and prefetchVariable). Neither changes anything.
  void prefetchSlot(const hashedName& name) const { firstByName.prefetchSlot(name); }
  void prefetchVariable(const hashedName& name) const { firstByName.prefetchVariable(name); }
  // Whether lookups are worth asking for ahead (nameIndex::outgrowsCaches).
  bool outgrowsCaches() const { return firstByName.outgrowsCaches(); }
  // The variable at `index`, nullptr past the last one: the link at that place in `links`, which
  // holds them in the list's order.
  valueObject* at(std::uint32_t index) const;
  // Writes the listing: a rule, the count, a line per variable, a rule.
  void dump(writer& out) const;
  // The first variable whose name equals `name` once the letters A to Z of both are folded to
  // lower case, nullptr when there is none. Not for the common path: it indexes the names anew
  // the first time, and catches up with the variables created since on every later call.
  const valueObject* getFoldedMatch(std::string_view name) const;

  // The key that the index hashes names under.
  hashKey getKey() const { return firstByName.getKey(); }

 private:
  // A variable of the kind, at the next position, with its value, appended.
  template <class variableKind, class valueType>
  variableKind& addNew(std::string_view name, valueType value);
  void add(ownedVariable object);
  // The first variable of `name`, or nullptr, looked up in the index and held among those found
  // lately; but not in a store too large for the caches, whose lately found few are seldom asked
  // for again. Apart from the common path, which finds its names found lately.
  [[gnu::noinline]] valueObject* lookUp(const hashedName& name) const;
  // The variables of `first` and `second`, just looked up together, held among those found lately.
  [[gnu::noinline]] void rememberBoth(const hashedName& first, const hashedName& second,
                                      std::pair<valueObject*, valueObject*> found) const;
  void remember(const hashedName& name, valueObject* found) const;

  variablePool pool;              // the variables' bytes; freed after the links end the variables
  std::deque<memory_node> links;  // in creation order; an append moves no link
  memory_node* head = nullptr;
  memory_node* tail = nullptr;  // meaningful only when head is set
  std::uint32_t count = 0;
  nameIndex firstByName;
  mutable foldedNames byFoldedName;
  bool anyCapital = false;  // some name holds a letter A to Z
  // Short names' variables found lately: most lookups of a run find their name here.
  mutable recentNames recent;
};
