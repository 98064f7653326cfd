// Readers of the ledger's HTML reports for the tests: Python's html.parser
// from Debian's own Python (html_cells.py says what it prints), and
// Debian's Chromium loading the page headless.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/chromium.h"
#include "support/run.h"
#include "support/temp_dir.h"

namespace ledger_testing {

// The lines html_cells.py prints for the page.
inline std::vector<std::string> html_lines(const std::string& path) {
  auto r = testing_support::run({testing_support::debian_python(),
                                 std::string(RUZUVIVA_SOURCE_DIR) + "/tests/ledger/html_cells.py",
                                 path});
  EXPECT_EQ(r.code, 0) << path;
  std::vector<std::string> out;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The rows of the page's tables ("ROW\t..." lines without "ROW\t").
inline std::vector<std::string> html_rows(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.rfind("ROW\t", 0) == 0) out.push_back(l.substr(4));
  return out;
}

inline bool has_line(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const auto& l : lines)
    if (l == wanted) return true;
  return false;
}

// Whether headless Chromium loads the page and hands its document back.
inline bool chromium_loads(const std::string& path) {
  testing_support::chromium_page page = testing_support::chromium_dom(path);
  EXPECT_TRUE(page.loaded) << path;
  EXPECT_NE(page.dom.find("</html>"), std::string::npos) << path;
  return page.loaded && page.dom.find("</html>") != std::string::npos;
}

}  // namespace ledger_testing
