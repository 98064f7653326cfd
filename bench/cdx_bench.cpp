// Figures of the structural .cdx on the demo data set: opening promet with
// its orders loaded from the file beside building them from the table, and
// appends with every tag kept in step beside the same appends without an
// index file; peak memory.
//
//   cdx_bench [postings] [folder] [appends] [open|appends]
// The folder is made with the demo data when it holds no postings yet; the
// appends (20,000 a round unless told, three rounds) go to copies of promet
// made in it and removed afterwards. Shared appends come in vouchers of two
// to six postings, each voucher one batch, as the program writes them.
// Beside them the second engine of the family (shared/tools/xbase/xbase
// append) appends as many records to a copy with the same .cdx (16 tags)
// and to one without, whole processes in turns. Goals: the orders from the
// file at least 5 times faster than built; shared appends with the file in
// step within 3 times those without it and at most half the second
// engine's ratio in the same run (both ratios printed); exclusive appends
// within 2 times. The last argument runs one of the two parts alone.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "data/catalogue.h"
#include "demo_folder.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"

namespace dbf = platform::dbf;

namespace {

using bench::fail;
using bench::seconds_since;

// Opens promet and makes ready the orders of `tags` (all when empty);
// returns the seconds it took.
platform::result<double> open_with_orders(platform::env& e, const std::string& path,
                                          bool index_file, const std::vector<std::string>& tags) {
  const auto* entry = data::find_table("promet");
  auto t0 = std::chrono::steady_clock::now();
  auto t = dbf::table::open(e, path, {.tags = entry->def.tags, .index_file = index_file});
  if (!t) return t.error();
  for (const auto& tag : entry->def.tags) {
    if (!tags.empty() && std::find(tags.begin(), tags.end(), tag.name) == tags.end()) continue;
    auto o = (*t)->order_of(tag.name);
    if (!o) return o.error();
  }
  return seconds_since(t0);
}

platform::status copy(platform::env& e, const std::string& from, const std::string& to) {
  if (e.exists(to)) (void)e.remove(to);
  return e.copy_file(from, to);
}

// An open copy of promet with every order in use, as in the running
// program (without the file the orders in memory are what keeps in step,
// with it they and its tags), and postings to copy.
struct appender {
  std::shared_ptr<dbf::table> t;
  std::vector<dbf::record> models;
  uint32_t next = 0;
  // Each voucher's postings as the program writes them: one voucher code,
  // date, document and unit for all of them and order keys after the last,
  // the accounts, partners and amounts of the models. Otherwise every
  // posting is a copy of a random one, each of its keys in a leaf of its own.
  bool like_the_program = false;
  int64_t erbe = 0;

  static platform::result<appender> open(platform::env& e, const std::string& path, bool index_file,
                                         dbf::share_mode mode) {
    const auto* entry = data::find_table("promet");
    auto t = dbf::table::open(e, path,
                              {.mode = mode, .tags = entry->def.tags, .index_file = index_file});
    if (!t) return t.error();
    for (const auto& tag : entry->def.tags)
      if (auto o = (*t)->order_of(tag.name); !o) return o.error();
    appender a;
    a.t = *t;
    const uint32_t count = a.t->count();
    for (uint32_t i = 0; i < 1000 && i < count; ++i) {
      auto r = a.t->read(1 + (i * 7919u) % count);
      if (!r) return r.error();
      a.models.push_back(std::move(*r));
    }
    for (uint32_t i = count; i >= 1; i -= std::min(i, std::max(1u, count / 4096))) {
      auto r = a.t->read(i);
      if (!r) return r.error();
      a.erbe = std::max(a.erbe, r->whole("erbe"));
    }
    return a;
  }

  // `n` appends of postings like the models, each with a code of its own,
  // in vouchers of two to six (one batch each); the seconds they took.
  platform::result<double> run(uint32_t n) {
    auto t0 = std::chrono::steady_clock::now();
    for (uint32_t i = 0; i < n;) {
      dbf::append_batch voucher(t.get());
      const dbf::record& first = models[next % models.size()];
      char voucher_code[16];  // ten characters, as the program draws them
      std::snprintf(voucher_code, sizeof voucher_code, "V%09u", next);
      for (uint32_t k = 2 + next % 5; k > 0 && i < n; --k, ++i, ++next) {
        dbf::record fresh(t->layout_ptr(), models[next % models.size()].bytes(), 0);
        char code[16];
        std::snprintf(code, sizeof code, "B%011u", next);
        if (auto st = fresh.set_text("codepro", code); !st.ok()) return st;
        if (like_the_program)
          for (auto st : {fresh.set_text("codedok", voucher_code), fresh.set_date("datum", first.day("datum")),
                          fresh.set_text("naziv", first.text("naziv")), fresh.set_text("soje", first.text("soje")),
                          fresh.set_number("erbe", ++erbe)})
            if (!st.ok()) return st;
        auto a = t->append(fresh);
        if (!a) return a.error();
      }
      if (auto st = voucher.finish(); !st.ok()) return st;
    }
    if (auto st = t->flush(); !st.ok()) return st;
    return seconds_since(t0);
  }
};

// The second dBase engine of the family, for the peer's appends: the
// environment's RUZUVIVA_XBASE, or shared/tools/xbase/xbase beside the
// repository; empty when it is not there.
std::string xbase_program() {
  if (const char* p = std::getenv("RUZUVIVA_XBASE")) return p;
  for (std::string p : {std::string(RUZUVIVA_SOURCE_DIR) + "/../shared/tools/xbase/xbase",
                        std::string(RUZUVIVA_SOURCE_DIR) + "/../../shared/tools/xbase/xbase"})
    if (::access(p.c_str(), X_OK) == 0) return p;
  return {};
}

// The peer's appends of `n` records under record locks to a copy of promet
// with its .cdx (16 tags in step) and to one without, as whole processes,
// one round each (the peer writes each record through to the disk, and a
// round of 20,000 takes minutes on a loaded machine): the ratio, with and
// without; 0 when the peer is missing or a run failed.
double peer_ratio(platform::env& e, const std::string& dir, uint32_t n) {
  const std::string xbase = xbase_program();
  if (xbase.empty()) {
    std::printf("the second engine (shared/tools/xbase/xbase) is not installed\n");
    return 0;
  }
  const std::string with = dir + "/promet_x.dbf", without = dir + "/promet_y.dbf";
  if (!copy(e, dir + "/promet.dbf", with).ok() || !copy(e, dir + "/promet.cdx", dir + "/promet_x.cdx").ok() ||
      !copy(e, dir + "/promet.dbf", without).ok())
    return 0;
  // The copy without the index file must not name one in its header (the
  // flag of a structural .cdx, byte 28), or the peer would look for it.
  {
    auto f = e.open(without, platform::open_mode::read_write);
    if (!f) return 0;
    char flags = 0;
    if (auto got = (*f)->read_at(28, &flags, 1); !got || *got != 1) return 0;
    flags = static_cast<char>(flags & ~1);
    if (!(*f)->write_at(28, &flags, 1).ok()) return 0;
  }
  std::vector<double> a, b;
  const std::string count = std::to_string(n);
  for (int round = 0; round < 1; ++round) {
    const double x = bench::timed_run({xbase, "append", with, count, "CODEPRO=X#"});
    const double y = bench::timed_run({xbase, "append", without, count, "CODEPRO=X#"});
    if (x <= 0 || y <= 0) {
      std::printf("the second engine's appends failed\n");
      a.clear();
      break;
    }
    a.push_back(x);
    b.push_back(y);
  }
  for (const char* f : {"promet_x.dbf", "promet_x.cdx", "promet_y.dbf"}) (void)e.remove(dir + "/" + f);
  if (a.empty()) return 0;
  std::printf("the second engine's appends of %u records: %.3f s with its .cdx, %.3f s without\n",
              n, bench::median(a), bench::median(b));
  return bench::median(a) / bench::median(b);
}

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "cdx");
  if (!folder) return fail(folder.error());
  const std::string dir = *folder;
  const std::string promet = dir + "/promet.dbf";
  bench::goals goals("cdx_bench");
  const std::string part = argc > 4 ? argv[4] : "";

  // Opening: the orders the posting windows use first, and all of them,
  // from the file and built, in turns.
  const std::vector<std::string> first_used = {"temstavke", "codepro", "konto", "datum"};
  for (const auto* set : {&first_used, static_cast<const std::vector<std::string>*>(nullptr)}) {
    if (part == "appends") break;
    std::vector<std::string> tags = set ? *set : std::vector<std::string>{};
    if (auto warm = open_with_orders(e, promet, true, tags); !warm)  // the files in the page cache
      return fail(warm.error());
    std::vector<double> from_file, built;
    for (int round = 0; round < 5; ++round) {
      auto a = open_with_orders(e, promet, true, tags);
      if (!a) return fail(a.error());
      auto b = open_with_orders(e, promet, false, tags);
      if (!b) return fail(b.error());
      from_file.push_back(*a);
      built.push_back(*b);
    }
    goals.faster(std::string("promet opened with ") + (set ? "4 orders" : "all 16 orders") +
                     " from the .cdx, against built",
                 bench::median(from_file), bench::median(built), 5, "built");
  }

  // Appends: the same postings to a copy with its .cdx and one without, in
  // rounds taken in turns.
  const uint32_t n = argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 20000;
  const std::string with = dir + "/promet_s.dbf", without = dir + "/promet_b.dbf";
  // The peer's ratio in the same run, on the same table and its 16 tags.
  const double peer = part == "open" ? 0 : peer_ratio(e, dir, n);
  struct kind {
    dbf::share_mode mode;
    bool like_the_program;
  };
  for (auto [mode, like_the_program] : {kind{dbf::share_mode::shared, false}, kind{dbf::share_mode::shared, true},
                                        kind{dbf::share_mode::exclusive, false}}) {
    if (part == "open") break;
    if (auto st = copy(e, promet, with); !st.ok()) return fail(st);
    if (auto st = copy(e, dir + "/promet.cdx", dir + "/promet_s.cdx"); !st.ok()) return fail(st);
    if (auto st = copy(e, promet, without); !st.ok()) return fail(st);
    std::vector<double> a, b;
    {
      auto indexed = appender::open(e, with, true, mode);
      if (!indexed) return fail(indexed.error());
      auto plain = appender::open(e, without, false, mode);
      if (!plain) return fail(plain.error());
      indexed->like_the_program = plain->like_the_program = like_the_program;
      for (int round = 0; round < 3; ++round) {
        auto x = indexed->run(n);
        if (!x) return fail(x.error());
        auto y = plain->run(n);
        if (!y) return fail(y.error());
        a.push_back(*x);
        b.push_back(*y);
      }
    }
    const bool shared = mode == dbf::share_mode::shared;
    const std::string what = std::string(shared ? "shared" : "exclusive") + " appends of " + std::to_string(n) +
                             (like_the_program ? " postings in vouchers like the program's (one code, date, "
                                                 "document and unit each)"
                                               : " postings") +
                             " with the .cdx in step";
    if (!shared) {
      goals.within(what, bench::median(a), bench::median(b), 2, "without it");
      continue;
    }
    // Shared: within 3 times the appends without the file, and at most half
    // the second engine's ratio for the same work.
    const double ours = bench::median(b) > 0 ? bench::median(a) / bench::median(b) : 1e9;
    const double bound = peer > 0 ? std::min(3.0, peer / 2) : 3.0;
    goals.check(what,
                "<= 3x without it and <= half the second engine's ratio" +
                    (peer > 0 ? " (" + bench::goals::figure(bound) + "x)" : std::string(" (peer missing)")),
                bench::goals::figure(ours) + "x (" + bench::goals::figure(bench::median(a)) + " s vs " +
                    bench::goals::figure(bench::median(b)) + " s); second engine " +
                    (peer > 0 ? bench::goals::figure(peer) + "x" : std::string("not measured")),
                ours <= bound);
  }
  for (const char* f : {"promet_s.dbf", "promet_s.cdx", "promet_b.dbf"})
    (void)e.remove(dir + "/" + f);
  std::printf("peak memory: %.0f MiB\n", static_cast<double>(bench::peak_kib()) / 1024);
  return goals.exit_code();
}
