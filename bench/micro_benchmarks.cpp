// Micro-benchmarks of the per-line work, through the routines the run loop calls: trimming a line
// and cutting it into the tokens a statement reads, classifying a value token, finding a variable
// by name in a large store, and the lookups of lines read ahead of their turn.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "interpreter/readAhead.h"
#include "interpreter/scripter.h"
#include "store/memory.h"
#include "store/valueObject.h"

namespace {

void lexer(benchmark::State& state) {
  // Lines of a script's text, cut where they lie, as the run loop cuts them.
  lineList script("add x 1\nset v12345 = 12345\nadd s \"chunk of text\"\nadd  v1 v2  \r\n");
  constexpr std::int64_t linesCut = 4;
  tokenList tokens;
  for (auto _ : state) {
    std::size_t offset = 0;
    for (std::int64_t i = 0; i < linesCut; ++i) {
      const std::string_view line = scripter::trim(script.next(offset));
      cutTokens(line, script.readableFrom(line), tokens, commandList::mostWordsRead);
      benchmark::DoNotOptimize(tokens.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * linesCut);
}
BENCHMARK(lexer);

void classification(benchmark::State& state) {
  const std::vector<std::string> tokens = {"1", "-2147483648", "007", "\"chunk of text\"",
                                           "v123456"};
  for (auto _ : state) {
    for (const std::string& token : tokens) {
      benchmark::DoNotOptimize(scripter::getTarkenType(token));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tokens.size()));
}
BENCHMARK(classification);

void nameLookup(benchmark::State& state) {
  memory store;
  const auto variables = static_cast<std::uint32_t>(state.range(0));
  std::vector<std::string> names;
  for (std::uint32_t i = 0; i < variables; ++i) {
    names.emplace_back(1, 'v');
    names.back() += std::to_string(i);
    store.addInt(names.back(), 0);
  }
  std::uint32_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.getMemoryPointer(names[next]));
    next = (next + 7919) % variables;  // a stride that visits every name, out of order
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(nameLookup)->Arg(10)->Arg(15000)->Arg(150000);

// Lines that add one variable to another, picked at random from a store of range(0) names, each
// line's two names looked up as the run loop looks them up: read ahead of their turn once the
// store outgrows the caches. Two lookups of nameLookup a line, less the waits that overlap.
void lookupsOfLinesReadAhead(benchmark::State& state) {
  memory store;
  const auto variables = static_cast<std::uint32_t>(state.range(0));
  for (std::uint32_t i = 0; i < variables; ++i) {
    store.addInt(std::string("v").append(std::to_string(i)), 0);
  }
  std::string text;
  std::uint32_t pick = 12345;
  const auto nextPick = [&] { return (pick = pick * 1103515245u + 12345u) % variables; };
  constexpr std::int64_t lineCount = 1 << 14;
  for (std::int64_t i = 0; i < lineCount; ++i) {
    text.append("add v").append(std::to_string(nextPick()));
    text.append(" v").append(std::to_string(nextPick())).append("\n");
  }
  lineList script(std::move(text));
  readAhead ahead;
  for (auto _ : state) {
    ahead.restart(script, store);
    for (std::int64_t i = 0; i < lineCount; ++i) {
      const lineLookups& lookups = ahead.next().lookups;
      benchmark::DoNotOptimize(store.getMemoryPointers(lookups.name, lookups.value));
    }
  }
  state.SetItemsProcessed(state.iterations() * lineCount);
}
BENCHMARK(lookupsOfLinesReadAhead)->Arg(10)->Arg(15000)->Arg(150000);

}  // namespace
