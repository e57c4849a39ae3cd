#include "io/writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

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
  char path[] = "/tmp/writer_test_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string expected;
  {
    writer out(fd);
    for (int i = 0; i < 20000; ++i) {  // several buffers' worth, and one large piece
      out.write("line");
      out.lineEnd();
      expected += "line\n";
    }
    std::string large(200000, 'x');
    out.write(large);
    expected += large;
    EXPECT_TRUE(out.flush());
  }
  std::string written(expected.size() + 1, '\0');
  ASSERT_EQ(pread(fd, written.data(), written.size(), 0), static_cast<ssize_t>(expected.size()));
  written.resize(expected.size());
  EXPECT_EQ(written, expected);
  close(fd);
  unlink(path);
}

TEST(writer, remembersTheFirstFailedWrite) {
  int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  writer out(fd);
  out.write("lost");
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(out.error(), ENOSPC);
  close(fd);
}
