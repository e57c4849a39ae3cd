# The script language in awk, as a user might write it instead of running the interpreter: the
# benchmark's other yardstick. Run in the script's folder as `mawk -f scripter.awk`; it reads
# test.script there and writes the same standard output as the interpreter: the line count, set,
# add, dump, debug and its trace, comments, CR LF ends, and the stops of set without "=" and of
# add that would create a variable from a name (status 1). It writes no warnings and no
# diagnostics. getline cannot tell whether the file's last line ends with a line feed, so it
# counts as if it did, as every generated script's does; a byte 0 is read as any other byte.
#
# A string variable is kept as a list of the pieces appended to it, joined only when something
# reads its value: mawk copies both sides of every concatenation, so `s = s piece` on every add
# would take time quadratic in the string's length.

BEGIN {
  script = "test.script"
  while ((status = getline line < script) > 0) count++
  if (status < 0) {
    print "scripter.awk: cannot read " script > "/dev/stderr"
    exit 2
  }
  close(script)
  printf "source lines : %d\n\n", count + 1
  n = 0
  while ((getline line < script) > 0) step(n++, line)
  step(n, "")  # the empty piece after the last line feed
  print ""
}

function step(lineIndex, line,    n, command, i, echo) {
  if (trace) printf "%d : ", lineIndex
  # The trim takes spaces alone, leaves a line of nothing but spaces as it is, and blanks a line
  # of one character.
  if (length(line) < 2) {
    line = ""
  } else if (line ~ /^ | $/ && line !~ /^ +$/) {
    sub(/^ +/, "", line)
    sub(/ +$/, "", line)
  }
  if (line == "") {
    if (trace) printf "\n"
    return
  }
  if (line ~ /^#/) {
    if (trace) print line
    return
  }
  n = line ~ /["']/ ? cutQuoted(line) : cut(line)
  if (trace) {
    echo = ""
    for (i = 1; i <= n; i++) echo = echo word[i] " "
    print echo
  }
  # A word the line lacks reads as the empty word, as in the interpreter.
  command = tolower(word[1])
  if (command == "add") {
    add(word[2], word[3])
  } else if (command == "set") {
    if (word[3] != "=") {
      print "error "
      exit 1
    }
    if (!(word[2] in kind)) create(word[2], word[4])
  } else if (command == "dump") {
    dump()
  } else if (command == "debug") {
    trace = tolower(word[2]) == "on" || tolower(word[2]) == "true"
  }
  if (trace) printf "\n"
}

# The words of a line without quotes into word[1..n], and none after them: each space, tab or
# carriage return ends one, an empty one too, but nothing follows the last separator.
function cut(line,    n) {
  n = split(line, word, /[ \t\r]/)
  if (word[n] == "") n--
  return n
}

# The words of a line with quotes, likewise: a quote of either kind opens a part that runs to the
# next quote of either kind, separators included, and that closing quote ends the word.
function cutQuoted(line,    n, plain, rest) {
  delete word
  n = 0
  while (line != "") {
    match(line, /^[^ \t\r"']*/)
    plain = RLENGTH
    if (plain == length(line)) {
      word[++n] = line
      break
    }
    if (substr(line, plain + 1, 1) ~ /["']/) {
      rest = substr(line, plain + 2)
      if (!match(rest, /["']/)) {
        word[++n] = line
        break
      }
      word[++n] = substr(line, 1, plain + 1 + RSTART)
      line = substr(rest, RSTART + 1)
    } else {
      word[++n] = substr(line, 1, plain)
      line = substr(line, plain + 2)
    }
  }
  return n
}

function isInteger(token) {
  return token ~ /^(0|-?[1-9][0-9]*)$/ && token + 0 >= -2147483648 && token + 0 <= 2147483647
}

function isString(token) {
  return token ~ /^"(.*")?$/
}

function wrapped(sum) {
  if (sum > 2147483647) return sum - 4294967296
  if (sum < -2147483648) return sum + 4294967296
  return sum
}

# A new variable from a literal; a name creates nothing.
function create(name, token) {
  if (isInteger(token)) {
    kind[name] = "int"
    number[name] = token + 0
  } else if (isString(token)) {
    kind[name] = "string"
    pieces[name] = 0
    append(name, substr(token, 2, length(token) - 2))
  } else {
    return
  }
  order[++variables] = name
}

function append(name, text) {
  if (text != "") piece[name, ++pieces[name]] = text
}

# The string's value, its pieces joined into one.
function value(name,    text, i) {
  if (pieces[name] < 2) return pieces[name] ? piece[name, 1] : ""
  text = ""
  for (i = 1; i <= pieces[name]; i++) {
    text = text piece[name, i]
    delete piece[name, i]
  }
  pieces[name] = 1
  piece[name, 1] = text
  return text
}

function add(name, token) {
  if (!(name in kind)) {
    if (!isInteger(token) && !isString(token)) {
      print "don't hav name : " name
      dump()
      exit 1
    }
    create(name, token)
  } else if (isInteger(token)) {
    if (kind[name] == "int") number[name] = wrapped(number[name] + token)
  } else if (isString(token)) {
    if (kind[name] == "string") append(name, substr(token, 2, length(token) - 2))
  } else if ((token in kind) && kind[token] == kind[name]) {
    if (kind[name] == "int") {
      number[name] = wrapped(number[name] + number[token])
    } else {
      append(name, value(token))
    }
  }
}

function dump(    i, name, j) {
  printf "\n----------------\nDump [%d]\n", variables
  for (i = 1; i <= variables; i++) {
    name = order[i]
    if (kind[name] == "int") {
      printf "%s:%.0f\n", name, number[name]  # mawk's own integer forms stop short of -2^31
    } else {
      printf "%s:", name
      for (j = 1; j <= pieces[name]; j++) printf "%s", piece[name, j]
      print ""
    }
  }
  print "----------------"
}
