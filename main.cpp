// The program entry: load test.script from the current directory, run it, and tell on stderr how
// the run went; the exit status says how it ended.
#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <utility>

#include "interpreter/scriptRun.h"
#include "interpreter/scripter.h"
#include "io/report.h"
#include "io/writer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// In the browser each diagnostic also reaches the page as a record, through the module's
// onDiagnostic when the page gave one: {severity, line, column, message, text}, the last two as
// bytes. Addresses are read unsigned, since memory may grow past 2 GiB.
// clang-format off
EM_JS(void, tellPage, (int level, double lineNumber, double column, const char* message,
                       int messageLength, const char* text, int textLength), {
  if (typeof Module.onDiagnostic !== 'function') return;
  const bytes = (at, length) => HEAPU8.slice(at >>> 0, (at >>> 0) + (length >>> 0));
  Module.onDiagnostic({
    severity: ['warning', 'stop', 'failure'][level],
    line: lineNumber,
    column: column,
    message: bytes(message, messageLength),
    text: bytes(text, textLength),
  });
});
// clang-format on
#endif

namespace {

constexpr char scriptName[] = "test.script";

void writeToStderr(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

}  // namespace

int main() {
  // Without memory for its buffer, it writes unbuffered rather than throwing.
  writer out(STDOUT_FILENO);
  // Each diagnostic comes after the stdout of the lines before it, on a shared terminal or file.
  auto toStderr = [&out]([[maybe_unused]] const diagnostic& record, std::string_view text) {
    out.flush();
    writeToStderr(text);
#ifdef __EMSCRIPTEN__
    tellPage(static_cast<int>(record.level), static_cast<double>(record.lineNumber),
             static_cast<double>(record.column), record.message.data(),
             static_cast<int>(record.message.size()), text.data(), static_cast<int>(text.size()));
#endif
  };
  report diagnostics(diagnosticSink::to(toStderr), scriptName);
  return runReported(
      out, diagnostics,
      [&out](warningSink warnings) -> scripter& {
        // Kept reachable to the end: its store can hold millions of variables, and freeing them
        // one by one at exit would buy nothing.
        static scripter* kept = new scripter(out, std::move(warnings));
        return *kept;
      },
      [](scripter& script) { return script.loadFile(scriptName); });
}
