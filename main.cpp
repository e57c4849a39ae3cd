// The program entry: load test.script from the current directory, run it, and turn the outcome
// into a diagnostic on stderr and the exit status.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "interpreter/scripter.h"
#include "io/diagnostic.h"
#include "io/writer.h"

namespace {

constexpr char scriptName[] = "test.script";

enum exitStatus { finished = 0, scriptStopped = 1, failed = 2 };

void diagnose(std::string_view message) {
  std::fprintf(stderr, "scripter: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace

int main() {
  writer out(STDOUT_FILENO);
  int status = finished;
  bool outOfMemory = false;
  try {
    // Kept reachable to the end: its store can hold millions of variables, and freeing them
    // one by one at exit would buy nothing.
    static scripter* script = new scripter(out);
    const std::error_code loadFailure = script->loadFile(scriptName);
    // A script that could not be read leaves the scripter with no lines, so the run still
    // writes the header "source lines : 0" and the closing line end.
    const stopOrNone stop = script->run();
    out.flush();  // stdout's bytes come before any diagnostic
    if (loadFailure) {
      diagnose(std::string(scriptName) + ": " + loadFailure.message());
      status = failed;
    } else if (stop) {
      diagnose(std::string(scriptName) + ":" + std::to_string(stop->lineNumber) + ":" +
               std::to_string(stop->column) + ": " + stop->reason);
      const std::string excerpt = showColumn(stop->lineNumber, stop->line, stop->column);
      std::fwrite(excerpt.data(), 1, excerpt.size(), stderr);
      status = scriptStopped;
    }
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  } catch (const std::length_error&) {  // a string asked to outgrow what it can address
    outOfMemory = true;
  }
  if (outOfMemory) {
    out.flush();
    diagnose("out of memory");
    status = failed;
  }
  // Every path above has flushed: what is left to learn is whether a write failed.
  if (out.error() != 0) {
    std::fprintf(stderr, "scripter: write error: %s\n", std::strerror(out.error()));
    status = failed;
  }
  return status;
}
