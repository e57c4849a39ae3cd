#pragma once
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

// A fresh temporary folder, removed with everything in it at the end of the test.
class temporaryFolder {
 public:
  temporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "scripter_XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~temporaryFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
  }
  temporaryFolder(const temporaryFolder&) = delete;
  temporaryFolder& operator=(const temporaryFolder&) = delete;

  std::filesystem::path path;
};

inline std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// How the binary is started.
struct runOptions {
  enum outputKind { toFile, toDevFull, closed };
  outputKind stdoutKind = toFile;
  rlim_t addressSpaceLimit = 0;  // bytes; 0 for no limit
  std::optional<uid_t> runAs;    // switch to this user before running
  // Lays out the folder instead of writing `script` to test.script.
  std::function<void(const std::filesystem::path&)> prepare;
};

struct runResult {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, or 128 + the signal that ended the process
};

// Runs the real binary in a fresh folder holding `script` as test.script.
inline runResult runScripter(const std::string& script, const runOptions& options = {}) {
  temporaryFolder folder;
  if (options.prepare) {
    options.prepare(folder.path);
  } else {
    writeBytes(folder.path / "test.script", script);
  }
  const std::string outPath = (folder.path / "stdout").string();
  const std::string errPath = (folder.path / "stderr").string();
  if (options.runAs) {
    // The other user must be able to enter the folder; it writes its output to files made here.
    writeBytes(outPath, "");
    writeBytes(errPath, "");
    std::filesystem::permissions(folder.path, std::filesystem::perms::all,
                                 std::filesystem::perm_options::add);
  }
  pid_t child = fork();
  if (child == 0) {
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(err, STDERR_FILENO);
    close(err);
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
    if (chdir(folder.path.c_str()) != 0) _exit(120);
    if (options.addressSpaceLimit != 0) {
      rlimit limit{options.addressSpaceLimit, options.addressSpaceLimit};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(121);
    }
    if (options.runAs && (setgid(*options.runAs) != 0 || setuid(*options.runAs) != 0)) _exit(122);
    execl(SCRIPTER_BINARY, "scripter", static_cast<char*>(nullptr));
    _exit(127);
  }
  runResult result;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child) {
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  result.out = readBytes(outPath);
  result.err = readBytes(errPath);
  return result;
}
