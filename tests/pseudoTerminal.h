#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// A pseudo-terminal pair in raw mode: a writer on `screen` sees a terminal, and the test reads what
// reaches it from `terminal`. Both ends close with the object, on every path out of a test.
// When the system has no pseudo-terminal to give, opened() is false and the test skips:
//   pseudoTerminal pty;
//   if (!pty.opened()) GTEST_SKIP() << "no pseudo-terminal";
// A terminal side that is given but cannot be opened fails the test instead.
class pseudoTerminal {
 public:
  pseudoTerminal() {
    terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return;
    screen = open(ptsname(terminal), O_RDWR | O_NOCTTY);
    if (screen < 0) {
      ADD_FAILURE() << "open " << ptsname(terminal) << ": " << std::strerror(errno);
      return;
    }
    termios raw{};
    tcgetattr(screen, &raw);
    cfmakeraw(&raw);  // no translation of line feeds on the way through
    tcsetattr(screen, TCSANOW, &raw);
  }
  ~pseudoTerminal() {
    closeScreen();
    if (terminal >= 0) close(terminal);
  }
  pseudoTerminal(const pseudoTerminal&) = delete;
  pseudoTerminal& operator=(const pseudoTerminal&) = delete;

  bool opened() const { return terminal >= 0 && screen >= 0; }

  // Closes this process's copy of the screen side, once a child holds its own: the terminal side
  // then reads as an error when the child closes it too, and a read of it ends.
  void closeScreen() {
    if (screen >= 0) close(screen);
    screen = -1;
  }

  int terminal = -1;
  int screen = -1;
};
