// The pupils' ledger of a student-service program, for tests: its tables
// made in a folder and read back by Debian's python3-dbf
// (tests/invoices/suc.py).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run.h"
#include "support/xbase.h"

namespace testing_support {

inline const std::string& suc_script() {
  static const std::string s = std::string(RUZUVIVA_SOURCE_DIR) + "/tests/invoices/suc.py";
  return s;
}

// Makes the tables `tables` (a JSON object: each key a table, its records
// a list) in `dir`.
inline void make_suc(const std::string& dir, const std::string& tables) {
  auto r = run({debian_python(), suc_script(), "make", dir, tables});
  ASSERT_EQ(r.code, 0) << r.out;
}

// The records of `table` in `dir`, one line each.
inline std::vector<std::string> dump_suc(const std::string& dir, const char* table) {
  auto r = run({debian_python(), suc_script(), "dump", dir, table});
  EXPECT_EQ(r.code, 0) << r.out;
  return lines(r.out);
}

}  // namespace testing_support
