// A data folder with its workspace for the ledger's tests: a complete empty
// data set, opened as the start-up opens it (network mode with a local
// folder when asked), and helpers that add vouchers and postings.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "app/workspace.h"
#include "data/dataset.h"
#include "ledger/promet.h"
#include "ledger/tem.h"
#include "platform/dbf/table.h"
#include "support/temp_dir.h"
#include "support/values.h"

namespace ledger_testing {

using testing_support::amount;
using testing_support::day;

// Appends a record to the open table `alias` with the texts and the ticked
// flags given; the test fails when a value does not fit.
inline void add_row(app::workspace& ws, const char* alias,
                    const std::vector<std::pair<const char*, std::string>>& texts,
                    const std::vector<const char*>& flags = {}) {
  auto t = ws.tables.get(alias);
  ASSERT_TRUE(t) << alias;
  auto r = t->blank();
  for (const auto& [f, v] : texts) ASSERT_TRUE(r.set_text(f, v).ok()) << f;
  for (const char* f : flags) ASSERT_TRUE(r.set_flag(f, true).ok()) << f;
  ASSERT_TRUE(t->append(r).ok());
}

struct line {
  std::string racun;
  const char* duguje = "0";
  const char* potrazuje = "0";
  platform::date datum;
  std::string soje, skom, naziv, pozicija, codebl;
  int64_t ufaifa = 0, ifaufa = 0;
  const char* erbe = "0";
  int64_t rb = 0;
  bool undated = false;  // no date at all (else `datum`, by default 01.03.2019)
  std::string napomena, komitent;
  int64_t vrstakur = 0;
};

class book {
 public:
  explicit book(bool network = false, bool create = true) : network_(network) {
    if (create) {
      EXPECT_TRUE(data::create_dataset(platform::default_env(), data(), program()).ok());
    }
    open();
  }

  std::string data() const { return dir_.file("baza"); }
  std::string program() const { return dir_.file("program"); }
  std::string local() const { return dir_.file("lokalno"); }
  std::string file(const std::string& name) const { return dir_.file(name); }
  app::workspace& ws() { return *ws_; }

  // (Re)opens the data set in a fresh workspace.
  void open() {
    ws_ = std::make_unique<app::workspace>(platform::default_env(), program(),
                                           *platform::secret_key::random());
    ws_->settings.korputbaze = data();
    ws_->settings.korbuffering = network_;
    ws_->local_dir = network_ ? local() : "";
    ws_->ime_ = "Ana";
    auto out = app::obaze(platform::default_env(), app::obaze_input_of(*ws_), ws_->tables);
    EXPECT_TRUE(out.opened);
    EXPECT_FALSE(out.fatal) << out.fatal_message;
    ws_->settings.korputbaze = out.data_dir;
  }

  ledger::tem voucher(int64_t number, int64_t kind, const std::string& code = "",
                      platform::date when = day(2019, 3, 1), const std::string& text = "opis") {
    ledger::tem h;
    h.codedok = code;
    h.brojtem = number;
    h.vrstatem = kind;
    h.datumtem = when;
    h.imetem = text;
    auto made = ledger::upisi_zaglavlje(ws(), h);
    EXPECT_TRUE(made.ok()) << made.error().describe();
    return made.ok() ? *made : h;
  }

  uint32_t posting(const std::string& codedok, const line& l) {
    auto t = ws().tables.get("promet");
    auto r = t->blank();
    EXPECT_TRUE(r.set_text("codedok", codedok).ok());
    EXPECT_TRUE(r.set_text("racun", l.racun).ok());
    EXPECT_TRUE(r.set_number("duguje", amount(l.duguje)).ok());
    EXPECT_TRUE(r.set_number("potrazuje", amount(l.potrazuje)).ok());
    if (!l.undated) {
      EXPECT_TRUE(r.set_date("datum", l.datum.empty() ? day(2019, 3, 1) : l.datum).ok());
    }
    EXPECT_TRUE(r.set_text("soje", l.soje).ok());
    EXPECT_TRUE(r.set_text("skom", l.skom).ok());
    EXPECT_TRUE(r.set_text("naziv", l.naziv).ok());
    EXPECT_TRUE(r.set_text("pozicija", l.pozicija).ok());
    EXPECT_TRUE(r.set_text("codebl", l.codebl).ok());
    EXPECT_TRUE(r.set_number("ufaifa", platform::decimal(l.ufaifa)).ok());
    EXPECT_TRUE(r.set_number("ifaufa", platform::decimal(l.ifaufa)).ok());
    EXPECT_TRUE(r.set_number("erbe", amount(l.erbe)).ok());
    EXPECT_TRUE(r.set_number("rb", platform::decimal(l.rb)).ok());
    EXPECT_TRUE(r.set_text("napomena", l.napomena).ok());
    EXPECT_TRUE(r.set_text("komitent", l.komitent).ok());
    EXPECT_TRUE(r.set_number("vrstakur", platform::decimal(l.vrstakur)).ok());
    auto n = ledger::insert_posting(ws(), r);
    EXPECT_TRUE(n.ok()) << n.error().describe();
    return n.ok() ? *n : 0;
  }

  // The undeleted lines of the data folder's own posting table (the shared
  // table in network mode), by line code: date, voucher, erbe, amounts.
  std::map<std::string, std::string> shared_lines() const {
    std::map<std::string, std::string> out;
    auto t = platform::dbf::table::open(
        platform::default_env(), data::table_path(platform::default_env(), data(), "promet"));
    EXPECT_TRUE(t.ok());
    if (!t.ok()) return out;
    for (uint32_t i = 1; i <= (*t)->count(); ++i) {
      auto r = (*t)->read(i);
      if (r->deleted()) continue;
      out[r->text("codepro")] = describe(*r);
    }
    return out;
  }
  // The same of the table this program reads (the local copy in network mode).
  std::map<std::string, std::string> local_lines() {
    std::map<std::string, std::string> out;
    auto t = ws().tables.get("promet");
    for (uint32_t i = 1; i <= t->count(); ++i) {
      auto r = t->read(i);
      if (r->deleted()) continue;
      out[r->text("codepro")] = describe(*r);
    }
    return out;
  }

  // Expects each posting of the table this program reads (those of voucher
  // `codedok` when one is given) in the shared table under its line code,
  // the same line; gives how many were looked at.
  size_t expect_in_shared(const std::string& codedok = {}) {
    const auto local = local_lines();
    const auto shared = shared_lines();
    size_t n = 0;
    for (const auto& [code, line] : local) {
      if (!codedok.empty() && line.rfind(codedok + "|", 0) != 0) continue;
      ++n;
      auto it = shared.find(code);
      if (it == shared.end()) {
        ADD_FAILURE() << "not in the shared table: " << code;
        continue;
      }
      EXPECT_EQ(it->second, line);
    }
    return n;
  }

  static std::string describe(const platform::dbf::record& r) {
    return r.text("codedok") + "|" + r.day("datum").to_string() + "|" + r.text("racun") + "|" +
           r.number("erbe").to_string() + "|" + r.number("rb").to_string() + "|" +
           r.number("duguje").to_string(2) + "|" + r.number("potrazuje").to_string(2);
  }

 private:
  testing_support::temp_dir dir_;
  bool network_;
  std::unique_ptr<app::workspace> ws_;
};

}  // namespace ledger_testing
