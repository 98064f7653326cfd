// Every reader that counts what paid an invoice, run over one small ledger,
// gives each invoice one open amount: the books' columns, the main menu's
// recompute, the edit window's closing, the invoices a voucher offers, the
// paid state a deleted posting leaves, the customers' debts, the statements
// of open items and their date change.
#include "data/placa_racun.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fixture.h"
#include "invoices/books/dug_kupca.h"
#include "invoices/statements/iis.h"
#include "invoices/statements/ios.h"
#include "invoices/statements/izvodi.h"
#include "invoices/books/kir.h"
#include "invoices/books/kur.h"
#include "invoices/books/placanja.h"
#include "invoices/books/preracun.h"
#include "invoices/books/stanje.h"
#include "invoices/books/stanjeifa.h"
#include "invoices/paying/za_placanje.h"
#include "ledger/brisipromet.h"
#include "ledger/otv.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;
using platform::decimal;

namespace {

// A posting linked to an invoice by number, book and code, as the program's
// own vouchers write it.
struct linija {
  // The readers judge a posting by the code of its account. The amounts default to zero, so a line
  // names one side, debit or credit, and it belongs to book 1 unless it says otherwise.
  const char* racun;
  const char* duguje = "0";
  const char* potrazuje = "0";
  int64_t vrstakur = 1;
  const char* skom = "";
};

// The counter is static, so codepro stays unique across both ledgers of one run. Postings go
// straight into the table under one voucher code, with no voucher header made here. A field that
// cannot be set is reported but does not stop the test.
void post(knjige& b, bool ulazni, int64_t broj, const std::string& code, const linija& l) {
  static int counter = 0;
  auto r = b.ws().tables.promet().table()->blank();
  EXPECT_TRUE(r.set_text("codepro", "Q" + std::to_string(++counter)).ok());
  EXPECT_TRUE(r.set_text("codedok", "DOK1").ok());
  EXPECT_TRUE(r.set_text("racun", l.racun).ok());
  EXPECT_TRUE(r.set_number("duguje", amount(l.duguje)).ok());
  EXPECT_TRUE(r.set_number("potrazuje", amount(l.potrazuje)).ok());
  EXPECT_TRUE(r.set_number("vrstakur", decimal(l.vrstakur)).ok());
  // The direction picks the pair of link fields: ufaifa with codekur for an incoming invoice,
  // ifaufa with codekir for an outgoing one. The wrong pair would tie the payment to the other
  // kind of invoice.
  EXPECT_TRUE(r.set_number(ulazni ? "ufaifa" : "ifaufa", decimal(broj)).ok());
  EXPECT_TRUE(r.set_text(ulazni ? "codekur" : "codekir", code).ok());
  EXPECT_TRUE(r.set_date("datum", day(2019, 3, 1)).ok());
  EXPECT_TRUE(r.set_text("skom", l.skom).ok());
  EXPECT_TRUE(b.ws().tables.promet().insert(r).ok());
}

struct ocekivano {
  const char* skom;
  int64_t broj;
  const char* otvoreno;
  // The partner's balance on its statement, where other postings of the
  // partner add to the invoice's.
  const char* balance = nullptr;
};

// Outgoing invoices, one per customer so that the partners' balances are
// the invoices' own. Each line says whether it pays.
void outgoing_ledger(knjige& b) {
  // Names the same account as the 1400 line below. Without it that credit would count as a
  // payment, and invoice 1 would come out at 655.00 instead of 675.00.
  b.ws().settings.korracpretporez = "1400";
  b.ws().settings.korsaldokir = decimal(1);
  b.ws().settings.korvrstakir = decimal(1);
  for (const char* k : {"5", "6", "7"}) b.partner(k, std::string("Kupac ") + k);
  b.invoice_kir({.broj = 1,
                 .svota = "1000.00",
                 .skom = "5",
                 .datumifa = day(2019, 2, 1),
                 .valuta = day(2019, 2, 1)},
                "I1");
  // The claim itself is a debit and pays nothing. Of the credits that follow under this invoice
  // two count: 1000.00 - 300.00 - 25.00 = 675.00 open.
  post(b, false, 1, "I1", {.racun = "1200", .duguje = "1000.00", .skom = "5"});
  post(b, false, 1, "I1", {.racun = "1200", .potrazuje = "300.00", .skom = "5"});   // pays
  post(b, false, 1, "I1", {.racun = "1000", .potrazuje = "25.00", .skom = "5"});    // pays
  post(b, false, 1, "I1", {.racun = "1291", .potrazuje = "100.00", .skom = "5"});   // 129
  post(b, false, 1, "I1", {.racun = "1920", .potrazuje = "50.00", .skom = "5"});    // 192
  post(b, false, 1, "I1", {.racun = "1400", .potrazuje = "20.00", .skom = "5"});    // input VAT
  post(b, false, 1, "I1", {.racun = "2200", .potrazuje = "40.00", .skom = "5"});    // class 2
  // Class 7 must stay out: this credit equals the whole invoice, so counting it would show invoice
  // 1 as overpaid.
  post(b, false, 1, "I1", {.racun = "7500", .potrazuje = "1000.00", .skom = "5"});  // revenue
  // Another book's invoice of the same number (the customers' balances
  // are of every book: this one has no partner).
  post(b, false, 1, "", {.racun = "1200", .potrazuje = "90.00", .vrstakur = 2});
  b.invoice_kir({.broj = 2,
                 .svota = "500.00",
                 .skom = "6",
                 .datumifa = day(2019, 2, 1),
                 .valuta = day(2019, 2, 1)},
                "I2");
  post(b, false, 2, "I2", {.racun = "1200", .duguje = "500.00", .skom = "6"});
  // Book 0 belongs to book 1.
  post(b, false, 2, "I2", {.racun = "1210", .potrazuje = "200.00", .vrstakur = 0, .skom = "6"});
  b.invoice_kir({.broj = 3,
                 .svota = "250.00",
                 .skom = "7",
                 .datumifa = day(2019, 2, 1),
                 .valuta = day(2019, 2, 1)},
                "I3");
  post(b, false, 3, "I3", {.racun = "1200", .duguje = "250.00", .skom = "7"});
  post(b, false, 3, "I3", {.racun = "1200", .potrazuje = "250.00", .skom = "7"});
}

// The order matters: the test hands these rows to the date change in this order and compares the
// results by index. Invoice 2 is 500.00 - 200.00 = 300.00, invoice 3 is 250.00 - 250.00 = 0.00.
const ocekivano outgoing[] = {{"5", 1, "675.00"}, {"6", 2, "300.00"}, {"7", 3, "0.00"}};

void incoming_ledger(knjige& b) {
  b.ws().settings.korsaldokur = decimal(1);
  b.ws().settings.korvrstakur = decimal(1);
  for (const char* k : {"8", "9"}) b.partner(k, std::string("Dobavljač ") + k);
  b.invoice({.broj = 1,
             .svota = "800.00",
             .skom = "8",
             .datumufa = day(2019, 2, 1),
             .datumkur = day(2019, 2, 1)},
            "U1");
  post(b, true, 1, "U1", {.racun = "2200", .potrazuje = "800.00", .skom = "8"});
  post(b, true, 1, "U1", {.racun = "2200", .duguje = "500.00", .skom = "8"});  // pays
  post(b, true, 1, "U1", {.racun = "12912", .duguje = "60.00", .skom = "8"});  // 129
  post(b, true, 1, "U1", {.racun = "2900", .duguje = "30.00", .skom = "8"});   // not 21-28
  post(b, true, 1, "U1", {.racun = "2000", .duguje = "10.00", .skom = "8"});   // not 21-28
  post(b, true, 1, "U1", {.racun = "4000", .duguje = "700.00", .skom = "8"});  // cost line
  post(b, true, 1, "", {.racun = "2200", .duguje = "40.00", .vrstakur = 2, .skom = "8"});
  b.invoice({.broj = 2,
             .svota = "600.00",
             .skom = "9",
             .datumufa = day(2019, 2, 1),
             .datumkur = day(2019, 2, 1)},
            "U2");
  post(b, true, 2, "U2", {.racun = "2210", .potrazuje = "600.00", .skom = "9"});
  post(b, true, 2, "U2", {.racun = "2810", .duguje = "450.00", .vrstakur = 0, .skom = "9"});
}

// For supplier 8 the open amount is 800.00 - 500.00 = 300.00. The balance also takes off 30.00 on
// 2900, 10.00 on 2000 and 40.00 of book 2, which gives 220.00; the debits on 12912 and 4000 are
// not on class 2 and touch neither figure. Supplier 9 has no such postings, so its two figures
// agree.
const ocekivano incoming[] = {{"8", 1, "300.00", "220.00"}, {"9", 2, "150.00", "150.00"}};

// The amount is left unset, so a figure found in these rows after the date change was put there by
// preracunaj. The rows keep the order of the list, which the callers rely on when they index them.
std::vector<invoices::iis_redak> rows_for(std::initializer_list<const ocekivano*> of) {
  std::vector<invoices::iis_redak> out;
  for (const ocekivano* o : of) {
    invoices::iis_redak r;
    r.skom = o->skom;
    r.ime = o->skom;
    out.push_back(r);
  }
  return out;
}

}  // namespace

TEST(placa_racun, an_outgoing_invoice_is_paid_by_a_credit_on_class_1_but_129_192_and_input_vat) {
  // Spaces around the account do not count, nor does the one after the setting. The setting
  // excludes that one account, not those that begin with it: 1400 does not pay, 14001 does.
  struct slucaj {
    const char* racun;
    bool placa;
  } slucajevi[] = {{"1200", true},  {" 1000 ", true}, {"1291", false}, {"1920", false},
                   {"1400", false}, {"14001", true},  {"2200", false}, {"", false}};
  for (const slucaj& c : slucajevi) {
    SCOPED_TRACE(c.racun);
    EXPECT_EQ(data::naplacuje_izlazni(c.racun, "1400 "), c.placa);
  }
  // Without the setting no account is taken for it.
  EXPECT_TRUE(data::naplacuje_izlazni("1400", ""));
}

TEST(placa_racun, an_incoming_invoice_is_paid_by_a_debit_on_a_supplier_account) {
  // The first two digits decide, 21 to 28. A lone "2" has no second digit and an empty account has
  // none at all; both must answer false rather than pass for a supplier account.
  struct slucaj {
    const char* racun;
    bool placa;
  } slucajevi[] = {{"2100", true},  {"2810", true},   {" 2200", true}, {"2000", false},
                   {"2900", false}, {"12912", false}, {"2", false},    {"", false}};
  for (const slucaj& c : slucajevi) {
    SCOPED_TRACE(c.racun);
    EXPECT_EQ(data::placa_ulazni(c.racun), c.placa);
  }
}

TEST(placa_racun, every_reader_of_the_outgoing_book_gives_one_open_amount) {
  knjige b;
  outgoing_ledger(b);
  auto t = b.ws().tables.get("kir");
  std::map<int64_t, uint32_t> recno;
  for (uint32_t n = 1; n <= t->count(); ++n) recno[b.read_kir(n).brojkir] = n;

  auto paid = invoices::zbroji_placanja(b.ws(), invoices::placanja_izlaznih("1400"));
  ASSERT_TRUE(paid.ok()) << paid.error().describe();
  // Writes the open amount into the book's records, so it must run before the loop reads them with
  // read_kir and checks k.aldo.
  ASSERT_TRUE(invoices::preracunaj_kir(b.ws(), {}).ok());
  auto offered = invoices::racuni_za_placanje(b.ws(), invoices::knjiga_racuna::izlazna);
  ASSERT_TRUE(offered.ok()) << offered.error().describe();
  std::map<int64_t, decimal> offer;
  for (const auto& r : *offered) offer[r.broj] = r.saldo;
  auto statements = invoices::iis_za_kupce(b.ws());
  ASSERT_TRUE(statements.ok()) << statements.error().describe();
  std::map<std::string, decimal> statement;
  for (const auto& r : statements->redovi) statement[r.skom] = r.iznos;
  b.ws().settings.kordatdo = day(2019, 12, 31);
  auto changed = rows_for({&outgoing[0], &outgoing[1], &outgoing[2]});
  ASSERT_TRUE(invoices::preracunaj(b.ws(), invoices::vrsta_izvoda::kupci, changed).ok());

  for (size_t i = 0; i < std::size(outgoing); ++i) {
    const ocekivano& o = outgoing[i];
    SCOPED_TRACE(o.broj);
    const invoices::kir k = b.read_kir(recno[o.broj]);
    EXPECT_EQ(invoices::stanjeifa(*paid, k, 1).to_string(2), o.otvoreno);
    EXPECT_EQ((k.svotaifa - invoices::placenoifa(*paid, k, 1)).to_string(2), o.otvoreno);
    EXPECT_EQ(k.aldo.to_string(2), o.otvoreno) << "the recompute";
    // A number missing from the offer reads here as a default decimal, so the settled invoice 3
    // passes whether it is listed at 0.00 or left out.
    EXPECT_EQ(offer[o.broj].to_string(2), o.otvoreno) << "offered from a voucher";
    // This reader is handed the invoice's code, not its number, so the code is built again as
    // outgoing_ledger gave it: "I1" for invoice 1.
    auto kept = ledger::placanje_racuna(b.ws(), false, "I" + std::to_string(o.broj));
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ((k.svotaifa - kept->placeno).to_string(2), o.otvoreno)
        << "kept when a posting is deleted";
    // The debt is the partner's, not one invoice's. It can be compared with otvoreno because each
    // customer here has one invoice and the 90.00 credit of book 2 names no partner.
    auto debt = invoices::dug_kupca(b.ws(), o.skom, day(2019, 12, 31), 1);
    ASSERT_TRUE(debt.ok()) << debt.error().describe();
    EXPECT_EQ(debt->to_string(2), o.otvoreno) << "the customer's debt";
    EXPECT_EQ(statement[o.skom].to_string(2), o.otvoreno) << "the statements' customers";
    EXPECT_EQ(changed[i].iznos.to_string(2), o.otvoreno) << "the statements on a changed date";
  }
}

TEST(placa_racun, every_reader_of_the_incoming_book_gives_one_open_amount) {
  knjige b;
  incoming_ledger(b);
  auto t = b.ws().tables.get("kur");
  std::map<int64_t, uint32_t> recno;
  for (uint32_t n = 1; n <= t->count(); ++n) {
    auto k = invoices::procitaj_kur(*t, n);
    ASSERT_TRUE(k.ok());
    recno[k->brojkur] = n;
  }
  // Reads the record afresh at each call, which lets the loop see an aldo written a moment
  // earlier. The lambda returns a value, so it cannot use ASSERT; a failed read is reported and
  // yields an empty kur.
  auto read = [&](int64_t broj) {
    auto k = invoices::procitaj_kur(*t, recno[broj]);
    EXPECT_TRUE(k.ok());
    return k.ok() ? *k : invoices::kur{};
  };

  auto paid = invoices::zbroji_placanja(b.ws(), invoices::placanja_ulaznih());
  ASSERT_TRUE(paid.ok()) << paid.error().describe();
  auto offered = invoices::racuni_za_placanje(b.ws(), invoices::knjiga_racuna::ulazna);
  ASSERT_TRUE(offered.ok()) << offered.error().describe();
  std::map<int64_t, decimal> offer;
  for (const auto& r : *offered) offer[r.broj] = r.saldo;
  invoices::uvjeti_ios u;
  auto suppliers = invoices::salda_dobavljaca(b.ws(), u);
  ASSERT_TRUE(suppliers.ok()) << suppliers.error().describe();
  std::map<std::string, decimal> statement;
  for (const auto& r : suppliers->redovi) statement[r.skom] = r.iznos;
  b.ws().settings.kordatdo = day(2019, 12, 31);
  auto changed = rows_for({&incoming[0], &incoming[1]});
  ASSERT_TRUE(invoices::preracunaj(b.ws(), invoices::vrsta_izvoda::dobavljaci, changed).ok());

  for (size_t i = 0; i < std::size(incoming); ++i) {
    const ocekivano& o = incoming[i];
    SCOPED_TRACE(o.broj);
    const invoices::kur k = read(o.broj);
    EXPECT_EQ(invoices::stanjeufa(*paid, k, 1).to_string(2), o.otvoreno);
    EXPECT_EQ((k.svotaufa - invoices::placenoufa(*paid, k, 1)).to_string(2), o.otvoreno);
    // Closes one invoice by its record number and writes aldo. k was read before this, so the next
    // check reads the record again instead of using k.aldo.
    ASSERT_TRUE(invoices::preracunaj_zatvaranje(b.ws(), recno[o.broj]).ok());
    EXPECT_EQ(read(o.broj).aldo.to_string(2), o.otvoreno) << "the edit window's closing";
    EXPECT_EQ(offer[o.broj].to_string(2), o.otvoreno) << "offered from a voucher";
    auto kept = ledger::placanje_racuna(b.ws(), true, "U" + std::to_string(o.broj));
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ((k.svotaufa - kept->placeno).to_string(2), o.otvoreno)
        << "kept when a posting is deleted";
    // The statements show the supplier's letter: the balance of its open
    // items, on which the postings that pay no invoice (other classes of
    // account, another book) stand as items of their own.
    ledger::otv_ulaz run_for;
    run_for.korsamojedanskom = o.skom;
    auto run = ledger::otv(b.ws(), run_for);
    ASSERT_TRUE(run.ok()) << run.error().describe();
    decimal balance;
    // Credits less debits on class 2 accounts alone, so for supplier 8 the 60.00 on 12912 and the
    // 700.00 on 4000 stay out and 220.00 remains.
    for (const auto& x : run->stavke)
      if (x.skom == o.skom && x.racun.starts_with('2')) balance += x.pototv - x.dugotv;
    EXPECT_EQ(balance.to_string(2), o.balance) << "the supplier's letter";
    EXPECT_EQ(statement[o.skom], balance) << "the statements' suppliers";
    EXPECT_EQ(changed[i].iznos, balance) << "the statements on a changed date";
  }
  // Recomputes the whole book at once, over the amounts the loop wrote one by one, and must arrive
  // at the same figures. For supplier 8 that is the invoice's 300.00, not the statement's 220.00.
  ASSERT_TRUE(invoices::preracunaj_kur(b.ws(), {}).ok());
  for (const ocekivano& o : incoming)
    EXPECT_EQ(read(o.broj).aldo.to_string(2), o.otvoreno) << o.broj;
}
