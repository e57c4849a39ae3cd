// Lines that do nothing, or less than they say: the interpreter hands one warning for each to its
// sink, pointing at the word that explains it, and runs on as without the warning. Each table is
// walked in this process and end to end, where stderr shows the same warnings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/scripter.h"
#include "io/diagnostic.h"
#include "io/writer.h"
#include "tests/binaryRun.h"
#include "tests/bothRuns.h"
#include "tests/diagnosticText.h"
#include "tests/inProcessRun.h"
#include "tests/listing.h"

namespace {

// A script that runs to its end, and its warnings, each as "LINE:COLUMN: MESSAGE".
struct warningCase {
  // The label goes into SCOPED_TRACE, so a failed check names the row it came from.
  const char* what;
  std::string script;
  // Order and number count, since the whole list is compared at once. An empty list demands that
  // no warning comes.
  std::vector<std::string> warnings;
};

// In this process, with a sink and with none, and end to end: the warnings are the row's, and
// stdout and the status are what they are when nobody is warned.
void expectWarnings(const warningCase& c) {
  // The trace stays in scope to the end of the function, so the in-process and the end-to-end
  // checks both carry the row's label.
  SCOPED_TRACE(c.what);
  // The run without a sink is the baseline for the output. The rows don't spell out what a script
  // prints, so this shows that warning leaves the output alone, not that the output itself is
  // right.
  const inProcessRun silent(c.script, inProcessRun::noSink);
  const inProcessRun warned(c.script);
  EXPECT_EQ(warned.warnings, c.warnings);
  EXPECT_EQ(warned.output, silent.output);
  // A warned line must not end the run. A row whose script stops belongs in a stopCase instead.
  EXPECT_FALSE(warned.stop);
  EXPECT_FALSE(silent.stop);
  SCOPED_TRACE("end to end");
  const runResult result = runBinary(c.script);
  // The binary's stdout is held against the in-process output of the silent run, so a warning that
  // leaked into stdout would show up here.
  EXPECT_EQ(result.out, silent.output);
  // The expected stderr is built from the row's own list and not from what the in-process run
  // gave, so the two runs are checked independently of each other.
  EXPECT_EQ(result.err, warningsShown(c.script, c.warnings));
  // Warnings leave the exit status at 0; expectStop below wants 1 for a script that stops.
  EXPECT_EQ(result.status, 0);
}

// A one-line script that stops: where, and why.
struct stopCase {
  const char* what;
  std::string script;
  // Counted from 1 and in bytes, not characters. In "set x\xc2\xa0= 5" the no-break space takes
  // columns 6 and 7, "=" is 8 and the third word, "5", is at 10. Where the word is missing, the
  // column is the one just after the last word: 4 for "add".
  std::size_t column;
  std::string reason;
};

// In process and end to end: the stop, no warning before it, and the diagnostic on stderr.
void expectStop(const stopCase& c) {
  SCOPED_TRACE(c.what);
  const inProcessRun run(c.script);
  // ASSERT, because the lines below read through run.stop. A failure here leaves this function
  // alone; the caller's loop still goes on to its next row.
  ASSERT_TRUE(run.stop);
  EXPECT_EQ(run.stop->lineNumber, 1u);
  EXPECT_EQ(run.stop->column, c.column);
  EXPECT_EQ(run.stop->reason, c.reason);
  // A line that stops the run is told once, by the stop, and must not give a warning as well.
  EXPECT_EQ(run.warnings, std::vector<std::string>{});
  SCOPED_TRACE("end to end");
  const runResult result = runBinary(c.script);
  // Whatever was written before the stop must be the same in both runs.
  EXPECT_EQ(result.out, run.output);
  // Most scripts here have no line end: find then gives npos, and substr takes the whole script.
  // "add x\r\n" is cut to "add x\r", so the carriage return is still in the line given to
  // showColumn.
  const std::string line = c.script.substr(0, c.script.find('\n'));
  // The diagnostic is one line with place and reason, such as "scripter: test.script:1:4: add
  // needs a name and a value after it", followed by what showColumn makes of the source line and
  // the column.
  EXPECT_EQ(result.err, "scripter: test.script:1:" + std::to_string(c.column) + ": " + c.reason +
                            "\n" + showColumn(1, line, c.column));
  EXPECT_EQ(result.status, 1);
}

}  // namespace

// Covers the first word of a line. Leading spaces are skipped before the column is taken, so "
// dumpster" is reported at 3, while a tab ends an empty first word where it stands.
TEST(warnings, nameTheCommandWordThatIsNone) {
  // The first byte order mark is a literal of its own because a hex escape takes in every hex
  // digit that follows: "\xbfdump" would read the d as part of the escape. Double quotes around a
  // command word get their own message, while the single quotes of 'set' count as two letters too
  // many, so the usual hint finds "set". "sb" is one letter short of "sub", yet gets no hint, as
  // that word is never offered.
  const warningCase cases[] = {
      {"a typo, by edit distance",
       "sett x = 1\ndupm\nad x 1\ndegub on\nDMP\n",
       {"1:1: unknown command \"sett\"; did you mean \"set\"?",
        "2:1: unknown command \"dupm\"; did you mean \"dump\"?",  // a swap counts one
        "3:1: unknown command \"ad\"; did you mean \"add\"?",
        "4:1: unknown command \"degub\"; did you mean \"debug\"?",
        "5:1: unknown command \"DMP\"; did you mean \"dump\"?"}},  // letter case ignored
      {"too far from every word for a hint, and the reserved word never offered",
       "print x\nab 1\nsb\n  dumpster\nHello World\n",
       {"1:1: unknown command \"print\"" + nearNone, "2:1: unknown command \"ab\"" + nearNone,
        "3:1: unknown command \"sb\"" + nearNone, "4:3: unknown command \"dumpster\"" + nearNone,
        "5:1: unknown command \"Hello\"" + nearNone}},
      {"sub is reserved",
       "sub x 1\nSUB\n",
       {"1:1: sub is reserved and does nothing", "2:1: sub is reserved and does nothing"}},
      {"a tab is not skipped, before a command word or a comment",
       "\tdump\n  \tset x = 1\n\t# dump\n",
       {"1:1: the first word is empty: a tab is not skipped as leading spaces are",
        "2:3: the first word is empty: a tab is not skipped as leading spaces are",
        "3:1: the first word is empty: a tab is not skipped as leading spaces are"}},
      {"a carriage return first",
       "\rdump\n \rset x = 1\n",
       {"1:1: the first word is empty: the line starts with a carriage return",
        "2:2: the first word is empty: the line starts with a carriage return"}},
      {"a byte order mark",
       "\xef\xbb\xbf"
       "dump\n\xef\xbb\xbfnone\n",
       {"1:1: a byte order mark comes before \"dump\"; save the file without it",
        "2:1: unknown command \"none\" after a byte order mark; save the file without it"}},
      {"a command word in quotes, and a quoted word that is none",
       "\"dump\"\n'set' x = 1\n\"print\"\n",
       {"1:1: unknown command \"dump\": a command word takes no quotes",
        "2:1: unknown command 'set'; did you mean \"set\"?",
        "3:1: unknown command \"print\"" + nearNone}},
      {"a line of one character",
       "x\nd\r\n",
       {"1:1: a line of one character is skipped",
        "2:1: unknown command \"d\"" + nearNone}},  // d and a carriage return are two
      {"bytes that are no text, escaped",
       "\xff\xfe dump\n",
       {"1:1: unknown command \"\\xff\\xfe\"" + nearNone}},
  };
  // The checks in expectWarnings are not fatal, so a failing row doesn't keep the later ones from
  // running.
  for (const auto& c : cases) expectWarnings(c);
}

// Pins the limits of the hint: how many edits are allowed, and that the length of the typed word
// sets that number.
TEST(warnings, offerTheNearestCommandWithinTwoEdits) {
  // Replacing, adding or dropping a letter is one edit, and so is swapping two neighbours. "adxx"
  // has four letters and may be two edits from "add"; "sxx" has three and gets no hint, though it
  // is two from "set". "udpm" needs two swaps, ud and pm, to become "dump". "stex" needs a swap to
  // "setx" and the x dropped.
  const warningCase cases[] = {
      {"seven letters are two past debug; eight are too many",
       "debuggg\nDEBUGGG\ndebugggg\n",
       {"1:1: unknown command \"debuggg\"; did you mean \"debug\"?",
        "2:1: unknown command \"DEBUGGG\"; did you mean \"debug\"?",
        "3:1: unknown command \"debugggg\"" + nearNone}},
      {"two edits in a four-letter word, not in a three-letter one",
       "dxmx\nadxx\nsxx\n",
       {"1:1: unknown command \"dxmx\"; did you mean \"dump\"?",
        "2:1: unknown command \"adxx\"; did you mean \"add\"?",
        "3:1: unknown command \"sxx\"" + nearNone}},
      {"a swap and another edit, before it or after it",
       "udmpp\nxdupm\nudpm\nstex\n",
       {"1:1: unknown command \"udmpp\"; did you mean \"dump\"?",
        "2:1: unknown command \"xdupm\"; did you mean \"dump\"?",
        "3:1: unknown command \"udpm\"; did you mean \"dump\"?",
        "4:1: unknown command \"stex\"; did you mean \"set\"?"}},
  };
  for (const auto& c : cases) expectWarnings(c);
}

// In these rows set leaves the store as it was, and the warning points at the word to blame: the
// value, or the name when it already exists.
TEST(warnings, sayWhySetCreatesNothing) {
  // In "set a = 1.5" the value starts at column 9. "set b =" has seven characters, so its missing
  // value is reported at 8. A separator right after another makes an empty word: in "set a =  5"
  // the first space ends "=" and the second, at column 9, ends an empty value, so the 5 is never
  // taken. Either kind of quote closes a string, which is why "it's" breaks off at its apostrophe.
  // 2147483648 is one above the largest 32-bit integer, and -2147483649 one below the smallest.
  const warningCase cases[] = {
      {"values that are no literal",
       "set a = 1.5\nset b = x\nset c = 1e3\n",
       {"1:9: set creates nothing: \"1.5\" is no literal",
        "2:9: set creates nothing: \"x\" is no literal",
        "3:9: set creates nothing: \"1e3\" is no literal"}},
      {"integers in all but their form or range",
       "set a = 007\nset b = +7\nset c = -0\nset d = 2147483648\nset e = -2147483649\n",
       {"1:9: set creates nothing: \"007\" is no integer: an integer has no leading zeros",
        "2:9: set creates nothing: \"+7\" is no integer: an integer has no plus sign",
        "3:9: set creates nothing: \"-0\" is no integer: zero is written 0",
        "4:9: set creates nothing: \"2147483648\" is out of the 32-bit range of an integer",
        "5:9: set creates nothing: \"-2147483649\" is out of the 32-bit range of an integer"}},
      {"a lone sign is a name",
       "set a = -\nset b = +\n",
       {"1:9: set creates nothing: \"-\" is no literal",
        "2:9: set creates nothing: \"+\" is no literal"}},
      {"strings that are none",
       "set a = 'x'\nset b = \"open\nset c = \"it's\"\nset d = 'a b'\n",
       {"1:9: set creates nothing: 'x' is no string: strings take double quotes",
        "2:9: set creates nothing: \"open is no string: its quote is never closed",
        "3:9: set creates nothing: \"it' is no string: a single quote closes it",
        "4:9: set creates nothing: 'a b' is no string: strings take double quotes"}},
      {"an empty value and a missing one",
       "set a =  5\nset b =\nset c =\t\t5\nset d = \r\n",
       {"1:9: set creates nothing: the value is empty; two spaces make an empty word",
        "2:8: set creates nothing: there is no value after \"=\"",
        "3:9: set creates nothing: the value is empty; two tabs make an empty word",
        "4:9: set creates nothing: the value is empty; a space and a carriage return make an "
        "empty word"}},
      {"a second set of a name",
       "set x = 1\nset x = 2\n  set x = \"s\"\n",
       {"2:5: \"x\" already exists; set does not change it",
        "3:7: \"x\" already exists; set does not change it"}},
  };
  for (const auto& c : cases) expectWarnings(c);
}

// The target exists in all these rows, and that is why the lines warn. The same bad value with a
// name that doesn't exist yet stops the run: "add i 007" warns here, "add x 007" is a row of the
// stops below.
TEST(warnings, sayWhyAddChangesNothing) {
  // A literal of the wrong kind and a variable of the wrong kind are worded differently: the
  // second message names both variables. "add i" has five characters, so its missing value is at
  // column 6, while in "add i  1" the second space, at 7, makes the value empty.
  const warningCase cases[] = {
      {"between kinds",
       "set i = 1\nset s = \"a\"\nadd i \"x\"\nadd s 5\nadd i s\nadd s i\n",
       {"3:7: add changes nothing: the integer \"i\" takes no string",
        "4:7: add changes nothing: the string \"s\" takes no integer",
        "5:7: add changes nothing: \"i\" is an integer and \"s\" a string",
        "6:7: add changes nothing: \"s\" is a string and \"i\" an integer"}},
      {"from a name that is no variable",
       "set i = 1\nadd i nope\nadd i 007\nadd i 'x'\nadd i +1\n",
       {"2:7: add changes nothing: \"nope\" is no variable",
        "3:7: add changes nothing: \"007\" is no integer: an integer has no leading zeros",
        "4:7: add changes nothing: 'x' is no string: strings take double quotes",
        "5:7: add changes nothing: \"+1\" is no integer: an integer has no plus sign"}},
      {"an empty value and a missing one",
       "set i = 1\nadd i  1\nadd i\nadd i \r\n",
       {"2:7: add changes nothing: the value is empty; two spaces make an empty word",
        "3:6: add changes nothing: there is no value after \"i\"",
        "4:7: add changes nothing: the value is empty; a space and a carriage return make an "
        "empty word"}},
  };
  for (const auto& c : cases) expectWarnings(c);
}

// A word that debug doesn't know still has an effect: the trace goes off. The warning says so,
// rather than that the line does nothing.
TEST(warnings, sayWhenDebugSwitchesTheTraceOffByDefault) {
  // Quotes make "on" a different word. With double quotes the message tells what to write; with
  // single quotes it is the general one.
  const warningCase cases[] = {
      {"on, true, off and false in any case are meant", "debug ON\ndebug off\ndebug FALSE\n", {}},
      {"any other word",
       "debug 1\ndebug yes\ndebug \"on\"\ndebug 'on'\n",
       {"1:7: debug switches the trace off: \"1\" is neither on nor off",
        "2:7: debug switches the trace off: \"yes\" is neither on nor off",
        "3:7: debug switches the trace off: \"on\" is in quotes, which make it another word; "
        "write \"debug on\"",
        "4:7: debug switches the trace off: 'on' is neither on nor off"}},
      {"an empty word and none",
       "debug  on\ndebug\n",
       {"1:7: debug switches the trace off: the word after it is empty; two spaces make an empty "
        "word",
        "2:6: debug switches the trace off: on or off is missing after it"}},
  };
  for (const auto& c : cases) expectWarnings(c);
}

// Empty words are passed over in the search for the first extra word, so trailing separators stay
// silent and the column is that of the first word with text in it.
TEST(warnings, nameTheFirstExtraWord) {
  // Long enough to show that the search past empty words has no small limit.
  const std::string spaces(1000, ' ');
  // In the row with many spaces, "set x = 1" takes 9 columns and the spaces 1000, so z is at 1010,
  // which is spaces.size() + 10. In the quote row the string closes at column 11, and the b glued
  // to it starts a new word at 12. The last row fixes which warning wins: "set x = 2 3" has an
  // extra word too, but the one telling that nothing happens is given.
  const warningCase cases[] = {
      {"after each statement",
       "add x 1 2\nset y = 1 2\ndump all\ndebug off now\ndebug on extra\n",
       {"1:9: extra words from \"2\" on are ignored", "2:11: extra words from \"2\" on are ignored",
        "3:6: extra words from \"all\" on are ignored",
        "4:11: extra words from \"now\" on are ignored",
        "5:10: extra words from \"extra\" on are ignored"}},
      {"a word glued after a closing quote, and one after a space",
       "set s = \"a\"b\nset t = \"a\" b\n",
       {"1:12: extra words from \"b\" on are ignored",
        "2:13: extra words from \"b\" on are ignored"}},
      {"after a carriage return that is no line end, and in UTF-8 as it is",
       "dump\rx\r\ndump \xc3\xa9\n",
       {"1:6: extra words from \"x\" on are ignored: a carriage return alone does not end a line",
        "2:6: extra words from \"\xc3\xa9\" on are ignored"}},
      {"empty words are no extra words: trailing separators, a CR LF line",
       "set x = 1  \r\nadd x 1 \r\ndump\t\r\n",
       {}},
      {"past empty words, however many",
       "set x = 1" + spaces + "z\n",
       {"1:" + std::to_string(spaces.size() + 10) + ": extra words from \"z\" on are ignored"}},
      {"one warning a line: the one that says it does nothing",
       "set x = 1\nset x = 2 3\nadd x nope 4\n",
       {"2:5: \"x\" already exists; set does not change it",
        "3:7: add changes nothing: \"nope\" is no variable"}},
  };
  for (const auto& c : cases) expectWarnings(c);
}

// Guards against false alarms: nothing in these scripts may warn.
TEST(warnings, areNotGivenForLinesThatDoWhatTheySay) {
  // Some lines are close to ones that do warn: "set 5 = 2" uses a number as a name, "add n 5"
  // creates n from a literal, and the two quotes of s2 write the empty string in full, where a
  // lone quote would be warned about.
  expectWarnings({"blank lines, comments, statements that work",
                  "\n \n  \n \t \n\r\n#\n# note\n  # note\nset x = 1\nset s = \"a\"\nadd x 2\n"
                  "add s s\nadd n 5\nset 5 = 2\nset s2 = \"\"\nadd total 1\nadd total 1\ndump\n"
                  "debug on\ndebug off\n",
                  {}});
  // A line of one separator is blank, as a line of separators is.
  expectWarnings({"a tab alone, a carriage return alone, separators alone",
                  "\t\n\r\n \t\n\t\r\n\t\t\n \r \n",
                  {}});
}

// These messages carry a remedy, built from the names and values of the line itself.
TEST(warnings, sayWhatToWriteInstead) {
  // The copying advice starts from a neutral value of the same kind, 0 for an integer and "" for a
  // string, because set takes no variable and add would not mix kinds. A missing word is reported
  // just after the last one: "debug" ends at column 5, so 6 is given, though a tab stands there.
  // One separator at the line's end leaves the next word missing; two leave it empty.
  const warningCase cases[] = {
      {"a byte order mark before a comment, and before a typo",
       "\xef\xbb\xbf# notes\n\xef\xbb\xbfsett x = 1\n",
       {"1:1: a byte order mark comes first, so the line is no comment; save the file without it",
        "2:1: a byte order mark comes before \"sett\"; save the file without it; did you mean "
        "\"set\"?"}},
      {"set from a variable: the two lines that copy it",
       "set i = 1\nset s = \"a\"\nset j = i\nset t = s\n",
       {"3:9: set creates nothing: \"i\" is a variable, and set takes only a literal; to copy it, "
        "write \"set j = 0\" and then \"add j i\"",
        "4:9: set creates nothing: \"s\" is a variable, and set takes only a literal; to copy it, "
        "write \"set t = \"\"\" and then \"add t s\""}},
      {"add with \"=\", as if it were set",
       "set x = 1\nadd x = 3\nadd x =\n",
       {"2:7: add changes nothing: add takes no \"=\": write \"add x 3\"",
        "3:7: add changes nothing: add takes no \"=\": its value comes right after the name"}},
      {"lines that a carriage return alone does not end",
       "set x = 1\rdump\r",
       {"1:11: extra words from \"dump\" on are ignored: a carriage return alone does not end a "
        "line"}},
      {"a missing word's column is past trailing tabs too",
       "debug\t\nset x = 1\nadd x\t\n",
       {"1:6: debug switches the trace off: on or off is missing after it",
        "3:6: add changes nothing: there is no value after \"x\""}},
  };
  for (const auto& c : cases) expectWarnings(c);
}

// Unlike the lines that create or change nothing, most of these take effect, and the warning says
// what they did.
TEST(warnings, tellLinesThatLikelyDoWhatWasNotMeant) {
  // After "Total" and "TOTAL" exist, "add total 1" is silent, since an exact match comes before
  // any likeness. Once "aB" has been created too, "AB" is still told about "Ab", the oldest of
  // them. The two spaces in "add  1" make the name empty and 1 the value, so the "set  = 5" after
  // it finds that empty name taken.
  const warningCase cases[] = {
      {"a name that differs from one that exists in letter case alone, created by add",
       "set total = 1\nadd Total 1\nadd TOTAL 2\nadd total 1\n",
       {"2:5: add creates \"Total\", though \"total\" exists: names differ in letter case",
        "3:5: add creates \"TOTAL\", though \"total\" exists: names differ in letter case"}},
      {"the first of the names that fold alike is named, and case counts only in A to Z",
       "add Ab 1\nadd aB 1\nadd AB 1\nadd \xc3\xa9 1\nadd \xc3\x89 1\n",
       {"2:5: add creates \"aB\", though \"Ab\" exists: names differ in letter case",
        "3:5: add creates \"AB\", though \"Ab\" exists: names differ in letter case"}},
      {"a variable created with an empty name",
       "add  1\nset  = 5\n",
       {"1:5: the variable created has an empty name: two spaces make an empty word",
        "2:5: \"\" already exists; set does not change it"}},
      {"a lone quote, the empty string",
       "set s = \"\nadd s \"\nadd t \"\n",
       {"1:9: a lone quote is the empty string; write \"\" for it",
        "2:7: a lone quote is the empty string; write \"\" for it",
        "3:7: a lone quote is the empty string; write \"\" for it"}},
  };
  for (const auto& c : cases) expectWarnings(c);
}

// Characters that a reader can't tell from others by eye are named by code point and Unicode name.
TEST(warnings, nameInvisibleAndLookAlikeCharacters) {
  const warningCase cases[] = {
      {"a zero-width space after a command word, a no-break space inside one",
       "dump\xe2\x80\x8b\nset\xc2\xa0x = 5\n",
       {"1:1: unknown command \"dump\\u{200b}\": U+200B ZERO WIDTH SPACE is not a word separator",
        "2:1: unknown command \"set\\u{a0}x\": U+00A0 NO-BREAK SPACE is not a word separator"}},
      {"curly quotes around a string",
       "set s = \xe2\x80\x9chello\xe2\x80\x9d\n",
       {"1:9: set creates nothing: \"\xe2\x80\x9chello\xe2\x80\x9d\" is no literal; U+201C LEFT "
        "DOUBLE QUOTATION MARK looks like a double quote but is not: strings take straight double "
        "quotes"}},
      {"a look-alike of a digit in an add's value",
       "set x = 1\nadd x \xef\xbc\x91\n",
       {"2:7: add changes nothing: \"\xef\xbc\x91\" is no variable; U+FF11 FULLWIDTH DIGIT ONE "
        "looks "
        "like \"1\" but is not"}},
  };
  for (const auto& c : cases) expectWarnings(c);
}

// With "debug on" in force and a dump at the end, the compared output takes in the trace and the
// listing of the store, not just plain statements.
TEST(warnings, changeNothingThatTheRunWrites) {
  // The same script with and without a sink: the same bytes and the same store.
  const std::string script = "sett x = 1\ndebug on\nset x = 1.5\nadd y 1 2\nsub\ndump\n";
  const inProcessRun warned(script);
  const inProcessRun silent(script, inProcessRun::noSink);
  EXPECT_FALSE(silent.stop);
  EXPECT_EQ(warned.output, silent.output);
  EXPECT_EQ(warned.warnings.size(), 4u);
  // The source line that came with each warning, whole and in script order. "add y 1 2" is there
  // for its extra word, although it does create y.
  EXPECT_EQ(warned.lines,
            (std::vector<std::string>{"sett x = 1", "set x = 1.5", "add y 1 2", "sub"}));
}

// Here a line stops the run because of an empty or missing word, and the reason must tell how the
// word came to be so.
TEST(stops, sayWhatMadeAWordEmpty) {
  // In set "a" = 1 the closing quote at column 7 already ends the name, so the space at 8 ends an
  // empty third word and "=" comes fourth. In "set  x = 1" the empty word is the name, which makes
  // x the third word, at column 6. In "add   3" both name and value are empty, and the column is
  // the value's.
  const stopCase cases[] = {
      {"set: a space after a closing quote", "set \"a\" = 1", 8,
       "\"=\" expected as the third word of set; the space after a closing quote makes an empty "
       "word"},
      {"set: two spaces before the name", "set  x = 1", 6,
       "\"=\" expected as the third word of set; two spaces make an empty word"},
      {"add with no value", "add x", 6,
       "add creates \"x\" only from a literal, and there is no value after \"x\""},
      {"add with no value on a CR LF line: the column is past the last word", "add x\r\n", 6,
       "add creates \"x\" only from a literal, and there is no value after \"x\""},
      {"add with an empty value", "add x  3", 7,
       "add creates \"x\" only from a literal, and the value is empty; two spaces make an empty "
       "word"},
      {"add with an empty name", "add  x 3", 6,
       "add creates \"\" only from a literal, and \"x\" is a name; the name is empty: two spaces "
       "make an empty word"},
      // The value's reason says why words are empty; the empty name is not told again.
      {"add with an empty name and an empty value", "add   3", 6,
       "add creates \"\" only from a literal, and the value is empty; two spaces make an empty "
       "word"},
      {"add with an empty name and no value: the column is past the last word", "add \t", 4,
       "add creates \"\" only from a literal, and there is no value after \"\"; the name is empty: "
       "a space and a tab make an empty word"},
      {"add alone", "add", 4, "add needs a name and a value after it"},
      {"add from a look-alike", "add x 007", 7,
       "add creates \"x\" only from a literal, and \"007\" is no integer: an integer has no "
       "leading zeros"},
  };
  // These scripts stop at their first line, so each row needs a run of its own.
  for (const auto& c : cases) expectStop(c);
}

// The reason starts with the plain rule and adds a guess at the slip where the line supports one.
TEST(stops, nameTheLikelySlip) {
  // "set x=5" has two words, so the third is missing at column 8, one past the end. The split into
  // "set x = 5" is offered for a single "=" with text after it and no quotes: "x==5", "x=" and the
  // quoted a=b each miss one of these conditions and get the bare reason.
  const stopCase cases[] = {
      {"set with \"=\" glued to its name", "set x=5", 8,
       "\"=\" expected as the third word of set; words are separated by spaces: write "
       "\"set x = 5\""},
      {"set whose quote is never closed", "set \"x = 1", 11,
       "\"=\" expected as the third word of set; the quote before \"x = 1\" is never closed, so "
       "the rest of the line is one word"},
      {"set with a look-alike of \"=\"", "set x \xef\xbc\x9d 5", 7,
       "\"=\" expected as the third word of set; U+FF1D FULLWIDTH EQUALS SIGN looks like \"=\" "
       "but is not"},
      {"set with a no-break space before \"=\"", "set x\xc2\xa0= 5", 10,
       "\"=\" expected as the third word of set; U+00A0 NO-BREAK SPACE is not a word separator"},
      {"no split offered where it would not be the line meant: two \"=\"", "set x==5", 9,
       "\"=\" expected as the third word of set"},
      {"no split offered: nothing after \"=\"", "set x=", 7,
       "\"=\" expected as the third word of set"},
      {"no split offered: quotes in the word", "set \"a=b\"", 10,
       "\"=\" expected as the third word of set"},
      {"add with \"=\" of a name that does not exist", "add y = 3", 7,
       "add creates \"y\" only from a literal, and \"=\" is a name; add takes no \"=\": write "
       "\"add y 3\""},
  };
  for (const auto& c : cases) expectStop(c);
}

// The sink's answer tells whether it wants more warnings. After a false it must not be called
// again, but the count goes on.
TEST(warnings, areOnlyCountedOnceTheSinkTakesNoMore) {
  std::string output;
  writer out(output);
  // The sink holds this by reference, so it has to outlive the scripter; being declared first, it
  // does.
  std::vector<std::uint64_t> taken;
  scripter script(out, [&taken](const scriptWarning& w) {
    taken.push_back(w.lineNumber);
    // True after the first warning, as 1 < 2, and false after the second, so a third call would
    // show up in taken.
    return taken.size() < 2;
  });
  script.loadString("sub\nsub\ndump\nsub\nsub x\nsett\n");
  // A false result means that the script ran to its end: a sink that takes no more doesn't stop
  // the run.
  EXPECT_FALSE(script.run());
  EXPECT_EQ(taken, (std::vector<std::uint64_t>{1, 2}));
  // All six lines but "dump" warn: the four that start with sub, and "sett".
  EXPECT_EQ(script.warningCount(), 5u);
  // Six line ends give seven source lines, as the empty text after the last one counts too. The
  // listing is empty because no line created a variable, and no warning text gets into the output.
  EXPECT_EQ(output, "source lines : 7\n\n" + emptyListing + "\n");
}
