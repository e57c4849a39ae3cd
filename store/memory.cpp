// The links from head along nextNode are exactly count, in creation order, ending at tail;
// objects[i] is the variable of the link at position i, and firstPosition maps each name to
// the lowest position that holds it.
#include "store/memory.h"

#include "io/writer.h"
#include "store/valueObject.h"

namespace {
constexpr std::string_view rule = "----------------";

// The classes have no virtual destructor, so the tag names the class to delete.
void destroy(valueObject* object) {
  switch (object->getType()) {
    case valueObject::intKind:
      delete static_cast<intObject*>(object);
      break;
    case valueObject::stringKind:
      delete static_cast<stringObject*>(object);
      break;
    default:
      delete object;
  }
}
}  // namespace

memory_node::memory_node(valueObject* object) : object(object) {}

memory_node::~memory_node() { destroy(object); }

memory::~memory() {
  memory_node* link = head;
  while (link != nullptr) {
    memory_node* following = link->next();
    delete link;
    link = following;
  }
}

void memory::add(valueObject* object) {
  // Whatever allocation fails, the store stays as it was and the variable is freed.
  memory_node* link = nullptr;
  try {
    link = new memory_node(object);
  } catch (...) {
    destroy(object);
    throw;
  }
  try {
    objects.push_back(object);
    firstPosition.insert(object->getName(), count, nameAt());
  } catch (...) {
    if (objects.size() > count) objects.pop_back();
    delete link;
    throw;
  }
  if (head == nullptr) {
    head = link;
  } else {
    tail->setNext(link);
    link->setPrev(tail);
  }
  tail = link;
  ++count;
}

std::int32_t memory::getAddress(std::string_view name) const {
  std::uint32_t position = firstPosition.find(name, nameAt());
  return position == nameIndex::absent ? -1 : static_cast<std::int32_t>(position);
}

valueObject* memory::getMemoryPointer(std::string_view name) const {
  std::uint32_t position = firstPosition.find(name, nameAt());
  return position == nameIndex::absent ? nullptr : objects[position];
}

valueObject* memory::at(std::uint32_t index) const {
  return index < count ? objects[index] : nullptr;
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
    const valueObject* object = link->get();
    out.write(object->getName());
    out.write(":");
    if (object->getType() == valueObject::intKind) {
      out.writeNumber(std::int64_t{static_cast<const intObject*>(object)->get()});
    } else if (object->getType() == valueObject::stringKind) {
      out.write(static_cast<const stringObject*>(object)->get());
    }
    out.lineEnd();
  }
  out.write(rule);
  out.lineEnd();
}
