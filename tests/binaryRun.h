#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "tests/temporaryFolder.h"

// A run that takes longer than this has hung: the child is killed and the test fails. It is
// generous, for the sanitizers and a loaded machine; the largest cases take well under a second.
#ifdef SCRIPTER_SANITIZED
constexpr std::chrono::seconds binaryTimeLimit{60};
#else
constexpr std::chrono::seconds binaryTimeLimit{20};
#endif

// How the binary is started.
struct runOptions {
  enum outputKind { toFile, toDevFull, closed, withStderr };  // withStderr: one file for both
  outputKind stdoutKind = toFile;
  rlim_t addressSpaceLimit = 0;  // bytes; 0 for no limit
  std::optional<uid_t> runAs;    // switch to this user before running
};

struct runResult {
  std::string out;  // with stdoutKind withStderr, the bytes of both streams in the order written
  std::string err;  // empty with stdoutKind withStderr
  int status = -1;  // the exit status, or 128 + the signal that ended the process
};

// The statuses of a child that could not become the binary; none is one the binary gives.
enum childFailure {
  couldNotEnterFolder = 120,
  couldNotLimitMemory = 121,
  couldNotSwitchUser = 122,
  couldNotStartBinary = 127,
};

// The binary under test: SCRIPTER_BINARY in the environment when set (to test another build of
// it), else the one built beside the tests.
inline const char* binaryUnderTest() {
  const char* chosen = std::getenv("SCRIPTER_BINARY");
  return chosen != nullptr && *chosen != '\0' ? chosen : SCRIPTER_BINARY;
}

// Waits for `child` to end within `limit`, and gives its wait status in `status`. Past the limit,
// it kills the child, fails the test and answers false.
inline bool waitWithin(pid_t child, std::chrono::milliseconds limit, int& status) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  auto pause = std::chrono::microseconds(100);
  for (;;) {
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) return true;
    if (ended < 0) {
      ADD_FAILURE() << "waitpid: " << std::strerror(errno);
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(10000));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  ADD_FAILURE() << "process " << child << " still running after " << limit.count() << " ms; killed";
  return false;
}

// Runs the real binary in `folder`, which holds whatever the test laid out there.
inline runResult runBinaryIn(const temporaryFolder& folder, const runOptions& options = {}) {
  const std::string outPath = (folder.path / "stdout").string();
  const std::string errPath = (folder.path / "stderr").string();
  if (options.runAs) {
    // The other user must be able to enter the folder; it writes its output to files made here.
    folder.write("stdout", "");
    folder.write("stderr", "");
    std::filesystem::permissions(folder.path, std::filesystem::perms::all,
                                 std::filesystem::perm_options::add);
  }
  const char* binary = binaryUnderTest();
  pid_t child = fork();
  if (child == 0) {
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(err, STDERR_FILENO);
    close(err);
    close(STDOUT_FILENO);
    if (options.stdoutKind == runOptions::withStderr) {
      dup2(STDERR_FILENO, STDOUT_FILENO);
    } else if (options.stdoutKind != runOptions::closed) {
      const char* target =
          options.stdoutKind == runOptions::toDevFull ? "/dev/full" : outPath.c_str();
      int out = open(target, O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (out != STDOUT_FILENO) {
        dup2(out, STDOUT_FILENO);
        close(out);
      }
    }
    if (chdir(folder.path.c_str()) != 0) _exit(couldNotEnterFolder);
    if (options.addressSpaceLimit != 0) {
      rlimit limit{options.addressSpaceLimit, options.addressSpaceLimit};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(couldNotLimitMemory);
    }
    if (options.runAs && (setgid(*options.runAs) != 0 || setuid(*options.runAs) != 0)) {
      _exit(couldNotSwitchUser);
    }
    execl(binary, "scripter", static_cast<char*>(nullptr));
    _exit(couldNotStartBinary);
  }
  runResult result;
  int status = 0;
  if (child > 0 && waitWithin(child, binaryTimeLimit, status)) {
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  if (options.stdoutKind == runOptions::withStderr) {
    result.out = readBytes(errPath);
  } else {
    result.out = readBytes(outPath);
    result.err = readBytes(errPath);
  }
  return result;
}

// Runs the real binary in a fresh folder that holds `script` as test.script.
inline runResult runBinary(const std::string& script, const runOptions& options = {}) {
  temporaryFolder folder;
  folder.write("test.script", script);
  return runBinaryIn(folder, options);
}

// A script run end to end, and every byte and the status it must give.
struct binaryCase {
  const char* what;
  std::string script;
  std::string out;
  std::string err = "";
  int status = 0;
};

// Runs `c.script` as test.script in a fresh folder; stdout, stderr and the status must be `c`'s.
inline void expectBinaryRun(const binaryCase& c, const runOptions& options = {}) {
  SCOPED_TRACE(c.what);
  const runResult result = runBinary(c.script, options);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(result.status, c.status);
}
