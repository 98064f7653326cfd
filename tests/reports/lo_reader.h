// Reads a workbook back the way a user's office suite sees it: LibreOffice,
// headless with a profile of its own, writes every sheet as CSV (the CSV
// filter's sheet token -1), and the cells come back by address.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/xlsx.h"
#include "support/run.h"

namespace reports_test {

using sheet_cells = std::map<std::string, std::string>;  // "D15" -> text as shown

// Walks the text once, holding the open field and the quote state. It starts with one empty row so
// that rows.back() exists from the first character on.
inline std::vector<std::vector<std::string>> parse_csv(const std::string& text) {
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one, so the second is skipped; commas and line
      // breaks there are plain text.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
        field += '"', ++i;
      else if (c == '"')
        quoted = false;
      else
        field += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().push_back(field), field.clear();
    } else if (c == '\n') {
      rows.back().push_back(field), field.clear();
      rows.emplace_back();
    } else if (c != '\r') {
      field += c;
    }
  }
  // A last line without a line break still has its field pending, and "a," owes a closing empty
  // cell. After a final line break the open row has no cells and is dropped, while a blank line in
  // the middle stays as a row, which keeps the row numbers right.
  if (!field.empty() || !rows.back().empty()) rows.back().push_back(field);
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

// Sheet name -> its non-empty cells.
inline std::map<std::string, sheet_cells> read_back(const std::string& workbook,
                                                    const std::string& work_dir) {
  platform::env& e = platform::default_env();
  // Cleared first, or sheets of an earlier conversion into the same directory would be listed with
  // the new ones.
  const std::string out = platform::join_path(work_dir, "csv");
  (void)e.remove_tree(out);
  EXPECT_TRUE(e.make_dirs(out).ok());
  auto r = testing_support::run(
      {"/usr/bin/soffice", "-env:UserInstallation=file://" + work_dir + "/lo-profil", "--headless",
       "--norestore", "--convert-to",
       "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1", "--outdir",
       out, workbook});
  EXPECT_EQ(r.code, 0) << r.out;
  std::string base = platform::file_name(workbook);
  base = base.substr(0, base.rfind('.'));
  std::map<std::string, sheet_cells> sheets;
  auto entries = e.list(out);
  EXPECT_TRUE(entries.ok());
  if (!entries) return sheets;
  for (const auto& d : *entries) {
    if (!d.name.starts_with(base + "-") || !d.name.ends_with(".csv")) continue;
    // Drops the base, the dash and ".csv": for base "obv" and "obv-List1.csv", substr(4, 13 - 3 -
    // 5) gives "List1".
    const std::string name = d.name.substr(base.size() + 1, d.name.size() - base.size() - 5);
    auto text = e.read_file(platform::join_path(out, d.name));
    if (!text) continue;
    // Made before the cells are read, so an empty sheet still has its entry.
    auto& cells = sheets[name];
    auto rows = parse_csv(*text);
    // Addresses count from one and take the column first: r = 14, c = 3 is "D15".
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        if (!rows[r][c].empty())
          cells[platform::xlsx::cell_address{static_cast<int>(c) + 1, static_cast<int>(r) + 1}
                    .text()] = rows[r][c];
  }
  return sheets;
}

}  // namespace reports_test
