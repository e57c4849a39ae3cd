#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

// How long a child, a thread or a wait may take before the test calls it hung and fails. It is
// generous, for the sanitizers, an emulator and a loaded machine: the slowest cases take well
// under a second natively, and a few seconds under qemu.
#if defined(SCRIPTER_SANITIZED) || defined(SCRIPTER_EMULATOR)
constexpr std::chrono::seconds hungAfter{60};
#else
constexpr std::chrono::seconds hungAfter{20};
#endif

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

// Runs `check` in a child process, so that a loop in it that never ends fails the test by
// assertion: the child must end within `limit` with every assertion of `check` passing (a
// failure inside it is printed by the child).
inline void expectEndsWithin(std::chrono::milliseconds limit, const std::function<void()>& check) {
  std::fflush(stdout);
  const pid_t child = fork();
  ASSERT_GE(child, 0) << std::strerror(errno);
  if (child == 0) {
    check();
    // exit, not _exit: a coverage build writes the child's counts on the way out.
    std::exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  if (waitWithin(child, limit, status)) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check failed in the child";
  }
}
