// The report: the warnings it shows and the one line that counts the rest, and the form of every
// diagnostic, as the record a reader takes and as the bytes of stderr.
#include "io/report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "tests/diagnosticText.h"
#include "tests/recordingSink.h"

namespace {

// Shared by the calls and the expected records and text, so that they can't drift apart.
const std::string subReserved = "sub is reserved and does nothing";

// Gives `report` `count` warnings about lines of "sub", the first on line 1.
void giveWarnings(report& diagnostics, std::uint64_t count) {
  // Goes on past the cap, ignoring what warning returns. The line number is also the number of
  // warnings given so far, and a count of 0 gives none.
  for (std::uint64_t i = 1; i <= count; ++i) diagnostics.warning(i, 1, subReserved, "sub");
}

}  // namespace

// The cap is inclusive: warning number cap is still shown but returns false, and the one after it
// returns false and leaves no record.
TEST(report, showsWarningsUpToItsCapAndThenTakesNoMore) {
  recordingSink sink;
  // The report writes into this very sink, which the test reads afterwards. The sink is declared
  // first, so it outlives the report.
  report diagnostics(diagnosticSink::to(sink), "test.script");
  std::string shown;
  for (std::uint64_t i = 1; i <= report::cap; ++i) {
    SCOPED_TRACE(i);
    // The last warning it shows is the one where it says it takes no more.
    EXPECT_EQ(diagnostics.warning(i, 1, subReserved, "sub"), i < report::cap);
    shown += warningAt(i, 1, subReserved, "sub");
  }
  EXPECT_FALSE(diagnostics.warning(report::cap + 1, 1, subReserved, "sub"));
  EXPECT_EQ(sink.records.size(), report::cap);
  EXPECT_EQ(sink.records.back(), (keptRecord{severity::warning, report::cap, 1, subReserved}));
  EXPECT_EQ(sink.text, shown);
}

TEST(report, countsTheWarningsNotShownBeforeEachEnding) {
  const std::string count = "scripter: test.script: warning: 3 more warnings not shown\n";
  const keptRecord counted{severity::warning, 0, 0, "3 more warnings not shown"};
  const struct {
    const char* what;
    // Ends the report, given the total number of warnings, shown or not.
    std::function<void(report&, std::uint64_t)> end;
    std::vector<keptRecord> records;  // after the count, if any
    std::string text;
  } cases[] = {
      {"finished", [](report& r, std::uint64_t warnings) { r.finished(warnings); }, {}, ""},
      {"stopped",
       [](report& r, std::uint64_t warnings) {
         // The line comes with its carriage return, while the expected text is built from the line
         // without it. Column 7 is where the third word, "7", starts, counting from 1.
         r.stopped(warnings, 107, 7, "\"=\" expected as the third word of set", "set y 7\r");
       },
       {{severity::stop, 107, 7, "\"=\" expected as the third word of set"}},
       stopAt(107, 7, "\"=\" expected as the third word of set", "set y 7")},
      {"unreadable",
       [](report& r, std::uint64_t warnings) {
         // The reason is the error code's own message, and the script's name goes before it in the
         // text; running out of memory names no script.
         r.unreadable(warnings, std::error_code(EACCES, std::generic_category()));
       },
       {{severity::failure, 0, 0, "Permission denied"}},
       "scripter: test.script: Permission denied\n"},
      {"out of memory",
       [](report& r, std::uint64_t warnings) { r.outOfMemory(warnings); },
       {{severity::failure, 0, 0, "out of memory"}},
       "scripter: out of memory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // With no warnings, or exactly as many as the cap, nothing was held back and no count may
    // appear. With cap + 3, the count is 3.
    for (const std::uint64_t warnings : {std::uint64_t{0}, report::cap, report::cap + 3}) {
      SCOPED_TRACE(std::to_string(warnings) + " warnings");
      // Each run needs a new report, because a report tells its count only once.
      recordingSink sink;
      report diagnostics(diagnosticSink::to(sink), "test.script");
      giveWarnings(diagnostics, warnings);
      // Marks where the warnings end, so that only what the ending itself adds is compared below.
      const std::size_t shown = sink.records.size();
      const std::string shownText = sink.text;
      c.end(diagnostics, warnings);
      const bool past = warnings > report::cap;
      std::vector<keptRecord> records = c.records;
      // The count comes ahead of the ending's own record, as it does in the text.
      if (past) records.insert(records.begin(), counted);
      EXPECT_EQ(std::vector<keptRecord>(sink.records.begin() + static_cast<std::ptrdiff_t>(shown),
                                        sink.records.end()),
                records);
      EXPECT_EQ(sink.text.substr(shownText.size()), (past ? count : "") + c.text);
    }
  }
}

TEST(report, countsOnceThoughTwoEndingsFollowAndTellsAWriteErrorAlone) {
  // A stop whose text could not be built for want of memory is followed by running out.
  recordingSink sink;
  report diagnostics(diagnosticSink::to(sink), "test.script");
  giveWarnings(diagnostics, report::cap + 1);
  // Drops the warnings shown so far. The report still points at this object, so the endings land
  // in it.
  sink = {};
  // The total passed here decides the count, not the calls made: cap + 1 warnings were given, but
  // cap + 2 less the cap shown makes 2.
  diagnostics.stopped(report::cap + 2, 102, 1, "add needs a name and a value after it", "add");
  // The same total again must not bring a second count.
  diagnostics.outOfMemory(report::cap + 2);
  // Takes an errno value and no total, so it has no count to tell.
  diagnostics.writeError(ENOSPC);
  EXPECT_EQ(sink.records, (std::vector<keptRecord>{
                              {severity::warning, 0, 0, "2 more warnings not shown"},
                              {severity::stop, 102, 1, "add needs a name and a value after it"},
                              {severity::failure, 0, 0, "out of memory"},
                              {severity::failure, 0, 0, "write error: No space left on device"}}));
  EXPECT_EQ(sink.text, "scripter: test.script: warning: 2 more warnings not shown\n" +
                           stopAt(102, 1, "add needs a name and a value after it", "add") +
                           "scripter: out of memory\nscripter: write error: No space left on "
                           "device\n");
}

// Bytes are escaped one by one: ESC becomes \x1b while the "[2J" after it stays, and the three
// bytes of U+202E become three escapes. The record carries the escaped message; the text also
// escapes the script line it quotes. The column stays that of the raw line, 5 for the word after
// "add ".
TEST(report, escapesScriptBytesInTheRecordAsInTheText) {
  recordingSink sink;
  report diagnostics(diagnosticSink::to(sink), "test.script");
  EXPECT_TRUE(diagnostics.warning(3, 1, "unknown command \"\x1b[2J\"", "\x1b[2J"));
  // One warning in total, and it was shown, so no count comes before the stop.
  diagnostics.stopped(1, 4, 5, "add creates \"\xe2\x80\xae\" only from a literal",
                      "add \xe2\x80\xae x");
  EXPECT_EQ(sink.records,
            (std::vector<keptRecord>{
                {severity::warning, 3, 1, "unknown command \"\\x1b[2J\""},
                {severity::stop, 4, 5, "add creates \"\\xe2\\x80\\xae\" only from a literal"}}));
  EXPECT_EQ(sink.text, warningAt(3, 1, "unknown command \"\\x1b[2J\"", "\\x1b[2J") +
                           stopAt(4, 5, "add creates \"\\xe2\\x80\\xae\" only from a literal",
                                  "add \\xe2\\x80\\xae x"));
}

TEST(report, countsAWarningWhoseTextCouldNotBeHandedOverAsNotShown) {
  // Memory runs out while the first warning is on its way: it was not shown, so the count tells it.
  recordingSink recorded;
  // Makes only the first call fail; later ones reach the recorder.
  bool full = true;
  auto sink = [&](const diagnostic& record, std::string_view bytes) {
    if (full) {
      full = false;
      // Thrown before anything is recorded, so the warning leaves no trace in the sink.
      throw std::bad_alloc();
    }
    recorded(record, bytes);
  };
  report diagnostics(diagnosticSink::to(sink), "test.script");
  // The exception passes through warning to its caller, and the report must not have counted the
  // warning as shown by then.
  EXPECT_THROW(diagnostics.warning(1, 1, subReserved, "sub"), std::bad_alloc);
  // One warning in total less none shown leaves 1 to tell, although the cap was never reached.
  diagnostics.outOfMemory(1);
  EXPECT_EQ(recorded.records,
            (std::vector<keptRecord>{{severity::warning, 0, 0, "1 more warnings not shown"},
                                     {severity::failure, 0, 0, "out of memory"}}));
  EXPECT_EQ(recorded.text,
            "scripter: test.script: warning: 1 more warnings not shown\nscripter: out of memory\n");
}
