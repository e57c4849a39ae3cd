#pragma once
#include <string>
#include <utility>

#include "interpreter/scripter.h"
#include "io/writer.h"

// Runs a script text in this process, in a fresh scripter, and keeps every byte it writes.
struct inProcessRun {
  explicit inProcessRun(std::string text) : script(out) {
    script.loadString(std::move(text));
    stop = script.run();
  }

  std::string output;
  writer out{output};
  scripter script;
  stopOrNone stop;
};
