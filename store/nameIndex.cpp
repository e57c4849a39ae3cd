// slots.size() is slotsForNames(used), or slotsForNames(used + 1) after an insert of a name that
// was already there: zero or a power of two, and at least twice used, so every probe ends at an
// empty slot. A name's slot is the first free one from its hash onwards at the time it was
// inserted; nothing is ever removed, so a probe that meets an empty slot has seen every match.
#include "store/nameIndex.h"

#include "store/valueObject.h"

valueObject* nameIndex::find(const hashedName& name) const {
  if (slots.empty()) return nullptr;
  return probe(name);
}

std::pair<valueObject*, valueObject*> nameIndex::findBoth(const hashedName& first,
                                                          const hashedName& second) const {
  if (slots.empty()) return {nullptr, nullptr};
  // Both first slots are asked for before either is read, then both variables they hold before
  // either name is compared.
  prefetchSlot(first);
  prefetchSlot(second);
  prefetchVariable(first);
  prefetchVariable(second);
  return {probe(first), probe(second)};
}

void nameIndex::prefetchVariable(const hashedName& name) const {
  if (slots.empty()) return;
  const auto* variable =
      reinterpret_cast<const char*>(slots[name.hash & (slots.size() - 1)].variable);
  if (variable == nullptr) return;  // an empty slot: no variable, and no bytes past one
  // The name and an integer's value lie in the variable's first bytes, which may straddle two
  // cache lines. A prefetch never faults.
  __builtin_prefetch(variable);
  __builtin_prefetch(variable + sizeof(intObject) - 1);
}

valueObject* nameIndex::probe(const hashedName& name) const {
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = name.hash & mask;; i = (i + 1) & mask) {
    const slot& s = slots[i];
    if (s.variable == nullptr) return nullptr;
    // Equal 64-bit hashes of two names: no test can find such a pair, and none needs to.
    if (s.hash == name.hash && sameName(s.variable->getName(), name.name)) return s.variable;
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
