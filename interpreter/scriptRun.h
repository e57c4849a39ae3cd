#pragma once
#include <new>
#include <stdexcept>
#include <system_error>

#include "interpreter/scripter.h"
#include "io/report.h"
#include "io/writer.h"

// The exit statuses of the program.
enum exitStatus { finished = 0, scriptStopped = 1, failed = 2 };

// One run as the program makes it, for main and for every other entry that must say what main
// says: `make` creates the scripter, given the warning sink to hand it, and returns it; `load`
// loads the script into it and gives the reason it could not, or no error. Then the script runs,
// and `diagnostics` is told how the run went: its warnings, and how it ended, running out of
// memory included. A failed write to `out` is told last. Returns the exit status.
template <class maker, class loader>
exitStatus runReported(writer& out, report& diagnostics, maker&& make, loader&& load) {
  const scripter* script = nullptr;
  exitStatus status = finished;
  bool outOfMemory = false;
  try {
    scripter& made = make([&diagnostics](const scriptWarning& warning) {
      return diagnostics.warning(warning.lineNumber, warning.column, warning.message, warning.line);
    });
    script = &made;
    // A script that could not be read leaves the scripter with no lines, so the run still writes
    // the header "source lines : 0" and the closing line end.
    const std::error_code loadFailure = load(made);
    const stopOrNone stop = made.run();
    if (loadFailure) {
      diagnostics.unreadable(made.warningCount(), loadFailure);
      status = failed;
    } else if (stop) {
      diagnostics.stopped(made.warningCount(), stop->lineNumber, stop->column, stop->reason,
                          stop->line);
      status = scriptStopped;
    } else {
      diagnostics.finished(made.warningCount());
    }
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  } catch (const std::length_error&) {
    // A string asked to outgrow what it can address: where addresses are 32 bits, doubling a
    // string of a gigabyte asks for more than a string may hold before memory runs out.
    outOfMemory = true;
  } catch (const std::system_error& failure) {
    // The script's file, read on as its lines run, failed or changed: the run ends there.
    diagnostics.unreadable(script == nullptr ? 0 : script->warningCount(), failure.code());
    status = failed;
  }
  if (outOfMemory) {
    diagnostics.outOfMemory(script == nullptr ? 0 : script->warningCount());
    status = failed;
  }
  // What is left to learn is whether a write failed, once every byte has been handed over.
  out.flush();
  if (out.error() != 0) {
    diagnostics.writeError(out.error());
    status = failed;
  }
  return status;
}
