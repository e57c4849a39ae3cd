// byFolded holds, for every folded name of the links from head up to and including `last`, the
// variable of the first of them; the links after `last` are not indexed yet.
#include "store/foldedNames.h"

#include "store/memory.h"
#include "store/valueObject.h"

namespace {

std::string folded(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

const valueObject* foldedNames::find(const memory_node* head, std::string_view name) {
  for (const memory_node* link = last == nullptr ? head : last->next(); link != nullptr;
       link = link->next()) {
    byFolded.try_emplace(folded(link->get()->getName()), link->get());  // the first one stays
    last = link;
  }
  const auto found = byFolded.find(folded(name));
  return found == byFolded.end() ? nullptr : found->second;
}
