// Reads a workbook or a letter back the way a user's office suite sees it:
// LibreOffice, headless with a profile of its own in the test's folder (so
// that tests running side by side do not meet), writes every sheet of a
// workbook as CSV (the CSV filter's sheet token -1), and the cells come
// back by address; a letter comes back as its plain text.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/xlsx.h"
#include "support/run.h"

namespace testing_support {

using sheet_cells = std::map<std::string, std::string>;  // "D15" -> text as shown

inline std::vector<std::vector<std::string>> parse_csv(const std::string& text) {
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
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
  if (!field.empty() || !rows.back().empty()) rows.back().push_back(field);
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

// Converts `file` with the filter `to` into the emptied folder `out`.
inline void convert(const std::string& file, const std::string& work_dir, const std::string& to,
                    const std::string& out) {
  platform::env& e = platform::default_env();
  (void)e.remove_tree(out);
  EXPECT_TRUE(e.make_dirs(out).ok());
  auto r = run({"/usr/bin/soffice", "-env:UserInstallation=file://" + work_dir + "/lo-profil",
                "--headless", "--norestore", "--convert-to", to, "--outdir", out, file});
  EXPECT_EQ(r.code, 0) << r.out;
}

inline std::string stem_of(const std::string& file) {
  std::string base = platform::file_name(file);
  return base.substr(0, base.rfind('.'));
}

// The letter's text, UTF-8, one line per paragraph (and per line break).
inline std::string text_of(const std::string& document, const std::string& work_dir) {
  const std::string out = platform::join_path(work_dir, "txt");
  convert(document, work_dir, "txt:Text (encoded):UTF8", out);
  auto text =
      platform::default_env().read_file(platform::join_path(out, stem_of(document) + ".txt"));
  EXPECT_TRUE(text.ok());
  if (!text) return {};
  // The filter opens with a byte order mark.
  if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
  return *text;
}

// Sheet name -> its non-empty cells.
inline std::map<std::string, sheet_cells> read_back(const std::string& workbook,
                                                    const std::string& work_dir) {
  platform::env& e = platform::default_env();
  const std::string out = platform::join_path(work_dir, "csv");
  convert(workbook, work_dir,
          "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1", out);
  const std::string base = stem_of(workbook);
  std::map<std::string, sheet_cells> sheets;
  auto entries = e.list(out);
  EXPECT_TRUE(entries.ok());
  if (!entries) return sheets;
  for (const auto& d : *entries) {
    if (!d.name.starts_with(base + "-") || !d.name.ends_with(".csv")) continue;
    const std::string name = d.name.substr(base.size() + 1, d.name.size() - base.size() - 5);
    auto text = e.read_file(platform::join_path(out, d.name));
    if (!text) continue;
    auto& cells = sheets[name];
    auto rows = parse_csv(*text);
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        if (!rows[r][c].empty())
          cells[platform::xlsx::cell_address{static_cast<int>(c) + 1, static_cast<int>(r) + 1}
                    .text()] = rows[r][c];
  }
  return sheets;
}

}  // namespace testing_support
