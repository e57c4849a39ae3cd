#include "store/nameIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(nameIndex, findsEveryNameAcrossGrowthAndKeepsTheFirstPosition) {
  // Positions 0 to 39999 hold n0 to n39999; 40000 to 49999 repeat n0 to n9999; then the empty
  // name.
  std::vector<std::string> names;
  for (int i = 0; i < 50000; ++i) names.emplace_back(1, 'n').append(std::to_string(i % 40000));
  names.emplace_back();
  auto nameAt = [&names](std::uint32_t position) -> std::string_view { return names[position]; };
  nameIndex index;
  EXPECT_EQ(index.find("n1", nameAt), nameIndex::absent);
  for (std::uint32_t position = 0; position < names.size(); ++position) {
    index.insert(names[position], position, nameAt);
  }
  for (std::uint32_t position = 0; position < names.size(); ++position) {
    SCOPED_TRACE(names[position]);
    std::uint32_t first = names[position].empty() ? position : position % 40000;
    EXPECT_EQ(index.find(names[position], nameAt), first);
  }
  EXPECT_EQ(index.find("n40000", nameAt), nameIndex::absent);
  EXPECT_EQ(index.find("N1", nameAt), nameIndex::absent);
}
