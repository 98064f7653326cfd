#include "invoices/entry/unos_kir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/pick_lists.h"
#include "fixture.h"
#include "ledger/fixture.h"
#include "registers/kom.h"

using invoices::polje_kir;
using invoices::unos_kir;
using invoices::vrsta_kir;
using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::dialogs;
using invoices_testing::knjige;

namespace {

struct entry {
  knjige b;
  dialogs d;
  std::unique_ptr<unos_kir> u;

  explicit entry(unos_kir::prozor p = unos_kir::prozor::novi, invoices::kir m = {}) {
    b.ws().settings.korgodina = "2019";
    // An account of four characters, which the main menu's account list
    // leaves out, and one of five that it holds.
    ledger_testing::add_row(b.ws(), "kpl", {{"racun", "1200"}, {"imerac", "Kupci"}});
    ledger_testing::add_row(b.ws(), "kpl", {{"racun", "76000"}, {"imerac", "Prihodi"}});
    ledger_testing::add_row(b.ws(), "oje", {{"soje", "1"}, {"poje", "Uprava"}});
    ledger_testing::add_row(b.ws(), "poz", {{"pozicija", "P1"}, {"imepoz", "Materijal"}});
    EXPECT_TRUE(app::build_arkpl(b.ws()).ok());
    EXPECT_TRUE(app::build_aroje(b.ws()).ok());
    EXPECT_TRUE(app::build_arpoz(b.ws(), false).ok());
    u = std::make_unique<unos_kir>(b.ws(), p, std::move(m), d.env(b.ws()));
  }

  invoices::odziv_kir type(polje_kir p, const std::string& text) {
    EXPECT_TRUE(u->ulaz(p).ok());
    auto out = u->izlaz(p, text);
    EXPECT_TRUE(out.ok()) << out.error().describe();
    return out.ok() ? *out : invoices::odziv_kir{};
  }
  const invoices::kir& m() const { return u->radna(); }
  std::string code(polje_kir p) { return *invoices::sifra_polja(const_cast<invoices::kir&>(m()), p); }
};

constexpr vrsta_kir codes[] = {vrsta_kir::soje, vrsta_kir::racund, vrsta_kir::racunp,
                               vrsta_kir::prihod, vrsta_kir::poz};

bool is_account(vrsta_kir v) {
  return v == vrsta_kir::racund || v == vrsta_kir::racunp || v == vrsta_kir::prihod;
}

}  // namespace

// Every code field of both windows against the registers: a code the
// register has is accepted without a dialog (the short account too, in
// every line); a missing one opens its dialog, and when the dialog stores
// nothing a unit or position is emptied, an account kept in lines 1 and 2
// of the new window and in the edit window and emptied in lines 3 to 8 of
// the new window.
TEST(unos_kir, every_code_field_of_both_windows_checks_its_register) {
  for (auto p : {unos_kir::prozor::novi, unos_kir::prozor::izmjena}) {
    entry e(p);
    const bool novi = p == unos_kir::prozor::novi;
    for (int n = 0; n < 8; ++n) {
      for (vrsta_kir v : codes) {
        const polje_kir f{v, n};
        const std::string where = std::string(novi ? "novi " : "izmjena ") +
                                  invoices::ime_polja(f);
        const std::string known = v == vrsta_kir::soje ? "1" : v == vrsta_kir::poz ? "P1" : "1200";
        e.d.asked.clear();
        e.type(f, known);
        EXPECT_TRUE(e.d.asked.empty()) << where;
        EXPECT_EQ(e.code(f), known) << where;
        EXPECT_EQ(e.u->naziv(), v == vrsta_kir::soje  ? "Uprava"
                                : v == vrsta_kir::poz ? "Materijal"
                                                      : "Kupci")
            << where;

        e.type(f, "999");
        ASSERT_EQ(e.d.asked.size(), 1u) << where;
        EXPECT_EQ(e.d.asked[0], std::string(is_account(v)        ? "novikpl"
                                             : v == vrsta_kir::soje ? "novioje"
                                                                    : "novipoz") +
                                    " 999")
            << where;
        const bool kept = is_account(v) && (!novi || n < 2);
        EXPECT_EQ(e.code(f), kept ? "999" : "") << where;
      }
    }
  }
}

// Accounts added from a field under the list check: the list then holds
// every account; a unit stored under another code takes that code, and the
// other lines keep theirs.
TEST(unos_kir, an_addition_rebuilds_its_list_and_a_unit_takes_the_stored_code) {
  entry e;
  e.d.store = true;
  e.type({vrsta_kir::racund, 2}, "4999");
  EXPECT_EQ(e.code({vrsta_kir::racund, 2}), "4999");
  bool listed = false;
  for (const auto& r : e.b.ws().arkpl) listed = listed || r.code.starts_with("1200");
  EXPECT_TRUE(listed);

  e.d.store = false;
  e.type({vrsta_kir::soje, 0}, "1");
  e.d.store = true;
  e.d.code_in_box = "12";
  e.type({vrsta_kir::soje, 4}, "9");
  EXPECT_EQ(e.code({vrsta_kir::soje, 4}), "12");
  EXPECT_EQ(e.code({vrsta_kir::soje, 0}), "1");
}

// The customer's template: copied when the code changes (empty values
// too, with the percentage), not when it is left unchanged; a code cleared
// leaves the name and the lines; a new partner stored under another code
// gives the invoice that code and its (empty) template.
TEST(unos_kir, the_customer_brings_the_template_when_the_code_changes) {
  entry e;
  e.b.partner("7", "Kupac d.o.o.",
              {{"sojekir", "1"}, {"racund1kir", "1200"}, {"racunp1kir", "76000"},
               {"prihod1", "76000"}, {"poz1kir", "P1"}, {"soje8kir", "1"}});
  {
    auto t = e.b.ws().tables.get("kom");
    auto r = t->read(t->count());
    ASSERT_TRUE(r->set_number("postotak", platform::decimal(30)).ok());
    ASSERT_TRUE(t->write(*r).ok());
  }
  e.b.partner("8", "Prazni d.o.o.");
  const polje_kir skom{vrsta_kir::skom, 0};

  e.type({vrsta_kir::svotaifa, 0}, "100,00");
  e.type(skom, "7");
  EXPECT_EQ(e.m().komitent, "Kupac d.o.o.");
  EXPECT_EQ(e.m().linije[0].racund, "1200");
  EXPECT_EQ(e.m().linije[0].prihod, "76000");
  EXPECT_EQ(e.m().linije[7].soje, "1");
  EXPECT_EQ(e.m().postotak, 30);

  e.type({vrsta_kir::racund, 0}, "76000");
  e.type(skom, "7");  // unchanged: the line typed stays
  EXPECT_EQ(e.m().linije[0].racund, "76000");

  e.type(skom, "");
  EXPECT_EQ(e.m().komitent, "Kupac d.o.o.");
  EXPECT_EQ(e.m().linije[0].racund, "76000");

  e.type(skom, "8");
  EXPECT_EQ(e.m().komitent, "Prazni d.o.o.");
  for (const auto& l : e.m().linije) {
    EXPECT_TRUE(l.soje.empty() && l.racund.empty() && l.racunp.empty() && l.prihod.empty() &&
                l.poz.empty());
  }
  EXPECT_EQ(e.m().postotak, 0);
  EXPECT_EQ(e.m().linije[0].iznos, amount("100.00"));

  e.type(skom, "7");
  e.d.asked.clear();
  e.type(skom, "99");  // no such partner, none stored
  EXPECT_EQ(e.d.asked, std::vector<std::string>{"novikom 99"});
  EXPECT_TRUE(e.m().skom.empty());
  EXPECT_TRUE(e.m().komitent.empty());
  EXPECT_EQ(e.m().linije[0].prihod, "76000");  // the lines as they were

  e.type(skom, "7");
  e.d.store = true;
  e.d.code_in_box = "55";
  e.type(skom, "98");
  EXPECT_EQ(e.m().skom, "55");
  EXPECT_TRUE(e.m().linije[0].racund.empty());
  EXPECT_EQ(e.m().postotak, 0);
}

// The header's own rules: the printed number into the short note, the
// year warning, the wheel over the number (new window only) and the dates.
TEST(unos_kir, the_header_rules) {
  entry e;
  e.b.ws().settings.korupnapbrojifa = true;
  e.type({vrsta_kir::brojifa, 0}, "12-1-1");
  EXPECT_EQ(e.m().napomena1, "12-1-1");
  auto w = e.type({vrsta_kir::datumifa, 0}, "07.03.2018");
  ASSERT_EQ(w.poruke.size(), 1u);
  EXPECT_EQ(w.poruke[0].tekst, "godina nije 2019");
  EXPECT_EQ(w.poruke[0].naslov, "knjiženje");
  EXPECT_EQ(e.m().datumifa, day(2018, 3, 7));
  EXPECT_TRUE(e.type({vrsta_kir::datumifa, 0}, "07.03.2019").poruke.empty());
  e.u->kotacic({vrsta_kir::datumifa, 0}, -2);
  EXPECT_EQ(e.m().datumifa, day(2019, 3, 5));
  e.type({vrsta_kir::brojkir, 0}, "5");
  e.u->kotacic({vrsta_kir::brojkir, 0}, 1);
  EXPECT_EQ(e.m().brojkir, 6);

  invoices::kir stored;
  stored.brojkir = 9;
  entry edit(unos_kir::prozor::izmjena, stored);
  edit.u->kotacic({vrsta_kir::brojkir, 0}, 1);
  EXPECT_EQ(edit.m().brojkir, 9);
}

// The money side through the machine: the total fills line 1, the
// category recomputes the VAT, a line changed shows the note.
TEST(unos_kir, the_total_the_category_and_the_note) {
  entry e;
  e.type({vrsta_kir::svotaifa, 0}, "1.250,00");
  EXPECT_EQ(e.m().linije[0].iznos, amount("1250.00"));
  e.u->kategorija(3);
  EXPECT_EQ(invoices::prikaz(e.m(), {vrsta_kir::porez23, 0}), "250,00");
  EXPECT_FALSE(e.u->napomena_zbroja());
  e.type({vrsta_kir::iznos, 7}, "10,00");
  EXPECT_TRUE(e.u->napomena_zbroja());
  e.type({vrsta_kir::iznos, 7}, "0,00");
  EXPECT_FALSE(e.u->napomena_zbroja());
}
