// Every row table as the statements read it, against the record of what the
// tables held when each was compiled in as a full copy of its rows: a table
// that takes the rows of another must give, row by row, what its full copy
// gave, and so must every other table.
//
// The record (cases/row_tables.txt) holds, for each table, a line of its
// range, closing rules and index, and the FNV-1a 64 hash and the number of
// lines of each block of its canonical text (below): its rows by the
// hundreds of their AOP, the cells a fill writes, the cell map's other
// parts and the page labels. A block that differs is printed whole, so a
// table changed on purpose shows what changed, and the line to record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "reports/row_table.h"
#include "reports/templates.h"

namespace {

using reports::row_def;
using reports::row_table;

const char* kind_name(reports::row_kind k) {
  static const char* names[] = {"leaf", "parent", "zero", "none"};
  return names[static_cast<int>(k)];
}

// One line of a row: AOP, kind, amount, vouchers, abs, current only, the
// prefixes joined by "+" and the terms as signed AOPs ("." for none).
std::string row_line(const row_table& t, const row_def& r) {
  std::ostringstream s;
  s << r.aop << ' ' << kind_name(r.kind) << ' ' << static_cast<int>(r.take) << ' '
    << static_cast<int>(r.vouchers) << ' ' << r.abs << ' ' << r.current_only << ' ';
  std::string p;
  for (std::string_view x : t.prefixes(r)) p += (p.empty() ? "" : "+") + std::string(x);
  s << (p.empty() ? "." : p) << ' ';
  std::string terms;
  for (const auto& x : t.terms(r)) terms += (x.sign < 0 ? "-" : "+") + std::to_string(x.aop);
  s << (terms.empty() ? "." : terms);
  return s.str();
}

// The canonical text of a table, block by block.
std::map<std::string, std::vector<std::string>> blocks(const row_table& t) {
  std::map<std::string, std::vector<std::string>> out;
  for (const row_def& r : t.rows) {
    char name[32];
    std::snprintf(name, sizeof name, "rows %03d-%03d", r.aop / 100 * 100, r.aop / 100 * 100 + 99);
    out[name].push_back(row_line(t, r));
  }
  if (t.map) {
    auto& cells = out["cells"];
    for (const auto& c : t.cells())
      cells.push_back(std::to_string(c.aop) + ' ' + std::to_string(c.column) + ' ' +
                      std::string(c.letter) + std::to_string(c.row));
    auto& map = out["map"];
    const auto& m = *t.map;
    map.push_back("sheet " + std::to_string(m.sheet) + " round " +
                  std::to_string(static_cast<int>(m.round)) + " writes " +
                  std::to_string(m.writes[0]) + std::to_string(m.writes[1]) +
                  std::to_string(m.writes[2]));
    for (const auto& c : m.columns)
      map.push_back("column " + std::to_string(c.column) + ' ' + std::string(c.letter));
    for (const auto& r : m.runs)
      map.push_back("run " + std::to_string(r.first) + '-' + std::to_string(r.last) + " +" +
                    std::to_string(r.offset) + ' ' + std::to_string(r.column) + ' ' +
                    std::string(r.letter));
    for (const auto& c : m.captions)
      map.push_back("caption " + std::to_string(c.aop) + ' ' + std::to_string(c.column) + ' ' +
                    std::to_string(c.before) + " \"" + std::string(c.text) + '"');
    for (const auto& c : m.crumbs)
      map.push_back("crumb " + std::to_string(c.aop) + ' ' + std::to_string(c.column) + " \"" +
                    std::string(c.text) + '"');
    for (int a : m.skipped) map.push_back("skip " + std::to_string(a));
  }
  for (const auto& l : t.labels)
    out["labels"].push_back(std::to_string(l.aop) + " \"" + std::string(l.account) + "\" \"" +
                            std::string(l.text) + '"');
  return out;
}

uint64_t fnv1a(const std::vector<std::string>& lines) {
  uint64_t h = 14695981039346656037ull;
  for (const std::string& line : lines)
    for (char c : line + '\n') {
      h ^= static_cast<unsigned char>(c);
      h *= 1099511628211ull;
    }
  return h;
}

std::string hex(uint64_t h) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

std::string head(const row_table& t) {
  return std::to_string(t.first_aop) + ' ' + std::to_string(t.last_aop) + " closing " +
         std::to_string(static_cast<int>(t.closing[0])) + ' ' +
         std::to_string(static_cast<int>(t.closing[1])) + " index " + std::to_string(t.index) +
         " rows " + std::to_string(t.rows.size());
}

// The record's line of each block of each table, "NAME BLOCK: COUNT HASH",
// and of each table's head, "NAME head: HEAD".
std::map<std::string, std::string> recorded() {
  std::map<std::string, std::string> out;
  std::ifstream in(reports_test::source("tests/reports/cases/row_tables.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    out[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return out;
}

TEST(RowTables, EveryTableGivesTheRowsOfItsFullCopy) {
  const auto record = recorded();
  ASSERT_FALSE(record.empty());
  std::map<std::string, std::string> seen;
  for (const row_table* t : reports::row_tables()) {
    const std::string name(t->name);
    SCOPED_TRACE(name);
    seen[name + " head"] = head(*t);
    for (const auto& [block, lines] : blocks(*t))
      seen[name + ' ' + block] = std::to_string(lines.size()) + ' ' + hex(fnv1a(lines));
  }
  for (const auto& [key, value] : record) {
    auto it = seen.find(key);
    if (it == seen.end()) {
      ADD_FAILURE() << key << ": recorded, but no table has it";
      continue;
    }
    if (it->second == value) continue;
    std::string text;
    const std::string table = key.substr(0, key.find(' '));
    if (const row_table* t = reports::find_row_table(table)) {
      const auto all = blocks(*t);
      auto b = all.find(key.substr(table.size() + 1));
      if (b != all.end())
        for (const std::string& line : b->second) text += line + '\n';
    }
    ADD_FAILURE() << key << ": recorded " << value << ", now " << it->second << "\n" << text;
  }
  for (const auto& [key, value] : seen)
    EXPECT_TRUE(record.count(key)) << "not recorded: " << key << ": " << value;
}

// A derived table's rows are its base's with its own in their place, each
// row with its own prefixes and terms; a base may be derived itself, in
// whatever order the tables are given; a table whose base is missing is
// left out.
TEST(RowTables, ADerivedTableResolvesThroughItsBase) {
  using reports::amount;
  using reports::closing_rule;
  using reports::derived_table;
  using reports::row_kind;
  using reports::term;
  using reports::voucher_test;
  // clang-format off
  static constexpr std::string_view base_prefixes[] = {"11", "12", "13"};
  static constexpr term base_terms[] = {{1, 1}, {-1, 2}};
  static constexpr row_def base_rows[] = {
      {1, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 0, 1, 0, 0},
      {2, row_kind::leaf, amount::credit, voucher_test::any, false, false, 1, 2, 0, 0},
      {3, row_kind::parent, amount::d_minus_p, voucher_test::any, false, false, 3, 0, 0, 2},
      {4, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 3, 0, 2, 0},
  };
  static constexpr row_table base{"b", 1, 4, {closing_rule::both, closing_rule::both}, false,
                                  base_rows, base_prefixes, base_terms, nullptr};
  static constexpr std::string_view own_prefixes[] = {"91", "92"};
  static constexpr term own_terms[] = {{1, 1}, {1, 4}};
  static constexpr row_def own_rows[] = {
      {2, row_kind::leaf, amount::debit, voucher_test::opening, true, false, 0, 2, 0, 0},
      {4, row_kind::parent, amount::d_minus_p, voucher_test::any, false, false, 2, 0, 0, 2},
  };
  static constexpr derived_table one{"d1", "b", 1, 4, {closing_rule::none, closing_rule::none},
                                     true, own_rows, own_prefixes, own_terms, nullptr};
  static constexpr row_def none_rows[] = {
      {3, row_kind::none, amount::d_minus_p, voucher_test::any, false, false, 0, 0, 0, 0},
  };
  static constexpr derived_table two{"d2", "d1", 1, 4, {closing_rule::none, closing_rule::none},
                                     false, none_rows, {}, {}, nullptr};
  static constexpr derived_table lost{"d3", "nema", 1, 4, {closing_rule::none, closing_rule::none},
                                      false, none_rows, {}, {}, nullptr};
  // clang-format on
  const auto all = reports::resolve_row_tables({&base}, {&two, &lost, &one});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], &base);
  EXPECT_EQ(all[1]->name, "d1");
  EXPECT_EQ(all[2]->name, "d2");
  auto text = [](const row_table& t) {
    std::string out;
    for (const row_def& r : t.rows) out += row_line(t, r) + "\n";
    return out;
  };
  EXPECT_EQ(text(*all[1]),
            "1 leaf 0 0 0 0 11 .\n"
            "2 leaf 2 1 1 0 91+92 .\n"
            "3 parent 0 0 0 0 . +1-2\n"
            "4 parent 0 0 0 0 . +1+4\n");
  EXPECT_EQ(all[1]->closing[0], closing_rule::none);
  EXPECT_TRUE(all[1]->index);
  EXPECT_EQ(text(*all[2]),
            "1 leaf 0 0 0 0 11 .\n"
            "2 leaf 2 1 1 0 91+92 .\n"
            "3 none 0 0 0 0 . .\n"
            "4 parent 0 0 0 0 . +1+4\n");
  EXPECT_EQ(text(base),
            "1 leaf 0 0 0 0 11 .\n"
            "2 leaf 3 0 0 0 12+13 .\n"
            "3 parent 0 0 0 0 . +1-2\n"
            "4 zero 0 0 0 0 . .\n");
}

// Each button of a table has a place of its own among them and a fill the
// table can run: a cell map of one value column or more, the table of the
// rows below (when named) compiled in and written into the same sheet.
TEST(RowTables, EveryButtonHasItsPlaceAndItsFill) {
  const auto tables = reports::tables_with_buttons();
  ASSERT_FALSE(tables.empty());
  std::set<int> places;
  std::set<std::string_view> captions;
  for (const row_table* t : tables) {
    SCOPED_TRACE(std::string(t->name));
    ASSERT_NE(t->fill, nullptr);
    EXPECT_GE(t->fill->order, 1);
    EXPECT_TRUE(places.insert(t->fill->order).second);
    EXPECT_TRUE(captions.insert(t->fill->button).second);
    EXPECT_FALSE(t->fill->desktop_name.empty());
    ASSERT_NE(t->map, nullptr);
    EXPECT_FALSE(t->map->columns.empty());
    if (!t->fill->below.empty()) {
      const row_table* below = reports::find_row_table(t->fill->below);
      ASSERT_NE(below, nullptr) << t->fill->below;
      ASSERT_NE(below->map, nullptr);
      EXPECT_EQ(below->map->sheet, t->map->sheet);
      EXPECT_EQ(below->map->columns.size(), t->map->columns.size());
    }
  }
}

}  // namespace
