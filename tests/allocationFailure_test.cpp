// Allocations that fail part way through creating a variable: the store stays as it was, and
// every byte allocated is freed. Its own binary, since it replaces the global operator new.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "io/writer.h"
#include "store/memory.h"
#include "tests/listing.h"

namespace {

// The allocations made since the count was last read, and the one to fail (0 for none).
struct allocationCounter {
  long live = 0;
  long made = 0;
  long failAt = 0;
};
allocationCounter counter;

}  // namespace

void* operator new(std::size_t size) {
  if (counter.failAt != 0 && ++counter.made == counter.failAt) throw std::bad_alloc();
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  ++counter.live;
  return block;
}
void operator delete(void* block) noexcept {
  if (block != nullptr) --counter.live;
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

TEST(memory, leaksNothingWhenAnAllocationFailsWhileAddingAVariable) {
  const std::string longName(100, 'n');  // too long for a short-string buffer
  const std::string longValue(100, 'v');
  int failures = 0;
  for (long failAt = 1; failAt < 40; ++failAt) {
    SCOPED_TRACE(failAt);
    const long before = counter.live;
    {
      memory vars;
      for (int i = 0; i < 15; ++i) vars.addInt(std::to_string(i), i);  // the next one grows
      counter.made = 0;
      counter.failAt = failAt;
      bool thrown = false;
      try {
        vars.addString(longName, longValue);
      } catch (const std::bad_alloc&) {
        thrown = true;
      }
      counter.failAt = 0;
      failures += thrown;
      ASSERT_EQ(vars.size(), thrown ? 15u : 16u);
      EXPECT_EQ(vars.getAddress(longName), thrown ? -1 : 15);
    }
    EXPECT_EQ(counter.live, before);
  }
  EXPECT_GE(failures, 4);  // the name, the value, the link and the index's growth
}
