// Loading test.script, end to end: the scripts that cannot be read, and the files whose length
// tells nothing of what they hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/binaryRun.h"
#include "tests/listing.h"
#include "tests/temporaryFolder.h"
#include "tests/timeBound.h"

TEST(loading, reportsAScriptThatCannotBeRead) {
  const struct {
    const char* what;
    std::function<void(const temporaryFolder&)> prepare;
    std::string err;
  } cases[] = {
      {"missing", [](const temporaryFolder&) {},
       "scripter: test.script: No such file or directory\n"},
      {"a directory",
       [](const temporaryFolder& folder) {
         std::filesystem::create_directory(folder.path / "test.script");
       },
       "scripter: test.script: Is a directory\n"},
      {"a dangling symlink",
       [](const temporaryFolder& folder) {
         std::filesystem::create_symlink(folder.path / "nowhere", folder.path / "test.script");
       },
       "scripter: test.script: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    temporaryFolder folder;
    c.prepare(folder);
    runResult result = runBinaryIn(folder);
    EXPECT_EQ(result.out, "source lines : 0\n\n\n");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.status, 2);
  }
}

TEST(loading, reportsAScriptItMayNotRead) {
  uid_t nobody = 65534;
  if (geteuid() != 0 && geteuid() != nobody) {
    nobody = geteuid();  // an ordinary user cannot read a file with no read permission either
  }
  temporaryFolder folder;
  folder.write("test.script", "dump\n");
  std::filesystem::permissions(folder.path / "test.script", std::filesystem::perms::none);
  runOptions unreadable;
  unreadable.runAs = nobody;
  runResult result = runBinaryIn(folder, unreadable);
  if (result.status == couldNotSwitchUser || result.status == couldNotStartBinary) {
    GTEST_SKIP() << "cannot run the binary as user " << nobody;
  }
  EXPECT_EQ(result.out, "source lines : 0\n\n\n");
  EXPECT_EQ(result.err, "scripter: test.script: Permission denied\n");
  EXPECT_EQ(result.status, 2);
}

TEST(loading, readsAScriptFedThroughAFifoWithPauses) {
  // A writer that stops twice mid-script, once mid-line: every read the loader makes before the
  // end comes back short, and none of them is the end of the file.
  temporaryFolder folder;
  const std::string path = folder.path / "test.script";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const std::string pieces[] = {"set x = 1\nadd x 2\nad", "d x 3\ndump", "\nadd x 4\ndump\n"};
  const pid_t feeder = fork();
  ASSERT_GE(feeder, 0);
  if (feeder == 0) {
    const int fifo = open(path.c_str(), O_WRONLY);
    for (const std::string& piece : pieces) {
      if (write(fifo, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) _exit(1);
      usleep(100000);
    }
    _exit(0);
  }
  const runResult result = runBinaryIn(folder);
  int fed = 0;
  if (waitWithin(feeder, hungAfter, fed)) {
    EXPECT_EQ(fed, 0);
  }
  EXPECT_EQ(result.out, "source lines : 7\n\n" + listing({"x:6"}) + listing({"x:10"}) + "\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

TEST(loading, readsADeviceThatNeverEndsOnlyToItsFirstZero) {
  temporaryFolder folder;
  std::filesystem::create_symlink("/dev/zero", folder.path / "test.script");
  const runResult result = runBinaryIn(folder);
  EXPECT_EQ(result.out, "source lines : 1\n\n\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}
