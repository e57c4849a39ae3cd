// slots.size() is slotsForNames(used), or slotsForNames(used + 1) after an insert of a name that
// was already there: zero or a power of two, and at least twice used, so every probe ends at an
// empty slot. A name's slot is the first free one from its hash onwards at the time it was
// inserted; nothing is ever removed, so a probe that meets an empty slot has seen every match.
#include "store/nameIndex.h"

#include "store/valueObject.h"

namespace {

// Whether two names are the same bytes. Most names are a few bytes long, compared here byte by
// byte rather than through a call into the C library.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  constexpr std::size_t shortName = 16;
  if (a.size() > shortName) return a == b;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

valueObject* nameIndex::find(std::string_view name) const {
  if (slots.empty()) return nullptr;
  return probe(name, keyedHash(name, key));
}

std::pair<valueObject*, valueObject*> nameIndex::findBoth(std::string_view first,
                                                          std::string_view second) const {
  if (slots.empty()) return {nullptr, nullptr};
  const std::uint64_t firstHash = keyedHash(first, key);
  const std::uint64_t secondHash = keyedHash(second, key);
  const std::size_t mask = slots.size() - 1;
  // Both first slots are asked for before either is read, then both variables they hold before
  // either name is compared. A prefetch never faults, of an empty slot's null pointer neither.
  const slot& firstSlot = slots[firstHash & mask];
  const slot& secondSlot = slots[secondHash & mask];
  __builtin_prefetch(&firstSlot);
  __builtin_prefetch(&secondSlot);
  __builtin_prefetch(firstSlot.variable);
  __builtin_prefetch(secondSlot.variable);
  return {probe(first, firstHash), probe(second, secondHash)};
}

valueObject* nameIndex::probe(std::string_view name, std::uint64_t h) const {
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = h & mask;; i = (i + 1) & mask) {
    const slot& s = slots[i];
    if (s.variable == nullptr) return nullptr;
    // Equal 64-bit hashes of two names: no test can find such a pair, and none needs to.
    if (s.hash == h && sameName(s.variable->getName(), name)) return s.variable;
  }
}

void nameIndex::insert(valueObject* variable) {
  if (slotsForNames(used + 1) > slots.size()) grow();
  const std::uint64_t h = keyedHash(variable->getName(), key);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = h & mask;; i = (i + 1) & mask) {
    slot& s = slots[i];
    if (s.variable == nullptr) {
      s = {h, variable};
      ++used;
      return;
    }
    if (s.hash == h && sameName(s.variable->getName(), variable->getName())) return;  // as in find
  }
}

void nameIndex::grow() { openAddressing::growFor(slots, used + 1); }
