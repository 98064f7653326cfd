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
#include "demodata_lib.h"
#include "invoices/journal/provjera.h"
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
// them.
void open_demo(app::workspace& ws, const std::string& dir) {
  std::vector<platform::status> warnings;
  auto st = ws.settings_files().restore_file(ws.settings,
                                             platform::join_path(dir, settings::korisnik_mem),
                                             warnings);
  ASSERT_TRUE(st.ok()) << st.describe();
  ASSERT_TRUE(warnings.empty()) << warnings.front().describe();
  ws.ime_ = "test";
  auto opened = app::obaze(default_env(), app::obaze_input_of(ws), ws.tables);
  ASSERT_TRUE(opened.opened) << opened.fatal_message;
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
  o.out = dir;
  auto made = demodata::generate(default_env(), o);
  ASSERT_TRUE(made.ok()) << made.error().describe();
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
