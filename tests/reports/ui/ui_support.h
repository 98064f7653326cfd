// Helpers of the trial-balance window tests: the fakes of every window test
// (support/ui_fakes.h), a modal window left open closed without a failure,
// a small ledger of two units and two budget positions, and the written
// page as Python's HTML parser reads it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "platform/decimal.h"
#include "support/dataset_fixture.h"
#include "support/run.h"
#include "support/ui_fakes.h"

namespace reports_ui_testing {

using recorder = testing_support::message_recorder;
using viewer = testing_support::recording_viewer;
using testing_support::press;

// Runs `act` on the modal window of type T as soon as it is the active
// modal window. A window `act` leaves open is closed; one that never opens
// fails the test instead of hanging it.
template <class T>
void when_open(std::function<void(T*)> act) {
  testing_support::when_open<T>(std::move(act), testing_support::left_open::closed);
}

// A data set with two units, two budget positions and seven postings:
//
//   date        account  debit   credit  unit  position
//   10.01.2024  32111    100,00          J1    A100
//   10.01.2024  11111            100,00        A100
//   05.02.2024  32112     40,00          J2    B200
//   05.02.2024  11111             40,00  J2    B200
//   20.03.2024  63611              7,00  J1
//   20.03.2024  11111      7,00
//
// Every posting: 147,00 on each side; without unit J2: 107,00.
struct knjiga : testing_support::dataset_fixture {
  knjiga() {
    ws->ime_ = "Ana";
    row("oje", {{"soje", "J1"}, {"poje", "Matična škola"}});
    row("oje", {{"soje", "J2"}, {"poje", "Područna škola"}});
    row("poz", {{"pozicija", "A100"}, {"imepoz", "Redovna djelatnost"}});
    row("poz", {{"pozicija", "B200"}, {"imepoz", "Investicije"}});
    row("kpl", {{"racun", "32111"}, {"imerac", "Dnevnice"}});
    book(2024, 1, 10, "32111", "100.00", "0", "J1", "A100");
    book(2024, 1, 10, "11111", "0", "100.00", "", "A100");
    book(2024, 2, 5, "32112", "40.00", "0", "J2", "B200");
    book(2024, 2, 5, "11111", "0", "40.00", "J2", "B200");
    book(2024, 3, 20, "63611", "0", "7.00", "J1", "");
    book(2024, 3, 20, "11111", "7.00", "0", "", "");
    // The viewer of each window by its own setting; 0 opens nothing.
    ws->settings.korpr_bilanca = 1;
    ws->settings.korpr_bilancapoz = 1;
  }

  app::workspace& w() { return *ws; }
  std::string page_path(const std::string& name) const { return dir.path() + "/" + name; }

 private:
  void row(const char* alias, std::initializer_list<std::pair<const char*, std::string>> fields) {
    auto t = ws->tables.get(alias);
    ASSERT_TRUE(t) << alias;
    auto r = t->blank();
    for (const auto& [f, v] : fields) ASSERT_TRUE(r.set_text(f, v).ok()) << f;
    ASSERT_TRUE(t->append(r).ok());
  }

  void book(int y, int m, int d, const char* racun, const char* duguje, const char* potrazuje,
            const char* soje, const char* pozicija) {
    auto r = ws->tables.promet().table()->blank();
    ASSERT_TRUE(r.set_text("codepro", "_P" + std::to_string(++count_)).ok());
    ASSERT_TRUE(r.set_date("datum", *platform::date::from_ymd(y, m, d)).ok());
    ASSERT_TRUE(r.set_text("racun", racun).ok());
    ASSERT_TRUE(r.set_number("duguje", *platform::decimal::parse(duguje)).ok());
    ASSERT_TRUE(r.set_number("potrazuje", *platform::decimal::parse(potrazuje)).ok());
    ASSERT_TRUE(r.set_text("soje", soje).ok());
    ASSERT_TRUE(r.set_text("pozicija", pozicija).ok());
    ASSERT_TRUE(ws->tables.promet().insert(r).ok());
  }

  int count_ = 0;
};

// The text of a cell as html_tables.py prints it, without its
// "{colspan,rowspan,background,style,font}".
inline std::string text_of(const std::string& cell) { return cell.substr(0, cell.rfind('{')); }

// A written page as Python's HTML parser reads it (windows-1250): the
// level-3 headings with their line breaks as " | ", and the cells of the
// rows of each table as html_tables.py prints them.
struct page_view {
  std::vector<std::string> headings;
  std::map<int, std::vector<std::vector<std::string>>> tables;
  std::vector<std::string> errors;

  // The cells of the row of table t whose first cell reads `first`; empty
  // when there is none.
  std::vector<std::string> row(int t, const std::string& first) const {
    auto it = tables.find(t);
    if (it == tables.end()) return {};
    for (const auto& r : it->second)
      if (!r.empty() && text_of(r[0]) == first) return r;
    return {};
  }
  // The texts of the debit, credit and balance of the last row of table t.
  std::vector<std::string> totals(int t) const {
    auto it = tables.find(t);
    if (it == tables.end() || it->second.empty() || it->second.back().size() < 5) return {};
    const auto& r = it->second.back();
    return {text_of(r[2]), text_of(r[3]), text_of(r[4])};
  }
  bool has_heading(const std::string& h) const {
    for (const auto& x : headings)
      if (x == h) return true;
    return false;
  }
};

inline page_view read_page(const std::string& path) {
  const std::string script = std::string(RUZUVIVA_SOURCE_DIR) + "/tests/reports/html_tables.py";
  auto r = testing_support::run({testing_support::debian_python(), script, path});
  EXPECT_EQ(r.code, 0) << "the HTML parser could not read " << path;
  page_view v;
  std::istringstream in(r.out);
  for (std::string l; std::getline(in, l);) {
    std::vector<std::string> parts;
    std::istringstream f(l);
    for (std::string p; std::getline(f, p, '\t');) parts.push_back(p);
    if (parts.empty()) continue;
    if (parts[0] == "h3") v.headings.push_back(parts.size() > 1 ? parts[1] : "");
    if (parts[0] == "error") v.errors.push_back(l);
    if (parts[0] == "row" && parts.size() >= 3)
      v.tables[std::stoi(parts[1])].emplace_back(parts.begin() + 3, parts.end());
  }
  return v;
}

}  // namespace reports_ui_testing
