// Allocations that fail part way through creating a variable: the store stays as it was, and
// every byte allocated is freed. Its own binary, since it replaces the global operator new.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "io/writer.h"
#include "store/memory.h"
#include "store/nameIndex.h"
#include "store/valueObject.h"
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
namespace {
// Never inlined: where a compiler sees free() at a call site of the replaced operator new, it takes
// the two for a mismatched pair.
[[gnu::noinline]] void release(void* block) noexcept {
  if (block != nullptr) --counter.live;
  std::free(block);
}
}  // namespace

void operator delete(void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }

TEST(memory, isUnchangedAndLeaksNothingWhenAnAllocationFailsWhileAddingAVariable) {
  // Every allocation of one add fails in turn, into stores of each size from 0 to 100: across the
  // index's growths at the 1st, 9th, 17th, 33rd and 65th variable, and the links' blocks, of which
  // the first comes with the store and a new one is allocated once the last is full.
  const std::string longName(100, 'n');  // too long for a short-string buffer
  const std::string longValue(100, 'v');
  const struct {
    const char* what;
    std::function<void(memory&)> add;
    int allocations;  // besides the index's growth and a block of links
  } kinds[] = {
      {"a string: its name, its value and the variable",
       [&](memory& vars) { vars.addString(longName, longValue); }, 3},
      {"an integer: its name and the variable", [&](memory& vars) { vars.addInt(longName, 7); }, 2},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.what);
    int addsThatTookABlock = 0;
    for (std::uint32_t size = 0; size <= 100; ++size) {
      SCOPED_TRACE("store of " + std::to_string(size));
      int failures = 0;
      for (long failAt = 1;; ++failAt) {
        SCOPED_TRACE("allocation " + std::to_string(failAt) + " fails");
        const long before = counter.live;
        bool thrown = false;
        {
          memory vars;
          for (std::uint32_t i = 0; i < size; ++i) vars.addInt(std::to_string(i), 0);
          const std::string listed = listingOf(vars);
          const long beforeAdd = counter.live;
          counter.made = 0;
          counter.failAt = failAt;
          try {
            kind.add(vars);
          } catch (const std::bad_alloc&) {
            thrown = true;
          }
          counter.failAt = 0;
          if (thrown) {
            EXPECT_EQ(counter.live, beforeAdd);  // freed at once, not when the store goes
            ASSERT_EQ(vars.size(), size);
            EXPECT_EQ(listingOf(vars), listed);
            EXPECT_EQ(vars.getAddress(longName), -1);
            for (std::uint32_t i = 0; i < size; ++i) {
              ASSERT_EQ(vars.getAddress(std::to_string(i)), static_cast<std::int32_t>(i));
            }
          } else {
            ASSERT_EQ(vars.size(), size + 1);
            EXPECT_EQ(vars.getAddress(longName), static_cast<std::int32_t>(size));
          }
        }
        EXPECT_EQ(counter.live, before);
        if (!thrown) break;  // every allocation of the add has failed once
        ++failures;
      }
      const bool grows = slotsForNames(size + 1) != slotsForNames(size);
      const int blocks = failures - kind.allocations - (grows ? 1 : 0);
      EXPECT_TRUE(blocks == 0 || blocks == 1) << failures << " allocations failed";
      addsThatTookABlock += blocks;
    }
    // Links are a few dozen bytes: a hundred of them fill a block or two, but not one each.
    EXPECT_GE(addsThatTookABlock, 1);
    EXPECT_LE(addsThatTookABlock, 20);
  }
}

TEST(variableDeleter, freesEachKindWhole) {
  // Deleted as the wrong class, a variable would leave its name or its value behind.
  const long before = counter.live;
  {
    ownedVariable bare(new valueObject(0, std::string(100, 'b')));
    ownedVariable integer(new intObject(1, std::string(100, 'i')));
    auto* text = new stringObject(2, std::string(100, 's'));
    *text = std::string(100, 'v');
    ownedVariable string(text);
    EXPECT_GT(counter.live, before);
  }
  EXPECT_EQ(counter.live, before);
}

TEST(writer, passesOnAFailedAllocationIntoMemory) {
  std::string captured;
  writer out(captured);
  const std::string kept(captured.capacity(), 'k');  // as much as the string holds without growing
  out.write(kept);
  bool thrown = false;
  counter.made = 0;
  counter.failAt = 1;
  try {
    out.lineEnd();
  } catch (const std::bad_alloc&) {
    thrown = true;
  }
  counter.failAt = 0;
  EXPECT_TRUE(thrown);
  EXPECT_EQ(captured, kept);
}
