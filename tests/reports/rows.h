// Reading the rows a trial balance computed: the layout of a main table as
// one text, a row by its code, and a computation that must succeed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "reports/levels.h"

namespace reports_test {

// "code:level" of every row of a main table, blanks between; a row whose
// own line is left out (only its unit or partner rows are written) is
// marked "(code)".
inline std::string layout(const std::vector<reports::code_row>& rows) {
  std::string s;
  for (const auto& r : rows) {
    if (!s.empty()) s += ' ';
    s += r.pisi ? r.racun : "(" + r.racun + ")";
    s += ':' + std::to_string(r.razina);
  }
  return s;
}

// The row of `code` in the main table of a balance or of a position's
// table; null when there is none.
template <class Table>
const reports::code_row* row_of(const Table& t, const std::string& code) {
  for (const auto& r : t.retci)
    if (r.racun == code) return &r;
  return nullptr;
}

// What `compute` gives for `args`, a failure of the test (and an empty
// value) when it fails.
template <class Compute, class... Args>
auto computed(Compute compute, Args&&... args) {
  auto b = compute(std::forward<Args>(args)...);
  EXPECT_TRUE(b.ok()) << b.error().describe();
  using value = std::decay_t<decltype(*b)>;
  return b.ok() ? std::move(*b) : value{};
}

}  // namespace reports_test
