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
#include "store/variablePool.h"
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
  // index's growths at the 1st, 9th, 17th, 33rd and 65th variable, and the blocks of the links and
  // of the variables' bytes, each taken when the last one is full (the links' first comes with
  // the store).
  const std::string longName(100, 'n');  // too long for a short-string buffer
  const std::string longValue(100, 'v');
  const struct {
    const char* what;
    std::function<void(memory&)> add;
    int allocations;  // besides the index's growth and the blocks
  } kinds[] = {
      {"a string: its name and its value",
       [&](memory& vars) { vars.addString(longName, longValue); }, 2},
      {"an integer: its name", [&](memory& vars) { vars.addInt(longName, 7); }, 1},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.what);
    int blocksTaken = 0;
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
      // A block of links, the list of those blocks when it grows (or, where the store came with
      // neither, both at once), and a block of the variables' bytes.
      EXPECT_TRUE(blocks >= 0 && blocks <= 3) << failures << " allocations failed";
      blocksTaken += blocks;
    }
    // A hundred variables and their links fill a block or a few, but not one each.
    EXPECT_GE(blocksTaken, 2);
    EXPECT_LE(blocksTaken, 20);
  }
}

TEST(variableDeleter, endsEachKindWhole) {
  // Ended as the wrong class, a variable would leave its name or its value behind; the pool frees
  // the bytes they were made in.
  const long before = counter.live;
  {
    variablePool pool;
    const auto make = [&pool](auto* made, std::size_t size) {
      pool.take(size);
      return ownedVariable(made);
    };
    void* room = pool.roomFor(sizeof(valueObject));
    ownedVariable bare =
        make(new (room) valueObject(0, std::string(100, 'b')), sizeof(valueObject));
    room = pool.roomFor(sizeof(intObject));
    ownedVariable integer = make(new (room) intObject(1, std::string(100, 'i')), sizeof(intObject));
    room = pool.roomFor(sizeof(stringObject));
    auto* text = new (room) stringObject(2, std::string(100, 's'));
    *text = std::string(100, 'v');
    ownedVariable string = make(text, sizeof(stringObject));
    EXPECT_GT(counter.live, before + 1);  // the pool's block and the names
  }
  EXPECT_EQ(counter.live, before);
}

TEST(variablePool, freesTheNewestBlockOnlyWhileItHoldsNothing) {
  // As an add that failed after the pool took a block for it leaves the pool.
  variablePool pool;
  const long before = counter.live;
  pool.roomFor(48);
  EXPECT_EQ(counter.live, before + 1);
  pool.releaseUnused();  // the first block, with nothing taken
  EXPECT_EQ(counter.live, before);
  pool.roomFor(48);
  for (int taken = 0; counter.live == before + 1; ++taken) {  // until a second block is taken
    ASSERT_LT(taken, 1000);
    pool.take(48);
    pool.roomFor(48);
  }
  EXPECT_EQ(counter.live, before + 2);
  pool.releaseUnused();  // the second, which holds nothing
  EXPECT_EQ(counter.live, before + 1);
  pool.releaseUnused();  // the first holds variables: kept
  EXPECT_EQ(counter.live, before + 1);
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
