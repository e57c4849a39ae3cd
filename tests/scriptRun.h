#pragma once
#include <string>

#include "interpreter/scripter.h"
#include "io/writer.h"

// Runs a script text in-process and keeps every byte it writes.
struct scriptRun {
  explicit scriptRun(std::string text) : script(out) {
    script.loadString(std::move(text));
    stop = script.run();
  }

  std::string output;
  writer out{output};
  scripter script;
  stopOrNone stop;
};
