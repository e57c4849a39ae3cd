// The program entry: load test.script from the current directory, run it, and turn the outcome
// into diagnostics on stderr and the exit status.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

// Memory held back from the start and given up at the first allocation that fails. Throwing
// std::bad_alloc allocates the exception itself, and when the C++ library could not set aside its
// own store for that at start-up (memory was that short), the throw would end the process: this
// leaves it room. The new-handler is the library's one hook for this, a plain function, so the
// reserve it frees lives here, for the life of the process.
constexpr std::size_t reserveSize = std::size_t{16} << 10;
void* reserve = nullptr;

void releaseReserve() {
  std::free(reserve);
  reserve = nullptr;
  std::set_new_handler(nullptr);  // the allocation is tried once more; if it fails, it throws
}

void writeToStderr(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

// Tells of the warnings of `script` past the cap; written without allocating, since it may follow
// running out of memory.
void tellNotShown(const scripter* script) {
  const std::uint64_t count =
      script == nullptr ? 0 : warningLimit::notShown(script->warningCount());
  if (count == 0) return;
  suppressedText line;
  writeToStderr(describeSuppressed(line, scriptName, count));
}

}  // namespace

int main() {
  reserve = std::malloc(reserveSize);
  if (reserve == nullptr) {
    // Too short of memory even to throw: the run could not tell how it ended.
    writeToStderr("scripter: out of memory\n");
    return failed;
  }
  std::set_new_handler(releaseReserve);
  // Made before anything that can throw is caught: without memory for its buffer, it writes
  // unbuffered rather than throwing.
  writer out(STDOUT_FILENO);
  int status = finished;
  bool outOfMemory = false;
  warningLimit shown;
  const scripter* script = nullptr;
  try {
    // Each warning comes after the stdout of the lines before it, on a shared terminal or file.
    warningSink warnings = [&out, &shown](const scriptWarning& warning) {
      if (shown.admit()) {
        out.flush();
        writeToStderr(describeAt(scriptName, warning.lineNumber, warning.column,
                                 "warning: ", warning.message, warning.line));
      }
      return !shown.full();
    };
    // Kept reachable to the end: its store can hold millions of variables, and freeing them
    // one by one at exit would buy nothing.
    static scripter* kept = new scripter(out, std::move(warnings));
    script = kept;
    const std::error_code loadFailure = kept->loadFile(scriptName);
    // A script that could not be read leaves the scripter with no lines, so the run still
    // writes the header "source lines : 0" and the closing line end.
    const stopOrNone stop = kept->run();
    out.flush();  // stdout's bytes come before any diagnostic
    tellNotShown(script);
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
    tellNotShown(script);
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
