#include "store/nameIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/nameHash.h"
#include "store/valueObject.h"
#include "tests/collidingNames.h"
#include "tests/timeBound.h"

namespace {

// Variables named `names`, at their positions, owned here; the index only points at them.
std::vector<std::unique_ptr<valueObject>> variablesNamed(const std::vector<std::string>& names) {
  std::vector<std::unique_ptr<valueObject>> variables;
  for (std::size_t i = 0; i < names.size(); ++i) {
    variables.push_back(std::make_unique<valueObject>(static_cast<std::uint32_t>(i), names[i]));
  }
  return variables;
}

}  // namespace

TEST(slotsForNames, keepsTheIndexAtMostHalfFullInPowersOfTwoFrom16) {
  EXPECT_EQ(slotsForNames(0), 0u);
  for (std::size_t names = 1; names <= 5000; ++names) {
    SCOPED_TRACE(names);
    const std::size_t slots = slotsForNames(names);
    ASSERT_GE(slots, 16u);
    ASSERT_EQ(slots & (slots - 1), 0u);
    ASSERT_GE(slots, 2 * names);                    // every probe meets an empty slot
    ASSERT_TRUE(slots == 16 || slots < 4 * names);  // the fewest that do
  }
}

TEST(nameIndex, growsByItsPolicyAndFindsEveryNameAtEachSize) {
  // Colliding names fill the table's last slots and wrap round to its first at every size, and
  // an absent name's probe crosses the whole cluster: a probe with no empty slot to end at, or
  // one that does not stop at it, loops, and the child that runs it fails by its time bound.
  const std::vector<std::string> names = collidingNames(70, 8);  // sizes 16 to 256
  const std::string absent = collidingNames(71, 8).back();
  expectEndsWithin(hungAfter, [&] {
    const auto variables = variablesNamed(names);
    nameIndex index(fixedHashKey);
    EXPECT_EQ(index.find(absent), nullptr);
    for (std::size_t count = 1; count <= variables.size(); ++count) {
      SCOPED_TRACE(count);
      index.insert(variables[count - 1].get());
      ASSERT_EQ(index.slotCount(), slotsForNames(count));
      for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(index.find(names[i]), variables[i].get());
      ASSERT_EQ(index.find(absent), nullptr);
    }
  });
}

TEST(nameIndex, keepsTheFirstVariableOfAName) {
  expectEndsWithin(hungAfter, [] {
    const auto first = variablesNamed({"x", "y"});
    const auto second = variablesNamed({"x", "y"});
    nameIndex index(fixedHashKey);
    for (const auto& variable : first) index.insert(variable.get());
    for (const auto& variable : second) index.insert(variable.get());
    EXPECT_EQ(index.find("x"), first[0].get());
    EXPECT_EQ(index.find("y"), first[1].get());
    EXPECT_EQ(index.find("z"), nullptr);
  });
}
