// The slots hold, for every folded name of the links from head up to and including `last`, the
// variable of the first of them, each in the first free slot from its hash onwards at the time it
// was inserted; the table is at most half full, so every probe ends at an empty slot. The links
// after `last` are not indexed yet.
#include "store/foldedNames.h"

#include <string>

#include "store/memory.h"
#include "store/nameIndex.h"
#include "store/valueObject.h"

namespace {

constexpr bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr char folded(char c) { return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (folded(a[i]) != folded(b[i])) return false;
  }
  return true;
}

}  // namespace

std::uint64_t foldedNames::hashOf(std::string_view name) const {
  // A name without capitals is its own folded form; only the others are folded into a copy.
  bool hasUpper = false;
  for (const char c : name) hasUpper = hasUpper || isUpper(c);
  if (!hasUpper) return keyedHash(name, key);
  std::string lower(name);
  for (char& c : lower) c = folded(c);
  return keyedHash(lower, key);
}

const valueObject* foldedNames::probe(std::string_view name, std::uint64_t hash) const {
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const slot& s = slots[i];
    if (s.variable == nullptr) return nullptr;
    if (s.hash == hash && sameFolded(s.variable->getName(), name)) return s.variable;
  }
}

void foldedNames::insert(const valueObject* variable) {
  const std::string_view name = variable->getName();
  const std::uint64_t hash = hashOf(name);
  if (!slots.empty() && probe(name, hash) != nullptr) return;
  if (slotsForNames(used + 1) > slots.size()) openAddressing::growFor(slots, used + 1);
  slots[openAddressing::firstFree(slots, hash)] = {hash, variable};
  ++used;
}

const valueObject* foldedNames::find(const memory_node* head, std::string_view name) {
  for (const memory_node* link = last == nullptr ? head : last->next(); link != nullptr;
       link = link->next()) {
    insert(link->get());
    last = link;
  }
  return slots.empty() ? nullptr : probe(name, hashOf(name));
}
