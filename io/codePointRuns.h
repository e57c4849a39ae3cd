#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>

// The generated tables of io/ are runs of code points, {first, last, ...} each, sorted and apart,
// and are all searched alike.

// Whether each run of `runs` is in order and the runs are sorted and apart, as runHolding's
// binary search needs; each table's file asserts it while compiling.
template <class run, std::size_t count>
constexpr bool sortedAndApart(const run (&runs)[count]) {
  for (std::size_t i = 0; i < count; ++i) {
    if (runs[i].first > runs[i].last) return false;
    if (i > 0 && runs[i - 1].last >= runs[i].first) return false;
  }
  return true;
}

// The run of `runs` that holds `codePoint`, or nullptr when none does.
template <class run, std::size_t count>
const run* runHolding(const run (&runs)[count], char32_t codePoint) {
  // The first run that ends at or after the code point holds it if it starts at or before it.
  const run* found = std::lower_bound(std::begin(runs), std::end(runs), codePoint,
                                      [](const run& r, char32_t point) { return r.last < point; });
  return found != std::end(runs) && found->first <= codePoint ? found : nullptr;
}
