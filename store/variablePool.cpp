// Each block starts with its header and holds rooms from `used` on; the blocks are linked from the
// newest back to the first. Every size given is rounded up to `alignment`, so every room is
// aligned.
#include "store/variablePool.h"

#include <algorithm>
#include <new>

#include "store/largePages.h"

namespace {

constexpr std::size_t rounded(std::size_t size) {
  return (size + variablePool::alignment - 1) / variablePool::alignment * variablePool::alignment;
}

}  // namespace

variablePool::~variablePool() {
  while (newest != nullptr) {
    block* previous = newest->previous;
    largePages::release(newest, newest->bytes);
    newest = previous;
  }
}

void* variablePool::roomFor(std::size_t size) {
  size = rounded(size);
  if (newest == nullptr || newest->bytes - newest->used < size) {
    const std::size_t bytes =
        newest == nullptr ? firstBlockBytes : std::min(8 * newest->bytes, largePages::pageBytes);
    void* taken = largePages::allocate(bytes, heldBytes >= largePages::pageBytes);
    newest = new (taken) block{newest, bytes, rounded(sizeof(block))};
    heldBytes += bytes;
  }
  return reinterpret_cast<char*>(newest) + newest->used;
}

void variablePool::take(std::size_t size) noexcept { newest->used += rounded(size); }

void variablePool::releaseUnused() noexcept {
  if (newest == nullptr || newest->used != rounded(sizeof(block))) return;
  block* previous = newest->previous;
  heldBytes -= newest->bytes;
  largePages::release(newest, newest->bytes);
  newest = previous;
}
