#pragma once
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tests/temporaryFolder.h"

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
  if (child > 0 && waitpid(child, &status, 0) == child) {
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
