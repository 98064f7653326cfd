// Statement workbooks for the fill tests, made by the template maker of
// tools/ (the sheets a fill expects, labels, AOP numbers and totals made by
// formulas).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run.h"

namespace reports_test {

// A file of the source tree.
inline std::string source(const std::string& rel) {
  return std::string(RUZUVIVA_SOURCE_DIR) + "/" + rel;
}

// Runs tools/make_template.py OUT with `options` ("--layout", the table).
inline void make_template(const std::string& out, std::vector<std::string> options) {
  std::vector<std::string> args{"/usr/bin/python3", source("tools/make_template.py"), out};
  args.insert(args.end(), options.begin(), options.end());
  auto r = testing_support::run(args);
  ASSERT_EQ(r.code, 0) << r.out;
}

// A template of both budget statements: PR-RAS on sheet 4, the balance
// sheet on sheet 5, of `sheets` sheets.
inline void make_budget_template(const std::string& out, int sheets = 10) {
  make_template(out, {"--sheets", std::to_string(sheets), "--layout",
                      source("tools/rowtables/aopprras992.txt"), "--layout",
                      source("tools/rowtables/aopbilanca316.txt")});
}

}  // namespace reports_test
