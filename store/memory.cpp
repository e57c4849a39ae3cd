// The links from head along nextNode are exactly count, in creation order, ending at tail: the
// links that `links` holds, in the same order. The variable of the link at position i has the
// address i. firstByName holds, for each name in the list, the variable of the first link with
// that name, and nothing else. anyCapital is true exactly when some name in the list holds a
// letter A to Z; byFoldedName indexes a prefix of it.
#include "store/memory.h"

#include <algorithm>

#include "io/writer.h"

namespace {

constexpr std::string_view rule = "----------------";

bool hasCapital(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

#ifdef SCRIPTER_FIXED_HASH_KEY
hashKey storeKey() { return fixedHashKey; }
#else
hashKey storeKey() { return drawHashKey(); }
#endif

}  // namespace

memory::memory() : memory(storeKey()) {}

memory::memory(hashKey key) : firstByName(key), byFoldedName(key) {}

template <class variableKind, class valueType>
variableKind& memory::addNew(std::string_view name, valueType value) {
  static_assert(alignof(variableKind) <= variablePool::alignment);
  static_assert(sizeof(variableKind) <= variablePool::largestRoom);
  // The variable is made in room that the pool keeps for it until the add has succeeded. When a
  // step throws, the variable's owner ends its life, and a block the pool took for it is freed.
  void* room = pool.roomFor(sizeof(variableKind));
  try {
    ownedVariable variable(new (room) variableKind(count, name));
    auto& created = *static_cast<variableKind*>(variable.get());
    created = value;
    add(std::move(variable));
    pool.take(sizeof(variableKind));
    return created;
  } catch (...) {
    pool.releaseUnused();
    throw;
  }
}

intObject& memory::addInt(std::string_view name, std::int32_t value) {
  return addNew<intObject>(name, value);
}

stringObject& memory::addString(std::string_view name, std::string_view value) {
  return addNew<stringObject>(name, value);
}

void memory::add(ownedVariable object) {
  // Everything that can throw comes before the list changes: the new link, which leaves `links` as
  // it was when it throws, then the index, which is unchanged when it fails to grow; the link is
  // taken back then, and frees the variable.
  memory_node& appended = links.emplace_back(std::move(object));
  try {
    firstByName.insert(appended.get());
  } catch (...) {
    links.pop_back();
    throw;
  }
  anyCapital = anyCapital || hasCapital(appended.get()->getName());
  if (head == nullptr) {
    head = &appended;
  } else {
    tail->setNext(&appended);
    appended.setPrev(tail);
  }
  tail = &appended;
  ++count;
  recent.fitTo(count);
}

std::int32_t memory::getAddress(const hashedName& name) const {
  const valueObject* variable = firstByName.find(name);
  return variable == nullptr ? -1 : static_cast<std::int32_t>(variable->getAddress());
}

valueObject* memory::lookUp(const hashedName& name) const {
  valueObject* found = firstByName.find(name);
  remember(name, found);
  return found;
}

void memory::rememberBoth(const hashedName& first, const hashedName& second,
                          std::pair<valueObject*, valueObject*> found) const {
  remember(first, found.first);
  remember(second, found.second);
}

void memory::remember(const hashedName& name, valueObject* found) const {
  if (found != nullptr && !outgrowsCaches()) recent.remember(recentNames::keyOf(name.name), found);
}

const valueObject* memory::getFoldedMatch(std::string_view name) const {
  // Two names that fold alike but differ hold a capital between them: while no name has one,
  // there is nothing to find, and nothing to index.
  if (!anyCapital && !hasCapital(name)) return nullptr;
  return byFoldedName.find(head, name);
}

valueObject* memory::at(std::uint32_t index) const {
  return index < count ? links[index].get() : nullptr;
}

void memory::dump(writer& out) const {
  out.lineEnd();
  out.write(rule);
  out.lineEnd();
  out.write("Dump [");
  out.writeNumber(std::uint64_t{count});
  out.write("]");
  out.lineEnd();
  for (memory_node* link = head; link != nullptr; link = link->next()) {
    const valueObject* variable = link->get();
    out.write(variable->getName());
    out.write(":");
    if (variable->getType() == valueObject::intKind) {
      out.writeNumber(std::int64_t{static_cast<const intObject*>(variable)->get()});
    } else if (variable->getType() == valueObject::stringKind) {  // the store has no bare kind
      out.write(static_cast<const stringObject*>(variable)->get());
    }
    out.lineEnd();
  }
  out.write(rule);
  out.lineEnd();
}
