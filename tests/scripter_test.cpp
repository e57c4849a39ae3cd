#include "interpreter/scripter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "io/writer.h"
#include "tests/inProcessRun.h"
#include "tests/listing.h"
#include "tests/temporaryFolder.h"
#include "tests/timeBound.h"

TEST(split, cutsAtEveryDelimiterKeepingEmptyPieces) {
  const struct {
    std::string text;
    std::string delimiter;
    std::vector<std::string> pieces;
  } cases[] = {
      {"", "\n", {""}},
      {"dump", "\n", {"dump"}},
      {"dump\n", "\n", {"dump", ""}},
      {"\n\n", "\n", {"", "", ""}},
      {"a\r\nb\r\n", "\n", {"a\r", "b\r", ""}},
      {"a::b:", "::", {"a", "b:"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(scripter::split(c.text, c.delimiter), c.pieces);
  }
}

TEST(getBool, isTrueForOnAndTrueInAnyCase) {
  const struct {
    std::string text;
    bool value;
  } cases[] = {
      {"on", true},      {"ON", true},    {"True", true}, {"tRUE", true},
      {"off", false},    {"1", false},    {"yes", false}, {"", false},
      {"\"on\"", false}, {"on\r", false}, {"onn", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(scripter::getBool(c.text), c.value);
  }
}

TEST(scripter, printsTheLineCountAndAClosingLineEnd) {
  EXPECT_EQ(inProcessRun("").output, "source lines : 1\n\n\n");
  EXPECT_EQ(inProcessRun("\n\n").output, "source lines : 3\n\n\n");
  EXPECT_EQ(inProcessRun("dump\n").output, "source lines : 2\n\n" + listing({}) + "\n");
}

TEST(scripter, startsEachLoadedScriptAtItsFirstLineWithTheTraceOff) {
  std::string output;
  writer out(output);
  scripter script(out);
  script.loadString("debug on\nset x = 1\n");
  EXPECT_FALSE(script.run());
  output.clear();
  script.loadString("set y = 2\n");
  EXPECT_FALSE(script.run());
  EXPECT_EQ(output, "source lines : 2\n\n\n");
  // The trace numbers the lines of the script loaded, from 0 again.
  output.clear();
  script.loadString("debug on\nset z = 3\n");
  EXPECT_FALSE(script.run());
  EXPECT_EQ(output, "source lines : 3\n\n\n1 : set z = 3 \n\n2 : \n\n");
}

TEST(scripter, runsNothingBeforeAScriptIsLoaded) {
  std::string output;
  writer out(output);
  scripter script(out);
  EXPECT_FALSE(script.run());
  EXPECT_EQ(output, "source lines : 0\n\n\n");
}

class loadFileTest : public ::testing::Test {
 protected:
  temporaryFolder folder;
  std::string output;
  writer out{output};
  scripter script{out};
};

TEST_F(loadFileTest, readsTheBytesUpToTheFirstZero) {
  const std::string text("dump\n\0dump\n\0\0set x = 1\n", 22);
  EXPECT_FALSE(script.loadFile(folder.write("test.script", text)));
  EXPECT_FALSE(script.run());
  EXPECT_EQ(output, "source lines : 2\n\n" + listing({}) + "\n");
}

TEST_F(loadFileTest, reportsWhyAFileCannotBeRead) {
  EXPECT_EQ(script.loadFile(folder.path / "missing").value(), ENOENT);
  EXPECT_EQ(script.loadFile(folder.path).value(), EISDIR);
  EXPECT_FALSE(script.run());
  EXPECT_EQ(output, "source lines : 0\n\n\n");  // a failed load leaves no lines
}

TEST_F(loadFileTest, readsAStreamThatHasNoLength) {
  const std::string path = folder.path / "fifo";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    {
      std::ofstream fifo(path, std::ios::binary);
      for (int i = 0; i < 3000; ++i) fifo << "add x 1\n";
      fifo << "dump";
    }
    _exit(0);
  }
  // In a child of its own: a load that waits for bytes that never come fails by the time bound.
  expectEndsWithin(hungAfter, [&] {
    EXPECT_FALSE(script.loadFile(path));
    EXPECT_FALSE(script.run());
    EXPECT_EQ(output, "source lines : 3001\n\n" + listing({"x:3000"}) + "\n");
  });
  int status = 0;
  if (waitWithin(child, hungAfter, status)) {
    EXPECT_EQ(status, 0);
  }
}
