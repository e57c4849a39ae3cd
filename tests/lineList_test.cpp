#include "interpreter/lineList.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "io/fileDescriptor.h"
#include "tests/temporaryFolder.h"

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

namespace {

using namespace std::string_literals;

// The lines of `text` as the list walks them.
std::vector<std::string> walk(lineList& lines) {
  std::vector<std::string> walked;
  std::size_t offset = 0;
  for (std::uint64_t i = 0; i < lines.size(); ++i) walked.emplace_back(lines.next(offset));
  return walked;
}

// `file` opened for reading, as a list read `window` bytes at a time.
lineList readFrom(const std::filesystem::path& file, std::size_t window) {
  lineList lines;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0);
  EXPECT_FALSE(lines.readFile(fileDescriptor(fd), window));
  return lines;
}

}  // namespace

TEST(lineList, readFromAFileAPieceAtATimeWalksTheLinesItWouldHoldWhole) {
  const temporaryFolder folder;
  const std::string texts[] = {
      "",
      "dump",
      "set x = 5\r\n\n# c\nlast",
      "a\nbb\nccc\n",
      std::string(100, 'w') + "\nshort\n" + std::string(37, 'v'),  // lines longer than a window
      "before\nthe zero\0after\nnever"s,                           // a byte 0 ends the text
  };
  for (const std::string& text : texts) {
    lineList whole(text.substr(0, text.find('\0')));
    const std::vector<std::string> expected = walk(whole);
    const std::filesystem::path file = folder.write("test.script", text);
    for (const std::size_t window : {1, 2, 7, 64, 4096}) {
      SCOPED_TRACE(testing::Message() << text << " in windows of " << window);
      lineList lines = readFrom(file, window);
      EXPECT_EQ(lines.size(), expected.size());
      EXPECT_EQ(walk(lines), expected);
      // Past the last line, the line is empty.
      std::size_t past = text.size() + 1;
      EXPECT_EQ(lines.next(past), "");
    }
  }
}

// Walks every line of `lines`, which must end in the failure of a file that changed.
void expectChangedBeforeTheEnd(lineList& lines) {
  std::size_t offset = 0;
  try {
    for (std::uint64_t i = 0; i < lines.size(); ++i) lines.next(offset);
    ADD_FAILURE() << "no failure";
  } catch (const std::system_error& failure) {
    EXPECT_EQ(failure.code().message(), "the file changed while the script ran");
  }
}

TEST(lineList, aFileThatChangesAfterItsLinesWereCountedEndsTheWalkWithAFailure) {
  const std::string text = "add x 1\nadd x 2\nadd x 3\nadd x 4\n";
  const struct {
    const char* change;
    std::string bytes;  // what the file holds once its lines were counted
  } cases[] = {
      {"shorter", text.substr(0, 20)},
      {"a byte 0", "add x 1\nadd x 2\nadd\0x 3\nadd x 4\n"s},
      {"a line feed moved, the length the same", "add x 1\nadd x 2\nadd x 3 add x\n4\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    {
      // A file is known to have changed by its times, set by every write, whatever its bytes.
      const temporaryFolder folder;
      const std::filesystem::path file = folder.write("test.script", text);
      lineList lines = readFrom(file, 8);
      folder.write("test.script", c.bytes);
      // Past the granularity of the clock that stamps a write, which may not have ticked.
      std::filesystem::last_write_time(
          file, std::filesystem::last_write_time(file) + std::chrono::seconds(1));
      expectChangedBeforeTheEnd(lines);
    }
    // Read by another reader, which knows no times, it shows in the bytes themselves, but for a
    // line feed moved.
    if (c.bytes.size() == text.size() && c.bytes.find('\0') == std::string::npos) continue;
    std::string bytes = text;
    lineList lines;
    ASSERT_FALSE(lines.readPieces(
        [&bytes](char* into, std::size_t size, std::uint64_t at) -> std::int64_t {
          if (at >= bytes.size()) return 0;
          const std::size_t given = std::min<std::size_t>(size, bytes.size() - at);
          std::memcpy(into, bytes.data() + at, given);
          return static_cast<std::int64_t>(given);
        },
        8));
    bytes = c.bytes;
    expectChangedBeforeTheEnd(lines);
  }
}

TEST(lineList, aFileThatCannotBeReadAtItsPlacesIsNotLoaded) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[1]);
  lineList lines;
  EXPECT_EQ(lines.readFile(fileDescriptor(ends[0])),
            std::error_code(ESPIPE, std::generic_category()));
  EXPECT_EQ(lines.size(), 0u);
}
