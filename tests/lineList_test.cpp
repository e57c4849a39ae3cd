#include "interpreter/lineList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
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

TEST(lineList, holdsAnEmptyTextSomewhereAndALargeOneOnLargePages) {
  // The one line of an empty text lies at a place, as every line does: a view of nothing there
  // would read as past the end of the text.
  const lineList empty{std::string_view()};
  EXPECT_NE(empty.from(0).data(), nullptr);
  EXPECT_EQ(empty.readableFrom(empty.from(0)), 0u);
  // A text of a large page or more starts on a large page, so that reading it faults in whole
  // large pages (the memory itself is largePages', tested with the store).
  const std::string large(largePages::pageBytes + 1, '\n');
  const lineList lines{std::string_view(large)};
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(lines.from(0).data()) % largePages::pageBytes, 0u);
  EXPECT_EQ(lines.size(), large.size() + 1);
}
