// A small data set for the trial-balance tests: a fresh data folder with
// the registers, voucher headers and postings a test adds, and a workspace
// over it with the tables the reports read open.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/workspace.h"
#include "data/catalogue.h"
#include "data/dataset.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "support/temp_dir.h"

namespace reports_test {

inline platform::decimal money(const char* text) { return *platform::decimal::parse(text); }

inline platform::date day(int y, int m, int d) { return *platform::date::from_ymd(y, m, d); }

struct posting {
  platform::date datum;
  std::string racun;
  const char* duguje = "0";
  const char* potrazuje = "0";
  std::string codedok;
  std::string soje;
  std::string skom;
  std::string pozicija;
};

// A record of a postings table (this year's or another's) holding `p`.
inline platform::dbf::record posting_record(platform::dbf::table& t, const posting& p,
                                            const std::string& codepro) {
  auto r = t.blank();
  EXPECT_TRUE(r.set_text("codepro", codepro).ok());
  EXPECT_TRUE(r.set_date("datum", p.datum).ok());
  EXPECT_TRUE(r.set_text("racun", p.racun).ok());
  EXPECT_TRUE(r.set_number("duguje", money(p.duguje)).ok());
  EXPECT_TRUE(r.set_number("potrazuje", money(p.potrazuje)).ok());
  EXPECT_TRUE(r.set_text("codedok", p.codedok).ok());
  EXPECT_TRUE(r.set_text("soje", p.soje).ok());
  EXPECT_TRUE(r.set_text("skom", p.skom).ok());
  EXPECT_TRUE(r.set_text("pozicija", p.pozicija).ok());
  return r;
}

class fixture {
 public:
  fixture() {
    platform::env& e = platform::default_env();
    EXPECT_TRUE(e.make_dirs(program_dir()).ok());
    EXPECT_TRUE(data::create_dataset(e, data_dir(), program_dir()).ok());
    ws = std::make_unique<app::workspace>(e, program_dir(), *platform::secret_key::random());
    const auto* promet = data::find_table("promet");
    EXPECT_TRUE(ws->tables.promet().open(data_dir(), "", {.tags = promet->def.tags}).ok());
    for (const char* alias : {"tem", "kpl", "oje", "kom", "poz"}) {
      auto t = data::open_table(e, data_dir(), *data::find_table(alias));
      EXPECT_TRUE(t.ok()) << alias << ": " << t.error().describe();
      if (t) ws->tables.put(alias, *t);
    }
  }

  std::string data_dir() const { return dir.file("baza"); }
  std::string program_dir() const { return dir.file("program"); }

  void voucher(const std::string& codedok, int vrstatem, bool ps = false) {
    auto t = ws->tables.get("tem");
    auto r = t->blank();
    ASSERT_TRUE(r.set_text("codedok", codedok).ok());
    ASSERT_TRUE(r.set_number("vrstatem", platform::decimal(vrstatem)).ok());
    ASSERT_TRUE(r.set_flag("ps", ps).ok());
    ASSERT_TRUE(t->append(r).ok());
  }

  void book(const posting& p) {
    auto r = posting_record(*ws->tables.promet().table(), p, "P" + std::to_string(++count_));
    ASSERT_TRUE(ws->tables.promet().insert(r).ok());
  }

  void account(const std::string& racun, const std::string& imerac) {
    register_row("kpl", {{"racun", racun}, {"imerac", imerac}});
  }
  void unit(const std::string& soje, const std::string& poje) {
    register_row("oje", {{"soje", soje}, {"poje", poje}});
  }
  void position(const std::string& pozicija, const std::string& imepoz) {
    register_row("poz", {{"pozicija", pozicija}, {"imepoz", imepoz}});
  }
  void partner(const std::string& skom, const std::string& komitent,
               const std::string& komitent1 = "") {
    register_row("kom", {{"skom", skom}, {"komitent", komitent}, {"komitent1", komitent1}});
  }

  testing_support::temp_dir dir;
  std::unique_ptr<app::workspace> ws;

 private:
  void register_row(const char* alias,
                    std::initializer_list<std::pair<const char*, std::string>> fields) {
    auto t = ws->tables.get(alias);
    auto r = t->blank();
    for (const auto& [f, v] : fields) ASSERT_TRUE(r.set_text(f, v).ok()) << f;
    ASSERT_TRUE(t->append(r).ok());
  }

  int count_ = 0;
};

// The ledger of a small school: an opening balance, a bank statement, an
// incoming and an outgoing invoice, the two closing vouchers, the financial
// result and two postings whose voucher has no header. Debits and credits
// balance at 2.655,00.
//
//   account  debit    credit    postings
//   11111    1005,00   300,00   PS 1000 D, IZ1 300 P, NEMA 5 D
//   12111     500,00            IR1 (partner K2)
//   22111     300,00   250,00   IZ1 (K1), UR1 (K1)
//   32111     200,00   200,00   UR1 (unit J1), "klase 3-8" (J1)
//   32112      50,00    50,00   UR1 (J2), "klase 3-8" (J2)
//   63611     500,00   505,00   IR1 500 P (J1), "klase 3-8" 500 D (J1), NEMA 5 P
//   92211     100,00  1250,00   PS 1000 P, "klase 3-8" 250 P, "rezultat" 100 D
//   92212              100,00   "rezultat"
inline void school(fixture& f) {
  f.account("11111", "Žiro račun");
  f.account("12111", "Kupci");
  f.account("22111", "Dobavljači");
  f.account("3", "Rashodi poslovanja");
  f.account("32111", "Dnevnice");
  f.account("32112", "Smještaj");
  f.account("63611", "Prihodi iz proračuna");
  f.account("922", "Višak/manjak prihoda");
  f.account("92211", "Višak prihoda");
  f.account("92212", "Manjak prihoda");
  f.unit("J1", "Matična škola");
  f.unit("J2", "Područna škola");
  f.partner("K1", "Papirnica d.o.o.");
  f.partner("K2", "Općina", "Jedinstveni upravni odjel");

  f.voucher("PS", 6, true);
  f.voucher("IZ1", 1);
  f.voucher("UR1", 3);
  f.voucher("IR1", 4);
  f.voucher("klase 3-8", 6);
  f.voucher("zaključak", 6);
  f.voucher("rezultat", 6);

  f.book({day(2024, 1, 1), "11111", "1000.00", "0", "PS"});
  f.book({day(2024, 1, 1), "92211", "0", "1000.00", "PS"});
  f.book({day(2024, 1, 15), "11111", "0", "300.00", "IZ1"});
  f.book({day(2024, 1, 15), "22111", "300.00", "0", "IZ1", "", "K1"});
  f.book({day(2024, 2, 20), "32111", "200.00", "0", "UR1", "J1"});
  f.book({day(2024, 2, 20), "32112", "50.00", "0", "UR1", "J2"});
  f.book({day(2024, 2, 20), "22111", "0", "250.00", "UR1", "", "K1"});
  f.book({day(2024, 3, 10), "12111", "500.00", "0", "IR1", "", "K2"});
  f.book({day(2024, 3, 10), "63611", "0", "500.00", "IR1", "J1"});
  f.book({day(2024, 12, 31), "32111", "0", "200.00", "klase 3-8", "J1"});
  f.book({day(2024, 12, 31), "32112", "0", "50.00", "klase 3-8", "J2"});
  f.book({day(2024, 12, 31), "63611", "500.00", "0", "klase 3-8", "J1"});
  f.book({day(2024, 12, 31), "92211", "0", "250.00", "klase 3-8"});
  f.book({day(2024, 12, 31), "92211", "100.00", "0", "rezultat"});
  f.book({day(2024, 12, 31), "92212", "0", "100.00", "rezultat"});
  f.book({day(2024, 3, 10), "11111", "5.00", "0", "NEMA"});
  f.book({day(2024, 3, 10), "63611", "0", "5.00", "NEMA"});
}

// The accounts of the level cases: 4111234 10 D, 41112 20 D, 3111 5 D (all
// of unit J1), 611 35 P.
inline void level_ledger(fixture& f) {
  for (const char* a : {"4111234", "41112", "3111", "611"}) f.account(a, std::string("konto ") + a);
  f.book({day(2024, 1, 1), "4111234", "10.00", "0", "", "J1"});
  f.book({day(2024, 1, 1), "41112", "20.00", "0", "", "J1"});
  f.book({day(2024, 1, 1), "3111", "5.00", "0", "", "J1"});
  f.book({day(2024, 1, 1), "611", "0", "35.00"});
}

}  // namespace reports_test
