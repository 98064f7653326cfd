// The opening balance with last year's open invoices (kind 9), from a last
// year's folder written by python3-dbf, and the year-coded link.
#include "ledger/ps_racuni.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/lanjska_baza.h"
#include "data/veza_racuna.h"
#include "godina_fixture.h"
#include "ledger/imena_registara.h"

using godina_testing::godina;
using godina_testing::lanjska;

namespace {

TEST(veza_racuna, last_years_invoice_is_linked_by_the_year_and_found_again) {
  struct row {
    int korgodina;
    int64_t broj, veza;
  } rows[] = {
      {2020, 57, 190057},                                       // 19 * 10000 + 57
      {2020, 99999, 289999},                                    // the largest number that is coded
      {2020, 100000, 100000},                                   // carried before: unchanged
      {2020, 180012, 180012}, {2026, 1, 250001}, {2020, 0, 0},  // no invoice
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.korgodina) + " " + std::to_string(r.broj));
    EXPECT_EQ(data::prenesena_veza(r.korgodina, r.broj), r.veza);
    // Read back in the same year, a coded link names last year's invoice.
    if (r.broj > 0 && r.broj < 100000) {
      EXPECT_EQ(data::racun_veze(r.korgodina, r.veza),
                (data::racun_po_vezi{data::godina_racuna::lani, r.broj}));
    }
  }
}

std::vector<lanjska> last_year() {
  return {
      // A plain balance-sheet account by unit and position.
      {.racun = "0221", .duguje = "1000", .soje = "2", .pozicija = "A1"},
      // A customer: invoice 57 of book 1 part paid, invoice 58 paid, the
      // card closing of invoice 57 left out, postings without a link (one
      // with a book of its own).
      {.racun = "1200", .duguje = "1000", .skom = "7", .soje = "1", .vrstakur = 1, .ifaufa = 57},
      {.racun = "1200", .potrazuje = "400", .skom = "7", .soje = "1", .vrstakur = 1, .ifaufa = 57},
      {.racun = "1200",
       .potrazuje = "600",
       .skom = "7",
       .soje = "1",
       .vrstakur = 1,
       .ifaufa = 57,
       .codedok = "zaključak"},
      {.racun = "1200", .duguje = "200", .skom = "7", .soje = "1", .vrstakur = 1, .ifaufa = 58},
      {.racun = "1200", .potrazuje = "200", .skom = "7", .soje = "1", .ifaufa = 58},
      {.racun = "1200", .duguje = "50", .skom = "7", .soje = "1"},
      {.racun = "1200", .duguje = "25", .skom = "7", .soje = "1", .vrstakur = 3},
      // A list written before the customers' whose accounts sort after them.
      {.racun = "1511", .duguje = "10", .soje = "1"},
      // A supplier: invoice 12 of book 2 and invoice 12 of book 1, an item
      // carried from the year before, a payroll partner without a link.
      {.racun = "2200", .potrazuje = "300", .skom = "8", .soje = "1", .vrstakur = 2, .ufaifa = 12},
      {.racun = "2200", .potrazuje = "150", .skom = "8", .soje = "1", .vrstakur = 1, .ufaifa = 12},
      {.racun = "2200",
       .potrazuje = "80",
       .skom = "9",
       .soje = "1",
       .vrstakur = 1,
       .ufaifa = 180012},
      {.racun = "2200", .potrazuje = "40", .skom = "plaće1", .soje = "1"},
      // A plain list of a supplier-like account: every posting counts.
      {.racun = "2391", .potrazuje = "60", .skom = "8", .soje = "1"},
      {.racun = "2391", .potrazuje = "40", .soje = "1"},
      // Not carried.
      {.racun = "3111", .duguje = "900", .soje = "1"},
  };
}

std::vector<godina_testing::racun> incoming() {
  return {{12, "U-12 knjiga 1", 1}, {12, "U-12 knjiga 2", 2}, {13, "U-13", 1}};
}
std::vector<godina_testing::racun> outgoing() { return {{57, "57-1-1", 1}, {58, "58-1-1", 1}}; }

TEST(ps_racuni, open_invoices_are_carried_one_by_one_with_their_year_coded_link) {
  godina g;
  godina_testing::write_last_year(g.lani(), last_year(), incoming(), outgoing());
  const std::string before = godina_testing::read_last_year(g.lani());
  const auto bytes_before = platform::default_env().read_file(g.lani() + "/PROMET.DBF");
  ASSERT_FALSE(before.empty());

  auto out = g.build(9);
  EXPECT_TRUE(out.zaglavlje.ps);
  auto lines = ledger::read_voucher(g.ws(), out.zaglavlje.codedok);
  ASSERT_TRUE(lines.ok());
  struct expected {
    const char* racun;
    const char* skom;
    const char* duguje;
    const char* potrazuje;
    const char* napomena;
    int64_t ifaufa, ufaifa, vrstakur;
    const char* brfakture;
    int64_t erbe;
  } rows[] = {
      {"0221", "", "1000.00", "0.00", "Početno stanje", 0, 0, 0, "", 1},
      {"1511", "", "10.00", "0.00", "Početno stanje", 0, 0, 0, "", 4},
      {"1200", "7", "75.00", "0.00", "Početno stanje", 0, 0, 0, "", 2},
      {"1200", "7", "600.00", "0.00", "PS - IFA 57", 190057, 0, 1, "57-1-1", 3},
      {"2200", "8", "0.00", "150.00", "PS - UFA 12", 0, 190012, 1, "U-12 knjiga 1", 5},
      {"2200", "8", "0.00", "300.00", "PS - UFA 12", 0, 190012, 2, "U-12 knjiga 2", 6},
      {"2200", "9", "0.00", "80.00", "PS - UFA 180012", 0, 180012, 1, "", 7},
      {"2200", "", "0.00", "40.00", "Početno stanje", 0, 0, 0, "", 8},
      {"2391", "", "0.00", "100.00", "Početno stanje", 0, 0, 0, "", 9},
  };
  ASSERT_EQ(lines->size(), std::size(rows));
  for (size_t i = 0; i < lines->size(); ++i) {
    const auto& p = (*lines)[i];
    const auto& e = rows[i];
    SCOPED_TRACE(std::to_string(i + 1) + " " + e.racun + " " + e.napomena);
    EXPECT_EQ(p.rb, static_cast<int64_t>(i + 1));
    EXPECT_EQ(p.racun, e.racun);
    EXPECT_EQ(p.skom, e.skom);
    EXPECT_EQ(p.komitent, "");
    EXPECT_EQ(p.duguje.to_string(2), e.duguje);
    EXPECT_EQ(p.potrazuje.to_string(2), e.potrazuje);
    EXPECT_EQ(p.napomena, e.napomena);
    EXPECT_EQ(p.ifaufa, e.ifaufa);
    EXPECT_EQ(p.ufaifa, e.ufaifa);
    EXPECT_EQ(p.vrstakur, e.vrstakur);
    EXPECT_EQ(p.brfakture, e.brfakture);
    EXPECT_EQ(p.erbe, platform::decimal(e.erbe));
  }
  EXPECT_EQ((*lines)[0].soje, "2");
  EXPECT_EQ((*lines)[0].pozicija, "A1");

  // Last year's books are as they were, order keys included.
  EXPECT_EQ(godina_testing::read_last_year(g.lani()), before);
  EXPECT_EQ(platform::default_env().read_file(g.lani() + "/PROMET.DBF").value(),
            bytes_before.value());
}

TEST(ps_racuni, the_progress_label_follows_the_groups_and_is_blanked_at_the_end) {
  godina g;
  godina_testing::write_last_year(g.lani(), last_year(), incoming(), outgoing());
  auto m = ledger::prijedlog_novitemps(g.ws(), 9);
  ASSERT_TRUE(m.ok()) << m.error().describe();
  std::vector<std::string> shown;
  auto out = ledger::oknovitemps(g.ws(), *m, [&](const std::string& t) { shown.push_back(t); });
  ASSERT_TRUE(out.ok());
  ASSERT_EQ(shown.size(), 10u);
  EXPECT_EQ(shown[3], "1200 7 1         57           1");
  EXPECT_EQ(shown.back(), "");
}

TEST(ps_racuni, the_first_invoice_of_a_number_in_record_order_names_the_row_for_any_workers) {
  std::vector<lanjska> promet = {
      {.racun = "1200", .duguje = "100", .skom = "7", .soje = "1", .vrstakur = 1, .ifaufa = 57},
      {.racun = "1200", .duguje = "200", .skom = "7", .soje = "1", .vrstakur = 2, .ifaufa = 57},
      {.racun = "1200", .duguje = "300", .skom = "7", .soje = "1", .vrstakur = 1, .ifaufa = 58},
  };
  godina g;
  godina_testing::write_last_year(g.lani(), promet, {}, {{1, "1", 1}});
  // Outgoing invoices over four blocks of the book (a few thousand short
  // records each), too many to hand to the other program on its command
  // line: invoice 57 of book 1 twice, far apart; 57 of book 2 late; 58
  // only in book 3, twice.
  {
    namespace dbf = platform::dbf;
    const std::string path = g.lani() + "/KIR.DBF";
    ASSERT_TRUE(platform::default_env().remove(path).ok());
    dbf::table_def def;
    def.name = "kir";
    def.fields = {dbf::character("codekir", 10), dbf::numeric("brojkir", 10),
                  dbf::character("brojifa", 80), dbf::numeric("vrstakir", 2)};
    auto kir = dbf::table::create(platform::default_env(), path, def);
    ASSERT_TRUE(kir.ok()) << kir.error().describe();
    for (int64_t i = 1; i <= 8000; ++i) {
      int64_t broj = 10000 + i, knjiga = 1;
      std::string tekst = "R-" + std::to_string(i);
      if (i == 3) broj = 57, tekst = "57 prvi";
      if (i == 5500) broj = 57, tekst = "57 kasniji";
      if (i == 7000) broj = 57, tekst = "57 knjiga 2", knjiga = 2;
      if (i == 4000) broj = 58, tekst = "58 knjiga 3", knjiga = 3;
      if (i == 7900) broj = 58, tekst = "58 drugi", knjiga = 3;
      auto r = (*kir)->blank();
      ASSERT_TRUE(r.set_number("brojkir", platform::decimal(broj)).ok());
      ASSERT_TRUE(r.set_text("brojifa", tekst).ok());
      ASSERT_TRUE(r.set_number("vrstakir", platform::decimal(knjiga)).ok());
      ASSERT_TRUE((*kir)->append(r).ok());
    }
  }
  auto lani = app::otvori_lanjsku_bazu(platform::default_env(), g.ws().settings.korputlane, true);
  ASSERT_TRUE(lani.ok()) << lani.error().describe();
  for (int threads : {1, 3, 8}) {
    SCOPED_TRACE(std::to_string(threads) + " workers");
    ledger::imena_registara imena(g.ws());
    auto rows = ledger::ps_po_racunima(*lani, 2020, imena, threads);
    ASSERT_TRUE(rows.ok()) << rows.error().describe();
    std::vector<std::string> got;
    for (const auto& r : *rows) got.push_back(r.brfakture);
    EXPECT_EQ(got, (std::vector<std::string>{"57 prvi", "57 knjiga 2", "58 knjiga 3"}));
  }
}

TEST(ps_racuni, invoice_numbers_near_together_and_far_apart_are_all_found_in_the_book) {
  // The numbers the book is asked for: side by side, over a range a bit
  // per number still covers, and so far apart that they are searched.
  const std::vector<std::vector<int64_t>> cases = {
      {57, 58, 59},
      {1, 1048000},
      {57, 3000057, 9999999998},
      {5, 2000000, 2000001, 4000000},
  };
  for (const auto& numbers : cases) {
    std::string name;
    for (int64_t n : numbers) name += std::to_string(n) + " ";
    SCOPED_TRACE(name);
    std::vector<lanjska> promet;
    std::vector<godina_testing::racun> books;
    auto wanted_number = [&](int64_t n) {
      return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
    };
    for (int64_t n : numbers) {
      promet.push_back(
          {.racun = "1200", .duguje = "100", .skom = "7", .soje = "1", .vrstakur = 1, .ifaufa = n});
      // Each invoice wanted among its neighbours, which are not.
      if (!wanted_number(n - 1)) books.push_back({n - 1, "prije " + std::to_string(n), 1});
      books.push_back({n, "IFA " + std::to_string(n), 1});
      if (!wanted_number(n + 1)) books.push_back({n + 1, "poslije " + std::to_string(n), 1});
    }
    godina g;
    godina_testing::write_last_year(g.lani(), promet, {}, books);
    auto lani =
        app::otvori_lanjsku_bazu(platform::default_env(), g.ws().settings.korputlane, true);
    ASSERT_TRUE(lani.ok()) << lani.error().describe();
    ledger::imena_registara imena(g.ws());
    auto rows = ledger::ps_po_racunima(*lani, 2020, imena);
    ASSERT_TRUE(rows.ok()) << rows.error().describe();
    std::vector<std::string> got, wanted;
    for (const auto& r : *rows) got.push_back(r.brfakture);
    for (int64_t n : numbers) wanted.push_back("IFA " + std::to_string(n));
    EXPECT_EQ(got, wanted);
  }
}

TEST(ps_racuni, the_invoice_books_of_last_year_must_be_there) {
  godina g;
  godina_testing::write_last_year(g.lani(), last_year(), incoming(), outgoing());
  ASSERT_TRUE(platform::default_env().remove(g.lani() + "/KUR.DBF").ok());
  auto m = ledger::prijedlog_novitemps(g.ws(), 9);
  ASSERT_FALSE(m.ok());
  EXPECT_NE(m.error().message().find("kur.dbf"), std::string::npos) << m.error().message();
  // The other opening balances do not read the books.
  EXPECT_TRUE(ledger::prijedlog_novitemps(g.ws(), 4).ok());
}

}  // namespace
