/*
 * Builds payment references from one base invoice and compares them with literal expected strings.
 * The result depends on the scheme in korpnbo and on the caller, given as a varijanta, so the main
 * test is a table of both with a small change to the input per row. Further tests cover how an
 * invoice and the settings become that input, how model and number join into the payment
 * identifier, and that the callers for transferred invoices agree with the plain print.
 */
#include "invoices/books/poziv_na_broj.h"

#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"

using invoices::varijanta;
using invoices_testing::day;

namespace {

// Partner 0012, an invoice of March 2021 numbered 45 in the book, and the
// settings; each case changes what it is about.
invoices::ulaz_poziva base() {
  // The blanks around the OIB and the settings are deliberate input: the expected references hold
  // none, so poziv has to trim them. The account and the scheme are not set here; callers that
  // depend on either must set it themselves or rely on the defaults of ulaz_poziva.
  invoices::ulaz_poziva u;
  u.sifra = "0012";
  u.datum = day(2021, 3, 15);
  u.broj = 45;
  u.brojifa = "45";
  u.oib = " 12345678903 ";
  u.korrkp = " 9265 ";
  u.korkonto = " 661511 ";
  u.korpnbpozicija = " 7730 ";
  u.koruismodel = " 05 ";
  u.koruispnb = " 2021-77 ";
  return u;
}

// One row of the table: the caller, the scheme, a change to the base input, and the expected
// result. Rows that expect a reference leave out the last member; those where nothing is set
// expect two empty strings and postavljen false.
struct slucaj {
  const char* name;
  varijanta v;
  int korpnbo;
  std::function<void(invoices::ulaz_poziva&)> tweak;
  const char* model;
  const char* broj;
  bool postavljen = true;
};

void none(invoices::ulaz_poziva&) {}
// The blanks check that the account is trimmed too: the references end in -1200.
void account(invoices::ulaz_poziva& u) { u.konto = " 1200 "; }
// Makes a change that sets the printed number and also overwrites the account, with an empty one
// by default. The lambda keeps the bare pointers, so pass string literals or text that outlives
// the case.
auto printed(const char* n, const char* konto = "") {
  return [n, konto](invoices::ulaz_poziva& u) {
    u.brojifa = n;
    u.konto = konto;
  };
}

}  // namespace

TEST(poziv_na_broj, every_caller_builds_each_scheme_by_its_own_rules) {
  // Scheme 1 joins partner, two-digit month and two-digit year, then book number and account: 12,
  // 03, 21 give 120321, then -45-1200; without an account its dash goes too. Scheme 4 works on the
  // printed number. With two dashes the last part gives way to the partner, 45-1-1 becoming
  // 45-1-12; with one dash the partner is appended. With none the year joins on first, 45 and 21
  // giving 4521-12, or 45-120021-12 when there is an account.
  const slucaj cases[] = {
      // 1: partner, month, year, book number, account; the model is the
      // setting wherever the invoice's own reference is written.
      {"1 print, account", varijanta::ispis_fakture, 1, account, "05", "120321-45-1200"},
      {"1 print, no account", varijanta::ispis_fakture, 1, none, "05", "120321-45"},
      {"1 range", varijanta::ispis_raspona, 1, account, "05", "120321-45-1200"},
      {"1 e-invoice", varijanta::e_racun, 1, account, "05", "120321-45-1200"},
      {"1 offer", varijanta::ponuda, 1, none, "05", "120321-45"},
      {"1 transferred mail", varijanta::prijenos_mail, 1, account, "05", "120321-45-1200"},
      {"1 transferred orders", varijanta::prijenos_uplatnice, 1, account, "05", "120321-45-1200"},
      {"1 order, account", varijanta::izlazni_virman, 1, account, "05", "120321-45-1200"},
      {"1 order, no account", varijanta::izlazni_virman, 1, none, "05", "120321-45"},
      {"1 order: partner 3, 2019, book number 7, account 1200", varijanta::izlazni_virman, 1,
       [](auto& u) {
         // The partner code is not padded: 3, 06 and 19 give 30619. The printed number is still
         // the base's 45, so the 7 in the result shows that scheme 1 takes the book number.
         u.sifra = "3";
         u.datum = day(2019, 6, 1);
         u.broj = 7;
         u.konto = "1200";
       },
       "05", "30619-7-1200"},
      {"1 transferred: partner 0042, 3 March 2021, book number 15, account 1211",
       varijanta::prijenos_ispis, 1,
       [](auto& u) {
         // Leading zeros of the code are dropped, 0042 becoming 42, while the month keeps its own:
         // 42, 03, 21.
         u.sifra = "0042";
         u.datum = day(2021, 3, 3);
         u.broj = 15;
         u.konto = "1211";
       },
       "05", "420321-15-1211"},
      {"1 a code that is not a number counts as 0", varijanta::ispis_fakture, 1,
       [](auto& u) { u.sifra = "ABC"; }, "05", "00321-45"},
      // 2: the firm's budget number and account; an empty RKP leaves its dashes.
      {"2 print", varijanta::ispis_fakture, 2, none, "05", "7390-9265-661511-45"},
      {"2 order, empty RKP", varijanta::izlazni_virman, 2, [](auto& u) { u.korrkp = ""; }, "05",
       "7390--661511-45"},
      {"2 transferred print uses the account setting", varijanta::prijenos_ispis, 2,
       [](auto& u) { u.korkonto = "63611"; }, "05", "7390-9265-63611-45"},
      // 3: position, OIB, account, for every caller.
      {"3 print", varijanta::ispis_fakture, 3, none, "05", "7730-12345678903-661511"},
      {"3 range", varijanta::ispis_raspona, 3, none, "05", "7730-12345678903-661511"},
      {"3 e-invoice", varijanta::e_racun, 3, none, "05", "7730-12345678903-661511"},
      {"3 offer", varijanta::ponuda, 3, none, "68", "7730-12345678903-661511"},
      {"3 order", varijanta::izlazni_virman, 3, none, "05", "7730-12345678903-661511"},
      {"3 transferred orders: as the print, held to 22", varijanta::prijenos_uplatnice, 3, none,
       "05", "7730-12345678903-66151"},
      // 4: the printed number's dashes decide.
      {"4 two dashes", varijanta::ispis_fakture, 4, printed("45-1-1"), "05", "45-1-12"},
      {"4 one dash", varijanta::ispis_fakture, 4, printed("45-2021"), "05", "45-2021-12"},
      {"4 no dash, no account", varijanta::ispis_fakture, 4, printed("45"), "05", "4521-12"},
      {"4 no dash, account", varijanta::ispis_fakture, 4, printed("45", "1200"), "05",
       "45-120021-12"},
      {"4 print, partner not in the register", varijanta::ispis_fakture, 4,
       [](auto& u) {
         // For a partner missing from the register the print writes 0 where the code would stand:
         // 45-1 is kept and -0 follows, not -12.
         u.brojifa = "45-1-1";
         u.u_registru = false;
       },
       "05", "45-1-0"},
      {"4 offer, partner not in the register keeps its code", varijanta::ponuda, 4,
       [](auto& u) {
         // The same input as the print's row above, but the offer ignores the register flag and
         // writes the code 12. Its model is 00 here, not the 05 of the settings.
         u.brojifa = "45-1-1";
         u.u_registru = false;
       },
       "00", "45-1-12"},
      {"4 transferred print: as the print, without the month", varijanta::prijenos_ispis, 4,
       printed("45"), "05", "4521-12"},
      {"4 transferred slips", varijanta::prijenos_ispis_uplatnica, 4, printed("45"), "05",
       "4521-12"},
      {"4 transferred orders", varijanta::prijenos_uplatnice, 4, printed("45"), "05", "4521-12"},
      {"4 transferred mail", varijanta::prijenos_mail, 4, printed("45"), "05", "4521-12"},
      {"4 transferred, 12-05-2021 and partner 7", varijanta::prijenos_ispis, 4,
       [](auto& u) {
         // Cut at the second dash: 12-05 remains of 12-05-2021 and the partner 7 follows. The year
         // is not added again, since that happens only for a number with no dash.
         u.brojifa = "12-05-2021";
         u.sifra = "7";
       },
       "05", "12-05-7"},
      {"4 order: 12-1-1, partner 15", varijanta::izlazni_virman, 4,
       [](auto& u) {
         // Blanks around the printed number must go before the cut, or they would end up inside
         // the reference.
         u.brojifa = " 12-1-1 ";
         u.sifra = "15";
       },
       "05", "12-1-15"},
      {"4 order: 7, no account, partner 3, 2019", varijanta::izlazni_virman, 4,
       [](auto& u) {
         // No dash and no account: 7 and the year 19 join to 719, then the partner. The base's
         // book number 45 plays no part in scheme 4.
         u.brojifa = "7";
         u.sifra = "3";
         u.datum = day(2019, 1, 2);
       },
       "05", "719-3"},
      {"4 order, partner not in the register: as the print", varijanta::izlazni_virman, 4,
       [](auto& u) {
         // The order follows the print here, not the offer, so an unregistered partner becomes 0.
         u.brojifa = "45-1-1";
         u.u_registru = false;
       },
       "05", "45-1-0"},
      // 5 and 6 lead with the position, the offer's 5 too.
      {"5 print", varijanta::ispis_fakture, 5, none, "05", "7730-9265-12345678903"},
      {"5 order", varijanta::izlazni_virman, 5, none, "05", "7730-9265-12345678903"},
      {"5 offer", varijanta::ponuda, 5, none, "05", "7730-9265-12345678903"},
      {"6 print", varijanta::ispis_fakture, 6, none, "05", "7730-9265-12345678903"},
      {"6 e-invoice", varijanta::e_racun, 6, none, "05", "7730-9265-12345678903"},
      {"6 order", varijanta::izlazni_virman, 6, none, "05", "7730-9265-12345678903"},
      {"6 offer sets nothing", varijanta::ponuda, 6, none, "", "", false},
      // 7: the fixed reference.
      {"7 print", varijanta::ispis_fakture, 7, none, "05", "2021-77"},
      {"7 e-invoice", varijanta::e_racun, 7, none, "05", "2021-77"},
      {"7 order", varijanta::izlazni_virman, 7, none, "05", "2021-77"},
      {"7 offer sets nothing", varijanta::ponuda, 7, none, "", "", false},
      // 8: position, OIB, RKP.
      {"8 print", varijanta::ispis_fakture, 8, none, "05", "7730-12345678903-9265"},
      {"8 e-invoice", varijanta::e_racun, 8, none, "05", "7730-12345678903-9265"},
      {"8 order", varijanta::izlazni_virman, 8, none, "05", "7730-12345678903-9265"},
      // Outside 1 to 8 nothing is set.
      {"0", varijanta::ispis_fakture, 0, none, "", "", false},
      {"9", varijanta::izlazni_virman, 9, none, "", "", false},
      // The prints of transferred invoices cut the number to 22; others keep it whole.
      {"transferred print cut", varijanta::prijenos_ispis, 4, printed("123456789012345678-9"), "05",
       "123456789012345678-9-1"},
      {"transferred orders cut as the print", varijanta::prijenos_uplatnice, 4,
       printed("123456789012345678-9"), "05", "123456789012345678-9-1"},
      {"order whole", varijanta::izlazni_virman, 4, printed("123456789012345678-9"), "05",
       "123456789012345678-9-12"},
      // A bill run's row: the pupil and the printed number, whatever the setting.
      {"pupil", varijanta::prijenos_ucenik, 3,
       [](auto& u) {
         // Dashes and blanks inside the printed number are removed, so 15-03 -21 becomes 150321,
         // and the pupil's code is stripped the same way. The row asks for scheme 3, yet neither
         // the position nor the OIB shows up.
         u.sifracov = " U12 ";
         u.brojifa = "15-03 -21";
         u.konto = "1211";
       },
       "00", "U12-150321-1211"},
      {"pupil, no account", varijanta::prijenos_ucenik, 1, [](auto& u) { u.sifracov = "U 7"; },
       "00", "U7-45"},
      // The incoming orders' payer reference: one scheme, whatever the setting.
      {"incoming", varijanta::ulazni_virman, 3,
       [](auto& u) {
         // Scheme 3 is asked for here as well and has no effect. The book number 312 and the
         // account 2311 close the reference, and the printed number 45 is not used.
         u.sifra = "007";
         u.datum = day(2019, 3, 7);
         u.broj = 312;
         u.konto = "2311";
       },
       "00", "709-312-2311"},
  };
  for (const slucaj& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh input for each row keeps one row's change out of the next. The change runs after the
    // scheme is set, so it could override that too.
    invoices::ulaz_poziva u = base();
    u.korpnbo = c.korpnbo;
    c.tweak(u);
    const invoices::poziv_na_broj p = invoices::poziv(u, c.v);
    EXPECT_EQ(p.model, c.model);
    EXPECT_EQ(p.broj, c.broj);
    // Checked apart from the strings, because this mark tells callers whether the scheme produced
    // a reference at all.
    EXPECT_EQ(p.postavljen, c.postavljen);
  }
}

TEST(poziv_na_broj, an_invoice_and_the_settings_fill_the_input) {
  // Scheme 4 is chosen because it uses the most of what has to be copied: the printed number, the
  // account, the date and the partner.
  settings::record s;
  s.korpnbo = platform::decimal(4);
  s.korrkp = "9265";
  s.korkonto = "661511";
  s.korpnbpozicija = "7730";
  s.koruismodel = "00";
  s.koruispnb = "1-2";
  invoices::kir k;
  k.skom = "15";
  k.datumifa = day(2019, 5, 6);
  k.brojkir = 12;
  k.brojifa = "12";
  // The two accounts of the first line differ so that the result shows which one is taken. It is
  // racund: 12, then 1200 with the year 19, then partner 15, giving 12-120019-15. With racunp it
  // would be 12-760019-15.
  k.linije[0].racund = "1200";
  k.linije[0].racunp = "7600";
  const invoices::poziv_na_broj p =
      invoices::poziv(invoices::ulaz_za_racun(k, s), varijanta::izlazni_virman);
  EXPECT_EQ(p.model, "00");
  EXPECT_EQ(p.broj, "12-120019-15");
}

// The e-invoice's payment identifier: "HR", the model, a blank and the
// number; HR99 only when the invoice carries no reference.
TEST(poziv_na_broj, the_payment_identifier_joins_the_model_and_the_number) {
  // Hides the table row of the same name from the top of the file. The rows cover trimming of both
  // parts, an empty model counting as 00, and an empty number giving HR99 even when the model is
  // filled.
  struct slucaj {
    invoices::poziv_na_broj p;
    const char* oznaka;
  } slucajevi[] = {
      {{"00", "551226-43-16422"}, "HR00 551226-43-16422"},
      {{" 64 ", " 7390-9265-661511-45 "}, "HR64 7390-9265-661511-45"},
      {{"", "17-2026"}, "HR00 17-2026"},
      {{"00", "", false}, "HR99"},
      {{"", ""}, "HR99"},
  };
  // The expected text is added to the message because this loop sets no trace to tell the rows
  // apart.
  for (const slucaj& c : slucajevi) EXPECT_EQ(invoices::oznaka_placanja(c.p), c.oznaka) << c.oznaka;
}

// One invoice of a pupils' bill run carries one reference: its plain print,
// its slips, its payment orders and its mail all write what its own print
// writes (held to 22 characters), under every scheme.
TEST(poziv_na_broj, a_transferred_invoice_carries_one_reference_everywhere) {
  struct racun {
    const char* name;
    std::function<void(invoices::ulaz_poziva&)> tweak;
  };
  const racun racuni[] = {
      {"partner 0042, 3 March 2021, book 15, account 1211",
       [](auto& u) {
         // The book number and the printed number are both set to 15, so schemes 1 and 4 speak of
         // the same invoice.
         u.sifra = "0042";
         u.datum = day(2021, 3, 3);
         u.broj = 15;
         u.brojifa = "15";
         u.konto = "1211";
       }},
      {"12-05-2021, partner 7", printed("12-05-2021")},
      {"15, no account", printed("15")},
      {"a long printed number", printed("123456789012345678-9")},
  };
  // The callers that must agree. The pupil's row, prijenos_ucenik, is left out because it builds
  // its reference from the pupil's code and not by the scheme.
  const varijanta stupci[] = {varijanta::prijenos_ispis, varijanta::prijenos_ispis_uplatnica,
                              varijanta::prijenos_uplatnice, varijanta::prijenos_mail};
  for (const racun& r : racuni)
    for (int korpnbo = 1; korpnbo <= 8; ++korpnbo) {
      SCOPED_TRACE(std::string(r.name) + ", scheme " + std::to_string(korpnbo));
      invoices::ulaz_poziva u = base();
      u.korpnbo = korpnbo;
      r.tweak(u);
      // The plain print serves as the yardstick, so this loop needs no expected strings of its
      // own.
      invoices::poziv_na_broj ispis = invoices::poziv(u, varijanta::ispis_fakture);
      // Resized only when longer, since resize would pad a shorter string with null characters.
      // Scheme 3 gives 7730-12345678903-661511, 23 characters, and loses its last digit here.
      if (ispis.broj.size() > 22) ispis.broj.resize(22);
      for (varijanta v : stupci) {
        const invoices::poziv_na_broj p = invoices::poziv(u, v);
        EXPECT_EQ(p.model, ispis.model);
        EXPECT_EQ(p.broj, ispis.broj);
        EXPECT_LE(p.broj.size(), 22u);
      }
    }
  // The cases as the book shows them.
  invoices::ulaz_poziva u = base();
  // Literal results back up the comparison above, which would still pass if the print and the
  // transferred callers went wrong together. No scheme is set for this first one, so it depends on
  // ulaz_poziva defaulting to scheme 1.
  u.sifra = "0042";
  u.datum = day(2021, 3, 3);
  u.broj = 15;
  u.konto = "1211";
  for (varijanta v : stupci) EXPECT_EQ(invoices::poziv(u, v).broj, "420321-15-1211");
  // Starting again from the base drops the account 1211. Were it kept, the last check would give
  // 15-121121-7 instead of 1521-7.
  u = base();
  u.korpnbo = 4;
  u.sifra = "7";
  u.brojifa = "12-05-2021";
  for (varijanta v : stupci) EXPECT_EQ(invoices::poziv(u, v).broj, "12-05-7");
  u.brojifa = "15";
  for (varijanta v : stupci) EXPECT_EQ(invoices::poziv(u, v).broj, "1521-7");
}
