#include "interpreter/lineList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(lineList, countsAndWalksTheLinesBetweenLineFeeds) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {""}},
      {"dump", {"dump"}},
      {"dump\n", {"dump", ""}},
      {"\n\n", {"", "", ""}},
      {"set x = 5\r\n\n# c\nlast", {"set x = 5\r", "", "# c", "last"}},
      {"\r", {"\r"}},
      {std::string(300, '\n'), std::vector<std::string>(301)},  // past the counting block
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    lineList lines(c.text);
    ASSERT_EQ(lines.size(), c.lines.size());
    std::vector<std::string> walked;
    std::size_t offset = 0;
    for (std::uint64_t i = 0; i < lines.size(); ++i) walked.emplace_back(lines.next(offset));
    EXPECT_EQ(walked, c.lines);
  }
  EXPECT_EQ(lineList().size(), 0u);
}
