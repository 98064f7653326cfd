// Reading a table of the data folder back with Debian's python3-dbf
// (zapisi_read.py), a reader that is not ours.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "support/run.h"

namespace invoices_testing {

// Every record of `table` in the data folder `dir`: "-" or "*" (deleted)
// and the values of `fields`, tab-separated.
inline std::vector<std::string> read_back(const std::string& dir, const char* table,
                                          const std::vector<std::string>& fields) {
  const std::string reader = std::string(RUZUVIVA_SOURCE_DIR) + "/tests/invoices/zapisi_read.py";
  std::vector<std::string> args{testing_support::debian_python(), reader,
                                data::table_path(platform::default_env(), dir, table)};
  args.insert(args.end(), fields.begin(), fields.end());
  auto r = testing_support::run(args);
  EXPECT_EQ(r.code, 0) << r.out;
  std::vector<std::string> out;
  std::istringstream lines(r.out);
  for (std::string l; std::getline(lines, l);) out.push_back(l);
  return out;
}

}  // namespace invoices_testing
