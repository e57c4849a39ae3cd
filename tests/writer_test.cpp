#include "io/writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "tests/temporaryFolder.h"

namespace {

// A pipe whose two ends close with the object.
struct pipeEnds {
  pipeEnds() {
    if (pipe(ends) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  }
  ~pipeEnds() {
    close(ends[0]);
    close(ends[1]);
  }
  int readEnd() const { return ends[0]; }
  int writeEnd() const { return ends[1]; }
  int ends[2];
};

// The bytes that the pipe holds now, without waiting for more.
std::string available(int fd) {
  std::string bytes;
  char chunk[4096];
  pollfd ready{fd, POLLIN, 0};
  while (poll(&ready, 1, 0) == 1) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return bytes;
}

}  // namespace

TEST(writer, writesTextNumbersAndLineEndsIntoMemory) {
  std::string bytes;
  writer out(bytes);
  out.write("n=");
  out.writeNumber(std::int64_t{-42});
  out.write(" ");
  out.writeNumber(std::uint64_t{18446744073709551615u});
  out.lineEnd();
  EXPECT_EQ(bytes, "n=-42 18446744073709551615\n");
  EXPECT_TRUE(out.flush());
  EXPECT_EQ(out.error(), 0);
}

TEST(writer, buffersForAFileAndHandsEverythingOverOnFlush) {
  temporaryFolder folder;
  const std::string path = folder.write("out", "");
  int fd = open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  std::string expected;
  {
    writer out(fd);
    for (int i = 0; i < 20000; ++i) {  // several buffers' worth, and one large piece
      out.write("line");
      out.lineEnd();
      expected += "line\n";
    }
    const std::string large(200000, 'x');
    out.write(large);
    expected += large;
    EXPECT_TRUE(out.flush());
  }
  close(fd);
  EXPECT_EQ(readBytes(path), expected);
}

TEST(writer, flushesAtEachLineEndOnlyWhenAskedTo) {
  for (bool flushEachLine : {true, false}) {
    SCOPED_TRACE(flushEachLine);
    pipeEnds pipe;
    writer out(pipe.writeEnd(), flushEachLine);
    out.write("partial");
    EXPECT_EQ(available(pipe.readEnd()), "");
    out.lineEnd();
    EXPECT_EQ(available(pipe.readEnd()), flushEachLine ? "partial\n" : "");
    out.flush();
    EXPECT_EQ(available(pipe.readEnd()), flushEachLine ? "" : "partial\n");
  }
  // A pipe or a file is no terminal: the writer on it buffers.
  pipeEnds pipe;
  writer out(pipe.writeEnd());
  out.write("x");
  out.lineEnd();
  EXPECT_EQ(available(pipe.readEnd()), "");
}

TEST(writer, flushesAtEachLineEndOnATerminal) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
    GTEST_SKIP() << "no pseudo-terminal";
  }
  const int screen = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(screen, 0);
  termios raw{};
  tcgetattr(screen, &raw);
  cfmakeraw(&raw);  // no translation of line feeds on the way through
  tcsetattr(screen, TCSANOW, &raw);
  {
    writer out(screen);
    out.write("line");
    EXPECT_EQ(available(terminal), "");
    out.lineEnd();
    EXPECT_EQ(available(terminal), "line\n");
  }
  close(screen);
  close(terminal);
}

TEST(writer, writesEveryByteInOrderToADescriptorThatTakesAFewAtATime) {
  // A small non-blocking pipe, read slowly: writes come back short or with EAGAIN.
  pipeEnds pipe;
  fcntl(pipe.writeEnd(), F_SETPIPE_SZ, 4096);
  fcntl(pipe.writeEnd(), F_SETFL, fcntl(pipe.writeEnd(), F_GETFL) | O_NONBLOCK);
  std::string expected;
  for (int i = 0; expected.size() < 300000; ++i) expected += std::to_string(i) + ",";
  std::string received;
  std::thread reader([&] {
    char chunk[700];
    for (;;) {
      ssize_t got = read(pipe.readEnd(), chunk, sizeof chunk);
      if (got <= 0) break;
      received.append(chunk, static_cast<std::size_t>(got));
      if (received.size() == expected.size()) break;
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
  });
  {
    writer out(pipe.writeEnd(), false);
    for (std::size_t at = 0; at < expected.size(); at += 97) out.write(expected.substr(at, 97));
    out.write(std::string_view(expected).substr(0, 0));
    EXPECT_TRUE(out.flush());
  }
  reader.join();
  EXPECT_EQ(received, expected);
}

TEST(writer, remembersTheFirstFailedWriteAndDropsTheRest) {
  int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  writer out(fd);
  out.write("lost");
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(out.error(), ENOSPC);
  out.write(std::string(100000, 'x'));
  out.lineEnd();
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(out.error(), ENOSPC);
  close(fd);
}
