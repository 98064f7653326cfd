// Crash safety of the postings' index file on the demo data set: what the
// check at open costs on a clean file, and an open after a crash, which
// finds what the crash left and builds the file anew before anything is
// written.
//
//   crash_bench [postings] [folder]
// The folder is made with the demo data when it holds no postings yet; the
// crash is played on a copy of promet made in it and removed afterwards: a
// posting counted in the table whose keys never reached the .cdx.
//
// Goals: a clean open of promet, its check included, under 5 ms (the median
// of 15), also when another program wrote the file last; the open after
// the crash, rebuild included, under 3 s.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "data/catalogue.h"
#include "demo_folder.h"
#include "platform/dbf/table.h"

namespace dbf = platform::dbf;

namespace {

using bench::fail;
using bench::seconds_since;

constexpr double clean_goal = 0.005;
constexpr double crash_goal = 3.0;

platform::status copy(platform::env& e, const std::string& from, const std::string& to) {
  if (e.exists(to)) (void)e.remove(to);
  return e.copy_file(from, to);
}

platform::result<double> timed_open(platform::env& e, const std::string& path,
                                    std::vector<std::string>* notices = nullptr) {
  const auto* entry = data::find_table("promet");
  auto t0 = std::chrono::steady_clock::now();
  auto t = dbf::table::open(e, path, {.tags = entry->def.tags});
  const double s = seconds_since(t0);
  if (!t) return t.error();
  if (notices) *notices = (*t)->take_notices();
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "crash");
  if (!folder) return fail(folder.error());
  const std::string dir = *folder;
  const std::string copy_dbf = dir + "/pkrash.dbf", copy_cdx = dir + "/pkrash.cdx";
  for (const auto& [from, to] :
       {std::pair{dir + "/promet.dbf", copy_dbf}, std::pair{dir + "/promet.cdx", copy_cdx}})
    if (auto st = copy(e, from, to); !st.ok()) return fail(st);
  struct cleanup {
    platform::env& e;
    std::vector<std::string> files;
    ~cleanup() {
      for (const auto& f : files) (void)e.remove(f);
    }
  } drop{e, {copy_dbf, copy_cdx}};

  // A change of ours leaves the file as the program leaves it.
  {
    auto t = dbf::table::open(e, copy_dbf, {.tags = data::find_table("promet")->def.tags});
    if (!t) return fail(t.error());
    auto r = (*t)->read(1);
    if (!r) return fail(r.error());
    if (auto st = r->set_text("naziv", "bench"); !st.ok()) return fail(st);
    if (auto st = (*t)->write(*r); !st.ok()) return fail(st);
  }
  if (auto warm = timed_open(e, copy_dbf); !warm) return fail(warm.error());
  std::vector<double> clean;
  for (int i = 0; i < 15; ++i) {
    auto s = timed_open(e, copy_dbf);
    if (!s) return fail(s.error());
    clean.push_back(*s);
  }
  const double clean_open = bench::median(clean);

  // Another program's write moves the change field and leaves ours alone:
  // the open then looks up the keys of the last records (and, having the
  // table alone, counts again; so the field is moved before every open).
  auto foreign_write = [&]() -> platform::status {
    auto f = e.open(copy_cdx, platform::open_mode::read_write);
    if (!f) return f.error();
    unsigned char b[4];
    auto got = (*f)->read_at(8, b, 4);
    if (!got) return got.error();
    uint32_t change =
        (uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3]) + 1;
    for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(change >> (24 - 8 * i));
    return (*f)->write_at(8, b, 4);
  };
  std::vector<double> foreign;
  for (int i = 0; i < 15; ++i) {
    if (auto st = foreign_write(); !st.ok()) return fail(st);
    std::vector<std::string> n;
    auto s = timed_open(e, copy_dbf, &n);
    if (!s) return fail(s.error());
    if (!n.empty()) {
      std::fprintf(stderr, "an open after another program's write rebuilt the file: %s\n",
                   n[0].c_str());
      return 1;
    }
    foreign.push_back(*s);
  }
  const double foreign_open = bench::median(foreign);

  // The crash: a posting counted in the table, its keys never written.
  uint32_t count = 0;
  {
    auto t = dbf::table::open(e, copy_dbf, {.index_file = false});
    if (!t) return fail(t.error());
    auto r = (*t)->read(1);
    if (!r) return fail(r.error());
    auto fresh = (*t)->blank();
    for (int f = 0; f < fresh.fields().size(); ++f)
      if (auto st = fresh.set_raw(fresh.fields()[f].name, r->view().raw(f)); !st.ok())
        return fail(st);
    if (auto st = fresh.set_text("codepro", "KRASH0000001"); !st.ok()) return fail(st);
    if (auto a = (*t)->append(fresh); !a) return fail(a.error());
    count = (*t)->count();
  }
  std::vector<std::string> told;
  auto after_crash = timed_open(e, copy_dbf, &told);
  if (!after_crash) return fail(after_crash.error());
  if (told.empty()) {
    std::fprintf(stderr, "the crash was not found at open\n");
    return 1;
  }
  std::vector<std::string> again;
  auto next = timed_open(e, copy_dbf, &again);
  if (!next) return fail(next.error());

  std::printf("promet of %u postings; told after the crash: %s\n", count - 1, told[0].c_str());
  std::printf("the open after that: %.2f ms\n", *next * 1000);
  bench::goals g("crash_bench");
  char ms[32];
  std::snprintf(ms, sizeof ms, "%.2f ms", clean_open * 1000);
  g.check("clean open of promet, its crash check included (median of 15)", "< 5 ms", ms,
          clean_open < clean_goal);
  std::snprintf(ms, sizeof ms, "%.2f ms", foreign_open * 1000);
  g.check("clean open of promet after another program's write, the last records looked up",
          "< 5 ms", ms, foreign_open < clean_goal);
  g.under("open of promet after a crash, the index file built anew", *after_crash, crash_goal);
  g.check("the open after the rebuild", "builds nothing",
          again.empty() ? "builds nothing" : "built the file again", again.empty());
  return g.exit_code();
}
