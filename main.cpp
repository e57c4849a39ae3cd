// The program entry: load test.script from the current directory, run it, and turn the outcome
// into diagnostics on stderr and the exit status.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "interpreter/scripter.h"
#include "io/report.h"
#include "io/writer.h"

namespace {

constexpr char scriptName[] = "test.script";

enum exitStatus { finished = 0, scriptStopped = 1, failed = 2 };

void writeToStderr(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

// Written without allocating, since it may follow running out of memory.
void tellSuppressed(const warningLimit& shown) {
  if (shown.suppressed() == 0) return;
  std::fprintf(stderr, "scripter: %s: warning: %llu more warnings not shown\n", scriptName,
               static_cast<unsigned long long>(shown.suppressed()));
}

}  // namespace

int main() {
  // Made before anything that can throw is caught: without memory for its buffer, it writes
  // unbuffered rather than throwing.
  writer out(STDOUT_FILENO);
  int status = finished;
  bool outOfMemory = false;
  warningLimit shown;
  try {
    // Each warning comes after the stdout of the lines before it, on a shared terminal or file.
    warningSink warnings = [&out, &shown](const scriptWarning& warning) {
      if (!shown.admit()) return;
      out.flush();
      writeToStderr(describeAt(scriptName, warning.lineNumber, warning.column,
                               "warning: ", warning.message, warning.line));
    };
    // Kept reachable to the end: its store can hold millions of variables, and freeing them
    // one by one at exit would buy nothing.
    static scripter* script = new scripter(out, std::move(warnings));
    const std::error_code loadFailure = script->loadFile(scriptName);
    // A script that could not be read leaves the scripter with no lines, so the run still
    // writes the header "source lines : 0" and the closing line end.
    const stopOrNone stop = script->run();
    out.flush();  // stdout's bytes come before any diagnostic
    tellSuppressed(shown);
    if (loadFailure) {
      writeToStderr(describe(std::string(scriptName) + ": " + loadFailure.message()));
      status = failed;
    } else if (stop) {
      writeToStderr(
          describeAt(scriptName, stop->lineNumber, stop->column, "", stop->reason, stop->line));
      status = scriptStopped;
    }
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  } catch (const std::length_error&) {  // a string asked to outgrow what it can address
    outOfMemory = true;
  }
  if (outOfMemory) {
    out.flush();
    tellSuppressed(shown);
    writeToStderr("scripter: out of memory\n");
    status = failed;
  }
  // Every path above has flushed: what is left to learn is whether a write failed.
  if (out.error() != 0) {
    std::fprintf(stderr, "scripter: write error: %s\n", std::strerror(out.error()));
    status = failed;
  }
  return status;
}
