#include "store/memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "store/largePages.h"
#include "store/nameHash.h"
#include "store/recentNames.h"
#include "store/valueObject.h"
#include "store/variablePool.h"
#include "tests/collidingNames.h"
#include "tests/listing.h"
#include "tests/timeBound.h"

TEST(memory, keysEachStoreAfresh) {
  // A known key would let a script choose names that all collide in the index.
  const memory first;
  const memory second;
  EXPECT_FALSE(first.getKey() == second.getKey());
  EXPECT_FALSE(first.getKey() == fixedHashKey);
  EXPECT_FALSE(second.getKey() == fixedHashKey);
  EXPECT_TRUE(memory(fixedHashKey).getKey() == fixedHashKey);
}

TEST(memory, listsAnEmptyStore) {
  memory vars;
  EXPECT_EQ(vars.size(), 0u);
  EXPECT_EQ(listingOf(vars), listing({}));
  EXPECT_EQ(vars.getAddress(""), -1);
  EXPECT_EQ(vars.getMemoryPointer(""), nullptr);
  EXPECT_EQ(vars.at(0), nullptr);
}

TEST(memory, listsVariablesInCreationOrderAsStored) {
  memory vars;
  vars.addInt("x", 8);
  vars.addString("s", "abcd");
  vars.addString("empty", "");
  vars.addString("raw", "a\tb\rc");
  vars.addInt("n", -2147483647 - 1);
  EXPECT_EQ(listingOf(vars), listing({"x:8", "s:abcd", "empty:", "raw:a\tb\rc", "n:-2147483648"}));
}

TEST(memory, findsByNameAndPositionTheFirstVariableOfEachName) {
  memory vars;
  vars.addInt("a", 1);
  vars.addInt("b", 2);
  vars.addInt("b", 3);  // the store does not check names; lookups see the first
  vars.addString("", "empty name");
  const struct {
    std::string name;
    std::int32_t position;
  } cases[] = {{"a", 0}, {"b", 1}, {"", 3}, {"B", -1}, {"a ", -1}, {"c", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vars.getAddress(c.name), c.position);
    EXPECT_EQ(vars.getMemoryPointer(c.name),
              c.position < 0 ? nullptr : vars.at(static_cast<std::uint32_t>(c.position)));
  }
  for (std::uint32_t i = 0; i < vars.size(); ++i) EXPECT_EQ(vars.at(i)->getAddress(), i);
  EXPECT_EQ(vars.at(4), nullptr);
  EXPECT_EQ(vars.at(4000000000u), nullptr);
  EXPECT_EQ(listingOf(vars), listing({"a:1", "b:2", "b:3", ":empty name"}));
}

TEST(memory, findsEveryNameWhenEveryNameCollides) {
  // 600 names in one cluster that wraps round the end of a table grown from 16 to 2048 slots,
  // then each name again: the first variable of each name stays the one found. In a child, so
  // that a probe that never ends fails the test by its time bound.
  expectEndsWithin(hungAfter, [] {
    const std::vector<std::string> names = collidingNames(600, 11);
    memory vars(fixedHashKey);
    for (std::size_t i = 0; i < names.size(); ++i) vars.addInt(names[i], static_cast<int>(i));
    for (const std::string& name : names) vars.addInt(name, -1);
    for (std::size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i]);
      ASSERT_EQ(vars.getAddress(names[i]), static_cast<std::int32_t>(i));
      const valueObject* found = vars.getMemoryPointer(names[i]);
      ASSERT_NE(found, nullptr);
      ASSERT_EQ(found->getName(), names[i]);
    }
    // A name of the same cluster that no variable has is absent, however far the probe goes.
    const std::vector<std::string> more = collidingNames(601, 11);
    EXPECT_EQ(vars.getAddress(more.back()), -1);
    EXPECT_EQ(vars.size(), 1200u);
  });
}

TEST(memory, findsLongNamesAcrossManyGrowths) {
  memory vars;
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) {
    names.push_back(std::string(static_cast<std::size_t>(16 + i % 300), 'n') + std::to_string(i));
    vars.addString(names.back(), names.back());
  }
  for (int i = 0; i < 5000; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(vars.getAddress(names[static_cast<std::size_t>(i)]), i);
  }
  EXPECT_EQ(vars.getAddress(std::string(16, 'n')), -1);
}

TEST(intObject, addsWithWraparound) {
  intObject x(0, "x");
  EXPECT_EQ(x.getType(), valueObject::intKind);
  x = 2147483647;
  x += 1;
  EXPECT_EQ(x.get(), -2147483647 - 1);
  x += -1;
  EXPECT_EQ(x.get(), 2147483647);
  x = 21;
  x += x;
  EXPECT_EQ(x.get(), 42);
}

TEST(stringObject, appendsTextAndOtherVariables) {
  stringObject s(0, "s");
  EXPECT_EQ(s.getType(), valueObject::stringKind);
  EXPECT_EQ(s.get(), "");
  s = "ab";
  s += s;
  EXPECT_EQ(s.get(), "abab");
  stringObject t(1, "t");
  t = "-";
  s += t;
  s += "!";
  EXPECT_EQ(s.get(), "abab-!");
  EXPECT_EQ(valueObject(0, "bare").getType(), valueObject::bareKind);
}

TEST(recentNames, knowsEachShortNameByOneNumberAndHoldsOneVariableAnEntry) {
  // Names that differ in a byte, in length alone, or in a byte 0 past the shorter one all differ;
  // read as one word from a longer text, a name gives the number it gives alone.
  const std::string text = "abcdefgh";
  const std::vector<std::string> names = {"a", "b", "ab", "ba", "abc", "abcdefg", "a"};
  std::set<std::uint64_t> keys;
  for (const std::string& name : names) keys.insert(recentNames::keyOf(name));
  EXPECT_EQ(keys.size(), 6u);  // "a" twice
  EXPECT_NE(recentNames::keyOf("a"), recentNames::keyOf(std::string_view("a\0", 2)));
  for (std::size_t size = 1; size <= 7; ++size) {
    const std::string_view name(text.data(), size);
    EXPECT_EQ(recentNames::keyOf(name, text.size()), recentNames::keyOf(name));
  }
  EXPECT_EQ(recentNames::keyOf(""), 0u);
  EXPECT_EQ(recentNames::keyOf("abcdefgh"), 0u);

  // Two names whose keys fall on one entry take it from each other.
  memory vars;
  intObject& first = vars.addInt("n0", 1);
  recentNames held;
  const std::uint64_t key = recentNames::keyOf("n0");
  held.remember(key, &first);
  std::string other;
  recentNames probe;  // names that fall elsewhere stay there, and change nothing here
  probe.remember(key, &first);
  for (int i = 1; other.empty(); ++i) {
    const std::string candidate = std::string("n").append(std::to_string(i));
    probe.remember(recentNames::keyOf(candidate), &first);
    if (probe.find(key) == nullptr) other = candidate;  // it took the entry
  }
  EXPECT_EQ(held.find(key), &first);
  intObject& second = vars.addInt(other, 2);
  held.remember(recentNames::keyOf(other), &second);
  EXPECT_EQ(held.find(key), nullptr);
  EXPECT_EQ(held.find(recentNames::keyOf(other)), &second);
  EXPECT_EQ(held.find(0), nullptr);
  held.remember(0, &first);
  EXPECT_EQ(held.find(0), nullptr);

  // The table grows with the store, to twice its names, and starts again empty when it does.
  recentNames growing;
  growing.remember(key, &first);
  growing.fitTo(8);  // 16 entries hold 8 names
  EXPECT_EQ(growing.find(key), &first);
  growing.fitTo(9);
  EXPECT_EQ(growing.find(key), nullptr);
  growing.remember(key, &first);
  growing.fitTo(1000000);  // grown once more, to the largest: 4,096 entries
  EXPECT_EQ(growing.find(key), nullptr);
  growing.remember(key, &first);
  growing.fitTo(3000000);  // no larger, so what it holds stays
  EXPECT_EQ(growing.find(key), &first);
}

TEST(variablePool, givesAlignedRoomsThatNeverOverlapAcrossBlocksOfEveryGrowth) {
  // 200,000 rooms of the variables' sizes take blocks from 4 KiB up to several of the largest.
  variablePool pool;
  const std::size_t sizes[] = {sizeof(intObject), sizeof(stringObject), sizeof(valueObject)};
  std::vector<std::pair<std::uintptr_t, std::size_t>> rooms;
  for (std::size_t i = 0; i < 200'000; ++i) {
    const std::size_t size = sizes[i % 3];
    auto* room = static_cast<unsigned char*>(pool.roomFor(size));
    ASSERT_EQ(room, pool.roomFor(size));  // the same room until it is taken
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(room) % variablePool::alignment, 0u);
    std::fill(room, room + size, static_cast<unsigned char>(i));  // writable, whole
    pool.take(size);
    rooms.emplace_back(reinterpret_cast<std::uintptr_t>(room), size);
  }
  std::sort(rooms.begin(), rooms.end());
  for (std::size_t i = 1; i < rooms.size(); ++i) {
    ASSERT_GE(rooms[i].first, rooms[i - 1].first + rooms[i - 1].second);
  }
}

namespace {

// The flags of the mapping that holds `at`, as the kernel's view of this process gives them ("hg":
// advised for large pages); nullopt where that view is missing or holds no such mapping.
std::optional<std::string> mappingFlags(const void* at) {
  std::ifstream maps("/proc/self/smaps");
  const auto address = reinterpret_cast<std::uintptr_t>(at);
  std::string line;
  bool inside = false;
  while (std::getline(maps, line)) {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    // A mapping's first line is its range, "start-end perms ..."; its fields follow.
    if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR, &start, &end) == 2) {
      inside = start <= address && address < end;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line + " ";
    }
  }
  return std::nullopt;
}

}  // namespace

TEST(largePages, placesALargePieceOnItsBoundaryAndAsksForLargePages) {
  // The advice is checked only where the kernel shows it: a mapping of this test's own, advised,
  // must show as advised (not so under an emulator, which shows flags of its own, or without
  // large pages in the kernel).
  bool adviceShows = false;
#ifdef MADV_HUGEPAGE
  const std::size_t probeBytes = 2 * largePages::pageBytes;
  void* probe =
      mmap(nullptr, probeBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (probe != MAP_FAILED) {
    adviceShows = madvise(probe, probeBytes, MADV_HUGEPAGE) == 0 &&
                  mappingFlags(probe).value_or("").find(" hg ") != std::string::npos;
    munmap(probe, probeBytes);
  }
#endif
  for (const std::size_t bytes : {largePages::pageBytes, 3 * largePages::pageBytes + 4096}) {
    void* piece = largePages::allocate(bytes);
    const auto at = reinterpret_cast<std::uintptr_t>(piece);
    EXPECT_EQ(at % largePages::pageBytes, 0u);
    if (adviceShows) {
      EXPECT_NE(mappingFlags(piece).value_or("").find(" hg "), std::string::npos) << bytes;
    }
    largePages::release(piece, bytes);
  }
  // A small piece is ordinary memory.
  void* small = largePages::allocate(4096);
  largePages::release(small, 4096);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(variablePool, leavesWhatNoRoomWasGivenFromPoisonedForTheSanitizer) {
  // A write past a variable into its block's unused bytes is caught, as it would be past an
  // allocation of its own.
  variablePool pool;
  auto* room = static_cast<volatile char*>(pool.roomFor(48));
  room[47] = 1;  // the room itself is the variable's
  EXPECT_DEATH(room[48] = 1, "use-after-poison");
}
#endif
