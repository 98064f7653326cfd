/*
 * Checks the code behind a voucher's grid, from text typed into a cell to the question asked on
 * leaving. Expected values are mostly written as the Croatian text the user sees, so a change of
 * wording, padding or number format shows up here. Tests that need tables open their own
 * ledger_testing::book, fill the registers with add_row and the postings with voucher and posting,
 * then call the ledger functions on its workspace. Case tables run in order, and where a book or a
 * record is declared outside the loop, later rows see what earlier ones stored.
 */
#include "ledger/grid.h"

#include <gtest/gtest.h>

#include "app/activity_log.h"
#include "fixture.h"
#include "ledger/analitika.h"
#include "ledger/grid_registri.h"
#include "support/log_reading.h"

using ledger_testing::amount;
using ledger_testing::day;

using ledger_testing::add_row;

namespace {

// Needs the book's data folder, because the log is looked up there; the tests search the whole
// text of the day, so an entry may stand anywhere in it.
std::string log_of(ledger_testing::book& b) { return testing_support::todays_log(b.data()); }

}  // namespace

// A comma is the decimal sign and dots then group by three, so "1.234,56" is read and "1.23,4" is
// refused. Without a comma, a single dot before two digits is a decimal point, while two dots in
// "1.234.567" are grouping. More than two decimals are refused rather than rounded, and so is a
// tenth digit before the decimal sign: 999999999,99 is read, 1000000000 is not.
TEST(grid, typed_amounts_are_read_exactly_or_refused) {
  struct row {
    const char* typed;
    const char* value;  // nullptr: refused
  } rows[] = {
      {"1234,56", "1234.56"},
      {"1.234,56", "1234.56"},
      {"1234.56", "1234.56"},
      {"", "0"},
      {" 7 ", "7"},
      {"-0,05", "-0.05"},
      {"1.234.567", "1234567"},
      {"999999999,99", "999999999.99"},
      {"1,2,3", nullptr},
      {"12.3456", nullptr},
      {"1.23,4", nullptr},
      {"abc", nullptr},
      {"1000000000", nullptr},
      {"0,001", nullptr},
      {"-999999999,991", nullptr},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.typed);
    auto v = ledger::iznos_iz_teksta(c.typed);
    // The result must be looked at before its value is used: a refusal carries an invalid_input
    // error with a message to show, while empty text is no refusal and gives 0.
    if (!c.value) {
      ASSERT_FALSE(v.ok());
      EXPECT_EQ(v.error().kind(), platform::error_kind::invalid_input);
      EXPECT_FALSE(v.error().message().empty());
      continue;
    }
    ASSERT_TRUE(v.ok()) << v.error().describe();
    EXPECT_EQ(*v, amount(c.value));
  }
  EXPECT_EQ(ledger::iznos(amount("1234.5")), "1.234,50");
  // iznos12 pads on the left to twelve characters: "-1.234,50" has nine, so three blanks come
  // first.
  EXPECT_EQ(ledger::iznos12(amount("-1234.5")), "   -1.234,50");
}

TEST(grid, cells_show_and_take_the_posting_fields) {
  ledger_testing::book b;
  // The partner's name is kept in two fields; the cell joins them, with the second between
  // slashes.
  add_row(b.ws(), "kom", {{"skom", "7"}, {"komitent", "Papirnica"}, {"komitent1", "d.o.o."}});
  auto t = b.ws().tables.get("promet");
  auto r = t->blank();
  // All rows write into the one record r, which is not appended to the table. The code "7" typed
  // in the skom row therefore stays in it for the partner check after the loop.
  struct row {
    ledger::stupac s;
    const char* typed;
    const char* shown;  // nullptr: refused
  } rows[] = {
      {ledger::stupac::racun, " 4221 ", "4221"},
      {ledger::stupac::skom, "7", "7"},
      {ledger::stupac::komitent, "x", nullptr},
      {ledger::stupac::datum, "5.3.2019", "05.03.2019"},
      {ledger::stupac::datum, "32.3.2019", nullptr},
      {ledger::stupac::datum, "", ""},
      {ledger::stupac::ufaifa, "17", "17"},
      {ledger::stupac::ufaifa, "0", ""},
      {ledger::stupac::ifaufa, "1.5", nullptr},
      {ledger::stupac::vrstakur, "", ""},
      {ledger::stupac::duguje, "1.000,5", "1.000,50"},
      {ledger::stupac::potrazuje, "x", nullptr},
      {ledger::stupac::racun, "12345678901", nullptr},  // longer than the field
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(std::string(ledger::opis(c.s).naslov) + " " + c.typed);
    auto st = ledger::postavi_celiju(r, c.s, c.typed);
    // For a refused value only the failing status is checked, not what the record holds
    // afterwards.
    if (!c.shown) {
      EXPECT_FALSE(st.ok());
      continue;
    }
    ASSERT_TRUE(st.ok()) << st.describe();
    // The text is compared after reading the posting back from the record, so the row covers
    // storing and showing together: "1.000,5" typed comes back as "1.000,50", and a stored 0 in
    // ufaifa comes back as an empty cell.
    ledger::promet p = ledger::promet_fields(t->fields()).read(r.view());
    EXPECT_EQ(ledger::tekst_celije(b.ws(), p, c.s), c.shown);
  }
  // The partner cell takes no typing, as the row with "x" shows. Its text is looked up in the
  // register through the skom code in the posting.
  ledger::promet p = ledger::promet_fields(t->fields()).read(r.view());
  EXPECT_EQ(ledger::tekst_celije(b.ws(), p, ledger::stupac::komitent), "Papirnica /d.o.o./");
}

TEST(grid, the_panel_adds_a_record_unless_its_code_is_empty_or_taken) {
  ledger_testing::book b;
  auto& ws = b.ws();
  add_row(ws, "kpl", {{"racun", "4221"}, {"imerac", "Materijal"}});
  add_row(ws, "oje", {{"soje", "č1"}, {"poje", "Čakovec"}});
  add_row(ws, "kom", {{"skom", "ab"}, {"komitent", "Prvi"}});
  add_row(ws, "poz", {{"pozicija", "P7"}, {"imepoz", "Putni"}});
  struct row {
    ledger::noviupis vrsta;
    const char* alias;
    const char* code;
    const char* name;
    const char* duplicate;  // nullptr: added
  } rows[] = {
      {ledger::noviupis::kpl, "kpl", "4221 ", "Drugi", "Konto već postoji."},
      {ledger::noviupis::kpl, "kpl", "42211", "Novi", nullptr},
      {ledger::noviupis::oje, "oje", "Č1", "Drugi", "Šifra jedinice već postoji."},
      {ledger::noviupis::oje, "oje", "02", "Škola", nullptr},
      {ledger::noviupis::kom, "kom", "AB", "Drugi", "Šifra komitenta već postoji."},
      {ledger::noviupis::kom, "kom", "ac", "Treći", nullptr},
      {ledger::noviupis::poz, "poz", "p7", "Drugi", "Šifra pozicije već postoji."},
      {ledger::noviupis::poz, "poz", "P8", "Nova", nullptr},
  };
  // Duplicates are found despite a trailing blank ("4221 ") and despite letter case, also outside
  // ASCII ("Č1" against "č1"). A longer code that merely begins with an existing one, such as
  // 42211 beside 4221, is new.
  for (const auto& c : rows) {
    SCOPED_TRACE(std::string(c.alias) + " " + c.code);
    // The count taken here proves that a duplicate leaves the register as it was and that a new
    // code adds exactly one record.
    const size_t before = ws.tables.get(c.alias)->count();
    auto r = ledger::upisi_novi(ws, c.vrsta, c.code, c.name);
    ASSERT_TRUE(r.ok()) << r.error().describe();
    // A duplicate is an ordinary result, not an error: the call succeeds, dodano is false and
    // poruka holds the text for the user.
    if (c.duplicate) {
      EXPECT_FALSE(r->dodano);
      EXPECT_EQ(r->poruka, c.duplicate);
      EXPECT_EQ(ws.tables.get(c.alias)->count(), before);
      continue;
    }
    EXPECT_TRUE(r->dodano);
    ASSERT_EQ(ws.tables.get(c.alias)->count(), before + 1);
    auto rec = ws.tables.get(c.alias)->read(r->recno);
    // Each register keeps its code under another field name, so the name has to follow the kind
    // before the record can be checked.
    const char* code_field = c.vrsta == ledger::noviupis::kpl   ? "racun"
                             : c.vrsta == ledger::noviupis::oje ? "soje"
                             : c.vrsta == ledger::noviupis::kom ? "skom"
                                                                : "pozicija";
    EXPECT_EQ(rec->text(code_field), c.code);
    EXPECT_NE(log_of(b).find(std::string(ledger::tekstovi(c.vrsta).dnevnik) + " " + c.code + " " +
                             c.name),
              std::string::npos);
    EXPECT_TRUE(*ledger::u_registru(ws, c.vrsta, c.code));
  }
  // A new account has nothing but its number and name.
  auto k = ledger::nadji_racun(ws, "42211");
  ASSERT_TRUE(k);
  EXPECT_EQ(k->imerac, "Novi");
  // The two texts are joined so that one comparison shows both to be empty.
  EXPECT_EQ(k->soje + k->pozicija, "");
  EXPECT_FALSE(k->komi || k->zbraja);
  // An empty code adds nothing and says nothing.
  auto empty = ledger::upisi_novi(ws, ledger::noviupis::oje, "  ", "x");
  // A code of blanks counts as empty. It differs from a duplicate only in the empty poruka, so a
  // caller has to look at both fields.
  ASSERT_TRUE(empty.ok());
  EXPECT_FALSE(empty->dodano);
  EXPECT_TRUE(empty->poruka.empty());
}

TEST(grid, lookups_compare_whole_codes) {
  ledger_testing::book b;
  auto& ws = b.ws();
  // The first account carries only the komi flag and the second only zbraja, so a lookup that
  // stopped at the shared beginning 4221 would give the wrong name or flag.
  add_row(ws, "kpl", {{"racun", "4221"}, {"imerac", "Materijal"}, {"soje", "01"}}, {"komi"});
  add_row(ws, "kpl", {{"racun", "42211"}, {"imerac", "Papir"}}, {"zbraja"});
  EXPECT_EQ(ledger::kojiracun(ws, "4221"), "Materijal");
  // 422 begins both accounts but is neither, so no name is found.
  EXPECT_EQ(ledger::kojiracun(ws, "422"), "");
  EXPECT_EQ(ledger::kojiracun(ws, ""), "");
  EXPECT_TRUE(ledger::dalikomi(ws, "4221"));
  EXPECT_FALSE(ledger::dalikomi(ws, "42211"));
  EXPECT_FALSE(ledger::dalikomi(ws, ""));
  EXPECT_TRUE(ledger::dalizbraja(ws, "42211"));
  EXPECT_FALSE(ledger::dalizbraja(ws, "4221"));
  EXPECT_FALSE(ledger::dalizbraja(ws, "9999"));
  // A deleted account is no account.
  auto kpl = ws.tables.get("kpl");
  // Record 1 is account 4221, the first one appended above. Removing it marks it deleted, and the
  // lookups after it must pass over it.
  ASSERT_TRUE(kpl->remove(1).ok());
  EXPECT_FALSE(ledger::nadji_racun(ws, "4221"));
  // An empty code counts as being in the register, although looking up its name finds nothing; a
  // line without an account is thus not reported as having an unknown one.
  EXPECT_TRUE(*ledger::u_registru(ws, ledger::noviupis::kpl, ""));
  EXPECT_FALSE(*ledger::u_registru(ws, ledger::noviupis::kpl, "4221"));
}

TEST(grid, leaving_asks_when_the_voucher_does_not_balance_or_has_lines_outside_the_books) {
  using ledger::stavke_izvan_knjiga;
  const settings::record s;
  // Builds the expected question from three counts in the order of the struct: lines without a
  // date, without an account, with an account the chart lacks.
  auto outside = [&s](int bez_datuma, int bez_racuna, int nepostojeci) {
    return ledger::pitanje_izvan_knjiga(s,
                                        stavke_izvan_knjiga{bez_datuma, bez_racuna, nepostojeci});
  };
  // The flag has to be set apart from the amounts, since posting gives a line with a merely empty
  // date 01.03.2019.
  ledger_testing::line undated{"12345", "0", "100"};
  undated.undated = true;
  ledger_testing::line undated_empty{"12345", "0", "0"};
  undated_empty.undated = true;
  // Lines without a date still count in the balance: 200 debit against two undated credits of 100
  // balances, so only the second question comes. With every kind present, debits of 105 stand
  // against 100, so the balance is asked about first and the lines outside the books after it.
  struct row {
    const char* name;
    std::vector<ledger_testing::line> lines;
    std::vector<std::string> answers;
    std::vector<std::string> asked;
    bool closes;
  } rows[] = {
      {"balanced", {{"12345", "100", "0"}, {"12000", "0", "100"}}, {}, {}, true},
      {"off by a cent, X",
       {{"12345", "100", "0"}, {"12000", "0", "99.99"}},
       {"X"},
       {ledger::pitanje_salda},
       false},
      {"off by a cent, Da",
       {{"12345", "100", "0"}, {"12000", "0", "99.99"}},
       {"Da"},
       {ledger::pitanje_salda},
       true},
      {"an amount without an account",
       {{"12345", "100", "0"}, {"", "0", "100"}},
       {"X"},
       {outside(0, 1, 0)},
       false},
      // The trial balances and the journal leave such a line out.
      {"two amounts without a date, X",
       {{"12345", "200", "0"}, undated, undated},
       {"X"},
       {outside(2, 0, 0)},
       false},
      {"an undated line without an amount", {{"12345", "0", "0"}, undated_empty}, {}, {}, true},
      // A refused account already on file, amount or not.
      {"an account the chart lacks", {{"88888", "0", "0"}}, {"X"}, {outside(0, 0, 1)}, false},
      {"unbalanced and every kind, Da to both",
       {{"12345", "100", "0"}, undated, {"", "5", "0"}, {"88888", "0", "0"}},
       {"Da", "Da"},
       {ledger::pitanje_salda, outside(1, 1, 1)},
       true},
      {"an empty line without an account", {{"12345", "0", "0"}, {"", "0", "0"}}, {}, {}, true},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    // A new book for each row keeps one case's postings out of the next.
    ledger_testing::book b;
    add_row(b.ws(), "kpl", {{"racun", "12345"}, {"imerac", "Materijal"}});
    add_row(b.ws(), "kpl", {{"racun", "12000"}, {"imerac", "Kupci"}});
    auto h = b.voucher(1, 1);
    for (const auto& l : c.lines) b.posting(h.codedok, l);
    app::scripted_confirmer potvrda;
    size_t n = 0;
    // Answers are handed out in the order asked. A question beyond the list gets X, so an
    // unexpected one shows both in the asked texts and in the voucher staying open.
    potvrda.on_stopu = [&](const std::string&) {
      return n < c.answers.size() ? c.answers[n++] : std::string(app::pot_x);
    };
    b.ws().settings.kor42 = true;  // saved with the others on the way out
    auto out = ledger::izlaz(b.ws(), h.codedok, potvrda);
    ASSERT_TRUE(out.ok()) << out.error().describe();
    // Saving is expected after X as well as after Da; the answer decides only whether the voucher
    // closes.
    EXPECT_TRUE(out->spremanje.ok());
    EXPECT_EQ(potvrda.asked, c.asked);
    EXPECT_EQ(out->zatvori, c.closes);
    EXPECT_TRUE(platform::default_env().exists(b.program() + "/KORISNIK.MEM"));
  }
}

TEST(grid, the_exit_question_names_how_many_lines_of_each_kind) {
  settings::record s;
  // The counts are joined with a comma and, before the last kind, with "i"; each kind brings its
  // own explanation.
  EXPECT_EQ(ledger::pitanje_izvan_knjiga(s, {2, 1, 1}),
            "Temeljnica ima 2 stavke s iznosom bez datuma (ne ulaze u bilance, dnevnik ni "
            "izvještaje razdoblja), 1 stavku s iznosom bez računa (brišu se pri sljedećem "
            "pokretanju programa) i 1 stavku s računom kojeg nema u računskom planu. Da li "
            "svejedno želite izaći?");
  // With kortemnal at 2 the voucher is called "Nalog" instead of "Temeljnica". Kinds with a count
  // of zero are left out of the sentence, so only the third one remains here.
  s.kortemnal = platform::decimal(2);
  struct row {
    int n;
    const char* words;
  } rows[] = {{1, "1 stavku"},   {2, "2 stavke"},   {4, "4 stavke"},     {5, "5 stavki"},
              {11, "11 stavki"}, {12, "12 stavki"}, {14, "14 stavki"},   {21, "21 stavku"},
              {22, "22 stavke"}, {25, "25 stavki"}, {111, "111 stavki"}, {102, "102 stavke"}};
  // The noun follows the last digit except for 11 to 14: 21 takes "stavku" like 1 and 102 takes
  // "stavke" like 2, but 12 and 111 take "stavki".
  for (const auto& r : rows) {
    SCOPED_TRACE(r.n);
    EXPECT_EQ(ledger::pitanje_izvan_knjiga(s, {0, 0, r.n}),
              std::string("Nalog ima ") + r.words +
                  " s računom kojeg nema u računskom planu. Da li svejedno želite izaći?");
  }
}

// The button's list: a line without an account is an account of its own
// (blank), listed first.
TEST(grid, totals_by_account_beside_the_whole_year) {
  ledger_testing::book b;
  auto h = b.voucher(1, 1);
  auto other = b.voucher(2, 1);
  b.posting(h.codedok, {"4221", "100", "0"});
  b.posting(h.codedok, {"12345", "0", "100"});
  b.posting(h.codedok, {"4221", "50.5", "0"});
  b.posting(h.codedok, {"", "7", "0"});
  // This line of another voucher must change only the whole-year columns of account 4221.
  b.posting(other.codedok, {"4221", "0", "1000"});
  auto rows = ledger::zbroj_po_racunima(b.ws(), h.codedok);
  ASSERT_TRUE(rows.ok()) << rows.error().describe();
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ((*rows)[0].code, "");
  // A row is the account padded to ten characters, then debit, credit and balance of the voucher,
  // then the same three for the year, each twelve wide.
  EXPECT_EQ((*rows)[0].text, "          " + std::string("        7,00        0,00        7,00") +
                                 "        7,00        0,00        7,00");
  // Accounts sort as text, so 12345 comes before 4221.
  EXPECT_EQ((*rows)[1].code, "12345");
  EXPECT_EQ((*rows)[1].text, "12345     " + std::string("        0,00      100,00     -100,00") +
                                 "        0,00      100,00     -100,00");
  EXPECT_EQ((*rows)[2].code, "4221");
  // The voucher has 100 + 50,50 = 150,50 on this account; over the year the credit of 1.000,00
  // joins it, giving 150,50 - 1.000,00 = -849,50.
  EXPECT_EQ((*rows)[2].text, "4221      " + std::string("      150,50        0,00      150,50") +
                                 "      150,50    1.000,00     -849,50");
  EXPECT_NE(log_of(b).find("TEMELJNICA.zbroj po računima"), std::string::npos);
}

TEST(grid, the_labels_show_totals_the_running_balance_and_the_statement_check) {
  ledger_testing::book b;
  auto& ws = b.ws();
  add_row(ws, "kpl", {{"racun", "11121"}, {"imerac", "Žiro račun"}}, {"zbraja"});
  add_row(ws, "kpl", {{"racun", "4221"}, {"imerac", "Materijal"}});
  auto h = b.voucher(1, 1);
  // The lines are entered out of date order on purpose for the check: by date the credit of 120
  // comes first, then the debit of 500, then the credit of 80.
  b.posting(h.codedok, {.racun = "11121", .duguje = "500", .datum = day(2019, 3, 2)});
  b.posting(h.codedok, {.racun = "4221", .potrazuje = "120", .datum = day(2019, 3, 1)});
  uint32_t third =
      b.posting(h.codedok, {.racun = "11121", .potrazuje = "80", .datum = day(2019, 3, 3)});

  ws.settings.kortagpromet = platform::decimal(6);
  auto rows = ledger::poredak_temeljnice(ws, h.codedok, false);
  ASSERT_TRUE(rows.ok());
  // The second row in date order is the line of 02.03.2019, so its running balance is -120 + 500 =
  // 380, while the total over all three lines is 500 - 200 = 300.
  auto p = ledger::osvjezi_prikaz(ws, h.codedok, *rows, (*rows)[1].stavka.recno, true, {});
  ASSERT_TRUE(p.ok()) << p.error().describe();
  EXPECT_EQ(p->ukupno.duguje, amount("500"));
  EXPECT_EQ(p->ukupno.potrazuje, amount("200"));
  EXPECT_EQ(p->ukupno.saldo(), amount("300"));
  EXPECT_TRUE(p->ima_saldo);
  EXPECT_EQ(p->natpis, "saldo 02.03.2019");
  EXPECT_EQ(p->saldo, amount("380"));
  EXPECT_TRUE(p->izvod);
  // The statement sums take in only the lines on account 11121, which carries the zbraja flag; the
  // 120 on 4221 stays out.
  EXPECT_EQ(p->izvod_duguje, amount("500"));
  EXPECT_EQ(p->izvod_potrazuje, amount("80"));
  // The difference is credit minus debit, 80 - 500 = -420, the opposite sign to saldo().
  EXPECT_EQ(p->izvod_razlika(), amount("-420"));
  EXPECT_EQ(p->ime_racuna, "Žiro račun");

  // Under order 0 the balance keeps what it showed.
  ws.settings.kortagpromet = platform::decimal(0);
  auto unordered = ledger::poredak_temeljnice(ws, h.codedok, false);
  // The earlier result goes in as the last argument, and its label and balance are carried over:
  // 380 of 02.03.2019 stays although the current line is now the one of 03.03.2019.
  auto q = ledger::osvjezi_prikaz(ws, h.codedok, *unordered, third, false, *p);
  ASSERT_TRUE(q.ok());
  EXPECT_EQ(q->natpis, "saldo 02.03.2019");
  EXPECT_EQ(q->saldo, amount("380"));
  EXPECT_FALSE(q->izvod);
  EXPECT_EQ(q->ime_racuna, "Žiro račun");
}

