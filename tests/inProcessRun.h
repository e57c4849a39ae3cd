#pragma once
#include <string>
#include <utility>
#include <vector>

#include "interpreter/scripter.h"
#include "io/writer.h"

// Runs a script text in this process, in a fresh scripter, and keeps every byte it writes and
// every warning it gives, each as "LINE:COLUMN: MESSAGE" beside the line it quotes. With noSink
// the scripter is given no sink, as a run that nobody warns.
struct inProcessRun {
  enum sinkKind { recording, noSink };

  explicit inProcessRun(std::string text, sinkKind sink = recording)
      : script(
            out, sink == noSink ? warningSink() : [this](const scriptWarning& w) {
              warnings.push_back(std::to_string(w.lineNumber) + ":" + std::to_string(w.column) +
                                 ": " + w.message);
              lines.emplace_back(w.line);
              return true;
            }) {
    script.loadString(std::move(text));
    stop = script.run();
  }

  std::string output;
  writer out{output};
  std::vector<std::string> warnings;
  std::vector<std::string> lines;  // the line each warning quotes
  scripter script;
  stopOrNone stop;
};
