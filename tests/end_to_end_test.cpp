/*
 * Runs the scripter binary on short scripts and compares its exact stdout, stderr and exit status
 * with expected text, held in tables or in recorded files. The tests of where stdout goes pass
 * runOptions, which can put it on stderr's file, a full device, a closed descriptor, a terminal or
 * a pipe. Two of them watch the timing: they start the child, give up their own copy of its output
 * end, read the other end through readAtLeast while it works, and then collect its result. The
 * golden suite builds its list of cases from the .script files in GOLDEN_DIR.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/binaryRun.h"
#include "tests/bothRuns.h"
#include "tests/diagnosticText.h"
#include "tests/listing.h"
#include "tests/pseudoTerminal.h"

namespace {

// The count is the number of line feeds plus one: "dump" without a line feed has 1, as an empty
// script has, and "dump\n" has 2.
const std::string header1 = "source lines : 1\n\n";

// The bytes `fd` gives until it has given at least `size` of them, or reaches its end; bounded by
// hungAfter. A pseudo-terminal whose other side has closed reads as an error, which ends it too.
std::string readAtLeast(int fd, std::size_t size) {
  // Set once, so the limit holds for the whole call and bytes that trickle in do not extend it.
  const auto deadline = std::chrono::steady_clock::now() + hungAfter;
  std::string bytes;
  char chunk[4096];
  while (bytes.size() < size) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    // poll gives 0 on a timeout and -1 on an error, and both count as a failure here. A closed
    // other side still makes it return 1, so that read can report the end. The time left is tested
    // first because a negative timeout would make poll wait without limit.
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1) {
      ADD_FAILURE() << "no output for " << hungAfter.count() << " s";
      break;
    }
    // One read takes whatever is waiting, up to a chunk, so the result can be longer than `size`.
    // The test on a pipe relies on this to see the byte that follows the header.
    const ssize_t got = read(fd, chunk, sizeof chunk);
    // An early end adds no failure here; the short text shows up in the caller's comparison.
    if (got <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return bytes;
}

// A script whose header comes a few tenths of a second before its last line end, and the two.
struct slowScript {
  // The first add creates x from a literal and the others add to it, so the run writes nothing
  // between the header and the closing line end. The length of the loop makes the gap in time that
  // the terminal test needs.
  slowScript() {
    for (int i = 0; i < 3000000; ++i) text += "add x 1\n";
  }
  std::string text;
  // 3000000 line feeds plus one, so it must change with the bound of the loop above.
  std::string header = "source lines : 3000001\n\n";
  std::string end = "\n";
};

}  // namespace

// A run that reaches the end of its script writes one more line feed after everything else. Three
// line feeds therefore give "source lines : 4\n\n\n": two belong to the header and the third is
// that closing one.
TEST(runLoop, countsLinesSkipsBlanksAndComments) {
  // Line feeds alone make the count. A carriage return before one is dropped with the line end,
  // while one inside a line parts two tokens, so "dump\rx\r" is a single line that runs dump and
  // ignores x.
  const outputCase cases[] = {
      {"empty file", "", "source lines : 1\n\n\n"},
      {"dump and a line feed", "dump\n", "source lines : 2\n\n" + emptyListing + "\n"},
      {"no final line feed", "dump", header1 + emptyListing + "\n"},
      {"only line feeds", "\n\n\n", "source lines : 4\n\n\n"},
      {"comments and blanks", "# a\n   # b\n\n \n  \n   \nx\n", "source lines : 8\n\n\n"},
      {"tab before a comment is no comment", "\t# dump\n", "source lines : 2\n\n\n"},
      {"tab before dump: the first token is empty", "\tdump\n", "source lines : 2\n\n\n"},
      {"CR LF lines", "dump\r\n# c\r\n\r\nDUMP\r\n",
       "source lines : 5\n\n" + emptyListing + emptyListing + "\n"},
      {"CR-only file is one line, and CR separates tokens", "dump\rx\r",
       header1 + emptyListing + "\n"},
      {"command words in any case, extra tokens ignored", "DUMP\nDump\ndUmP extra tokens\n",
       "source lines : 4\n\n" + emptyListing + emptyListing + emptyListing + "\n"},
      {"unknown words, sub and quoted words do nothing", "sub x 1\nprint x\n\"dump\"\nd\n",
       "source lines : 5\n\n\n"},
      {"a line of one character trims away", "d\n#\n \n", "source lines : 4\n\n\n"},
      {"leading and trailing spaces", "   dump   \n", "source lines : 2\n\n" + emptyListing + "\n"},
      {"high bytes are ordinary", "\xff\xfe dump\ndump \xc3\xa9\n",
       "source lines : 3\n\n" + emptyListing + "\n"},
  };
  for (const auto& c : cases) expectOutputInBothRuns(c);
}

// A traced statement gets two line ends: one after its echoed words, under the flag as it was
// before the statement, and one after it has run, under the flag as it is then. So debug on shows
// just the second and debug off just the first. Comments and blank lines get a single one.
TEST(trace, echoesEachLineUnderTheFlagItStartedWith) {
  const outputCase cases[] = {
      {"switching on writes only an empty line", "debug on\n", "source lines : 2\n\n\n1 : \n\n"},
      {"switching off is echoed with no line end from the run", "debug on\ndebug off\ndump\n",
       "source lines : 4\n\n\n1 : debug off \n" + emptyListing + "\n"},
      {"statements and dump", "debug on\nset x = 5\ndump\n",
       "source lines : 4\n\n\n1 : set x = 5 \n\n2 : dump \n" + listing({"x:5"}) + "\n3 : \n\n"},
      {"a comment echoes the trimmed line", "Debug ON\n  # note  \n",
       "source lines : 3\n\n\n1 : # note\n2 : \n\n"},
      {"a CR LF comment keeps its carriage return", "debug on\r\n# c\r\n",
       "source lines : 3\n\n\n1 : # c\r\n2 : \n\n"},
      {"empty and one-character lines", "debug true\n\nx\n",
       "source lines : 4\n\n\n1 : \n2 : \n3 : \n\n"},
      {"two spaces are two empty tokens", "debug on\n  \n",
       "source lines : 3\n\n\n1 :   \n\n2 : \n\n"},
      {"a tab before dump runs nothing", "debug on\n\tdump\n",
       "source lines : 3\n\n\n1 :  dump \n\n2 : \n\n"},
      {"unknown words are still echoed", "debug on\nHello World\n",
       "source lines : 3\n\n\n1 : Hello World \n\n2 : \n\n"},
      {"quotes stay in the echo", "debug on\nset s = \"a b\"\n",
       "source lines : 3\n\n\n1 : set s = \"a b\" \n\n2 : \n\n"},
  };
  for (const auto& c : cases) expectOutputInBothRuns(c);
}

TEST(trace, numbersLinesPastEachPowerOfTenAndAfterAnUntracedStretch) {
  std::string script = "debug on\n";
  // 1 debug on, 104 comments, 1 debug off, 10 comments, 1 debug on and 1 comment make 118 line
  // feeds, hence 119.
  std::string out = "source lines : 119\n\n\n";
  for (int line = 1; line <= 104; ++line) {
    script += "# c\n";
    out += std::to_string(line) + " : # c\n";
  }
  script += "debug off\n";
  out += "105 : debug off \n";
  for (int line = 106; line <= 115; ++line) script += "# c\n";
  script += "debug on\n# c\n";
  out += "\n117 : # c\n118 : \n\n";
  expectOutputInBothRuns({"a hundred lines traced, ten not, then two", script, out});
}

// The word right after debug decides, in any case. Two spaces make that word empty, and quotes
// stay part of it, so both leave the trace off.
TEST(trace, isSwitchedOnOnlyByOnOrTrue) {
  const struct {
    // Holds its own leading space, since it is pasted straight after "debug"; the empty operand
    // leaves the command word alone on its line.
    std::string operand;
    bool on;
  } cases[] = {
      {" ON", true},   {" True", true},     {" off", false}, {" FALSE", false},
      {" on\r", true}, {" on extra", true}, {" 1", false},   {" yes", false},
      {"  on", false}, {" \"on\"", false},  {"", false},
  };
  for (const auto& c : cases) {
    expectOutputInBothRuns({c.operand.c_str(), "debug" + c.operand + "\ndump\n",
                            "source lines : 3\n\n" + std::string(c.on ? "\n1 : dump \n" : "") +
                                emptyListing + (c.on ? "\n2 : \n\n" : "\n")});
  }
}

// Shows both kinds of add: 5 and 3 are summed to 8, while "ab" and "cd" are joined to abcd. The
// listing gives strings without their quotes.
TEST(statements, runTheFiveLineExample) {
  // Its listing spelt out, as a check on the listing helper that the other tests use.
  expectInBothRuns(
      {"the five-line example", "set x = 5\nset s = \"ab\"\nadd x 3\nadd s \"cd\"\ndump\n",
       "source lines : 6\n\n\n----------------\nDump [2]\nx:8\ns:abcd\n----------------\n\n"});
}

// A fatal error ends the run with status 1, without the closing line feed, and the dump on a later
// line does not run. The listing in the add rows comes from the failing add itself: "add x\n" has
// no dump and still gets one.
TEST(statements, stopTheRunAtTheirFatalErrors) {
  const std::string setStop = "\"=\" expected as the third word of set";
  // Fits scripts with exactly three line feeds; a row that uses it must keep to that.
  const std::string stopped = "source lines : 4\n\nerror \n";
  // Columns count from 1. In "   set x := 5" the three leading spaces, set, x and the spaces
  // between them fill nine, so := stands at 10. A missing word is placed just past the trimmed
  // text, as in "add x", which gives 6.
  const binaryCase cases[] = {
      // Spelt out, as a check on the diagnostic helpers that the other rows use.
      {"set without =", "set x 5", header1 + "error \n",
       "scripter: test.script:1:7: " + setStop + "\n    1 | set x 5\n      |       ^\n", 1},
      {"leading spaces count in the column", "set a = 1\n   set x := 5\ndump\n", stopped,
       stopAt(2, 10, setStop, "   set x := 5"), 1},
      {"a CR LF line", "set a = 1\r\nset x 5\r\ndump\r\n", stopped,
       stopAt(2, 7, setStop, "set x 5"), 1},
      {"a missing third word", "debug on\nset  \ndump\n",
       "source lines : 4\n\n\n1 : set \nerror \n", stopAt(2, 4, setStop, "set  "), 1},
      {"an empty third word", "#\nset \"a\" = 1\ndump\n", stopped,
       stopAt(2, 8,
              "\"=\" expected as the third word of set; the space after a closing quote makes an "
              "empty word",
              "set \"a\" = 1"),
       1},
      // The caret's line keeps the tabs of the line it points into: no helper writes that.
      {"tabs after the command word", "#\nset\tx\t5 \ndump\n", stopped,
       "scripter: test.script:2:7: " + setStop + "\n    2 | set\tx\t5 \n      |    \t \t^\n", 1},
      // \x01 is four columns wide as shown, so the caret sits three past the column less one.
      {"a control byte is escaped", "#\nset \x01 \x02\ndump\n", stopped,
       diagnosticAt(2, 7, setStop, "set \\x01 \\x02", 9), 1},
      {"add to a new name from a name", "set x = 1\nadd y x\ndump\n",
       "source lines : 4\n\ndon't hav name : y\n" + listing({"x:1"}),
       stopAt(2, 7, "add creates \"y\" only from a literal, and \"x\" is a name", "add y x"), 1},
      {"add to a new name from the empty token", "set a = 1\nadd x  3\ndump\n",
       "source lines : 4\n\ndon't hav name : x\n" + listing({"a:1"}),
       stopAt(2, 7,
              "add creates \"x\" only from a literal, and the value is empty; two spaces make an "
              "empty word",
              "add x  3"),
       1},
      {"add with no value", "add x\n", "source lines : 2\n\ndon't hav name : x\n" + emptyListing,
       stopAt(1, 6, "add creates \"x\" only from a literal, and there is no value after \"x\"",
              "add x"),
       1},
  };
  for (const auto& c : cases) expectInBothRuns(c);
}

TEST(statements, pointAtTheWordInAMegabyteLine) {
  const std::string padding(1 << 20, 'p');
  // The column is the padding plus 6: four for "set ", one for the space after the padding, and
  // one because columns start at 1. The excerpt keeps 59 + 6 + 55 = 120 columns between its dots,
  // and the caret is offset by 3 dots, 59 letters and a space, which is 63.
  expectBinaryRun(
      {"a megabyte before and after the word", "set " + padding + " := 5 " + padding + "\n",
       "source lines : 2\n\nerror \n",
       diagnosticAt(1, padding.size() + 6, "\"=\" expected as the third word of set",
                    "..." + padding.substr(0, 59) + " := 5 " + padding.substr(0, 55) + "...", 63),
       1});
}

TEST(statements, writeTheirOutputBeforeTheDiagnostic) {
  // With stdout and stderr on one file, stdout's bytes come first on every failure path.
  runOptions together;
  together.stdoutKind = runOptions::withStderr;
  EXPECT_EQ(runBinary("dump\nset x 5\n", together).out,
            "source lines : 3\n\n" + emptyListing + "error \n" +
                stopAt(2, 7, "\"=\" expected as the third word of set", "set x 5"));
  // No test.script is written to this folder, so the binary cannot open one. The count is then 0,
  // which tells a missing file from an empty one, whose count is 1.
  temporaryFolder folder;
  EXPECT_EQ(runBinaryIn(folder, together).out,
            "source lines : 0\n\n\nscripter: test.script: No such file or directory\n");
}

// On Linux a write to /dev/full fails for lack of space, and one to a closed descriptor fails as a
// bad descriptor. The two messages differ, so the rows show that the system's own reason is passed
// on.
TEST(output, reportsStandardOutputThatCannotBeWritten) {
  const struct {
    const char* what;
    runOptions::outputKind stdoutKind;
    std::string script;
    std::string err;
  } cases[] = {
      {"stdout on /dev/full", runOptions::toDevFull, "dump\n",
       "scripter: write error: No space left on device\n"},
      {"stdout closed", runOptions::closed, "dump\n",
       "scripter: write error: Bad file descriptor\n"},
      // A failed script and a failed output: both are told, and the status is the worse one.
      {"a stop, with stdout on /dev/full", runOptions::toDevFull, "set x 5\n",
       stopAt(1, 7, "\"=\" expected as the third word of set", "set x 5") +
           "scripter: write error: No space left on device\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    runOptions options;
    options.stdoutKind = c.stdoutKind;
    const runResult result = runBinary(c.script, options);
    EXPECT_EQ(result.err, c.err);
    // Status 2 holds for the stopped script as well, though its stop would give 1 if the output
    // could be written.
    EXPECT_EQ(result.status, 2);
  }
}

TEST(output, isFlushedAtEachLineEndOnATerminal) {
  // The expected text has bare line feeds, so this terminal must not turn them into CR LF pairs.
  pseudoTerminal pty;
  if (!pty.opened()) GTEST_SKIP() << "no pseudo-terminal";
  // The long run keeps the two writes apart. If the header and the last line end came in one read,
  // the first comparison would see a byte too many.
  const slowScript script;
  temporaryFolder folder;
  folder.write("test.script", script.text);
  runOptions onTerminal;
  onTerminal.stdoutKind = runOptions::toDescriptor;
  onTerminal.descriptor = pty.screen;
  const pid_t child = startBinaryIn(folder, onTerminal);
  // Done after the start, when the child has its own copy. A copy kept open here would hide the
  // end of the output, and a short output would then cost the full wait.
  pty.closeScreen();
  // The header arrives while the binary works on: its last line end has not come yet.
  EXPECT_EQ(readAtLeast(pty.terminal, script.header.size()), script.header);
  const runResult result = finishBinaryIn(folder, child, onTerminal);
  EXPECT_EQ(readAtLeast(pty.terminal, script.end.size()), script.end);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

// The read asks for the 24 bytes of the header and expects 25. A binary that flushed the header by
// itself would hand over just those 24 while it worked on, and the comparison would fail.
TEST(output, isBufferedOnAPipe) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const slowScript script;
  temporaryFolder folder;
  folder.write("test.script", script.text);
  runOptions onPipe;
  onPipe.stdoutKind = runOptions::toDescriptor;
  onPipe.descriptor = ends[1];
  const pid_t child = startBinaryIn(folder, onPipe);
  // The reader sees the end of a pipe only when no writing end is left open, this process's own
  // included.
  close(ends[1]);
  // Nothing comes before the end, and then everything at once.
  EXPECT_EQ(readAtLeast(ends[0], script.header.size()), script.header + script.end);
  const runResult result = finishBinaryIn(folder, child, onPipe);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  // Closed after the child has finished, since a write to a pipe without a reader would raise
  // SIGPIPE in it.
  close(ends[0]);
}

// Each recorded case in tests/golden: NAME.script runs as test.script, and stdout, stderr and the
// exit status must equal NAME.out, NAME.err and NAME.status.
class golden : public ::testing::TestWithParam<std::string> {};

TEST_P(golden, matchesItsRecordedOutput) {
  // replace_extension changes `base` itself, so the path goes from .script to .out, .err and
  // .status in turn, each call replacing the extension set by the one before.
  std::filesystem::path base = std::filesystem::path(GOLDEN_DIR) / GetParam();
  runResult result = runBinary(readBytes(base.replace_extension(".script")));
  EXPECT_EQ(result.out, readBytes(base.replace_extension(".out")));
  EXPECT_EQ(result.err, readBytes(base.replace_extension(".err")));
  // A .status file holds the number and a line feed, as in "1\n".
  EXPECT_EQ(std::to_string(result.status) + "\n", readBytes(base.replace_extension(".status")));
}

// Called while the tests are being registered, before one of them runs. A missing folder makes
// directory_iterator throw there.
std::vector<std::string> goldenCases() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(GOLDEN_DIR)) {
    if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
  }
  // A directory is read in no set order; sorting keeps the order of the tests the same on every
  // machine.
  std::sort(names.begin(), names.end());
  return names;
}

// The case name becomes the last part of the test's name, so a filter can pick a single recorded
// case.
INSTANTIATE_TEST_SUITE_P(recorded, golden, ::testing::ValuesIn(goldenCases()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;  // names are letters, digits and underscores
                         });
