#pragma once
#include <cstddef>
#include <limits>
#include <new>

// Memory for what a large store reads at random: its index's slots and the blocks of its
// variables. With 150,000 names those span about 15 MB, and with pages of 4 KiB nearly every
// lookup lands on a page whose address the processor's translation cache no longer holds, so the
// lookups wait on translations as much as on memory. A piece of pageBytes or more is placed on a
// boundary of that size and the kernel is asked to back it with large pages where it can; a
// smaller piece, or a system that cannot, gets ordinary memory, the same to use. (Advice stays
// with the addresses: a piece the C library takes from its heap and later frees leaves its
// advice to what the heap puts there next, which is only a matter of memory, never of use.)
namespace largePages {

// The size of a large page on x86-64 and on most 64-bit ARM systems.
inline constexpr std::size_t pageBytes = std::size_t{2} << 20;

// `bytes` of memory, aligned for any object; throws std::bad_alloc. A piece of pageBytes or more
// lies on a boundary of that size, and the kernel is asked to back it with large pages. Each of
// them is whole in memory from its first touch on: a piece that may stay mostly untouched costs
// up to a large page more than its touched bytes.
void* allocate(std::size_t bytes);
// Frees what allocate gave for the same `bytes`.
void release(void* block, std::size_t bytes) noexcept;

// The same, for a container's elements.
template <class T>
struct allocator {
  using value_type = T;

  allocator() = default;
  template <class U>
  allocator(const allocator<U>& /*other*/) noexcept {}  // implicit: containers convert it to rebind

  T* allocate(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
      throw std::bad_array_new_length();
    return static_cast<T*>(largePages::allocate(count * sizeof(T)));
  }
  void deallocate(T* elements, std::size_t count) noexcept {
    largePages::release(elements, count * sizeof(T));
  }
  friend bool operator==(const allocator& /*a*/, const allocator& /*b*/) noexcept { return true; }
};

}  // namespace largePages
