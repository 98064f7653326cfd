// Two workstations in network mode saving new invoices of both books at the
// same moment: every invoice reaches the shared book once, under a code of
// its own (codes drawn at the same moment on two workstations must not
// meet, or the mirror writes the second invoice over the first), and the
// shared books stay sound for the second dBase engine and Debian's reader.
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
#include "invoices/entry/spremi_kur.h"
#include "platform/dbf/table.h"
#include "support/dbf_orders.h"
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

constexpr int each = 40;  // invoices of each book per workstation

// Another workstation on the data set of `b`, with a local folder of its own.
std::unique_ptr<app::workspace> workstation(knjige& b, const std::string& name) {
  return testing_support::open_workstation(default_env(), b.program(), b.data(), b.ws(),
                                           {.name = name, .local_dir = b.file("lokalno-" + name)});
}

// Saves `each` incoming and `each` outgoing invoices as the new-invoice
// windows do, numbered from `first`, their numbers of the supplier and of
// the invoice naming the workstation; false at the first that is not
// stored.
bool save_invoices(app::workspace& ws, const std::string& name, int64_t first) {
  for (int i = 0; i < each; ++i) {
    invoices::zapamcene_napomene none;
    auto u = invoices::pripremi_novi_kur(ws, 1, none);
    if (!u) return false;
    u->brojkur = first + i;
    u->skom = "007";
    u->brojufa = name + "-" + std::to_string(i);
    u->svotaufa = amount("100.00");
    auto su = invoices::spremi_novi_kur(ws, *u, 1, none);
    if (!su || !su->zatvori) return false;

    auto k = invoices::pripremi_novi_kir(ws, 1, 1, {});
    if (!k) return false;
    k->brojkir = first + i;
    k->skom = "007";
    k->brojifa = name + "-" + std::to_string(i);
    k->datumifa = day(2019, 3, 7);
    k->svotaifa = amount("1250.00");
    k->pdv = 2;
    k->porez23 = invoices::kir_pdv_iz_svote(k->svotaifa, 2);
    k->linije[0] = {"J1", "1200", "7600", "7611", "P1", amount("1250.00"), true};
    auto sk = invoices::oknovikir(ws, *k, 1);
    if (!sk || !sk->zatvori) return false;
  }
  return true;
}

}  // namespace

TEST(novi_racuni_mreza, two_workstations_saving_invoices_at_once_lose_none) {
  REQUIRE_XBASE();
  knjige b(true);
  b.partner("007", "Zitoprodukt d.d.");
  testing_support::start_together start;
  std::vector<pid_t> children;
  const std::vector<std::pair<std::string, int64_t>> stations = {{"Ana", 1}, {"Iva", 1001}};
  for (const auto& [name, first] : stations) {
    pid_t child = ::fork();
    if (child == 0) {
      auto ws = workstation(b, name);
      if (!ws) ::_exit(2);
      if (!start.ready_and_wait()) ::_exit(3);
      ::_exit(save_invoices(*ws, name, first) ? 0 : 4);
    }
    children.push_back(child);
  }
  EXPECT_TRUE(start.go(2));
  for (pid_t c : children) EXPECT_EQ(exit_code(c), 0);

  struct book {
    const char* alias;
    const char* code;
    const char* number;  // the invoice's own number, naming its workstation
  };
  for (const book& k : {book{"kur", "codekur", "brojufa"}, book{"kir", "codekir", "brojifa"}}) {
    SCOPED_TRACE(k.alias);
    const std::string path = data::table_path(default_env(), b.data(), k.alias);
    // Every invoice once, under its own code.
    std::set<std::string> codes, numbers;
    {
      auto t = dbf::table::open(default_env(), path, {.read_only = true});
      ASSERT_TRUE(t.ok()) << t.error().describe();
      for (uint32_t i = 1; i <= (*t)->count(); ++i) {
        auto r = (*t)->read(i);
        ASSERT_TRUE(r.ok());
        EXPECT_FALSE(r->deleted());
        EXPECT_TRUE(codes.insert(r->text(k.code)).second) << r->text(k.code);
        numbers.insert(r->text(k.number));
      }
    }
    EXPECT_EQ(codes.size(), 2u * each);
    for (const auto& [name, first] : stations)
      for (int i = 0; i < each; ++i)
        EXPECT_TRUE(numbers.count(name + "-" + std::to_string(i))) << name << "-" << i;

    // Sound for the second engine, every ascending tag in our order (of
    // equal keys in a descending tag, the two engines list the records the
    // other way round: every invoice here has the same empty name).
    auto v = xbase({"verify", path});
    EXPECT_EQ(v.code, 0) << v.out;
    auto t = dbf::table::open(default_env(), path,
                              {.read_only = true, .tags = data::find_table(k.alias)->def.tags});
    ASSERT_TRUE(t.ok()) << t.error().describe();
    for (const auto& tag : (*t)->tags()) {
      if (tag.descending) continue;
      SCOPED_TRACE(tag.name);
      auto d = xbase({"dump", path, tag.name});
      ASSERT_EQ(d.code, 0) << d.out;
      EXPECT_EQ(testing_support::dumped_records(d.out, tag.unique),
                testing_support::records_in_order(*t, tag.name, tag.unique));
    }
  }
  // Debian's reader takes the outgoing book whole.
  EXPECT_EQ(invoices_testing::procitaj_skriptom("kir_read.py",
                                                data::table_path(default_env(), b.data(), "kir"))
                .size(),
            2u * each);
}
