// A written report page as a browser's HTML parser reads it: Python's
// html.parser over the windows-1250 bytes (html_tables.py), giving the
// title, the level-3 headings with their line breaks as " | ", and per
// table the rows, each the number of columns it covers and its cells as
// "text{colspan,rowspan,background,style,font}".
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run.h"

namespace reports_test {

// The text of a cell, without its "{...}".
inline std::string text_of(const std::string& cell) { return cell.substr(0, cell.rfind('{')); }

struct page_view {
  std::string title;
  std::vector<std::string> headings;
  std::vector<std::string> paragraphs;
  // Per table: the rows, each its width and its cells.
  std::map<int, std::vector<std::pair<int, std::vector<std::string>>>> tables;
  std::vector<std::string> errors;

  // The first row of a table whose first non-empty cell text is `first`;
  // null when there is none.
  const std::vector<std::string>* row(int table, const std::string& first) const {
    auto it = tables.find(table);
    if (it == tables.end()) return nullptr;
    for (const auto& [w, cells] : it->second)
      for (const auto& c : cells) {
        std::string text = text_of(c);
        if (text.empty()) continue;
        if (text == first) return &cells;
        break;
      }
    return nullptr;
  }
  // The texts of the debit, credit and balance of the last row of a table.
  std::vector<std::string> totals(int table) const {
    auto it = tables.find(table);
    if (it == tables.end() || it->second.empty() || it->second.back().second.size() < 5) return {};
    const auto& r = it->second.back().second;
    return {text_of(r[2]), text_of(r[3]), text_of(r[4])};
  }
  // The widths of the rows of a table.
  std::set<int> widths(int table) const {
    std::set<int> out;
    auto it = tables.find(table);
    if (it != tables.end())
      for (const auto& r : it->second) out.insert(r.first);
    return out;
  }
  bool has_heading(const std::string& h) const {
    for (const auto& x : headings)
      if (x == h) return true;
    return false;
  }
};

// With `breaks`, a line break inside a cell reads " / ".
inline page_view read_page(const std::string& path, bool breaks = false) {
  const std::string script = std::string(RUZUVIVA_SOURCE_DIR) + "/tests/reports/html_tables.py";
  std::vector<std::string> args = {testing_support::debian_python(), script, path};
  if (breaks) args.push_back("--breaks");
  auto r = testing_support::run(args);
  EXPECT_EQ(r.code, 0) << "the HTML parser could not read " << path;
  page_view v;
  std::istringstream in(r.out);
  for (std::string l; std::getline(in, l);) {
    std::vector<std::string> parts;
    std::istringstream f(l);
    for (std::string p; std::getline(f, p, '\t');) parts.push_back(p);
    if (parts.empty()) continue;
    if (parts[0] == "title") v.title = parts.size() > 1 ? parts[1] : "";
    if (parts[0] == "h3") v.headings.push_back(parts.size() > 1 ? parts[1] : "");
    if (parts[0] == "p") v.paragraphs.push_back(parts.size() > 1 ? parts[1] : "");
    if (parts[0] == "error") v.errors.push_back(l);
    if (parts[0] == "row" && parts.size() >= 3)
      v.tables[std::stoi(parts[1])].push_back(
          {std::stoi(parts[2]), std::vector<std::string>(parts.begin() + 3, parts.end())});
  }
  return v;
}

}  // namespace reports_test
