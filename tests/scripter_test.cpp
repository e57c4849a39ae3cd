#include "interpreter/scripter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "io/writer.h"
#include "store/memory.h"
#include "tests/scriptRun.h"

TEST(split, cutsAtEveryDelimiterKeepingEmptyPieces) {
  const struct {
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"", {""}},
      {"dump", {"dump"}},
      {"dump\n", {"dump", ""}},
      {"\n\n", {"", "", ""}},
      {"a\r\nb\r\n", {"a\r", "b\r", ""}},
      {"\r", {"\r"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(scripter::split(c.text, "\n"), c.pieces);
  }
  EXPECT_EQ(scripter::split("a::b:", "::"), (std::vector<std::string>{"a", "b:"}));
}

TEST(lineList, countsAndWalksTheSameLinesAsSplit) {
  const std::string text = "set x = 5\r\n\n# c\nlast";
  lineList lines(text);
  std::vector<std::string> walked;
  std::size_t offset = 0;
  for (std::uint64_t i = 0; i < lines.size(); ++i) walked.emplace_back(lines.next(offset));
  EXPECT_EQ(walked, scripter::split(text, "\n"));
  EXPECT_EQ(offset, std::string::npos);
  EXPECT_EQ(lineList().size(), 0u);
}

TEST(scripter, printsTheLineCountAndAClosingLineEnd) {
  EXPECT_EQ(scriptRun("").output, "source lines : 1\n\n\n");
  EXPECT_EQ(scriptRun("\n\n").output, "source lines : 3\n\n\n");
  EXPECT_EQ(scriptRun("dump\n").output,
            "source lines : 2\n\n\n----------------\nDump [0]\n----------------\n\n");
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
  void SetUp() override {
    char pattern[] = "/tmp/scripter_load_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
  }
  void TearDown() override {
    std::string command = "rm -rf '" + directory + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string write(const std::string& name, const std::string& bytes) {
    std::string path = directory + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::string directory;
  std::string output;
  writer out{output};
  scripter script{out};
};

TEST_F(loadFileTest, readsTheBytesUpToTheFirstZero) {
  std::string path = write("test.script", std::string("dump\n\0dump\n", 11));
  EXPECT_FALSE(script.loadFile(path));
  EXPECT_FALSE(script.run());
  EXPECT_EQ(output, "source lines : 2\n\n\n----------------\nDump [0]\n----------------\n\n");
}

TEST_F(loadFileTest, reportsWhyAFileCannotBeRead) {
  EXPECT_EQ(script.loadFile(directory + "/missing").value(), ENOENT);
  EXPECT_EQ(script.loadFile(directory).value(), EISDIR);
  EXPECT_FALSE(script.run());
  EXPECT_EQ(output, "source lines : 0\n\n\n");  // a failed load leaves no lines
}

TEST_F(loadFileTest, readsAStreamThatHasNoLength) {
  std::string path = directory + "/fifo";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    {
      std::ofstream fifo(path, std::ios::binary);
      for (int i = 0; i < 3000; ++i) fifo << "add x 1\n";
    }
    _exit(0);
  }
  EXPECT_FALSE(script.loadFile(path));
  EXPECT_FALSE(script.run());
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(output, "source lines : 3001\n\n\n");
  EXPECT_EQ(script.variables().size(), 1u);
}
