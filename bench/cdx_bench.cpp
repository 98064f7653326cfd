// Figures of the structural .cdx on the demo data set: opening promet with
// its orders loaded from the file beside building them from the table, and
// appends with every tag kept in step beside the same appends without an
// index file; peak memory.
//
//   cdx_bench [postings] [folder] [appends]
// The folder is made with the demo data when it holds no postings yet; the
// appends (100,000 unless told) go to copies of promet made in it and
// removed afterwards.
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
    auto t1 = std::chrono::steady_clock::now();
    auto o = (*t)->order_of(tag.name);
    if (!o) return o.error();
    if (std::getenv("CDX_BENCH_EACH"))
      std::printf("  %-10s %s %.3f s\n", tag.name.c_str(), index_file ? "file " : "built",
                  seconds_since(t1));
  }
  return seconds_since(t0);
}

platform::status copy(platform::env& e, const std::string& from, const std::string& to) {
  if (e.exists(to)) (void)e.remove(to);
  return e.copy_file(from, to);
}

// `n` appends of postings like the ones there, each with a code of its own,
// with every order of promet in use.
platform::result<double> appends(platform::env& e, const std::string& path, bool index_file,
                                 dbf::share_mode mode, uint32_t n) {
  const auto* entry = data::find_table("promet");
  auto t =
      dbf::table::open(e, path, {.mode = mode, .tags = entry->def.tags, .index_file = index_file});
  if (!t) return t.error();
  // Every order in use, as in the running program: without the file they
  // are what keeps in step, with it they and its tags.
  for (const auto& tag : entry->def.tags)
    if (auto o = (*t)->order_of(tag.name); !o) return o.error();
  // Postings to copy, read before the clock starts.
  std::vector<dbf::record> models;
  const uint32_t count = (*t)->count();
  for (uint32_t i = 0; i < 1000 && i < count; ++i) {
    auto r = (*t)->read(1 + (i * 7919u) % count);
    if (!r) return r.error();
    models.push_back(std::move(*r));
  }
  auto t0 = std::chrono::steady_clock::now();
  for (uint32_t i = 0; i < n; ++i) {
    const dbf::record& r = models[i % models.size()];
    dbf::record fresh = (*t)->blank();
    for (int f = 0; f < fresh.fields().size(); ++f) {
      auto raw = r.view().raw(f);
      if (auto st = fresh.set_raw(fresh.fields()[f].name, raw); !st.ok()) return st;
    }
    char code[16];
    std::snprintf(code, sizeof code, "B%011u", i);
    if (auto st = fresh.set_text("codepro", code); !st.ok()) return st;
    auto a = (*t)->append(fresh);
    if (!a) return a.error();
  }
  t->reset();  // an exclusive open writes what it held back as it closes
  return seconds_since(t0);
}

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "cdx");
  if (!folder) return fail(folder.error());
  const std::string dir = *folder;
  const std::string promet = dir + "/promet.dbf";

  // Opening: the orders the posting windows use first, and all of them.
  const std::vector<std::string> first_used = {"temstavke", "codepro", "konto", "datum"};
  for (const auto* set : {&first_used, static_cast<const std::vector<std::string>*>(nullptr)}) {
    std::vector<std::string> tags = set ? *set : std::vector<std::string>{};
    auto warm = open_with_orders(e, promet, true, tags);  // the files in the page cache
    if (!warm) return fail(warm.error());
    auto from_file = open_with_orders(e, promet, true, tags);
    auto built = open_with_orders(e, promet, false, tags);
    if (!from_file) return fail(from_file.error());
    if (!built) return fail(built.error());
    std::printf(
        "open promet with %s: from the .cdx %.3f s, built from the table %.3f s, "
        "%.1fx faster (goal 5x)\n",
        set ? "4 orders" : "all 16 orders", *from_file, *built, *built / *from_file);
  }

  // Appends: the same 100,000 postings to a copy with its .cdx and one without.
  const uint32_t n = argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 100000;
  const std::string with = dir + "/promet_s.dbf", without = dir + "/promet_b.dbf";
  for (auto mode : {dbf::share_mode::shared, dbf::share_mode::exclusive}) {
    if (auto st = copy(e, promet, with); !st.ok()) return fail(st);
    if (auto st = copy(e, dir + "/promet.cdx", dir + "/promet_s.cdx"); !st.ok()) return fail(st);
    if (auto st = copy(e, promet, without); !st.ok()) return fail(st);
    auto a = appends(e, with, true, mode, n);
    if (!a) return fail(a.error());
    auto b = appends(e, without, false, mode, n);
    if (!b) return fail(b.error());
    std::printf(
        "%s appends of %u postings: with the .cdx in step %.2f s, without %.2f s, "
        "%.2fx (goal within 2x)\n",
        mode == dbf::share_mode::shared ? "shared" : "exclusive", n, *a, *b, *a / *b);
  }
  for (const char* f : {"promet_s.dbf", "promet_s.cdx", "promet_b.dbf"})
    (void)e.remove(dir + "/" + f);
  std::printf("peak memory: %.0f MiB\n", static_cast<double>(bench::peak_kib()) / 1024);
  return 0;
}
