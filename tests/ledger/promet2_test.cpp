#include "ledger/promet2.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "ledger/otvori.h"
#include "ledger/trazipromet.h"
#include "support/run.h"

using ledger::stupac2;
using ledger_testing::amount;
using ledger_testing::day;
namespace dbf = platform::dbf;

namespace {

struct grid {
  ledger_testing::book b;
  ledger::tem v;
  ledger::stanje_promet2 s;
  explicit grid(bool network = false, bool locked = false) : b(network) {
    b.ws().settings.korgodina = "2019";
    v = b.voucher(3, 1, "V3", day(2019, 3, 5), "izvod");
    b.posting(v.codedok, {.racun = "4221", .duguje = "10", .erbe = "1", .rb = 1});
    if (locked) {
      auto t = b.ws().tables.get("tem");
      EXPECT_TRUE(
          t->update(v.recno, [](dbf::record& r) { return r.set_flag("lokot", true); }).ok());
    }
    auto o = ledger::otvori(b.ws(), v.recno);
    EXPECT_TRUE(o.ok());
    s = ledger::promet2_temeljnice(*o);
  }
  dbf::record row(uint32_t n) { return *b.ws().tables.get("promet")->read(n); }
  std::vector<uint32_t> rows() {
    auto r = ledger::redovi_promet2(b.ws(), s);
    EXPECT_TRUE(r.ok());
    return r.ok() ? *r : std::vector<uint32_t>{};
  }
  ledger::odziv_promet2 type(uint32_t n, stupac2 c, const std::string& text, bool yes = false) {
    auto out = ledger::upis_promet2(b.ws(), s, n, c, text, [&](const std::string& q) {
      asked.push_back(q);
      return yes;
    });
    EXPECT_TRUE(out.ok()) << out.error().describe();
    return out.ok() ? *out : ledger::odziv_promet2{};
  }
  std::vector<std::string> asked;
};

void add_register(ledger_testing::book& b, const char* alias, const char* field, const char* code,
                  const char* name_field = nullptr, const char* name = nullptr) {
  auto t = b.ws().tables.get(alias);
  auto r = t->blank();
  ASSERT_TRUE(r.set_text(field, code).ok());
  if (name_field) {
    ASSERT_TRUE(r.set_text(name_field, name).ok());
  }
  ASSERT_TRUE(t->append(r).ok());
}

void lock(ledger_testing::book& b, uint32_t tem_recno) {
  ASSERT_TRUE(b.ws()
                  .tables.get("tem")
                  ->update(tem_recno, [](dbf::record& r) { return r.set_flag("lokot", true); })
                  .ok());
}

}  // namespace

// A line the cursor lands on gets what it lacks: the voucher code, a line
// number from its record, a line code, and the last date, document and
// note typed; a locked voucher's line gets nothing.
TEST(promet2, a_row_is_completed_when_the_cursor_lands_on_it) {
  for (bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked" : "open");
    grid g(false, locked);
    auto t = g.b.ws().tables.get("promet");
    auto bare = t->blank();
    ASSERT_TRUE(bare.set_text("racun", "4000").ok());
    ASSERT_TRUE(bare.set_text("codedok", "V3").ok());
    ASSERT_TRUE(bare.set_text("codepro", "").ok());
    auto n = t->append(bare);
    ASSERT_TRUE(n.ok());
    g.s.nazivold = "izvod 5";
    auto shown = ledger::na_celiju_promet2(g.b.ws(), g.s, g.rows(), *n, stupac2::soje, true);
    ASSERT_TRUE(shown.ok()) << shown.error().describe();
    auto r = g.row(*n);
    if (locked) {
      EXPECT_EQ(r.text("codepro"), "");
      EXPECT_EQ(r.whole("rb"), 0);
      EXPECT_EQ(r.text("naziv"), "");
    } else {
      EXPECT_EQ(r.text("codepro").size(), 10u);
      EXPECT_EQ(r.whole("rb"), static_cast<int64_t>(*n) * 1000);
      EXPECT_EQ(r.day("datum"), day(2019, 3, 5));
      EXPECT_EQ(r.text("naziv"), "izvod 5");
    }
    EXPECT_EQ(g.s.john, 3);
    EXPECT_EQ(shown->ukupno.duguje, amount("10"));
    EXPECT_EQ(shown->temeljnica, "tem.žiro račun br. 3");
  }
}

// The rule of each column when a typed value is accepted.
TEST(promet2, the_column_rules) {
  grid g;
  auto& ws = g.b.ws();
  add_register(g.b, "kpl", "racun", "42211", "imerac", "Uredski materijal");
  add_register(g.b, "kpl", "racun", "22110", "imerac", "Dobavljači");
  add_register(g.b, "oje", "soje", "01", "poje", "Uprava");
  add_register(g.b, "kom", "skom", "77", "komitent", "Dobavljač d.d.");
  const uint32_t n = g.rows().front();
  using ikona = ledger::odziv_promet2::poruka::ikona;

  struct step {
    const char* name;
    stupac2 column;
    std::string text;
    bool yes;
    std::string field, stored;  // the field afterwards
    std::string message;        // the first message, if any
    bool back, new_account, new_unit;
  };
  const step steps[] = {
      // A refused account is never written: the row keeps what it had.
      {"an account too short is refused, the cursor goes back", stupac2::racun, "421", true,
       "racun", "4221", "minimalna razina knjiženja je postavljena na 5", true, false, false},
      {"replacing asks; No keeps the old one", stupac2::racun, "42211", false, "racun", "4221", "",
       false, false, false},
      {"Yes takes the new one", stupac2::racun, "42211", true, "racun", "42211", "", false, false,
       false},
      {"an account not in the chart opens novikpl and waits for it", stupac2::racun, "42299", true,
       "racun", "42211", "", false, true, false},
      {"a unit not in the register opens novioje", stupac2::soje, "09", false, "soje", "09", "",
       false, false, true},
      {"a unit emptied", stupac2::soje, "", false, "poje", "", "", false, false, false},
      {"a partner on a class 4 account is cleared", stupac2::skom, "77", false, "skom", "", "",
       false, false, false},
      {"a date outside the year is cleared", stupac2::datum, "31.12.2018", false, "datum",
       "  .  .    ", "godina nije 2019", false, false, false},
      {"a date of the year", stupac2::datum, "15.03.2019", false, "datum", "15.03.2019", "", false,
       false, false},
      {"an amount", stupac2::duguje, "1.234,56", false, "duguje", "1234.56", "", false, false,
       false},
      {"a book", stupac2::vrstakur, "2", false, "vrstakur", "2", "", false, false, false},
  };
  auto stored = [&](const std::string& field) {
    auto r = g.row(n);
    if (field == "datum") {
      auto d = r.day("datum");
      return d.empty() ? std::string("  .  .    ") : d.to_string();
    }
    if (field == "duguje") return r.number("duguje").to_string(2);
    if (field == "vrstakur") return std::to_string(r.whole("vrstakur"));
    return r.text(field);
  };
  // The unit's stored name, to see it go with the unit.
  {
    auto r = g.row(n);
    ASSERT_TRUE(r.set_text("poje", "Uprava").ok());
    ASSERT_TRUE(ws.tables.promet().write(r).ok());
  }
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    auto out = g.type(n, s.column, s.text, s.yes);
    EXPECT_EQ(stored(s.field), s.stored);
    EXPECT_EQ(out.poruke.empty() ? std::string() : out.poruke.front().tekst, s.message);
    EXPECT_EQ(out.natrag, s.back);
    EXPECT_EQ(out.novi_racun, s.new_account);
    EXPECT_EQ(out.nova_jedinica, s.new_unit);
  }
  EXPECT_EQ(g.asked, (std::vector<std::string>{"Želite li zamijeniti račun 4221 sa 42211",
                                               "Želite li zamijeniti račun 4221 sa 42211",
                                               "Želite li zamijeniti račun 42211 sa 42299"}));
  // `novikpl` closed without adding it: the row keeps its account; once the
  // chart has it, it is written without asking again.
  EXPECT_FALSE(*ledger::upis_novog_racuna_promet2(ws, g.s, n, "42299"));
  EXPECT_EQ(g.row(n).text("racun"), "42211");
  add_register(g.b, "kpl", "racun", "42299", "imerac", "Ostali materijal");
  EXPECT_TRUE(*ledger::upis_novog_racuna_promet2(ws, g.s, n, "42299"));
  EXPECT_EQ(g.row(n).text("racun"), "42299");
  EXPECT_EQ(g.asked.size(), 3u);
  // Only a date of the working year is handed on.
  EXPECT_EQ(g.s.datumold, day(2019, 3, 15));

  // On a supplier account the partner stays when the register has it, and
  // is refused with a message that goes by itself when it does not.
  g.type(n, stupac2::racun, "22110", true);
  g.type(n, stupac2::skom, "77");
  EXPECT_EQ(g.row(n).text("skom"), "77");
  auto missing = g.type(n, stupac2::skom, "78");
  EXPECT_EQ(g.row(n).text("skom"), "");
  ASSERT_EQ(missing.poruke.size(), 1u);
  EXPECT_EQ(missing.poruke[0].tekst, "Nepostojeća šifra komitenta.");
  EXPECT_EQ(missing.poruke[0].vrsta, ikona::upozorenje);
  EXPECT_TRUE(missing.poruke[0].nestaje);

  auto wrong = ledger::upis_promet2(ws, g.s, n, stupac2::duguje, "12,345", {});
  EXPECT_FALSE(wrong.ok());
  EXPECT_EQ(g.row(n).number("duguje").to_string(2), "1234.56");
}

// Lines are added at the end of an open voucher with the values the grid
// hands on; a locked voucher and an invoice's postings take none.
TEST(promet2, new_lines_and_where_they_are_refused) {
  grid g;
  g.s.datumold = day(2019, 3, 9);
  g.s.nazivold = "izvod 9";
  auto n = ledger::nova_stavka_promet2(g.b.ws(), g.s);
  ASSERT_TRUE(n.ok()) << n.error().describe();
  auto r = g.row(*n);
  EXPECT_EQ(r.text("codedok"), "V3");
  EXPECT_EQ(r.day("datum"), day(2019, 3, 9));
  EXPECT_EQ(r.text("naziv"), "izvod 9");
  EXPECT_EQ(r.number("erbe"), amount("2"));
  EXPECT_EQ(r.whole("rb"), 2);
  EXPECT_EQ(r.text("codepro").size(), 10u);
  EXPECT_EQ(g.rows().back(), *n);

  g.s.lokot = true;
  auto locked = ledger::nova_stavka_promet2(g.b.ws(), g.s);
  ASSERT_FALSE(locked.ok());
  EXPECT_EQ(locked.error().message(), "Temeljnica je zaključana");

  auto inv = g.b.ws().tables.get("kur")->blank();
  ASSERT_TRUE(inv.set_number("brojkur", platform::decimal(17)).ok());
  ASSERT_TRUE(inv.set_number("vrstakur", platform::decimal(1)).ok());
  auto k = g.b.ws().tables.kur().insert(inv);
  ASSERT_TRUE(k.ok());
  auto book = ledger::promet2_ulaznog(g.b.ws(), *k);
  ASSERT_TRUE(book.ok());
  EXPECT_EQ(book->imedok, "ulazni račun 17");
  EXPECT_FALSE(ledger::nova_stavka_promet2(g.b.ws(), *book).ok());
}

// An invoice's postings: those that link its number in its book (book 1
// also takes 0); a posting of a locked voucher is read-only; closing works
// the open balance out from the supplier debits.
TEST(promet2, an_incoming_invoice_s_postings_and_its_open_balance) {
  ledger_testing::book b;
  auto open = b.voucher(1, 1, "O1");
  auto closed = b.voucher(2, 1, "Z2");
  lock(b, closed.recno);
  auto inv = b.ws().tables.get("kur")->blank();
  ASSERT_TRUE(inv.set_number("brojkur", platform::decimal(17)).ok());
  ASSERT_TRUE(inv.set_number("vrstakur", platform::decimal(1)).ok());
  ASSERT_TRUE(inv.set_number("svotaufa", amount("1000")).ok());
  auto k = b.ws().tables.kur().insert(inv);
  ASSERT_TRUE(k.ok());
  auto set_book = [&](uint32_t n, int book) {
    auto r = b.ws().tables.get("promet")->read(n);
    ASSERT_TRUE(r->set_number("vrstakur", platform::decimal(book)).ok());
    ASSERT_TRUE(ledger::write_posting(b.ws(), *r).ok());
  };
  uint32_t cost = b.posting(open.codedok, {.racun = "4221", .duguje = "1000", .ufaifa = 17});
  uint32_t p1 = b.posting(
      open.codedok, {.racun = "2211", .duguje = "300", .datum = day(2019, 3, 10), .ufaifa = 17});
  uint32_t p2 = b.posting(
      closed.codedok, {.racun = "2211", .duguje = "200", .datum = day(2019, 3, 20), .ufaifa = 17});
  uint32_t other_book = b.posting(open.codedok, {.racun = "2211", .duguje = "50", .ufaifa = 17});
  set_book(other_book, 2);
  set_book(p1, 1);
  uint32_t stock = b.posting(open.codedok, {.racun = "193", .duguje = "70", .ufaifa = 17});
  b.posting(open.codedok, {.racun = "2211", .duguje = "5", .ufaifa = 18});

  auto s = ledger::promet2_ulaznog(b.ws(), *k);
  ASSERT_TRUE(s.ok());
  auto rows = ledger::redovi_promet2(b.ws(), *s);
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(*rows, (std::vector<uint32_t>{cost, p1, p2, stock}));
  // An invoice without a number has no postings, though every posting that
  // names no invoice holds 0 in its link.
  b.posting(open.codedok, {.racun = "4000", .duguje = "9"});
  auto unnumbered = b.ws().tables.get("kur")->blank();
  ASSERT_TRUE(unnumbered.set_number("vrstakur", platform::decimal(1)).ok());
  auto u = b.ws().tables.kur().insert(unnumbered);
  ASSERT_TRUE(u.ok());
  auto su = ledger::promet2_ulaznog(b.ws(), *u);
  ASSERT_TRUE(su.ok());
  auto none = ledger::redovi_promet2(b.ws(), *su);
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->empty());

  auto refused = ledger::upis_promet2(b.ws(), *s, p2, stupac2::naziv, "x", {});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind(), platform::error_kind::locked);
  auto taken = ledger::upis_promet2(b.ws(), *s, p1, stupac2::naziv, "izvod", {});
  EXPECT_TRUE(taken.ok());

  ASSERT_TRUE(ledger::zatvori_promet2(b.ws(), *s).ok());
  auto after = b.ws().tables.get("kur")->read(*k);
  EXPECT_EQ(after->number("aldo"), amount("500"));
  EXPECT_EQ(after->day("plado"), day(2019, 3, 20));

  ASSERT_TRUE(b.ws()
                  .tables.get("kur")
                  ->update(*k, [](dbf::record& r) { return r.set_flag("placeno1", true); })
                  .ok());
  ASSERT_TRUE(ledger::zatvori_promet2(b.ws(), *s).ok());
  after = b.ws().tables.get("kur")->read(*k);
  EXPECT_EQ(after->number("aldo"), amount("0"));
  EXPECT_TRUE(after->day("plado").empty());
}

// The running balance follows rb1: the shown postings numbered up to the
// current one; unnumbered ones (0) count for every row.
TEST(promet2, the_running_balance_follows_rb1) {
  grid g;
  auto t = g.b.ws().tables.get("promet");
  std::vector<uint32_t> rows = g.rows();
  rows.push_back(g.b.posting("V3", {.racun = "2211", .potrazuje = "4"}));
  rows.push_back(g.b.posting("V3", {.racun = "2211", .potrazuje = "1"}));
  int64_t number = 1;
  for (uint32_t n : rows)
    ASSERT_TRUE(t->update(n, [&](dbf::record& r) {
                   return r.set_number("rb1", platform::decimal(number++));
                 }).ok());
  auto at = [&](uint32_t n) {
    auto p = ledger::na_celiju_promet2(g.b.ws(), g.s, rows, n, stupac2::duguje, false);
    EXPECT_TRUE(p.ok());
    return p->saldo.to_string(2);
  };
  EXPECT_EQ(at(rows[0]), "10.00");
  EXPECT_EQ(at(rows[1]), "6.00");
  EXPECT_EQ(at(rows[2]), "5.00");
}

// In network mode a typed value reaches the shared line with the same code.
TEST(promet2, a_typed_value_reaches_the_shared_table) {
  grid g(true);
  const uint32_t n = g.rows().front();
  g.type(n, stupac2::napomena, "plaćeno");
  const std::string code = g.row(n).text("codepro");
  auto shared = dbf::table::open(platform::default_env(),
                                 data::table_path(platform::default_env(), g.b.data(), "promet"));
  ASSERT_TRUE(shared.ok());
  bool found = false;
  for (uint32_t i = 1; i <= (*shared)->count(); ++i) {
    auto r = (*shared)->read(i);
    if (r->text("codepro") != code) continue;
    found = true;
    EXPECT_EQ(r->text("napomena"), "plaćeno");
  }
  EXPECT_TRUE(found);
}

// The search goes to the next shown posting whose account and document or
// note hold the texts, in capitals, from the top again after the last.
TEST(trazipromet, finds_the_next_matching_posting) {
  grid g;
  uint32_t a = g.rows().front();
  uint32_t c = g.b.posting("V3", {.racun = "2211", .naziv = "Račun 5"});
  uint32_t d = g.b.posting("V3", {.racun = "4221", .naziv = "račun 6"});
  const std::vector<uint32_t> rows = {a, c, d};
  struct search {
    const char* name;
    std::string account, text;
    uint32_t from, found;
  };
  const search cases[] = {
      {"by account", "42", "", a, d},
      {"from the top again", "42", "", d, a},
      {"by name in capitals", "", "RAČUN", c, d},
      {"both", "22", "račun", a, c},
      {"nothing", "9", "", a, 0},
      {"nothing asked", " ", " ", a, 0},
  };
  for (const auto& s : cases) {
    SCOPED_TRACE(s.name);
    ledger::trazenje_prometa t{s.account, s.text};
    auto hit = ledger::trazi_promet(g.b.ws(), rows, s.from, t);
    ASSERT_TRUE(hit.ok());
    EXPECT_EQ(*hit, s.found);
  }
  ledger::trazenje_prometa t{"  ab ", " čđ "};
  ledger::pripremi_trazenje(t);
  EXPECT_EQ(t.trazi01, "AB");
  EXPECT_EQ(t.trazi02, "ČĐ");
}

// "dno": the last row hands on its date, document and note, each only where
// it has one.
TEST(promet2, the_last_row_hands_on_what_it_has) {
  struct row {
    const char* name;
    platform::date datum;
    std::string naziv, napomena;
    platform::date want_datum;
    std::string want_naziv, want_napomena;
  };
  const row rows[] = {
      {"all three", day(2019, 4, 2), "izvod 12", "plaća", day(2019, 4, 2), "izvod 12", "plaća"},
      {"blank ones keep the old", {}, "  ", "", day(2019, 3, 1), "staro", "stara"},
      {"only the note", {}, "", "najam", day(2019, 3, 1), "staro", "najam"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ledger::stanje_promet2 s;
    s.datumold = day(2019, 3, 1);
    s.nazivold = "staro";
    s.napomenaold = "stara";
    ledger::promet p;
    p.datum = r.datum;
    p.naziv = r.naziv;
    p.napomena = r.napomena;
    ledger::dno_promet2(s, p);
    EXPECT_EQ(s.datumold, r.want_datum);
    EXPECT_EQ(s.nazivold, r.want_naziv);
    EXPECT_EQ(s.napomenaold, r.want_napomena);
  }
}

// The postings a review chose: each is shown once, read-only while its own
// voucher is locked, and no line is added to such a set.
TEST(promet2, postings_a_review_chose) {
  ledger_testing::book b;
  auto open = b.voucher(1, 1, "O1");
  auto closed = b.voucher(2, 1, "Z2");
  lock(b, closed.recno);
  uint32_t a = b.posting(open.codedok, {.racun = "4221", .duguje = "10"});
  b.posting(open.codedok, {.racun = "4221", .duguje = "20"});
  uint32_t c = b.posting(closed.codedok, {.racun = "2211", .duguje = "30"});
  auto s = ledger::promet2_popisa({c, a, c}, "duguje=");
  EXPECT_EQ(s.imedok, "duguje=");
  auto rows = ledger::redovi_promet2(b.ws(), s);
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(rows->size(), 2u);
  EXPECT_NE(std::find(rows->begin(), rows->end(), a), rows->end());
  EXPECT_NE(std::find(rows->begin(), rows->end(), c), rows->end());
  auto refused = ledger::upis_promet2(b.ws(), s, c, stupac2::naziv, "x", {});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind(), platform::error_kind::locked);
  EXPECT_TRUE(ledger::upis_promet2(b.ws(), s, a, stupac2::naziv, "izvod", {}).ok());
  EXPECT_FALSE(ledger::nova_stavka_promet2(b.ws(), s).ok());
}

// Network mode: the closing works the invoice's open balance out from the
// postings and writes it to this workstation's copy only. The shared book,
// as another process reads it, keeps what a user typed there.
TEST(promet2, in_network_mode_the_closing_s_balance_stays_in_the_local_book) {
  ledger_testing::book b(true);
  auto open = b.voucher(1, 1, "O1");
  auto inv = b.ws().tables.get("kur")->blank();
  for (auto st :
       {inv.set_text("codekur", "K17"), inv.set_number("brojkur", platform::decimal(17)),
        inv.set_number("vrstakur", platform::decimal(1)),
        inv.set_number("svotaufa", amount("1000")), inv.set_number("aldo", amount("1000"))})
    ASSERT_TRUE(st.ok());
  auto k = b.ws().tables.kur().insert(inv);
  ASSERT_TRUE(k.ok()) << k.error().describe();
  b.posting(open.codedok,
            {.racun = "2211", .duguje = "300", .datum = day(2019, 3, 10), .ufaifa = 17});

  auto s = ledger::promet2_ulaznog(b.ws(), *k);
  ASSERT_TRUE(s.ok());
  ASSERT_TRUE(ledger::zatvori_promet2(b.ws(), *s).ok());
  auto local = b.ws().tables.get("kur")->read(*k);
  ASSERT_TRUE(local.ok());
  EXPECT_EQ(local->number("aldo"), amount("700"));
  EXPECT_EQ(local->day("plado"), day(2019, 3, 10));

  const std::string shared = data::table_path(platform::default_env(), b.data(), "kur");
  auto other =
      testing_support::run({testing_support::debian_python(), "-c",
                            "import dbf, sys\n"
                            "t = dbf.Table(sys.argv[1]); t.open(dbf.READ_ONLY)\n"
                            "for r in t:\n"
                            "    if r.codekur.strip() == 'K17': print('%.2f' % r.aldo, r.plado)\n",
                            shared});
  ASSERT_EQ(other.code, 0) << other.out;
  EXPECT_EQ(other.out, "1000.00 None\n");
}
