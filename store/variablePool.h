#pragma once
#include <cstddef>

#include "store/largePages.h"

// The bytes of a store's variables, taken one after another from blocks that the pool holds until
// it goes: a variable costs its own size and no allocation of its own, and a large store's
// variables lie together. Blocks double from 4 KiB to largePages::pageBytes, and from there on
// are that size, on large pages where the system has them: a store that large is read at random
// over many pages, and since the blocks before hold nearly as much, the large page of a block
// barely begun costs no more than the pool holds already. The pool frees bytes, not variables:
// their owners end their lives first.
class variablePool {
 public:
  // Every room is aligned to this, enough for any variable.
  static constexpr std::size_t alignment = alignof(std::max_align_t);

  variablePool() = default;
  ~variablePool();
  variablePool(const variablePool&) = delete;
  variablePool& operator=(const variablePool&) = delete;

  // The largest room the pool gives, more than any variable needs.
  static constexpr std::size_t largestRoom = 256;
  // Rounded up to a multiple of `alignment`: what a room of `size` bytes takes from its block.
  static constexpr std::size_t rounded(std::size_t size) {
    return (size + alignment - 1) / alignment * alignment;
  }
  // The largest block a pool takes while its rooms take `bytes` in all, each block holding its
  // header and leaving over less than the largest room. For whoever bounds the size of an
  // allocation.
  static constexpr std::size_t largestBlockFor(std::size_t bytes) {
    std::size_t block = firstBlockBytes;
    std::size_t held = block - headerBytes - largestRoom;
    while (held < bytes && block < largePages::pageBytes) {
      block *= growth;
      held += block - headerBytes - largestRoom;
    }
    return block;
  }

  // Room for a variable of `size` bytes, at most largestRoom, at the end of the newest block; a
  // new block is taken when the newest has too little left. The room stays the pool's, and is
  // given again, until take() says a variable holds it. Throws std::bad_alloc.
  void* roomFor(std::size_t size);
  // The room that roomFor gave for `size` bytes now holds a variable.
  void take(std::size_t size) noexcept;
  // Frees the newest block if nothing is taken from it, as when the add that made the pool take
  // it failed, so that the pool holds what it held before.
  void releaseUnused() noexcept;

 private:
  struct alignas(alignment) block {
    block* previous;
    std::size_t bytes;  // the whole block's, this header's too
    std::size_t used;   // from the block's start, this header's too
  };
  static constexpr std::size_t firstBlockBytes = 4096;
  static constexpr std::size_t growth = 2;  // each block twice the last, up to pageBytes
  static constexpr std::size_t headerBytes =
      (sizeof(block) + alignment - 1) / alignment * alignment;

  // The bytes of the blocks before the first of pageBytes.
  static constexpr std::size_t bytesBeforeLargeBlocks() {
    std::size_t bytes = 0;
    for (std::size_t block = firstBlockBytes; block < largePages::pageBytes; block *= growth) {
      bytes += block;
    }
    return bytes;
  }

  block* newest = nullptr;
};
