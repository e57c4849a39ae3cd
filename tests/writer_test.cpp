#include "io/writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <system_error>
#include <thread>

#include "tests/pseudoTerminal.h"
#include "tests/temporaryFolder.h"
#include "tests/timeBound.h"

namespace {

// A pipe whose two ends close with the object, or before.
struct pipeEnds {
  pipeEnds() {
    if (pipe(ends) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  }
  ~pipeEnds() {
    closeReadEnd();
    closeWriteEnd();
  }
  int readEnd() const { return ends[0]; }
  int writeEnd() const { return ends[1]; }
  void closeReadEnd() { closeEnd(0); }
  void closeWriteEnd() { closeEnd(1); }
  // A small pipe whose write end does not block: writes to it come back short or with EAGAIN.
  void makeSmallAndNonBlocking() {
    fcntl(writeEnd(), F_SETPIPE_SZ, 4096);
    fcntl(writeEnd(), F_SETFL, fcntl(writeEnd(), F_GETFL) | O_NONBLOCK);
  }

 private:
  void closeEnd(int end) {
    if (ends[end] >= 0) close(ends[end]);
    ends[end] = -1;
  }
  int ends[2];
};

// Reads a pipe on its own thread, `chunk` bytes at a time with a pause after each, until the
// write end closes. Past hungAfter it gives up and closes the read end, so that a writer still
// waiting on the pipe fails with EPIPE rather than waiting forever.
class slowReader {
 public:
  slowReader(pipeEnds& pipe, std::size_t chunk, std::chrono::microseconds pause)
      : thread([this, &pipe, chunk, pause] {
          const auto deadline = std::chrono::steady_clock::now() + hungAfter;
          std::string piece(chunk, '\0');
          for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready{pipe.readEnd(), POLLIN, 0};
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1) {
              gaveUp = true;
              pipe.closeReadEnd();
              return;
            }
            const ssize_t got = read(pipe.readEnd(), piece.data(), piece.size());
            if (got <= 0) return;
            received.append(piece, 0, static_cast<std::size_t>(got));
            std::this_thread::sleep_for(pause);
          }
        }) {}
  ~slowReader() {
    if (thread.joinable()) thread.join();
  }

  // Every byte read, once the write end has closed; a failure if the reader had to give up.
  std::string finish() {
    thread.join();
    EXPECT_FALSE(gaveUp) << "the write end stayed open past " << hungAfter.count() << " s";
    return received;
  }

 private:
  std::string received;
  bool gaveUp = false;
  std::thread thread;  // last, so that it starts once the fields it uses are made
};

// Ignores SIGPIPE while it lives, so that a write to a pipe nobody reads fails with EPIPE.
struct sigpipeIgnored {
  sigpipeIgnored() { signal(SIGPIPE, SIG_IGN); }
  ~sigpipeIgnored() { signal(SIGPIPE, SIG_DFL); }
};

// The CPU time this thread has used.
std::chrono::nanoseconds threadCpuTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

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
    // Pieces of every length up to past the short ones', each of bytes that differ, at every
    // position of the buffer in turn.
    std::string piece;
    for (int round = 0; round < 3000; ++round) {
      piece.clear();
      for (int k = 0; k < round % 41; ++k) piece += static_cast<char>('a' + (round + k) % 26);
      out.write(piece);
      expected += piece;
    }
    // Line ends alone, byte by byte: whatever the buffer's size, one of them finds it full.
    for (int i = 0; i < 100000; ++i) out.lineEnd();
    expected += std::string(100000, '\n');
    EXPECT_TRUE(out.flush());
  }
  close(fd);
  // Compared where they first differ: a diff of two texts this long would take minutes.
  const std::string written = readBytes(path);
  const auto differ =
      std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
  const auto at = static_cast<std::size_t>(differ.first - written.begin());
  EXPECT_EQ(written.size(), expected.size());
  EXPECT_EQ(written.substr(at, 40), expected.substr(at, 40)) << "from byte " << at;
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
  const pseudoTerminal pty;
  if (!pty.opened()) GTEST_SKIP() << "no pseudo-terminal";
  writer out(pty.screen);
  out.write("line");
  EXPECT_EQ(available(pty.terminal), "");
  out.lineEnd();
  EXPECT_EQ(available(pty.terminal), "line\n");
}

TEST(writer, writesEveryByteInOrderToADescriptorThatTakesAFewAtATime) {
  sigpipeIgnored quiet;
  pipeEnds pipe;
  pipe.makeSmallAndNonBlocking();
  std::string expected;
  for (int i = 0; expected.size() < 300000; ++i) expected += std::to_string(i) + ",";
  slowReader reader(pipe, 700, std::chrono::microseconds(20));
  {
    writer out(pipe.writeEnd(), false);
    for (std::size_t at = 0; at < expected.size(); at += 97) out.write(expected.substr(at, 97));
    out.write(std::string_view(expected).substr(0, 0));
    EXPECT_TRUE(out.flush());
    EXPECT_EQ(out.error(), 0);
  }
  pipe.closeWriteEnd();
  EXPECT_EQ(reader.finish(), expected);
}

TEST(writer, waitsForASlowReaderWithoutSpinning) {
  // A reader that takes a pipe's worth every 5 ms: the writer spends that time waiting, asleep.
  sigpipeIgnored quiet;
  pipeEnds pipe;
  pipe.makeSmallAndNonBlocking();
  const std::string expected(100000, 'w');
  slowReader reader(pipe, 4096, std::chrono::milliseconds(5));
  const auto wallStart = std::chrono::steady_clock::now();
  const auto cpuStart = threadCpuTime();
  {
    writer out(pipe.writeEnd(), false);
    out.write(expected);
    EXPECT_TRUE(out.flush());
  }
  const auto cpu = threadCpuTime() - cpuStart;
  const auto wall = std::chrono::steady_clock::now() - wallStart;
  pipe.closeWriteEnd();
  EXPECT_EQ(reader.finish(), expected);
  EXPECT_GE(wall, std::chrono::milliseconds(50));  // the reader did hold the writer back
  EXPECT_LT(cpu, wall / 4) << "cpu " << cpu.count() << " ns in " << wall.count() << " ns";
}

TEST(writer, writesAgainWhenASignalInterruptsAWrite) {
  // A handler installed without SA_RESTART: a write blocked on a full pipe comes back with EINTR
  // when the signal arrives before it wrote anything.
  struct sigaction interrupting {};
  interrupting.sa_handler = [](int) {};
  sigemptyset(&interrupting.sa_mask);
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGUSR1, &interrupting, &previous), 0);
  sigpipeIgnored quiet;
  pipeEnds pipe;
  fcntl(pipe.writeEnd(), F_SETPIPE_SZ, 4096);
  const std::string expected(200000, 'i');
  slowReader reader(pipe, 4096, std::chrono::milliseconds(1));
  std::atomic<bool> done = false;
  const pthread_t writing = pthread_self();
  std::thread interrupter([&] {
    while (!done) {
      pthread_kill(writing, SIGUSR1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  {
    writer out(pipe.writeEnd(), false);
    out.write(expected);
    EXPECT_TRUE(out.flush());
    EXPECT_EQ(out.error(), 0);
  }
  done = true;
  interrupter.join();
  sigaction(SIGUSR1, &previous, nullptr);
  pipe.closeWriteEnd();
  EXPECT_EQ(reader.finish(), expected);
}

TEST(writer, handsOverWhatIsLeftWhenItGoes) {
  pipeEnds pipe;
  {
    writer out(pipe.writeEnd(), false);
    out.write("left");
    out.lineEnd();
    EXPECT_EQ(available(pipe.readEnd()), "");
  }
  EXPECT_EQ(available(pipe.readEnd()), "left\n");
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
