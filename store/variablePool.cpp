// Each block starts with its header and holds rooms from `used` on; the blocks are linked from the
// newest back to the first. Every size given is rounded up to `alignment`, so every room is
// aligned.
#include "store/variablePool.h"

#include <algorithm>
#include <new>

#include "store/largePages.h"

// Under AddressSanitizer the bytes of a block that no room was given from are poisoned, so that
// a read or write past a variable into them is caught as it would be past a block of its own.
#if defined(__SANITIZE_ADDRESS__)
#define POOL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_SANITIZED 1
#endif
#endif
#ifdef POOL_SANITIZED
#include <sanitizer/asan_interface.h>
#define POISON(at, bytes) ASAN_POISON_MEMORY_REGION(at, bytes)
#define UNPOISON(at, bytes) ASAN_UNPOISON_MEMORY_REGION(at, bytes)
#else
#define POISON(at, bytes) static_cast<void>(0)
#define UNPOISON(at, bytes) static_cast<void>(0)
#endif

variablePool::~variablePool() {
  while (newest != nullptr) {
    block* previous = newest->previous;
    UNPOISON(newest, newest->bytes);
    largePages::release(newest, newest->bytes);
    newest = previous;
  }
}

void* variablePool::roomFor(std::size_t size) {
  // What makes a large page safe to take for a block barely begun (see the class).
  static_assert(bytesBeforeLargeBlocks() >= largePages::pageBytes / 2);
  size = rounded(size);
  if (newest == nullptr || newest->bytes - newest->used < size) {
    const std::size_t bytes = newest == nullptr
                                  ? firstBlockBytes
                                  : std::min(growth * newest->bytes, largePages::pageBytes);
    newest = new (largePages::allocate(bytes)) block{newest, bytes, headerBytes};
    POISON(reinterpret_cast<char*>(newest) + headerBytes, bytes - headerBytes);
  }
  char* room = reinterpret_cast<char*>(newest) + newest->used;
  UNPOISON(room, size);
  return room;
}

void variablePool::take(std::size_t size) noexcept { newest->used += rounded(size); }

void variablePool::releaseUnused() noexcept {
  if (newest == nullptr || newest->used != headerBytes) return;
  block* previous = newest->previous;
  UNPOISON(newest, newest->bytes);
  largePages::release(newest, newest->bytes);
  newest = previous;
}
