#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/temporaryFolder.h"
#include "tests/timeBound.h"

// How the binary is started.
struct runOptions {
  enum outputKind {
    toFile,
    toDevFull,
    closed,
    withStderr,    // one file for both streams
    toDescriptor,  // `descriptor`, which the test reads while the binary runs
  };
  outputKind stdoutKind = toFile;
  int descriptor = -1;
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

// Starts the real binary in `folder`, which holds whatever the test laid out there, and gives its
// process id; stdout and stderr go to the folder's files "stdout" and "stderr" unless `options`
// say otherwise.
inline pid_t startBinaryIn(const temporaryFolder& folder, const runOptions& options = {}) {
  const std::string outPath = (folder.path / "stdout").string();
  const std::string errPath = (folder.path / "stderr").string();
  std::string binary = binaryUnderTest();
  if (options.runAs) {
    // The other user must be able to enter the folder and run the binary, wherever the build
    // folder sits; it writes its output to files made here.
    using std::filesystem::perms;
    const auto allow = [](const std::filesystem::path& path, perms rights) {
      std::filesystem::permissions(path, rights, std::filesystem::perm_options::add);
    };
    allow(folder.write("stdout", ""), perms::others_write);
    allow(folder.write("stderr", ""), perms::others_write);
    const std::filesystem::path copy = folder.path / "scripter";
    std::filesystem::copy_file(binary, copy);
    allow(copy, perms::others_read | perms::others_exec);
    allow(folder.path, perms::all);
    binary = copy.string();
  }
#ifdef SCRIPTER_EMULATOR
  // These tests run under an emulator, and the program is started through it too, so that no
  // hook of the kernel's need hand the target's binaries to it. Made before the fork.
  const std::vector<const char*> emulated = {SCRIPTER_EMULATOR, binary.c_str(), nullptr};
#endif
  const pid_t child = fork();
  if (child == 0) {
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(err, STDERR_FILENO);
    close(err);
    if (options.stdoutKind == runOptions::toDescriptor) {
      dup2(options.descriptor, STDOUT_FILENO);
    } else if (options.stdoutKind == runOptions::withStderr) {
      dup2(STDERR_FILENO, STDOUT_FILENO);
    } else {
      close(STDOUT_FILENO);
      if (options.stdoutKind != runOptions::closed) {
        const char* target =
            options.stdoutKind == runOptions::toDevFull ? "/dev/full" : outPath.c_str();
        int out = open(target, O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (out != STDOUT_FILENO) {
          dup2(out, STDOUT_FILENO);
          close(out);
        }
      }
    }
    if (chdir(folder.path.c_str()) != 0) _exit(couldNotEnterFolder);
    if (options.addressSpaceLimit != 0) {
      rlimit limit{options.addressSpaceLimit, options.addressSpaceLimit};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(couldNotLimitMemory);
    }
    if (options.runAs) {
      // A build that counts coverage writes its counts at exit; the other user may write only
      // here, and those counts are not wanted.
      setenv("GCOV_PREFIX", folder.path.c_str(), 1);
      if (setgid(*options.runAs) != 0 || setuid(*options.runAs) != 0) _exit(couldNotSwitchUser);
    }
#ifdef SCRIPTER_EMULATOR
    execvp(emulated[0], const_cast<char* const*>(emulated.data()));  // the emulator, on PATH
#else
    execl(binary.c_str(), "scripter", static_cast<char*>(nullptr));
#endif
    _exit(couldNotStartBinary);
  }
  return child;
}

// The status of a binary started with startBinaryIn once it ends, and the output it left in the
// folder; past hungAfter the binary is killed and the test fails.
inline runResult finishBinaryIn(const temporaryFolder& folder, pid_t child,
                                const runOptions& options = {}) {
  runResult result;
  int status = 0;
  if (child > 0 && waitWithin(child, hungAfter, status)) {
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  const std::filesystem::path errPath = folder.path / "stderr";
  if (options.stdoutKind == runOptions::withStderr) {
    result.out = readBytes(errPath);
  } else {
    if (options.stdoutKind != runOptions::toDescriptor)
      result.out = readBytes(folder.path / "stdout");
    result.err = readBytes(errPath);
  }
  return result;
}

// Runs the real binary in `folder`, which holds whatever the test laid out there.
inline runResult runBinaryIn(const temporaryFolder& folder, const runOptions& options = {}) {
  return finishBinaryIn(folder, startBinaryIn(folder, options), options);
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
