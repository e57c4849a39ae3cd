// The least work the benchmark's scripts need, as a yardstick for the interpreter's time: reads
// test.script in the current folder and writes the standard output that the interpreter writes
// for the scripts bench/generate.py makes, doing only what each line needs. memchr finds the line,
// its words are cut where the interpreter cuts them, names go through an unkeyed FNV-1a hash into
// open addressing, a value is parsed as a number or appended, and dump writes the listing.
//
// It is no interpreter, and only as correct as those scripts need: set, add (integers wrap at 32
// bits, strings append, from literals or variables), dump, debug on and off with the trace,
// comments, blank lines and CR LF ends. It never stops a run (a set without "=" and an add that
// would create a variable from a name do nothing), writes no warnings and no diagnostics, ignores
// a byte 0, and trusts its input: a hostile script is not its business.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct variable {
  std::string name;  // a copy: a short one sits in the variable, which the lookup reads anyway
  bool isString;
  std::int32_t number;
  std::string text;
};

// The variables in creation order, found by name through a table of slots that is at most half
// full; a slot holds the high half of the name's hash and the variable's position plus 1, or 0.
class store {
 public:
  store() : slots(1024) {}

  // The variable's position, or -1.
  std::int64_t find(std::string_view name) const {
    const std::uint64_t hash = fnv1a(name);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask; slots[at].position != 0; at = (at + 1) & mask) {
      const slot& s = slots[at];
      if (s.tag == tag && variables[s.position - 1].name == name) return s.position - 1;
    }
    return -1;
  }

  // A name that find has not found.
  variable& create(std::string_view name, bool isString) {
    if ((variables.size() + 1) * 2 > slots.size()) grow();
    variables.push_back({std::string(name), isString, 0, {}});
    place(name, static_cast<std::uint32_t>(variables.size()));
    return variables.back();
  }

  variable& operator[](std::int64_t position) {
    return variables[static_cast<std::size_t>(position)];
  }
  const std::vector<variable>& all() const { return variables; }

 private:
  struct slot {
    std::uint32_t tag;
    std::uint32_t position;  // 1-based; 0 for an empty slot
  };

  static std::uint64_t fnv1a(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : name) {
      hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
  }

  void place(std::string_view name, std::uint32_t position) {
    const std::uint64_t hash = fnv1a(name);
    const std::size_t mask = slots.size() - 1;
    std::size_t at = hash & mask;
    while (slots[at].position != 0) at = (at + 1) & mask;
    slots[at] = {static_cast<std::uint32_t>(hash >> 32), position};
  }

  void grow() {
    slots.assign(slots.size() * 2, {});
    for (std::size_t i = 0; i < variables.size(); ++i) {
      place(variables[i].name, static_cast<std::uint32_t>(i + 1));
    }
  }

  std::vector<variable> variables;
  std::vector<slot> slots;  // a power of two of them
};

// Standard output through one buffer.
class output {
 public:
  output() { buffer.reserve(capacity); }
  ~output() { flush(); }
  output(const output&) = delete;
  output& operator=(const output&) = delete;

  void write(std::string_view text) {
    buffer.append(text);
    if (buffer.size() >= capacity) flush();
  }
  void write(char c) { buffer.push_back(c); }
  void write(std::int64_t number) {
    char digits[24];
    write(std::string_view(digits,
                           std::to_chars(digits, digits + sizeof digits, number).ptr - digits));
  }
  void flush() {
    std::fwrite(buffer.data(), 1, buffer.size(), stdout);
    buffer.clear();
  }

 private:
  static constexpr std::size_t capacity = 1 << 16;
  std::string buffer;
};

// Without its leading and trailing spaces; a line of one character is blank, and a line of spaces
// alone stays as it is.
std::string_view trim(std::string_view line) {
  if (line.size() == 1) return {};
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return line;
  return line.substr(first, line.find_last_not_of(' ') + 1 - first);
}

// The first `limit` words of a trimmed line that is no comment. A space, tab or carriage return
// ends a word, an empty one too; a quote of either kind opens a part that the next quote closes,
// and the closing quote ends the word.
void cutWords(std::string_view line, std::size_t limit, std::vector<std::string_view>& words) {
  words.clear();
  std::size_t start = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const bool quote = c == '"' || c == '\'';
    if (quoted || quote) {
      if (quoted && quote) {
        words.push_back(line.substr(start, i + 1 - start));
        if (words.size() == limit) return;
        start = i + 1;
      }
      quoted = quoted != quote;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      words.push_back(line.substr(start, i - start));
      if (words.size() == limit) return;
      start = i + 1;
    }
  }
  if (start < line.size()) words.push_back(line.substr(start));
}

// Whether `word` is `lowerCase` with its ASCII letters in any case.
bool is(std::string_view word, std::string_view lowerCase) {
  if (word.size() != lowerCase.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if ((word[i] | 0x20) != lowerCase[i]) return false;
  }
  return true;
}

// Whether `word` is the plain decimal form of a 32-bit signed integer, and if so its value.
bool integer(std::string_view word, std::int32_t& value) {
  const char* digits = word.data() + (!word.empty() && word[0] == '-');
  const char* end = word.data() + word.size();
  if (digits == end || (*digits == '0' && (end - digits > 1 || digits != word.data()))) {
    return false;  // no digits, a leading zero, or -0
  }
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  return error == std::errc() && stop == end;
}

bool isString(std::string_view word) {
  return !word.empty() && word.front() == '"' && word.back() == '"';
}

std::string_view stringValue(std::string_view word) {
  return word.size() < 2 ? std::string_view() : word.substr(1, word.size() - 2);
}

std::int32_t wrappingSum(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

void set(store& vars, std::string_view name, std::string_view value) {
  if (vars.find(name) >= 0) return;
  std::int32_t number = 0;
  if (integer(value, number)) {
    vars.create(name, false).number = number;
  } else if (isString(value)) {
    vars.create(name, true).text = stringValue(value);
  }
}

void add(store& vars, std::string_view name, std::string_view value) {
  const std::int64_t target = vars.find(name);
  std::int32_t number = 0;
  const bool isInteger = integer(value, number);
  const bool isText = !isInteger && isString(value);
  if (target < 0) {
    if (isInteger) vars.create(name, false).number = number;
    if (isText) vars.create(name, true).text = stringValue(value);
    return;
  }
  variable& to = vars[target];
  if (isInteger || isText) {
    if (isInteger && !to.isString) to.number = wrappingSum(to.number, number);
    if (isText && to.isString) to.text.append(stringValue(value));
    return;
  }
  const std::int64_t source = vars.find(value);
  if (source < 0) return;
  const variable& from = vars[source];
  if (from.isString != to.isString) return;
  if (to.isString) {
    to.text.append(from.text);  // from may be to itself, which append allows
  } else {
    to.number = wrappingSum(to.number, from.number);
  }
}

void dump(const store& vars, output& out) {
  out.write("\n----------------\nDump [");
  out.write(static_cast<std::int64_t>(vars.all().size()));
  out.write("]\n");
  for (const variable& v : vars.all()) {
    out.write(v.name);
    out.write(':');
    if (v.isString) {
      out.write(v.text);
    } else {
      out.write(std::int64_t{v.number});
    }
    out.write('\n');
  }
  out.write("----------------\n");
}

// One line after another, each run as it is read, with the trace when it is on.
class runner {
 public:
  explicit runner(output& out) : out(out) {}

  void run(std::int64_t index, std::string_view untrimmed) {
    if (trace) {
      out.write(index);
      out.write(" : ");
    }
    step(trim(untrimmed));
    if (trace) out.write('\n');
  }

 private:
  void step(std::string_view line) {
    if (line.empty()) return;
    if (line[0] == '#') {
      if (trace) out.write(line);
      return;
    }
    // Past its fourth word a line says nothing the statements read; only the trace shows them.
    cutWords(line, trace ? SIZE_MAX : 4, words);
    if (trace) {
      for (const std::string_view word : words) {
        out.write(word);
        out.write(' ');
      }
      out.write('\n');
    }
    const std::string_view command = words[0];
    const std::size_t count = words.size();
    if (is(command, "add")) {
      if (count >= 3) add(vars, words[1], words[2]);
    } else if (is(command, "set")) {
      if (count >= 4 && words[2] == "=") set(vars, words[1], words[3]);
    } else if (is(command, "dump")) {
      dump(vars, out);
    } else if (is(command, "debug")) {
      trace = count >= 2 && (is(words[1], "on") || is(words[1], "true"));
    }
  }

  output& out;
  store vars;
  std::vector<std::string_view> words;  // the line's, kept for their capacity
  bool trace = false;
};

}  // namespace

int main() {
  std::FILE* file = std::fopen("test.script", "rb");
  if (file == nullptr) {
    std::perror("test.script");
    return 2;
  }
  std::fseek(file, 0, SEEK_END);
  std::string script(static_cast<std::size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  script.resize(std::fread(script.data(), 1, script.size(), file));
  std::fclose(file);

  output out;
  out.write("source lines : ");
  out.write(static_cast<std::int64_t>(std::count(script.begin(), script.end(), '\n') + 1));
  out.write("\n\n");
  runner lines(out);
  const char* const end = script.data() + script.size();
  const char* lineStart = script.data();
  for (std::int64_t index = 0;; ++index) {
    const auto* lineFeed = static_cast<const char*>(std::memchr(lineStart, '\n', end - lineStart));
    lines.run(index,
              std::string_view(lineStart, (lineFeed != nullptr ? lineFeed : end) - lineStart));
    if (lineFeed == nullptr) break;
    lineStart = lineFeed + 1;
  }
  out.write('\n');
  return 0;
}
