// The examples menu: a script for each statement, the trace, the two stops and the warnings.
const lines = (...text) => text.join('\n') + '\n';

export const examples = [
  {
    name: 'set: create a variable',
    script: lines(
        '# set creates a variable from a literal: an integer or a "string".',
        'set count = 40', 'set greeting = "Hello, world"',
        '# A name that exists keeps its value.', 'set count = 1', 'dump'),
  },
  {
    name: 'add: add to a variable',
    script: lines(
        'set count = 40', 'add count 2', 'set greeting = "Hello"',
        '# Strings append, from a literal or a variable.', 'set sep = ", "', 'add greeting sep',
        'add greeting "world"', '# A variable added to itself doubles or repeats.',
        'add count count', '# add creates a variable that does not exist yet, from a literal.',
        'add total 100', 'dump'),
  },
  {
    name: 'dump: list the variables',
    script: lines('set a = 1', 'set b = "two"', 'dump', 'add a 2', 'dump'),
  },
  {
    name: 'debug: the trace',
    script: lines(
        '# With the trace on, each line is printed with its number counted from 0, then its',
        '# words, before it runs.', 'debug on', 'set x = 5', 'add x 10', 'dump', 'debug off',
        'add x 1', 'dump'),
  },
  {
    name: 'sub: reserved',
    script: lines('set x = 1', '# sub does nothing, and says so.', 'sub', 'dump'),
  },
  {
    name: 'a stop: set without =',
    script: lines('set x = 5', 'dump', '# The run stops here: set wants "=" as its third word.',
                  'set y 7', 'dump'),
  },
  {
    name: 'a stop: add from a name',
    script: lines('set x = 5', '# add cannot create a variable from another name.',
                  'add y x', 'dump'),
  },
  {
    name: 'warnings',
    script: lines(
        '# Each line that does nothing, or less than it says, gets a warning; the run goes on.',
        'sett x = 1', 'print x', 'set x = 1.5', 'set x = 007', 'set s = "open', 'set n = 1',
        'set n = 2', 'add n "a"', 'add n 1 2', 'debug yes', 'sub', 'dump all'),
  },
];
