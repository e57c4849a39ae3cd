#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "store/largePages.h"
#include "store/nameHash.h"

class valueObject;

// Whether two names are the same bytes. Most names are a few bytes long, compared here byte by
// byte rather than through a call into the C library.
inline bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  constexpr std::size_t shortName = 16;
  if (a.size() > shortName) return a == b;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// A name with its hash under an index's key, taken once where the name is first read, so that the
// lookups that follow hash nothing.
struct hashedName {
  std::string_view name;
  std::uint64_t hash = 0;
};

// The growth policy: the slots the index has while it holds `names` names, the fewest of 16, 32,
// 64, ... that keep it at most half full, so that every probe meets an empty slot.
constexpr std::size_t slotsForNames(std::size_t names) {
  return names == 0 ? 0 : std::bit_ceil(std::max<std::size_t>(16, 2 * names));
}
// `2 * names` and its power of two fit in std::size_t, of 32 bits or 64, for up to a quarter of
// its range of names (a constant expression that overflowed would not compile): far more than
// there can be, since every name is a variable of its own, larger than four bytes, in the same
// address space.
static_assert(slotsForNames(std::numeric_limits<std::size_t>::max() / 4) ==
              std::size_t{1} << (std::numeric_limits<std::size_t>::digits - 1));

// The open addressing that the name indexes share, over slots {hash, variable} in which a null
// variable marks an empty slot, in a table whose size is a power of two.
namespace openAddressing {

// The first empty slot from `hash` onwards; there is one, the table being at most half full.
template <class table>
std::size_t firstFree(const table& slots, std::uint64_t hash) {
  const std::size_t mask = slots.size() - 1;
  std::size_t i = hash & mask;
  while (slots[i].variable != nullptr) i = (i + 1) & mask;
  return i;
}

// `slots` grown to slotsForNames(names), each slot moved where a probe for its hash finds it.
// When it throws (no memory), `slots` is as it was.
template <class table>
void growFor(table& slots, std::size_t names) {
  table larger(slotsForNames(names));
  for (const auto& s : slots) {
    if (s.variable != nullptr) larger[firstFree(larger, s.hash)] = s;
  }
  slots.swap(larger);
}

}  // namespace openAddressing

// Finds a variable by name: an open-addressing hash table with linear probing, kept at most half
// full, over names hashed under a secret key. It holds pointers to variables that it does not own.
class nameIndex {
  // A name's whole 64-bit hash, so that a probe compares names only where the hashes agree and
  // growing hashes nothing again, and the variable. Only the hash's low bits, as many as a slot
  // number has, pick the slot, so a std::size_t of 32 bits indexes the table as well as one of 64.
  struct slot {
    std::uint64_t hash = 0;
    valueObject* variable = nullptr;  // nullptr marks an empty slot
  };

 public:
  explicit nameIndex(hashKey key) : key(key) {}

  // `name` with its hash under this index's key.
  hashedName hashed(std::string_view name) const { return {name, keyedHash(name, key)}; }
  // The variable recorded under the name, nullptr when there is none.
  valueObject* find(std::string_view name) const { return find(hashed(name)); }
  valueObject* find(const hashedName& name) const;
  // The variables recorded under `first` and `second`, found together: when the index and the
  // variables are out of the caches, the waits for the two names overlap instead of adding up.
  std::pair<valueObject*, valueObject*> findBoth(const hashedName& first,
                                                 const hashedName& second) const;
  // The two stages of a lookup asked for ahead of it, so that a lookup soon to come finds what it
  // reads in the caches: first the name's slot is fetched from memory; later, once the slot has
  // arrived, the variable it holds. Neither changes anything or can fault, and a slot that holds
  // another name, or none, only fetches what the lookup will not need.
  void prefetchSlot(const hashedName& name) const {
    if (!slots.empty()) __builtin_prefetch(&slots[name.hash & (slots.size() - 1)]);
  }
  void prefetchVariable(const hashedName& name) const;
  // Whether the index holds so many names that its slots and their variables are unlikely to stay
  // in the caches between lookups: only then is a lookup worth asking for ahead. From 16,384
  // slots (256 KiB) on, with the 8,192 or more variables they hold, they outgrow a core's own
  // cache of 1 MiB or less.
  bool outgrowsCaches() const { return slots.size() >= std::size_t{1} << 14; }
  // Records `variable` under its name unless the name is already there: the first one stays.
  // When it throws (no memory to grow), the index is as it was.
  void insert(valueObject* variable);
  hashKey getKey() const { return key; }
  std::size_t slotCount() const { return slots.size(); }
  // The bytes of one slot, for whoever bounds the size of the index's one allocation: 16 with
  // 8-byte pointers, and with 4-byte ones where a 64-bit integer is 8-aligned (armhf); 12 where
  // it is 4-aligned (i386).
  static constexpr std::size_t slotBytes = sizeof(slot);
  // Never more than the 16 bytes that README's figure for the memory of a variable counts.
  static_assert(slotBytes <= 16);

 private:
  void grow();
  // The probe for `name` in a table that has slots.
  valueObject* probe(const hashedName& name) const;

  hashKey key;
  // slotsForNames(used) in size; on large pages once the table is large enough, since a large
  // store's lookups read it at random.
  std::vector<slot, largePages::allocator<slot>> slots;
  std::size_t used = 0;
};
