// The account card over a generated data set: the card of the account with
// the most postings, in every order, shows the rows and balances that
// putting its lines in order one by one gives, its totals are the plain
// sums of its postings, and each row shows its own posting however the
// user moves, to the first and the last row and back over more rows than
// the card keeps read.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/obaze.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "demodata_lib.h"
#include "ledger/kartica.h"
#include "ledger/poredak.h"
#include "platform/env.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "registers/kpl.h"
#include "settings_record/files.h"
#include "support/temp_dir.h"

using platform::decimal;
using platform::default_env;
using testing_support::temp_dir;
namespace k = ledger::kartica;

TEST(demodata_kartica, the_card_of_the_busiest_account_agrees_with_its_lines_in_every_order) {
  temp_dir tmp;
  const std::string dir = tmp.file("demo");
  demodata::options o;
  o.out = dir;
  o.postings = 24000;
  o.seed = 5;
  auto made = demodata::generate(default_env(), o);
  ASSERT_TRUE(made.ok()) << made.error().describe();

  app::workspace ws(default_env(), dir, platform::secret_key::from_bytes({}));
  std::vector<platform::status> warnings;
  ASSERT_TRUE(
      ws.settings_files()
          .restore_file(ws.settings, platform::join_path(dir, settings::korisnik_mem), warnings)
          .ok());
  ws.ime_ = "test";
  auto opened = app::obaze(default_env(), app::obaze_input_of(ws), ws.tables);
  ASSERT_TRUE(opened.opened) << opened.fatal_message;

  // The account with the most live postings, and their plain sums.
  auto promet = ws.tables.get("promet");
  ASSERT_TRUE(promet);
  const auto& l = promet->fields();
  const int racun = l.find("racun"), duguje = l.find("duguje"), potrazuje = l.find("potrazuje");
  std::map<std::string, size_t> counts;
  for (uint32_t n = 1; n <= promet->count(); ++n) {
    auto r = promet->peek(n);
    ASSERT_TRUE(r.ok());
    if (!r->deleted()) ++counts[std::string(platform::trim(r->raw_text(racun)))];
  }
  std::string busiest;
  for (const auto& [code, n] : counts)
    if (busiest.empty() || n > counts[busiest]) busiest = code;
  auto stavke = registers::stavke_racuna(ws, busiest);
  ASSERT_TRUE(stavke.ok()) << stavke.error().describe();
  // More rows than the card keeps read, so that moving over them all reads
  // rows again.
  ASSERT_GT(stavke->size(), 4096u);
  decimal d, p;
  for (uint32_t n : *stavke) {
    auto r = promet->peek(n);
    ASSERT_TRUE(r.ok());
    d += r->number(duguje);
    p += r->number(potrazuje);
  }

  ws.settings.kortagpromet = decimal(0);
  k::stroj card(ws, {k::vrsta::racun, busiest, busiest, *stavke}, {});
  ASSERT_TRUE(card.korak(k::otvori{}).ok());
  ASSERT_EQ(card.broj_redaka(), static_cast<int>(stavke->size()));
  EXPECT_EQ(card.pogled().ukupno.stavki, static_cast<int64_t>(stavke->size()));
  EXPECT_EQ(card.pogled().ukupno.duguje, d);
  EXPECT_EQ(card.pogled().ukupno.potrazuje, p);
  const int last = card.broj_redaka() - 1;

  for (int order = 0; order <= 12; ++order) {
    SCOPED_TRACE("order " + std::to_string(order));
    ASSERT_TRUE(card.korak(k::poredak{order}).ok());
    std::vector<uint32_t> given = *stavke;
    if (order == 12) std::sort(given.begin(), given.end());
    auto sorted = ledger::poredak_stavki(ws, given, order);
    ASSERT_TRUE(sorted.ok()) << sorted.error().describe();
    ASSERT_EQ(card.broj_redaka(), static_cast<int>(sorted->size()));
    for (int i = 0; i <= last; ++i) {
      const auto& want = (*sorted)[static_cast<size_t>(i)];
      ASSERT_EQ(card.recno_u(i), want.stavka.recno) << i;
      ASSERT_EQ(card.saldo_u(i), want.saldo) << i;
    }
    EXPECT_EQ(card.pogled().ukupno.duguje, d);
    EXPECT_EQ(card.pogled().ukupno.potrazuje, p);

    // The ends: the last row and the first, each with its own posting and
    // its balance in the labels.
    ASSERT_TRUE(card.korak(k::dno{}).ok());
    EXPECT_EQ(card.red(), last);
    EXPECT_EQ(card.recno(), (*sorted)[static_cast<size_t>(last)].stavka.recno);
    EXPECT_EQ(card.stavka(last).naziv, (*sorted)[static_cast<size_t>(last)].stavka.naziv);
    if (order == 0) { EXPECT_EQ(card.pogled().saldo1, d - p); }
    if (order != 0) { EXPECT_EQ(card.pogled().saldo1, card.saldo_u(last)); }
    ASSERT_TRUE(card.korak(k::vrh{}).ok());
    EXPECT_EQ(card.red(), 0);
    EXPECT_EQ(card.recno(), (*sorted)[0].stavka.recno);
    if (order != 0) { EXPECT_EQ(card.pogled().saldo1, card.saldo_u(0)); }
    // Past the ends there is no row.
    EXPECT_EQ(card.stavka(-1).recno, 0u);
    EXPECT_EQ(card.stavka(last + 1).recno, 0u);
  }

  // Every row from the last to the first shows its own posting.
  for (int i = last; i >= 0; --i) {
    const ledger::promet& s = card.stavka(i);
    ASSERT_EQ(s.recno, card.recno_u(i)) << i;
    auto r = promet->peek(s.recno);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(s.duguje, r->number(duguje)) << i;
    ASSERT_EQ(platform::trim(s.racun), busiest) << i;
  }
}
