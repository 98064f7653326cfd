#include "invoices/entry/unos_kur.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/pick_lists.h"
#include "fixture.h"
#include "invoices/entry/iznosi.h"
#include "ledger/fixture.h"
#include "registers/kom.h"

using invoices::izlaz;
using invoices::polje;
using invoices::polje_kur;
using invoices::ulaz;
using invoices::unos_kur;
using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::dialogs;
using invoices_testing::knjige;

namespace {

// "net/VAT/deductible/non-deductible/gross" of a line, as the rows write it.
std::string amounts(const invoices::kur_linija& l) {
  return l.iznos.to_string(2) + "/" + l.iznospdv.to_string(2) + "/" + l.odbi.to_string(2) + "/" +
         l.neodbi.to_string(2) + "/" + l.sapdv.to_string(2);
}

void set_amounts(invoices::kur_linija& l, const std::string& text) {
  std::vector<platform::decimal> v;
  size_t from = 0;
  for (size_t at; (at = text.find('/', from)) != std::string::npos; from = at + 1)
    v.push_back(amount(text.substr(from, at - from).c_str()));
  v.push_back(amount(text.substr(from).c_str()));
  ASSERT_EQ(v.size(), 5u) << text;
  l.iznos = v[0];
  l.iznospdv = v[1];
  l.odbi = v[2];
  l.neodbi = v[3];
  l.sapdv = v[4];
}

// A partner with posting templates on lines 1 and 5, a rate on line 1 and
// a note.
void partner_with_templates(knjige& b, const std::string& skom, const std::string& name,
                            const std::string& soje, const std::string& racund, const char* pdv1) {
  b.partner(skom, name,
            {{"sojekur", soje},
             {"racund1kur", racund},
             {"racunp1kur", "2211"},
             {"poz1kur", "P1"},
             {"soje5kur", soje},
             {"racund5kur", "4251"},
             {"napomenaku", "predložak " + name}});
  auto t = b.ws().tables.get("kom");
  auto recno = registers::zapis_komitenta(b.ws(), skom);
  ASSERT_TRUE(recno.ok() && *recno);
  auto r = t->read(*recno);
  ASSERT_TRUE(r.ok());
  ASSERT_TRUE(r->set_number("pdv1kur", amount(pdv1)).ok());
  ASSERT_TRUE(t->write(*r).ok());
}

struct entry {
  knjige b;
  dialogs d;
  std::unique_ptr<unos_kur> u;

  explicit entry(invoices::kur m = {}, unos_kur::prozor p = unos_kur::prozor::novi) {
    b.ws().settings.korgodina = "2019";
    ledger_testing::add_row(b.ws(), "kpl", {{"racun", "42211"}, {"imerac", "Uredska oprema"}});
    ledger_testing::add_row(b.ws(), "kpl", {{"racun", "2211"}, {"imerac", "Dobavljači"}});
    ledger_testing::add_row(b.ws(), "oje", {{"soje", "1"}, {"poje", "Uprava"}});
    ledger_testing::add_row(b.ws(), "poz", {{"pozicija", "P1"}, {"imepoz", "Materijal"}});
    EXPECT_TRUE(app::build_aroje(b.ws()).ok());
    EXPECT_TRUE(app::build_arpoz(b.ws(), false).ok());
    u = std::make_unique<unos_kur>(b.ws(), p, std::move(m), d.env(b.ws()));
  }

  invoices::odziv_unosa step(const invoices::dogadjaj_kur& e) {
    auto out = u->korak(e);
    EXPECT_TRUE(out.ok()) << out.error().describe();
    return out.ok() ? *out : invoices::odziv_unosa{};
  }
  // The user tabs into a field, types `text` and leaves it.
  invoices::odziv_unosa type(polje p, const std::string& text) {
    step(ulaz{p});
    return step(izlaz{p, text});
  }
  // Tabs through a field without typing.
  void pass(polje p) {
    step(ulaz{p});
    step(izlaz{p, invoices::prikaz(u->radna(), p)});
  }
  const invoices::kur& m() const { return u->radna(); }
};

polje line(polje_kur v, int n) { return {v, n - 1}; }
const polje skom{polje_kur::skom, 0};

}  // namespace

// The amounts of one line after one field is typed: the worked examples,
// the limit of the gross rule, book 2 kept for acquisitions, the proposal.
TEST(unos_kur, the_amounts_of_a_line_follow_the_field_typed) {
  struct row {
    const char* name;
    polje field;  // typed; for the proposal only entered
    const char* typed;
    const char* rate;
    const char* share;
    const char* before;  // the line's amounts before
    const char* after;
    int book = 1;
    bool stjecanje = true;
    const char* svotaufa = "0";
    std::vector<const char*> earlier_nets = {};  // of the lines before a proposal
  } rows[] = {
      {"gross 125.00 at 25 %, share 100", line(polje_kur::sapdv, 1), "125,00", "25", "100",
       "0/0/0/0/0", "100.00/25.00/25.00/0.00/125.00"},
      {"invoice amount 125.00 into line 1",
       {polje_kur::svotaufa, 0},
       "125,00",
       "25",
       "100",
       "0/0/0/0/0",
       "100.00/25.00/25.00/0.00/125.00"},
      {"net 100.00 at 25 %, share 0", line(polje_kur::iznos, 1), "100,00", "25", "0", "0/0/0/0/0",
       "100.00/25.00/0.00/25.00/125.00"},
      {"gross 1000.00 at 13 %, share 60", line(polje_kur::sapdv, 4), "1.000,00", "13", "60",
       "0/0/0/0/0", "884.96/115.04/69.02/46.02/1000.00"},
      {"net 0.10 at 25 %, share 50: halves away from zero", line(polje_kur::iznos, 1), "0,10", "25",
       "50", "0/0/0/0/0", "0.10/0.03/0.02/0.01/0.13"},
      {"net -0.10 at 25 %, share 50: halves away from zero below 0 too", line(polje_kur::iznos, 1),
       "-0,10", "25", "50", "0/0/0/0/0", "-0.10/-0.03/-0.02/-0.01/-0.13"},
      {"gross 1.02 gives net 0.82", line(polje_kur::sapdv, 1), "1,02", "25", "100", "0/0/0/0/0",
       "0.82/0.20/0.20/0.00/1.02"},
      {"net 0.82 gives gross 1.03", line(polje_kur::iznos, 1), "0,82", "25", "100", "0/0/0/0/0",
       "0.82/0.21/0.21/0.00/1.03"},
      {"gross 50.00 at 0 %", line(polje_kur::sapdv, 1), "50", "0", "40", "0/0/0/0/0",
       "50.00/0.00/0.00/0.00/50.00"},
      {"a gross changed by 0.03 changes nothing else", line(polje_kur::sapdv, 2), "125,03", "25",
       "0", "100/25/0/25/125", "100.00/25.00/0.00/25.00/125.03"},
      {"a gross changed by 0.04 is split again", line(polje_kur::sapdv, 2), "125,04", "25", "0",
       "100/25/0/25/125", "100.03/25.01/0.00/25.01/125.04"},
      {"a gross of 130.00 at 25 %", line(polje_kur::sapdv, 1), "130,00", "25", "0",
       "100/25/0/25/125", "104.00/26.00/0.00/26.00/130.00"},
      {"book 2 for acquisitions keeps a typed gross apart", line(polje_kur::sapdv, 1), "130,00",
       "25", "0", "100/25/0/25/125", "100.00/25.00/0.00/25.00/130.00", 2, true},
      {"book 2 without the setting splits it", line(polje_kur::sapdv, 1), "130,00", "25", "0",
       "100/25/0/25/125", "104.00/26.00/0.00/26.00/130.00", 2, false},
      {"book 2 still splits the invoice amount",
       {polje_kur::svotaufa, 0},
       "125,00",
       "25",
       "0",
       "0/0/0/0/0",
       "100.00/25.00/0.00/25.00/125.00",
       2,
       true},
      {"book 2 still derives from a net", line(polje_kur::iznos, 1), "100,00", "25", "0",
       "0/0/0/0/0", "100.00/25.00/0.00/25.00/125.00", 2, true},
      {"a new rate derives from the net", line(polje_kur::postopdv, 1), "13", "25", "0",
       "100/25/0/25/125", "100.00/13.00/0.00/13.00/113.00"},
      {"a typed VAT is split by the share; net and gross stay", line(polje_kur::iznospdv, 1),
       "30,00", "25", "50", "100/25/0/25/125", "100.00/30.00/15.00/15.00/125.00"},
      {"a typed share splits the VAT", line(polje_kur::postoodbi, 1), "50", "25", "0",
       "100/25/0/25/125", "100.00/25.00/12.50/12.50/125.00"},
      {"a typed deductible VAT leaves the rest non-deductible", line(polje_kur::odbi, 1), "10",
       "25", "0", "100/25/0/25/125", "100.00/25.00/10.00/15.00/125.00"},
      {"a typed non-deductible VAT changes nothing else", line(polje_kur::neodbi, 1), "7", "25",
       "0", "100/25/0/25/125", "100.00/25.00/0.00/7.00/125.00"},
      {"a net left unchanged recomputes nothing", line(polje_kur::iznos, 1), "100,00", "25", "0",
       "100/30/0/30/125", "100.00/30.00/0.00/30.00/125.00"},
      {"a negative rate is refused", line(polje_kur::postopdv, 1), "-5", "25", "0",
       "100/25/0/25/125", "100.00/25.00/0.00/25.00/125.00"},
      {"proposal: the invoice amount less the earlier nets, not their gross",
       line(polje_kur::iznos, 2),
       nullptr,
       "25",
       "0",
       "0/0/0/0/0",
       "25.00/6.25/0.00/6.25/31.25",
       1,
       true,
       "125.00",
       {"100.00"}},
      {"proposal below 0 sets the net to 0 and nothing else",
       line(polje_kur::iznos, 3),
       nullptr,
       "25",
       "0",
       "0/5/0/5/7",
       "0.00/5.00/0.00/5.00/7.00",
       1,
       true,
       "100.00",
       {"80", "30"}},
      {"proposal of exactly 0 clears the line",
       line(polje_kur::iznos, 3),
       nullptr,
       "25",
       "0",
       "0/5/0/5/7",
       "0.00/0.00/0.00/0.00/0.00",
       1,
       true,
       "100.00",
       {"70", "30"}},
      {"no proposal on a line that has a net",
       line(polje_kur::iznos, 2),
       nullptr,
       "25",
       "0",
       "10/2.5/0/2.5/12.5",
       "10.00/2.50/0.00/2.50/12.50",
       1,
       true,
       "125.00",
       {"100.00"}},
      {"no proposal on line 1", line(polje_kur::iznos, 1), nullptr, "25", "0", "0/0/0/0/0",
       "0.00/0.00/0.00/0.00/0.00", 1, true, "125.00"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    invoices::kur m;
    m.svotaufa = amount(r.svotaufa);
    for (size_t i = 0; i < r.earlier_nets.size(); ++i)
      m.linije[i].iznos = amount(r.earlier_nets[i]);
    const size_t at = static_cast<size_t>(r.field.linija);
    invoices::kur_linija& l = m.linije[at];
    set_amounts(l, r.before);
    l.postopdv = amount(r.rate);
    l.postoodbi = amount(r.share);
    entry e(m);
    e.b.ws().settings.korvrstakur = platform::decimal(r.book);
    e.b.ws().settings.korura2stjecanje = r.stjecanje;
    e.step(ulaz{r.field});
    const bool refused = r.typed && r.typed[0] == '-' && r.field.vrsta == polje_kur::postopdv;
    if (r.typed) {
      auto out = e.step(izlaz{r.field, r.typed});
      EXPECT_EQ(out.poruke.size(), refused ? 1u : 0u);
    }
    EXPECT_EQ(amounts(e.m().linije[at]), r.after);
    const bool rate_typed = r.field.vrsta == polje_kur::postopdv && !refused;
    EXPECT_EQ(e.m().linije[at].postopdv, amount(rate_typed ? r.typed : r.rate));
  }
}

// The sum check runs after the derivation, so that it judges the new
// amounts; a typed share runs none.
TEST(unos_kur, the_sum_check_judges_the_line_as_derived) {
  invoices::kur m;
  for (auto& l : m.linije) l.postopdv = amount("25");
  entry e(m);
  e.type({polje_kur::svotaufa, 0}, "125,00");
  EXPECT_FALSE(e.u->upozorenje_kontiranja().vidljivo);
  EXPECT_EQ(amounts(e.m().linije[0]), "100.00/25.00/0.00/25.00/125.00");
  // A gross changed by a cent is the supplier's rounding: no check runs.
  e.type(line(polje_kur::sapdv, 1), "125,01");
  EXPECT_FALSE(e.u->upozorenje_kontiranja().vidljivo);
  e.type(line(polje_kur::iznos, 1), "90,00");
  EXPECT_TRUE(e.u->upozorenje_kontiranja().vidljivo);
  EXPECT_EQ(e.u->upozorenje_kontiranja().tekst, invoices::kontiranje_ne_odgovara);
  // Line 2's proposal is the net still unposted, 35.00, with its own VAT:
  // 90 + 22.50 + 35 + 8.75 is more than the invoice.
  e.step(ulaz{line(polje_kur::iznos, 2)});
  EXPECT_EQ(amounts(e.m().linije[1]), "35.00/8.75/0.00/8.75/43.75");
  EXPECT_TRUE(e.u->upozorenje_kontiranja().vidljivo);
  e.step(izlaz{line(polje_kur::iznos, 2), "0"});
  e.type(line(polje_kur::iznos, 1), "100,00");
  EXPECT_FALSE(e.u->upozorenje_kontiranja().vidljivo);
  EXPECT_EQ(e.u->upozorenje_kontiranja().tekst, "");
  // A typed VAT is judged at once.
  e.type(line(polje_kur::iznospdv, 1), "20,00");
  EXPECT_TRUE(e.u->upozorenje_kontiranja().vidljivo);
}

TEST(unos_kur, the_rate_and_the_amount_in_currency_follow_each_other) {
  struct row {
    const char* name;
    const char* svotaufa;
    const char* svotaeur_before;
    const char* tecaj_before;
    polje_kur field;
    const char* typed;
    const char* svotaeur_after;
    const char* tecaj_after;
  } rows[] = {
      {"amount in currency gives the rate at five decimals", "1000.00", "0", "0",
       polje_kur::svotaeur, "132,72", "132.72", "7.53466"},
      {"the rate gives the amount at two", "1000.00", "132.72", "7.53466", polje_kur::tecaj,
       "7,5345", "132.72", "7.5345"},
      {"0 typed as the amount leaves the rate", "1000.00", "132.72", "7.53466", polje_kur::svotaeur,
       "0", "0", "7.53466"},
      {"0 typed as the rate leaves the amount", "1000.00", "132.72", "7.53466", polje_kur::tecaj,
       "0", "132.72", "0"},
      {"the rate left unchanged recomputes nothing", "2000.00", "132.72", "7.53466",
       polje_kur::tecaj, "7,53466", "132.72", "7.53466"},
      {"no invoice amount yet: the rate is 0", "0", "0", "0", polje_kur::svotaeur, "100", "100",
       "0"},
      {"no invoice amount yet: the amount is 0", "0", "100", "0", polje_kur::tecaj, "7,5", "0",
       "7.5"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    invoices::kur m;
    m.svotaufa = amount(r.svotaufa);
    m.svotaeur = amount(r.svotaeur_before);
    m.tecaj = amount(r.tecaj_before);
    entry e(m);
    e.type({r.field, 0}, r.typed);
    EXPECT_EQ(e.m().svotaeur, amount(r.svotaeur_after));
    EXPECT_EQ(e.m().tecaj, amount(r.tecaj_after));
  }
  // The invoice amount changed afterwards leaves both as they were.
  invoices::kur m;
  m.svotaufa = amount("1000");
  entry e(m);
  e.type({polje_kur::svotaeur, 0}, "132,72");
  e.type({polje_kur::svotaufa, 0}, "2000");
  EXPECT_EQ(e.m().tecaj, amount("7.53466"));
  EXPECT_EQ(e.m().svotaeur, amount("132.72"));
}

TEST(unos_kur, a_supplier_chosen_fills_the_lines_and_only_a_change_reloads_them) {
  entry e;
  partner_with_templates(e.b, "15", "Papirnica", "1", "42211", "25");
  partner_with_templates(e.b, "16", "Tiskara", "1", "2211", "13");

  // Chosen: every line's codes and rates and the note come from the
  // partner's templates, empty ones included; the amounts stay.
  e.type({polje_kur::svotaufa, 0}, "125,00");
  e.type(skom, "15");
  EXPECT_EQ(e.m().komitent, "Papirnica");
  EXPECT_EQ(e.m().linije[0].soje, "1");
  EXPECT_EQ(e.m().linije[0].racund, "42211");
  EXPECT_EQ(e.m().linije[0].racunp, "2211");
  EXPECT_EQ(e.m().linije[0].poz, "P1");
  EXPECT_EQ(e.m().linije[0].postopdv, amount("25"));
  EXPECT_EQ(e.m().linije[4].racund, "4251");
  EXPECT_EQ(e.m().linije[4].postopdv, amount("0"));
  EXPECT_EQ(e.m().napomena, "predložak Papirnica");
  EXPECT_EQ(e.m().linije[0].sapdv, amount("125.00"));  // the amounts are not recomputed
  EXPECT_EQ(e.u->skomold(), "15");

  // Left again unchanged: what was typed since stays.
  e.type(line(polje_kur::racund, 1), "2211");
  e.pass(skom);
  EXPECT_EQ(e.m().linije[0].racund, "2211");

  // Changed: the codes and rates are replaced, the amounts kept.
  e.type(skom, "16");
  EXPECT_EQ(e.m().komitent, "Tiskara");
  EXPECT_EQ(e.m().linije[0].racund, "2211");
  EXPECT_EQ(e.m().linije[4].racund, "4251");
  EXPECT_EQ(e.m().linije[0].postopdv, amount("13"));
  EXPECT_EQ(e.m().linije[0].sapdv, amount("125.00"));
  EXPECT_EQ(e.m().napomena, "predložak Tiskara");

  // Emptied by hand: the name and the lines stay.
  e.type(skom, "");
  EXPECT_EQ(e.m().komitent, "Tiskara");
  EXPECT_EQ(e.m().linije[4].racund, "4251");
  EXPECT_TRUE(e.d.asked.empty());
}

TEST(unos_kur, a_picked_supplier_counts_as_a_change_even_when_it_is_the_same) {
  entry e;
  partner_with_templates(e.b, "15", "Papirnica", "1", "42211", "25");
  // F8 before any field set a picker kind does nothing.
  e.step(invoices::izbor{});
  EXPECT_TRUE(e.d.asked.empty());

  e.type(skom, "15");
  e.type(line(polje_kur::racund, 1), "2211");
  // F8 in `pnb` opens the partner picker of the new window (1009) and
  // sends the focus to the supplier field.
  e.step(ulaz{{polje_kur::pnb, 0}});
  e.d.picked = "15";
  auto out = e.step(invoices::izbor{});
  ASSERT_EQ(e.d.asked.size(), 1u);
  EXPECT_EQ(e.d.asked[0], "izbor 1009");
  ASSERT_TRUE(out.fokus.has_value());
  EXPECT_EQ(*out.fokus, skom);
  e.step(izlaz{{polje_kur::pnb, 0}, ""});
  e.pass(skom);
  EXPECT_EQ(e.m().linije[0].racund, "42211");  // reloaded

  // "izbor" after the credit account of line 11: the account list, and
  // the focus back on that field; a second F8 there works as the first.
  e.step(ulaz{line(polje_kur::racunp, 11)});
  e.d.picked = "2211";
  out = e.step(invoices::izbor{true});
  EXPECT_EQ(e.d.asked.back(), "izbor 3041");
  ASSERT_TRUE(out.fokus.has_value());
  EXPECT_EQ(*out.fokus, line(polje_kur::racunp, 11));
  EXPECT_EQ(e.m().linije[10].racunp, "2211");
  e.d.picked = "42211";
  e.step(invoices::izbor{});
  EXPECT_EQ(e.d.asked.back(), "izbor 3041");
  EXPECT_EQ(e.m().linije[10].racunp, "42211");
}

TEST(unos_kur, a_missing_code_opens_its_dialog_and_the_field_keeps_or_loses_it) {
  struct row {
    const char* name;
    polje field;
    const char* typed;
    bool store;
    const char* box;  // the code the dialog's box ends with; "" the proposed one
    const char* asked;
    const char* after;
  } rows[] = {
      {"line 1's debit account, dialog closed", line(polje_kur::racund, 1), "4999", false, "",
       "novikpl 4999", ""},
      {"line 5's debit account, dialog closed", line(polje_kur::racund, 5), "4999", false, "",
       "novikpl 4999", "4999"},
      {"a credit account stored", line(polje_kur::racunp, 1), "2299", true, "", "novikpl 2299",
       "2299"},
      {"line 3's unit stored under another code", line(polje_kur::soje, 3), "7", true, "8",
       "novioje 7", "8"},
      {"line 1's unit, dialog closed", line(polje_kur::soje, 1), "7", false, "", "novioje 7", ""},
      {"a position, dialog closed", line(polje_kur::poz, 12), "P9", false, "", "novipoz P9", ""},
      {"a position stored", line(polje_kur::poz, 2), "P9", true, "", "novipoz P9", "P9"},
      {"the supplier, dialog closed", skom, "77", false, "", "novikom 77", ""},
      {"the supplier stored under the code in the box", skom, "77", true, "78", "novikom 77", "78"},
      {"an account that exists in other letter case is missing", line(polje_kur::racund, 2), "A1",
       false, "", "novikpl A1", "A1"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    entry e;
    ledger_testing::add_row(e.b.ws(), "kpl", {{"racun", "a1"}, {"imerac", "malo slovo"}});
    e.d.store = r.store;
    e.d.code_in_box = r.box;
    e.type(r.field, r.typed);
    ASSERT_EQ(e.d.asked.size(), 1u);
    EXPECT_EQ(e.d.asked[0], r.asked);
    EXPECT_EQ(invoices::prikaz(e.m(), r.field), r.after);
    // Line 1's unit is untouched by another line's dialog.
    if (r.field.linija != 0) {
      EXPECT_EQ(e.m().linije[0].soje, "");
    }
  }
}

TEST(unos_kur, codes_that_exist_are_taken_and_an_added_unit_is_found_from_then_on) {
  entry e;
  // Trailing blanks don't count; a short account that exists is taken.
  ledger_testing::add_row(e.b.ws(), "kpl", {{"racun", "4"}, {"imerac", "Rashodi"}});
  e.type(line(polje_kur::racund, 1), "42211  ");
  e.type(line(polje_kur::racund, 2), "4");
  e.type(line(polje_kur::soje, 4), "1");
  e.type(line(polje_kur::poz, 4), "P1");
  EXPECT_TRUE(e.d.asked.empty());
  EXPECT_EQ(e.m().linije[0].racund, "42211");

  e.d.store = true;
  e.type(line(polje_kur::soje, 3), "9");
  EXPECT_EQ(e.d.asked.size(), 1u);
  e.type(line(polje_kur::soje, 7), "9");
  EXPECT_EQ(e.d.asked.size(), 1u);  // the rebuilt pick list has it

  // The labels name the line entered; activation shows line 1 again.
  e.step(ulaz{line(polje_kur::racund, 12)});
  EXPECT_EQ(e.u->kojired_n(), 12);
  EXPECT_EQ(e.u->john(), 2022);
  e.step(ulaz{line(polje_kur::racund, 1)});
  ASSERT_TRUE(e.u->oznake().has_value());
  EXPECT_EQ(e.u->oznake()->duguje, "Uredska oprema");
  e.step(ulaz{line(polje_kur::poz, 4)});
  EXPECT_EQ(e.u->oznake()->pozicija, "Materijal");
  e.step(invoices::aktivacija{});
  EXPECT_EQ(e.u->kojired_n(), 1);
}

TEST(unos_kur, the_header_warns_of_another_year_and_the_wheel_moves_one_field) {
  invoices::kur m;
  m.datumkur = day(2019, 3, 10);
  m.brojkur = 41;
  entry e(m);
  auto out = e.type({polje_kur::datumufa, 0}, "28.12.2018");
  ASSERT_EQ(out.poruke.size(), 1u);
  EXPECT_EQ(out.poruke[0].tekst, "godina nije 2019");
  EXPECT_EQ(out.poruke[0].naslov, "knjiženje");
  EXPECT_EQ(e.m().datumufa, day(2018, 12, 28));
  EXPECT_TRUE(e.type({polje_kur::datumufa, 0}, "").poruke.empty());
  EXPECT_TRUE(e.type({polje_kur::valuta, 0}, "1.1.2018").poruke.empty());
  e.b.ws().settings.kork1 = false;
  EXPECT_TRUE(e.type({polje_kur::datumkur, 0}, "1.1.2020").poruke.empty());

  e.step(invoices::kotacic{{polje_kur::datumkur, 0}, 1});
  EXPECT_EQ(e.m().datumkur, day(2020, 1, 2));
  EXPECT_TRUE(e.m().datumufa.empty());
  e.step(invoices::kotacic{{polje_kur::brojkur, 0}, -2});
  EXPECT_EQ(e.m().brojkur, 39);

  // A day that does not exist is told, and the date stays.
  out = e.type({polje_kur::datumkur, 0}, "31.02.2019");
  ASSERT_EQ(out.poruke.size(), 1u);
  EXPECT_TRUE(out.poruke[0].stop);
  EXPECT_EQ(e.m().datumkur, day(2020, 1, 2));
}

TEST(unos_kur, the_reference_fields_check_the_supplier_without_loading_templates) {
  entry e;
  partner_with_templates(e.b, "15", "Papirnica", "1", "42211", "25");
  invoices::kur& m = const_cast<invoices::kur&>(e.m());
  m.skom = "15";
  e.step(ulaz{{polje_kur::model, 0}});
  EXPECT_EQ(e.m().komitent, "Papirnica");
  EXPECT_EQ(e.u->john(), 9);
  e.step(izlaz{{polje_kur::model, 0}, "HR"});
  EXPECT_EQ(e.m().model, "HR");
  EXPECT_EQ(e.m().linije[0].racund, "");
  // A code the register lacks: the partner dialog, here closed.
  m.skom = "99";
  e.type({polje_kur::pnb, 0}, "01-2019");
  ASSERT_EQ(e.d.asked.size(), 1u);
  EXPECT_EQ(e.d.asked[0], "novikom 99");
  EXPECT_EQ(e.m().skom, "");
}

// The edit window: its page "faktura" makes every gross net + VAT again,
// lines 9 to 12 included, and its book number does not turn with the wheel.
TEST(unos_kur, the_edit_window_rebuilds_each_gross_and_keeps_its_number) {
  invoices::kur m;
  m.brojkur = 17;
  m.linije[0].iznos = amount("100.00");
  m.linije[0].iznospdv = amount("25.00");
  m.linije[0].sapdv = amount("120.00");  // typed over, no longer net + VAT
  m.linije[11].iznos = amount("-10.00");
  m.linije[11].iznospdv = amount("-1.30");
  m.linije[5].sapdv = amount("3.00");  // a gross with no net nor VAT
  entry e(m, unos_kur::prozor::izmjena);
  e.u->bruto_iz_neta();
  EXPECT_EQ(e.m().linije[0].sapdv, amount("125.00"));
  EXPECT_EQ(e.m().linije[11].sapdv, amount("-11.30"));
  EXPECT_EQ(e.m().linije[5].sapdv, amount("0"));
  e.step(invoices::kotacic{{polje_kur::brojkur, 0}, 3});
  EXPECT_EQ(e.m().brojkur, 17);
}

// The rules both windows share, run in each: the sum check notes doubled
// lines, a unit the dialog stores under another code takes that code in
// lines 2 to 12, the templates load only when the supplier changed since
// the window opened (a pick counts), and the picker kinds differ by 1000.
TEST(unos_kur, both_windows_share_the_rules_of_the_entry) {
  for (auto p : {unos_kur::prozor::novi, unos_kur::prozor::izmjena}) {
    SCOPED_TRACE(p == unos_kur::prozor::novi ? "novikur" : "editkur");
    invoices::kur m;
    m.skom = "15";
    m.linije[0].racund = "2211";
    for (auto& l : m.linije) l.postopdv = amount("25");
    entry e(m, p);
    partner_with_templates(e.b, "15", "Papirnica", "1", "42211", "25");

    // Doubled lines: twice the net and VAT of the amount is no match.
    e.type({polje_kur::svotaufa, 0}, "125,00");
    EXPECT_FALSE(e.u->upozorenje_kontiranja().vidljivo);
    e.type(line(polje_kur::iznos, 2), "100,00");
    EXPECT_TRUE(e.u->upozorenje_kontiranja().vidljivo);
    EXPECT_EQ(e.u->upozorenje_kontiranja().tekst, invoices::kontiranje_ne_odgovara);
    e.type(line(polje_kur::iznos, 2), "0");
    EXPECT_FALSE(e.u->upozorenje_kontiranja().vidljivo);

    // The supplier the window opened with is loaded already: tabbing
    // through keeps the lines; picking it reloads them.
    e.pass(skom);
    EXPECT_EQ(e.m().linije[0].racund, "2211");
    e.step(ulaz{skom});
    EXPECT_EQ(e.u->john(), 9);
    e.d.picked = "15";
    e.step(invoices::izbor{});
    EXPECT_EQ(e.d.asked.back(),
              p == unos_kur::prozor::novi ? "izbor 1009" : "izbor 9");
    e.step(izlaz{skom, "15"});
    EXPECT_EQ(e.m().linije[0].racund, "42211");

    // A unit stored under another code: the line keeps the stored one.
    e.d.store = true;
    e.d.code_in_box = "8";
    e.type(line(polje_kur::soje, 12), "7");
    EXPECT_EQ(e.m().linije[11].soje, "8");
  }
}
