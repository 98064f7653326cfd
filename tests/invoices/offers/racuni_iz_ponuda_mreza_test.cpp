// Two workstations in network mode, each saving new outgoing invoices and
// making invoices from offers of its own at the same moment. An invoice made
// from an offer carries the offer's key as its code, so an offer's key must
// be free in the outgoing book (both copies) as an invoice's code must be
// free among the offers' keys: else an offer counts as invoiced by another's
// invoice, or two invoices share a code and the mirror writes one over the
// other in the shared book.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "data/dataset.h"
#include "fixture.h"
#include "invoices/entry/iznosi_kir.h"
#include "invoices/entry/spremi_kir.h"
#include "invoices/offers/ponude.h"
#include "invoices/offers/racuni_iz_ponuda.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "support/start_together.h"
#include "support/workstation.h"
#include "support/xbase.h"

namespace dbf = platform::dbf;
using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;
using platform::default_env;
using testing_support::exit_code;
using testing_support::xbase;

namespace {

constexpr int each = 60;  // invoices of each kind per workstation

std::unique_ptr<app::workspace> workstation(knjige& b, const std::string& name) {
  testing_support::workstation_options o{.name = name, .local_dir = b.file("lokalno-" + name)};
  o.before_open = [](app::workspace& ws) { ws.settings.korvrstakir = 1; };
  return testing_support::open_workstation(default_env(), b.program(), b.data(), b.ws(), o);
}

// One new invoice as the new-invoice window saves it and one offer stored
// and invoiced as "novi iz ponuda" does, `each` times; the exit code of the
// first step that fails, 0 when none does.
// Typed numbers count down from `top`, below those "novi iz ponuda" gives
// (one above the highest of the book).
int work(app::workspace& ws, const std::string& name, int64_t top) {
  for (int i = 0; i < each; ++i) {
    auto k = invoices::pripremi_novi_kir(ws, 1, 1, {});
    if (!k) return 10;
    k->brojkir = top - i;
    k->skom = "007";
    k->brojifa = name + "-r" + std::to_string(i);
    k->datumifa = day(2019, 3, 7);
    k->svotaifa = amount("1250.00");
    k->pdv = 2;
    k->porez23 = invoices::kir_pdv_iz_svote(k->svotaifa, 2);
    k->linije[0] = {"J1", "1200", "7600", "7611", "P1", amount("1250.00"), true};
    auto sk = invoices::oknovikir(ws, *k, 1);
    if (!sk || !sk->zatvori) return 11;

    auto p = invoices::nova_radna_ponuda(ws);
    if (!p) return 12;
    p->skom = "007";
    p->komitent = "Zitoprodukt d.d.";
    p->brojifa = name + "-p" + std::to_string(i);
    auto recno = invoices::upisi_novu_ponudu(ws, *p);
    if (!recno || *recno == 0) return 13;
    auto stored = invoices::procitaj_ponudu(ws, *recno);
    if (!stored) return 14;
    const std::string key = platform::trimmed(stored->k.codekir, platform::field_padding);
    auto rows = invoices::ponude_za_racune(ws);
    if (!rows) return 15;
    std::vector<invoices::ponuda_za_racun> mine;
    for (auto& row : *rows)
      if (row.codekir == key) mine.push_back(row);
    // Listed once, as not invoiced yet, and invoiced now.
    if (mine.size() != 1) return 16;
    auto done = invoices::upisi_racune_iz_ponuda(ws, mine);
    if (!done) return 17;
    if (done->racuni.size() != 1 || !done->preskocene.empty()) return 18;
  }
  return 0;
}

}  // namespace

TEST(racuni_iz_ponuda_mreza, offers_and_invoices_of_two_workstations_never_share_a_code) {
  REQUIRE_XBASE();
  knjige b(true);
  b.partner("007", "Zitoprodukt d.d.");
  testing_support::start_together start;
  std::vector<pid_t> children;
  const std::vector<std::string> stations = {"Ana", "Iva"};
  for (const auto& name : stations) {
    const int64_t top = name == "Ana" ? 9000 : 8000;
    pid_t child = ::fork();
    if (child == 0) {
      auto ws = workstation(b, name);
      if (!ws) ::_exit(2);
      if (!start.ready_and_wait()) ::_exit(3);
      ::_exit(work(*ws, name, top));
    }
    children.push_back(child);
  }
  EXPECT_TRUE(start.go(2));
  for (pid_t c : children) EXPECT_EQ(exit_code(c), 0);

  // Every invoice once in the shared book, under a code of its own.
  const std::string kir_path = data::table_path(default_env(), b.data(), "kir");
  std::map<std::string, std::string> invoice_of;  // code -> brojifa
  {
    auto t = dbf::table::open(default_env(), kir_path, {.read_only = true});
    ASSERT_TRUE(t.ok()) << t.error().describe();
    for (uint32_t i = 1; i <= (*t)->count(); ++i) {
      auto r = (*t)->read(i);
      ASSERT_TRUE(r.ok());
      EXPECT_FALSE(r->deleted());
      EXPECT_TRUE(invoice_of.emplace(r->text("codekir"), r->text("brojifa")).second)
          << r->text("codekir");
    }
  }
  std::set<std::string> numbers;
  for (const auto& [code, number] : invoice_of) numbers.insert(number);
  for (const auto& name : stations)
    for (int i = 0; i < each; ++i)
      for (const char* kind : {"-r", "-p"}) {
        const std::string n = name + kind + std::to_string(i);
        EXPECT_TRUE(numbers.count(n)) << n;
      }
  EXPECT_EQ(invoice_of.size(), 4u * each);

  // Every offer under a key of its own, carried by its own invoice alone.
  const std::string kpo_path = data::table_path(default_env(), b.data(), "kpo");
  {
    auto t = dbf::table::open(default_env(), kpo_path, {.read_only = true});
    ASSERT_TRUE(t.ok()) << t.error().describe();
    std::set<std::string> keys;
    for (uint32_t i = 1; i <= (*t)->count(); ++i) {
      auto r = (*t)->read(i);
      ASSERT_TRUE(r.ok());
      const std::string key = r->text("codekir");
      EXPECT_TRUE(keys.insert(key).second) << key;
      auto it = invoice_of.find(key);
      ASSERT_NE(it, invoice_of.end()) << key;
      EXPECT_EQ(it->second, r->text("brojifa")) << key;
    }
    EXPECT_EQ(keys.size(), 2u * each);
  }

  for (const std::string& path : {kir_path, kpo_path}) {
    auto v = xbase({"verify", path});
    EXPECT_EQ(v.code, 0) << path << "\n" << v.out;
  }
}
