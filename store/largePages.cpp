#include "store/largePages.h"

#include <sys/mman.h>

namespace largePages {

void* allocate(std::size_t bytes) {
  if (bytes < pageBytes) return ::operator new(bytes);
  void* block = ::operator new (bytes, std::align_val_t{pageBytes});
#ifdef MADV_HUGEPAGE
  // Advice, and nothing depends on it: where large pages are off, or none is free, the kernel
  // backs the block with small pages as it would anyway. Given before the first touch, since
  // the kernel places a large page where a page is first faulted in.
  static_cast<void>(madvise(block, bytes - bytes % pageBytes, MADV_HUGEPAGE));
#endif
  return block;
}

void release(void* block, std::size_t bytes) noexcept {
  if (bytes < pageBytes) {
    ::operator delete(block);
  } else {
    ::operator delete (block, std::align_val_t{pageBytes});
  }
}

}  // namespace largePages
