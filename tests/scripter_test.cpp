/*
 * Checks the scripter by calling it in the test process: how it cuts text into lines, reads switch
 * words, and loads and runs scripts from strings, files and streams. A script is loaded first and
 * run after, and the run returns a stop or nothing while its output gathers in a string. The
 * reading tests mostly compare a file read through a small window with the same text held whole,
 * so that output, warnings and stop must not depend on how the bytes arrived. One test forks a
 * writer, since a pipe needs both ends at work at once.
 */
#include "interpreter/scripter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "io/fileDescriptor.h"
#include "io/writer.h"
#include "tests/inProcessRun.h"
#include "tests/listing.h"
#include "tests/temporaryFolder.h"
#include "tests/timeBound.h"

// A text with n delimiters gives n + 1 pieces, so the empty text gives one empty piece and a
// closing line feed adds one more. Only the whole delimiter cuts: in "a::b:" the last colon stays
// with its piece, as a carriage return does before a line feed.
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

// The whole text must match: quotes, a carriage return or one letter more make it false, so a
// caller has to strip them first. Whatever is not recognised is false, not an error.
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

// The count is of pieces, not of line feeds: "dump\n" counts as 2, the second being the empty one
// after the line feed.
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
  // The first script ended with the trace on. Only the second run's bytes are kept from here, so a
  // trace left on would show in them.
  output.clear();
  script.loadString("set y = 2\n");
  EXPECT_FALSE(script.run());
  EXPECT_EQ(output, "source lines : 2\n\n\n");
  // The trace numbers the lines of the script loaded, from 0 again.
  output.clear();
  // The line that turns the trace on is not itself traced, so the first number shown is 1; the
  // empty piece at the end is traced as 2.
  script.loadString("debug on\nset z = 3\n");
  EXPECT_FALSE(script.run());
  EXPECT_EQ(output, "source lines : 3\n\n\n1 : set z = 3 \n\n2 : \n\n");
}

// The count is 0 here, where a loaded empty script counts 1.
TEST(scripter, runsNothingBeforeAScriptIsLoaded) {
  std::string output;
  writer out(output);
  scripter script(out);
  EXPECT_FALSE(script.run());
  EXPECT_EQ(output, "source lines : 0\n\n\n");
}

// The order of the members matters: out writes to output and script to out, so each is made after
// what it uses and destroyed before it.
class loadFileTest : public ::testing::Test {
 protected:
  temporaryFolder folder;
  std::string output;
  writer out{output};
  scripter script{out};
};

TEST_F(loadFileTest, readsTheBytesUpToTheFirstZero) {
  // The length is passed because a string built from the literal alone would end at its first zero
  // byte.
  const std::string text("dump\n\0dump\n\0\0set x = 1\n", 22);
  EXPECT_FALSE(script.loadFile(folder.write("test.script", text)));
  EXPECT_FALSE(script.run());
  EXPECT_EQ(output, "source lines : 2\n\n" + listing({}) + "\n");
}

TEST_F(loadFileTest, reportsWhyAFileCannotBeRead) {
  EXPECT_EQ(script.loadFile(folder.path / "missing").value(), ENOENT);
  // Linux lets a directory be opened for reading and refuses the read itself, so a successful open
  // does not yet mean a readable file.
  EXPECT_EQ(script.loadFile(folder.path).value(), EISDIR);
  EXPECT_FALSE(script.run());
  EXPECT_EQ(output, "source lines : 0\n\n\n");  // a failed load leaves no lines
}

TEST_F(loadFileTest, runsAFileReadAsItsLinesRunAsItRunsItsTextHeldWhole) {
  // Names enough that lines are read far ahead of their turn, names of eight bytes and more, which
  // are compared with the last one hashed, long comments, the trace, warnings, and a stop.
  std::string text;
  for (int k = 0; k < 9000; ++k) {
    text += "set variable" + std::to_string(k) + " = " + std::to_string(k) + "\n";
  }
  text += "debug on\n";
  // 7 and 13 share no factor with 9000, so the names jump about without repeating within the loop:
  // k = 1 adds variable13 to variable7, k = 2000 adds variable8000 to variable5000.
  for (int k = 0; k < 3000; ++k) {
    text += "add variable" + std::to_string(k * 7 % 9000) + " variable" +
            std::to_string(k * 13 % 9000) + "\n";
    if (k % 100 == 0) text += "# " + std::string(static_cast<std::size_t>(k), 'c') + "\n";
    // The name exists since the first loop, so each of these 12 lines warns.
    if (k % 250 == 0) text += "set variable1 = 1\n";
  }
  text += "dump\nadd missing name\n";
  const inProcessRun whole(text);
  // Without a stop and a warning in the whole run, the comparisons below would prove little.
  ASSERT_TRUE(whole.stop);
  ASSERT_FALSE(whole.warnings.empty());
  const std::filesystem::path file = folder.write("test.script", text);
  // The longest comment takes 2903 bytes with its line feed: it outgrows the first two windows and
  // fits in the third.
  for (const std::size_t window : {1, 100, 5000}) {
    SCOPED_TRACE(window);
    std::string streamed;
    writer to(streamed);
    std::vector<std::string> warnings;
    scripter run(to, [&warnings](const scriptWarning& w) {
      warnings.push_back(std::to_string(w.lineNumber) + ":" + std::to_string(w.column) + ": " +
                         w.message + " | " + std::string(w.line));
      return true;
    });
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_FALSE(run.loadOpenFile(fileDescriptor(fd), window));
    const stopOrNone stop = run.run();
    EXPECT_EQ(streamed, whole.output);
    ASSERT_EQ(warnings.size(), whole.warnings.size());
    for (std::size_t i = 0; i < warnings.size(); ++i) {
      EXPECT_EQ(warnings[i], whole.warnings[i] + " | " + whole.lines[i]);
    }
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->lineNumber, whole.stop->lineNumber);
    EXPECT_EQ(stop->column, whole.stop->column);
    EXPECT_EQ(stop->line, whole.stop->line);
  }
}

TEST_F(loadFileTest, comparesNoNameWithBytesThatAWindowReadOnNowHolds) {
  // Lines of 16 bytes in windows of 32: the window of the first two lines is filled again with
  // the fifth and sixth, where the name hashed last, on the second line, lay.
  const std::string text =
      "add variableB 1\nadd variableA 1\nadd variableA 1\nadd variableA 1\n"
      "add variableB 1\nadd variableB 1\ndump";
  const inProcessRun whole(text);
  // A name on the fifth line taken for variableA, because the sixth line's bytes now lie where
  // variableA lay, would upset the even counts of 3 and 3.
  ASSERT_EQ(whole.output, "source lines : 7\n\n" + listing({"variableB:3", "variableA:3"}) + "\n");
  const int fd = ::open(folder.write("test.script", text).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_FALSE(script.loadOpenFile(fileDescriptor(fd), 32));
  EXPECT_FALSE(script.run());
  EXPECT_EQ(output, whole.output);
}

TEST_F(loadFileTest, readsAStreamThatHasNoLength) {
  const std::string path = folder.path / "fifo";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // Opening a fifo for writing waits until a reader opens it, so the writer needs a process of its
  // own.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    {
      // The inner scope closes the stream before _exit, which runs no destructors and would lose
      // the bytes still buffered. The close also gives the reader its end of file.
      std::ofstream fifo(path, std::ios::binary);
      for (int i = 0; i < 3000; ++i) fifo << "add x 1\n";
      fifo << "dump";
    }
    // Leaves without running the exit handlers or flushing the stdio buffers copied from the
    // parent.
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
