// The tax e-forms written from the demo data set as it is made: the VAT
// return, the book of received invoices (by invoices issued and by
// payments) and OPZ-STAT-1 at each quarter's end, each held against the
// tax authority's schema by xmllint, with nothing the program would warn
// about first.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/obaze.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "demo_folder.h"
#include "demodata_lib.h"
#include "platform/env.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "settings_record/files.h"
#include "support/reference.h"
#include "support/run.h"
#include "support/temp_dir.h"
#include "tax/datoteka_opz.h"
#include "tax/datoteka_pdv.h"
#include "tax/datoteka_ura.h"
#include "tax/opzstat.h"
#include "tax/pdv.h"
#include "tax/popuna_opz.h"
#include "tax/provjera_zaglavlja.h"

using platform::date;
using platform::default_env;
using testing_support::temp_dir;

namespace {

std::string listed(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += s + "\n";
  return out;
}

// xmllint's complaint about `file` against `schema` of the authority's
// forms; empty when the file is valid.
std::string invalid(const std::string& file, const std::string& schema) {
  auto r = testing_support::run({"/usr/bin/xmllint", "--noout", "--schema",
                                 testing_support::reference_dir() + "/eporezna/" + schema, file});
  return r.code == 0 ? "" : r.out;
}

class demodata_eobrasci : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tmp_ = new temp_dir;
    dir_ = tmp_->file("demo");
    demodata::options o;
    year_ = o.year;
    ASSERT_NO_FATAL_FAILURE(demo_testing::make_demo(dir_, o));
  }
  static void TearDownTestSuite() {
    delete tmp_;
    tmp_ = nullptr;
  }

  // The data set's settings and tables opened as the program's start opens
  // them; the e-forms go into a program folder of their own.
  void SetUp() override {
    const std::string program = tmp_->file("program");
    ASSERT_TRUE(default_env().make_dirs(program).ok());
    ws_ = std::make_unique<app::workspace>(default_env(), program,
                                           platform::secret_key::from_bytes({}));
    ws_->local_dir = program;
    std::vector<platform::status> warnings;
    auto st = ws_->settings_files().restore_file(
        ws_->settings, platform::join_path(dir_, settings::korisnik_mem), warnings);
    ASSERT_TRUE(st.ok()) << st.describe();
    ws_->settings.korputbaze = dir_;
    ws_->ime_ = "test";
    auto opened = app::obaze(default_env(), app::obaze_input_of(*ws_), ws_->tables);
    ASSERT_TRUE(opened.opened) << opened.fatal_message;
  }
  void TearDown() override { ws_.reset(); }

  date day(int m, int d) const { return *date::from_ymd(year_, m, d); }

  static temp_dir* tmp_;
  static std::string dir_;
  static int year_;
  std::unique_ptr<app::workspace> ws_;
};

temp_dir* demodata_eobrasci::tmp_ = nullptr;
std::string demodata_eobrasci::dir_;
int demodata_eobrasci::year_ = 0;

struct razdoblje {
  const char* name;
  int m1, d1, m2, d2;
};
const razdoblje razdoblja[] = {
    {"January", 1, 1, 1, 31},
    {"a spring month", 4, 1, 4, 30},
    {"the third quarter", 7, 1, 9, 30},
    {"December", 12, 1, 12, 31},
};

}  // namespace

TEST_F(demodata_eobrasci, the_settings_give_every_eform_a_header_the_schemas_take) {
  for (tax::eobrazac f : {tax::eobrazac::pdv, tax::eobrazac::ura, tax::eobrazac::opz})
    EXPECT_EQ(listed(tax::nedostaci_zaglavlja(ws_->settings, f)), "");
}

TEST_F(demodata_eobrasci, the_vat_returns_of_the_year_pass_their_schema) {
  for (bool po_naplati : {false, true}) {
    for (const razdoblje& x : razdoblja) {
      SCOPED_TRACE(std::string(x.name) + (po_naplati ? ", on payments" : ", on invoices"));
      ws_->settings.korobveznikpdvponaplati = po_naplati;
      ws_->settings.kordatod = day(x.m1, x.d1);
      ws_->settings.kordatdo = day(x.m2, x.d2);
      ws_->settings.kordatpdv = day(x.m2, x.d2).plus_days(10);
      tax::obrazac_pdv zapis;
      auto run = tax::pdv(*ws_, zapis);
      ASSERT_TRUE(run.ok()) << run.error().describe();
      EXPECT_EQ(listed(run->provjere), "");
      auto put = tax::pisi_datoteku_pdv(*ws_, zapis);
      ASSERT_TRUE(put.ok()) << put.error().describe();
      EXPECT_EQ(invalid(*put, "PDV-v9-0/ObrazacPDV-v9-0.xsd"), "");

      auto ura = tax::pisi_datoteku_ura(*ws_);
      ASSERT_TRUE(ura.ok()) << ura.error().describe();
      auto bytes = default_env().read_file(ura->put);
      ASSERT_TRUE(bytes.ok());
      // On payments January pays last year's invoices, which the opening
      // carried invoice by invoice.
      EXPECT_NE(bytes->find("<R>"), std::string::npos) << "no invoice in the book";
      EXPECT_EQ(invalid(ura->put, "URA-v1-0/ObrazacURA-v1-0.xsd"), "");
      for (const tax::poruka_ura& p : ura->poruke) ADD_FAILURE() << p.tekst;
    }
  }
}

TEST_F(demodata_eobrasci, opzstat1_at_each_quarters_end_passes_its_schema) {
  int with_customers = 0;
  for (int m : {3, 6, 9, 12}) {
    SCOPED_TRACE("quarter ending in month " + std::to_string(m));
    const date d4 = day(m, date::days_in_month(year_, m));
    auto recno = tax::novo_izvjesce_opz(*ws_);
    ASSERT_TRUE(recno.ok()) << recno.error().describe();
    const std::string d1 = d4.to_string(), d2 = d4.plus_days(15).to_string(),
                      d3 = day(m - 2, 1).to_string();
    for (auto [polje, tekst] : {std::pair{"d1", d1}, {"d2", d2}, {"d3", d3}, {"d4", d1}})
      ASSERT_TRUE(tax::uredi_izvjesce_opz(*ws_, *recno, polje, tekst).ok()) << polje;
    auto o = tax::otvori_izvjesce_opz(*ws_, *recno);
    ASSERT_TRUE(o.ok()) << o.error().describe();
    auto rows = tax::upisi_sve_opz(*ws_, *o);
    ASSERT_TRUE(rows.ok()) << rows.error().describe();
    if (*rows == 0) continue;
    ++with_customers;
    auto out = tax::pisi_datoteku_opz(*ws_, *o);
    ASSERT_TRUE(out.ok()) << out.error().describe();
    EXPECT_EQ(listed(out->nedostaci), "");
    EXPECT_EQ(invalid(out->put, "OPZ-v1-0/ObrazacOPZ-v1-0.xsd"), "");
  }
  // Some customer is late at some quarter's end.
  EXPECT_GT(with_customers, 0);
}

TEST_F(demodata_eobrasci, the_years_return_has_exempt_sales_and_every_rate_of_the_books) {
  ws_->settings.korobveznikpdvponaplati = false;
  ws_->settings.kordatod = day(1, 1);
  ws_->settings.kordatdo = day(12, 31);
  tax::obrazac_pdv o;
  auto run = tax::pdv(*ws_, o);
  ASSERT_TRUE(run.ok()) << run.error().describe();
  struct line {
    const char* name;
    platform::decimal value;
  } lines[] = {
      {"I.1 sales on which the buyer owes the VAT", o.podatak101},
      {"I.8 exempt sales", o.podatak108},      {"II.2 13 % base", o.podatak202v},
      {"II.3 25 % base", o.podatak203v},       {"III.1 5 % input VAT", o.podatak301p},
      {"III.2 13 % input VAT", o.podatak302p}, {"III.3 25 % input VAT", o.podatak303p},
  };
  for (const line& l : lines) EXPECT_TRUE(l.value.sign() > 0) << l.name;
}

// The demo folder opens the VAT return on its year: the settings it saves
// hold the year as the return's period, which the return's button does not
// set, and the return of that period is not empty.
TEST_F(demodata_eobrasci, the_vat_return_opens_on_the_demo_year) {
  EXPECT_EQ(ws_->settings.kordatod, day(1, 1));
  EXPECT_EQ(ws_->settings.kordatdo, day(12, 31));
  tax::obrazac_pdv o;
  auto run = tax::pdv(*ws_, o);
  ASSERT_TRUE(run.ok()) << run.error().describe();
  EXPECT_TRUE(o.podatak000.sign() > 0);
  EXPECT_TRUE(o.podatak300p.sign() > 0);
}

// The year's return against the books' own columns, read straight from the
// tables: the acquisitions within the EU (incoming book 2) fill II.5 to II.7
// and III.5 to III.7 at every rate, each line the sums of the book's
// invoices; their vouchers credit the VAT as owed and debit it as input VAT,
// and credit the supplier its net alone. A storno of the outgoing book and
// the suppliers' credit notes are in the books and count in the return:
// the reversed invoice and its storno add up to nothing, and the output
// VAT by rate is the book's.
TEST_F(demodata_eobrasci, the_years_return_holds_the_acquisitions_and_credit_notes_of_the_books) {
  using platform::decimal;
  ws_->settings.korobveznikpdvponaplati = false;
  ASSERT_TRUE(ws_->settings.korura2stjecanje);
  ws_->settings.kordatod = day(1, 1);
  ws_->settings.kordatdo = day(12, 31);
  tax::obrazac_pdv o;
  auto run = tax::pdv(*ws_, o);
  ASSERT_TRUE(run.ok()) << run.error().describe();
  EXPECT_TRUE(run->provjere.empty()) << listed(run->provjere);

  auto kur = ws_->tables.get("kur");
  ASSERT_TRUE(kur);
  // By book (1, 2) and rate (5, 13, 25): the deductible VAT and the share
  // of the base that matches it, each invoice's group rounded once.
  std::map<std::pair<int64_t, int>, std::pair<decimal, decimal>> ulaz;
  decimal dobavljacu_eu, credit_note_vat;
  int credit_notes = 0;
  std::map<std::string, int64_t> knjiga_kljuca;
  for (uint32_t n = 1; n <= kur->count(); ++n) {
    auto r = kur->read(n);
    ASSERT_TRUE(r.ok());
    if (r->deleted()) continue;
    const int64_t knjiga = r->whole("vrstakur");
    knjiga_kljuca[platform::trimmed(r->text("codekur"))] = knjiga;
    if (knjiga == 2) dobavljacu_eu += r->number("svotaufa");
    std::map<int, std::array<decimal, 3>> grupe;  // base, VAT, deductible VAT
    for (char s : std::string("1234567890ab")) {
      const std::string x(1, s);
      const int stopa = static_cast<int>(r->whole("postopdv" + x));
      if (stopa != 5 && stopa != 13 && stopa != 25) continue;
      auto& g = grupe[stopa];
      g[0] += r->number("iznos" + x);
      g[1] += r->number("iznospdv" + x);
      g[2] += r->number("odbi" + x);
    }
    const bool credit_note = r->number("svotaufa").sign() < 0;
    if (credit_note) ++credit_notes;
    for (const auto& [stopa, g] : grupe) {
      auto& u = ulaz[{knjiga, stopa}];
      u.first += g[2];
      if (!g[0].is_zero() && !g[1].is_zero()) u.second += *decimal::divide(g[0] * g[2], g[1], 2);
      if (credit_note) credit_note_vat += g[2];
    }
  }
  struct line {
    const char* name;
    int64_t knjiga;
    int stopa;
    decimal osnovica, pdv;
  } lines[] = {
      {"III.1", 1, 5, o.podatak301v, o.podatak301p},  {"III.2", 1, 13, o.podatak302v, o.podatak302p},
      {"III.3", 1, 25, o.podatak303v, o.podatak303p}, {"III.5", 2, 5, o.podatak305v, o.podatak305p},
      {"III.6", 2, 13, o.podatak306v, o.podatak306p}, {"III.7", 2, 25, o.podatak307v, o.podatak307p},
  };
  for (const line& l : lines) {
    SCOPED_TRACE(l.name);
    const auto& u = ulaz[{l.knjiga, l.stopa}];
    EXPECT_TRUE(l.pdv.sign() > 0);
    EXPECT_EQ(l.pdv, u.first);
    EXPECT_EQ(l.osnovica, u.second);
  }
  // The VAT owed on the acquisitions is the input VAT deducted on them.
  EXPECT_EQ(o.podatak205v, o.podatak305v);
  EXPECT_EQ(o.podatak205p, o.podatak305p);
  EXPECT_EQ(o.podatak206v, o.podatak306v);
  EXPECT_EQ(o.podatak206p, o.podatak306p);
  EXPECT_EQ(o.podatak207v, o.podatak307v);
  EXPECT_EQ(o.podatak207p, o.podatak307p);
  // The suppliers' credit notes lower the input VAT.
  EXPECT_GT(credit_notes, 0);
  EXPECT_TRUE(credit_note_vat.sign() < 0);

  // The vouchers of book 2: the VAT credited as owed and debited as input
  // VAT is the return's, and the suppliers are credited the invoices' nets.
  const std::string obveza = ws_->settings.korracobavezapdv,
                    pretporez = ws_->settings.korracpretporez,
                    dobavljaci = ws_->settings.korkontodobavljaci;
  auto promet = ws_->tables.get("promet");
  ASSERT_TRUE(promet);
  decimal owed, deducted, supplier;
  for (uint32_t n = 1; n <= promet->count(); ++n) {
    auto r = promet->read(n);
    ASSERT_TRUE(r.ok());
    if (r->deleted() || r->whole("vrstakur") != 2 || r->whole("ufaifa") == 0) continue;
    const std::string racun = platform::trimmed(r->text("racun"));
    // The rows the invoices' vouchers wrote (the payments carry their key
    // too, on the debit side).
    if (!knjiga_kljuca.contains(platform::trimmed(r->text("codekur")))) continue;
    if (racun == obveza) owed += r->number("potrazuje");
    if (racun == pretporez) deducted += r->number("duguje");
    if (racun.starts_with(dobavljaci)) supplier += r->number("potrazuje");
  }
  const decimal eu = o.podatak305p + o.podatak306p + o.podatak307p;
  EXPECT_EQ(owed, eu);
  EXPECT_EQ(deducted, eu);
  EXPECT_EQ(supplier, dobavljacu_eu);

  // A storno: the reversed invoice and its storno, both ticked paid, cancel
  // in the return as in the book.
  auto kir = ws_->tables.get("kir");
  ASSERT_TRUE(kir);
  std::map<std::string, decimal> reversed;
  decimal pdv13, pdv25, bez_pdv;
  for (uint32_t n = 1; n <= kir->count(); ++n) {
    auto r = kir->read(n);
    ASSERT_TRUE(r.ok());
    if (r->deleted()) continue;
    (r->whole("pdv") == 2 ? pdv13 : r->whole("pdv") == 3 ? pdv25 : bez_pdv) += r->number("porez23");
    if (!r->flag("placeno1")) continue;
    std::string broj = platform::trimmed(r->text("brojifa"));
    if (broj.ends_with(" STORNO")) broj.resize(broj.size() - 7);
    reversed[broj] += r->number("svotaifa");
  }
  ASSERT_FALSE(reversed.empty());
  for (const auto& [broj, zbroj] : reversed) EXPECT_TRUE(zbroj.is_zero()) << broj;
  EXPECT_EQ(o.podatak202p, pdv13);
  EXPECT_EQ(o.podatak203p, pdv25);
}
