// One run as main makes it: each way it can end, told through the report in order, and the exit
// status it gives; every record and every byte of stderr kept.
#include "interpreter/scriptRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "interpreter/scripter.h"
#include "io/fileDescriptor.h"
#include "io/report.h"
#include "io/writer.h"
#include "tests/diagnosticText.h"
#include "tests/listing.h"
#include "tests/recordingSink.h"
#include "tests/temporaryFolder.h"

namespace {

using scriptLoader = std::function<std::error_code(scripter&)>;

// A loader that loads `text` as the script.
scriptLoader loads(std::string text) {
  return [text = std::move(text)](scripter& script) {
    script.loadString(text);
    return std::error_code();
  };
}

// How the run is set up besides its loader.
struct runSetup {
  int fd = -1;                     // where the scripter writes; -1 for a string
  bool makeThrows = false;         // making the scripter throws std::bad_alloc
  std::uint64_t sinkThrowsAt = 0;  // the sink throws std::bad_alloc at this warning; 0 never
};

// One run through runReported, every diagnostic recorded.
struct reportedRun {
  explicit reportedRun(const scriptLoader& load, runSetup setup = {})
      : out(setup.fd < 0 ? std::make_unique<writer>(output) : std::make_unique<writer>(setup.fd)) {
    status = runReported(
        *out, diagnostics,
        [&](warningSink warnings) -> scripter& {
          if (setup.makeThrows) throw std::bad_alloc();
          if (setup.sinkThrowsAt == 0) return made.emplace(*out, std::move(warnings));
          // As an allocation that fails inside the run: the sink hands every warning on and
          // wants more, so that the scripter counts each one, until it throws.
          return made.emplace(*out, [warnings, at = setup.sinkThrowsAt, calls = std::uint64_t{0}](
                                        const scriptWarning& warning) mutable {
            warnings(warning);
            if (++calls == at) throw std::bad_alloc();
            return true;
          });
        },
        load);
  }

  std::string output;
  std::unique_ptr<writer> out;
  recordingSink sink;
  report diagnostics{diagnosticSink::to(sink), "test.script"};
  std::optional<scripter> made;
  exitStatus status;
};

const std::string subReserved = "sub is reserved and does nothing";

// `count` lines of "sub", each a line that warns.
std::string subLines(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "sub\n";
  return lines;
}

// The warnings of the first `count` lines of subLines that are shown, as records and as text.
std::vector<keptRecord> subRecords(int count) {
  std::vector<keptRecord> records;
  for (int i = 1; i <= count; ++i)
    records.push_back({severity::warning, static_cast<std::uint64_t>(i), 1, subReserved});
  return records;
}
std::string subText(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += warningAt(i, 1, subReserved, "sub");
  return text;
}

keptRecord notShown(int count) {
  return {severity::warning, 0, 0, std::to_string(count) + " more warnings not shown"};
}
std::string notShownText(int count) {
  return "scripter: test.script: warning: " + std::to_string(count) + " more warnings not shown\n";
}

const keptRecord outOfMemory{severity::failure, 0, 0, "out of memory"};

// Appends `more` to `records`.
std::vector<keptRecord> then(std::vector<keptRecord> records, const std::vector<keptRecord>& more) {
  records.insert(records.end(), more.begin(), more.end());
  return records;
}

}  // namespace

TEST(runReported, finishesAndThenCountsTheWarningsNotShown) {
  const struct {
    const char* what;
    int warnings;
    std::vector<keptRecord> records;
    std::string text;
  } cases[] = {
      {"no warning", 0, {}, ""},
      {"warnings up to the cap", 100, subRecords(100), subText(100)},
      {"warnings past it", 102, then(subRecords(100), {notShown(2)}),
       subText(100) + notShownText(2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const reportedRun run(loads(subLines(c.warnings) + "dump\n"));
    EXPECT_EQ(run.sink.records, c.records);
    EXPECT_EQ(run.sink.text, c.text);
    EXPECT_EQ(run.output,
              "source lines : " + std::to_string(c.warnings + 2) + "\n\n" + emptyListing + "\n");
    EXPECT_EQ(run.status, finished);
  }
}

TEST(runReported, tellsAStopAfterTheCount) {
  const std::string reason = "\"=\" expected as the third word of set";
  const reportedRun run(loads(subLines(101) + "set x 5\ndump\n"));
  EXPECT_EQ(run.sink.records,
            then(subRecords(100), {notShown(1), {severity::stop, 102, 7, reason}}));
  EXPECT_EQ(run.sink.text, subText(100) + notShownText(1) + stopAt(102, 7, reason, "set x 5"));
  EXPECT_EQ(run.output, "source lines : 104\n\nerror \n");
  EXPECT_EQ(run.status, scriptStopped);
}

TEST(runReported, tellsAScriptThatCannotBeRead) {
  const reportedRun run([](scripter&) { return std::error_code(ENOENT, std::generic_category()); });
  EXPECT_EQ(run.sink.records,
            (std::vector<keptRecord>{{severity::failure, 0, 0, "No such file or directory"}}));
  EXPECT_EQ(run.sink.text, "scripter: test.script: No such file or directory\n");
  EXPECT_EQ(run.output, "source lines : 0\n\n\n");
  EXPECT_EQ(run.status, failed);
}

TEST(runReported, tellsAScriptFileThatChangedAsItRanAndEndsTheRunThere) {
  const temporaryFolder folder;
  const std::filesystem::path file = folder.write("test.script", subLines(1) + "dump\n" + "dump\n");
  const reportedRun run([&](scripter& script) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const std::error_code loaded = script.loadOpenFile(fileDescriptor(fd), 4);
    folder.write("test.script", subLines(1) + "dump\n");  // a line shorter once it was counted
    return loaded;
  });
  // The file is read again after the change: no line runs.
  EXPECT_EQ(run.sink.records, (std::vector<keptRecord>{{severity::failure, 0, 0,
                                                        "the file changed while the script ran"}}));
  EXPECT_EQ(run.sink.text, "scripter: test.script: the file changed while the script ran\n");
  EXPECT_EQ(run.output, "source lines : 4\n\n");
  EXPECT_EQ(run.status, failed);
}

TEST(runReported, tellsRunningOutOfMemoryWhereverItHappens) {
  const struct {
    const char* what;
    scriptLoader load;
    runSetup setup;
    std::vector<keptRecord> records;
    std::string text;
    std::string output;
  } cases[] = {
      {"making the scripter",
       loads("dump\n"),
       {.makeThrows = true},
       {outOfMemory},
       "scripter: out of memory\n",
       ""},
      {"a loader that throws std::bad_alloc",
       [](scripter&) -> std::error_code { throw std::bad_alloc(); },
       {},
       {outOfMemory},
       "scripter: out of memory\n",
       ""},
      // A string asked to outgrow what it can address, as doubling a string of a gigabyte asks
      // where addresses are 32 bits.
      {"a loader that throws std::length_error",
       [](scripter&) -> std::error_code { throw std::length_error("basic_string::_M_create"); },
       {},
       {outOfMemory},
       "scripter: out of memory\n",
       ""},
      {"the run, with warnings past the cap",
       loads(subLines(150) + "dump\n"),
       {.sinkThrowsAt = 120},
       then(subRecords(100), {notShown(20), outOfMemory}),
       subText(100) + notShownText(20) + "scripter: out of memory\n",
       "source lines : 152\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const reportedRun run(c.load, c.setup);
    EXPECT_EQ(run.sink.records, c.records);
    EXPECT_EQ(run.sink.text, c.text);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.status, failed);
  }
}

TEST(runReported, tellsAWriteErrorLast) {
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  const keptRecord writeError{severity::failure, 0, 0, "write error: No space left on device"};
  const std::string writeErrorText = "scripter: write error: No space left on device\n";
  const std::string reason = "\"=\" expected as the third word of set";
  const struct {
    const char* what;
    std::string script;
    std::vector<keptRecord> records;
    std::string text;
  } cases[] = {
      {"a run that finished", "dump\n", {writeError}, writeErrorText},
      {"a stop after warnings past the cap", subLines(101) + "set x 5\n",
       then(subRecords(100), {notShown(1), {severity::stop, 102, 7, reason}, writeError}),
       subText(100) + notShownText(1) + stopAt(102, 7, reason, "set x 5") + writeErrorText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const reportedRun run(loads(c.script), {.fd = full});
    EXPECT_EQ(run.sink.records, c.records);
    EXPECT_EQ(run.sink.text, c.text);
    EXPECT_EQ(run.status, failed);
  }
  close(full);
}
