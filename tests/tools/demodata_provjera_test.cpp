// The demo data set's invoice books against its ledger: the books' own
// checks ("provjera" of both books) find every invoice
// posted as the program's voucher from invoices posts it, under the data
// set's own settings; a posting changed afterwards is found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/obaze.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "demo_folder.h"
#include "demodata_lib.h"
#include "demodata_suc.h"
#include "invoices/bulk/pogodius.h"
#include "invoices/bulk/usdatoteka.h"
#include "invoices/journal/noviizkir.h"
#include "invoices/journal/provjera.h"
#include "ledger/account_level.h"
#include "invoices/prints/podaci_fakture.h"
#include "invoices/pupils/novikirsuc.h"
#include "invoices/pupils/salda_razredi.h"
#include "invoices/pupils/suc.h"
#include "platform/env.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "settings_record/files.h"
#include "support/temp_dir.h"

using platform::date;
using platform::decimal;
using platform::default_env;
using testing_support::temp_dir;

namespace {

// The data set's settings and tables opened as the program's start opens
// them, its settings without a warning.
void open_demo(app::workspace& ws, const std::string& dir) {
  demo_testing::open_demo(ws, dir, true);
}

std::string listed(const std::vector<std::string>& keys) {
  std::string out;
  for (size_t i = 0; i < keys.size() && i < 5; ++i) out += keys[i] + " ";
  return out + "(" + std::to_string(keys.size()) + ")";
}

}  // namespace

TEST(demodata_books, the_invoice_checks_find_every_demo_invoice_in_order) {
  struct row {
    const char* name;
    uint64_t postings;
    int year;
    uint64_t seed;
  } rows[] = {
      {"the working year", 6000, 2026, 11},
      // Batches of more than one voucher's worth of invoices.
      {"a larger year", 40000, 2027, 8},
  };
  for (const auto& x : rows) {
    SCOPED_TRACE(x.name);
    temp_dir tmp;
    const std::string dir = tmp.file("demo");
    demodata::options o;
    o.out = dir;
    o.postings = x.postings;
    o.year = x.year;
    o.seed = x.seed;
    auto made = demodata::generate(default_env(), o);
    ASSERT_TRUE(made.ok()) << made.error().describe();
    ASSERT_GT(made->incoming, 0u);
    ASSERT_GT(made->outgoing, 0u);

    app::workspace ws(default_env(), dir, platform::secret_key::from_bytes({}));
    open_demo(ws, dir);
    if (HasFatalFailure()) return;
    // The checks need a VAT payer's settings: the demo school is one.
    ASSERT_TRUE(ws.settings.korobveznikpdv);
    // Its invoices, which charge VAT, carry no note that VAT was not charged.
    EXPECT_EQ(invoices::firma_iz_postavki(ws.settings, default_env()).napomenanadnu, "");
    ws.period.datod = *date::from_ymd(x.year, 1, 1);
    ws.period.datdo = *date::from_ymd(x.year, 12, 31);
    ws.period.datisp = ws.period.datdo;

    auto kur = invoices::provjeri_kur(ws, invoices::izbor_provjere_kur(ws));
    ASSERT_TRUE(kur.ok()) << kur.error().describe();
    EXPECT_TRUE(kur->greske.empty()) << listed(kur->greske);
    auto kir = invoices::provjeri_kir(ws, invoices::izbor_provjere_kir(ws));
    ASSERT_TRUE(kir.ok()) << kir.error().describe();
    EXPECT_TRUE(kir->greske.empty()) << listed(kir->greske);
    // Outgoing book 2, the sales on which the buyer owes the VAT, has
    // invoices of its own, and they are in order as well.
    {
      invoices::izbor_provjere iz = invoices::izbor_provjere_kir(ws);
      iz.knjiga = 2;
      int examined = 0;
      auto druga = invoices::provjeri_kir(ws, iz, [&](int64_t) { ++examined; });
      ASSERT_TRUE(druga.ok()) << druga.error().describe();
      EXPECT_TRUE(druga->greske.empty()) << listed(druga->greske);
      EXPECT_GT(examined, 0);
    }

    // Some purchases carry VAT the school cannot deduct; it is on the
    // settings' account, as the voucher posts it, not in the expense.
    const std::string neodbitni = ws.settings.korracneodbid;
    ASSERT_FALSE(neodbitni.empty());
    auto promet = ws.tables.get("promet");
    ASSERT_TRUE(promet);
    const auto& l = promet->fields();
    const int racun = l.find("racun"), potrazuje = l.find("potrazuje"), ufaifa = l.find("ufaifa"),
              skom = l.find("skom"), codekur = l.find("codekur");
    uint32_t supplier = 0, on_neodbitni = 0;
    for (uint32_t n = 1; n <= promet->count(); ++n) {
      auto r = promet->peek(n);
      ASSERT_TRUE(r.ok());
      const std::string konto(platform::trim(r->raw_text(racun)));
      if (konto == neodbitni) ++on_neodbitni;
      // A credit of this year's invoice (the opening's rows of last year's
      // invoices carry no record code of this year's book).
      if (supplier == 0 && r->whole(ufaifa) != 0 && konto.starts_with("2") &&
          !r->number(potrazuje).is_zero() && !platform::trim(r->raw_text(skom)).empty() &&
          !platform::trim(r->raw_text(codekur)).empty())
        supplier = n;
    }
    EXPECT_GT(on_neodbitni, 0u);

    // One cent off one supplier's credit: the check lists that invoice.
    ASSERT_NE(supplier, 0u);
    std::string key;
    auto st = promet->update(supplier, [&](platform::dbf::record& r) {
      key = std::string(platform::trim(r.text("codekur")));
      return r.set_number("potrazuje", r.number("potrazuje") + *decimal::parse("0.01"));
    });
    ASSERT_TRUE(st.ok()) << st.describe();
    auto again = invoices::provjeri_kur(ws, invoices::izbor_provjere_kur(ws));
    ASSERT_TRUE(again.ok()) << again.error().describe();
    EXPECT_EQ(again->greske, std::vector<std::string>{key});
  }
}

TEST(demodata_books, the_pupils_ledger_gives_the_bulk_invoicing_its_bill_runs) {
  temp_dir tmp;
  const std::string dir = tmp.file("demo");
  demodata::options o;
  ASSERT_NO_FATAL_FAILURE(demo_testing::make_demo(dir, o));
  app::workspace ws(default_env(), dir, platform::secret_key::from_bytes({}));
  open_demo(ws, dir);
  if (HasFatalFailure()) return;
  EXPECT_EQ(ws.settings.korputsuc, dir + "/ucenici/");

  auto s = invoices::otvori_suc(ws, 1,
                                {invoices::suc_subv, invoices::suc_ugo, invoices::suc_ljudi,
                                 invoices::suc_racun, invoices::suc_obracun, invoices::suc_tecaj});
  ASSERT_TRUE(s.ok()) << s.error().describe();
  ASSERT_TRUE(s->has_value()) << "no pupils' ledger";
  const uint32_t before = ws.tables.kir().table()->count();
  size_t invoiced = 0;
  for (const char* run : {"S2601PREH", "S2601BOR"}) {
    SCOPED_TRACE(run);
    auto out = invoices::novikirsuc(ws, **s, run, invoices::opcije_novikirsuc_iz(ws.settings));
    ASSERT_TRUE(out.ok()) << out.error().describe();
    EXPECT_GT(out->obracuna, 0u);
    EXPECT_EQ(out->racuna, out->obracuna);
    invoiced += out->racuna;
  }
  EXPECT_EQ(ws.tables.kir().table()->count(), before + invoiced);
  // The meals of 64 pupils and the day care of the first four grades' 32.
  EXPECT_EQ(invoiced, 96u);
  // The balances by class of the pupils' invoices.
  auto page = invoices::salda_razredi(ws, 1);
  ASSERT_TRUE(page.ok()) << page.error().describe();
}

// The pupils' employment service's contracts of December, in the folder the
// bulk invoicing's file dialog opens in, read by both of its buttons: the
// two layouts give the same contracts, the employers the school knows are
// found by OIB and the two it does not are made, and "upiši" writes an
// invoice per contract whose voucher balances on the settings' accounts.
TEST(demodata_books, the_student_service_files_give_the_bulk_invoicing_its_contracts) {
  temp_dir tmp;
  const std::string dir = tmp.file("demo");
  demodata::options o;
  ASSERT_NO_FATAL_FAILURE(demo_testing::make_demo(dir, o));
  app::workspace ws(default_env(), dir, platform::secret_key::from_bytes({}));
  open_demo(ws, dir);
  if (HasFatalFailure()) return;
  const std::string folder = ws.settings.korpathusdatoteka;
  EXPECT_EQ(folder, dir + "/ucenicki_servis/");

  std::vector<invoices::procitani_red> layouts[2];
  for (int izgled : {1, 2}) {
    SCOPED_TRACE(izgled);
    auto bytes = default_env().read_file(folder + demodata::student_service_file(o.year, izgled == 2));
    ASSERT_TRUE(bytes.ok()) << bytes.error().describe();
    layouts[izgled - 1] = invoices::redovi_usluga(invoices::linije_datoteke(*bytes), izgled);
    EXPECT_EQ(layouts[izgled - 1].size(), 10u);
  }
  ASSERT_EQ(layouts[0].size(), layouts[1].size());
  for (size_t i = 0; i < layouts[0].size(); ++i) {
    const invoices::red_pogodius &a = layouts[0][i].red, &b = layouts[1][i].red;
    SCOPED_TRACE(a.brojugo);
    EXPECT_EQ(platform::trimmed(a.brojugo), platform::trimmed(b.brojugo));
    EXPECT_EQ(platform::trimmed(a.komitent), platform::trimmed(b.komitent));
    EXPECT_EQ(platform::trimmed(a.oib), platform::trimmed(b.oib));
    EXPECT_EQ(a.datumkir, *date::from_ymd(o.year, 12, 31));
    EXPECT_EQ(a.datumkir, b.datumkir);
    for (auto [x, y] : {std::pair{a.neto, b.neto}, {a.bruto, b.bruto}, {a.dopizmio, b.dopizmio},
                        {a.dopnaozlj, b.dopnaozlj}, {a.provizija, b.provizija}})
      EXPECT_EQ(x, y);
    EXPECT_TRUE(a.neto.sign() > 0);
    EXPECT_FALSE(a.prezime.empty());
  }

  const size_t partners = ws.tables.get("kom")->count();
  auto novi = invoices::upari_komitente(ws, layouts[0], false);
  ASSERT_TRUE(novi.ok()) << novi.error().describe();
  EXPECT_EQ(*novi, 2u);
  EXPECT_EQ(ws.tables.get("kom")->count(), partners + 2);
  std::vector<invoices::red_pogodius> rows;
  for (const auto& r : layouts[0]) {
    EXPECT_FALSE(r.red.skom.empty()) << r.red.komitent;
    rows.push_back(r.red);
  }
  // The customers the school knows keep their codes.
  EXPECT_LE(std::stoll(rows.front().skom), static_cast<long long>(partners));

  const size_t najmanje = ledger::minimum_account_length(ws.settings);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.brojugo);
    const invoices::kir k = invoices::racun_ugovora(ws, r);
    EXPECT_EQ(k.svotaifa, r.neto + r.dopizmio + r.dopnaozlj + r.provizija);
    std::vector<ledger::redak_izrade> retci;
    int64_t rb = 100;
    auto zb = invoices::retci_jednog_kir(ws.settings, k, 1, najmanje, "", r.komitent, rb, retci,
                                         nullptr);
    ASSERT_TRUE(zb.ok()) << zb.error().describe();
    EXPECT_EQ(zb->duguje, k.svotaifa);
    EXPECT_EQ(zb->duguje, zb->potrazuje);
  }
  const uint32_t before = ws.tables.kir().table()->count();
  auto written = invoices::upisi_ugovore(ws, rows);
  ASSERT_TRUE(written.ok()) << written.error().describe();
  EXPECT_EQ(written->racuna, rows.size());
  EXPECT_EQ(ws.tables.kir().table()->count(), before + rows.size());
}
