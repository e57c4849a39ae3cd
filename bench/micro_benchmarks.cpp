// Micro-benchmarks of the per-line work, through the routines the run loop calls: trimming a line
// and cutting it into the tokens a statement reads, classifying a value token, and finding a
// variable by name in a large store.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "interpreter/scripter.h"
#include "store/memory.h"
#include "store/valueObject.h"

namespace {

void lexer(benchmark::State& state) {
  const std::vector<std::string> lines = {"add x 1", "set v12345 = 12345",
                                          "add s \"chunk of text\"", "add  v1 v2  \r"};
  tokenList tokens;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      scripter::getTarken(scripter::trim(line), tokens, commandList::mostWordsRead);
      benchmark::DoNotOptimize(tokens.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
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

}  // namespace
