// Figures of the table engine over a promet-like table of a million records:
// a full scan that sums debit and credit by account, shared among a few
// workers as the program's passes over the postings are, beside a plain
// read of the same file; appends, and building an index order.
//
//   dbf_bench [records] [folder] [--keep]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_support.h"
#include "data/block_pass.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"

namespace dbf = platform::dbf;
using platform::decimal;

namespace {

using bench::fail;
using bench::peak_kib;
using bench::seconds_since;

dbf::table_def promet_like() {
  dbf::table_def def;
  def.name = "promet";
  def.fields = {dbf::character("codepro", 12), dbf::character("codedok", 10),
                dbf::character("racun", 10),   dbf::character("soje", 10),
                dbf::character("skom", 10),    dbf::date_field("datum"),
                dbf::numeric("duguje", 15, 2), dbf::numeric("potrazuje", 15, 2)};
  def.tags = {{"konto", "racun", "", false, false, ""}};
  return def;
}

// Debit and credit totals by account number (the stored 10 bytes), in an
// open-addressing table: the per-record work of a trial balance.
class account_sums {
 public:
  // The key's ten bytes as two words, compared without a call.
  struct slot {
    uint64_t head = 0;
    uint16_t tail = 0;
    bool used = false;
    int64_t debit = 0, credit = 0;
  };
  account_sums() : slots_(1 << 14) {}

  slot& at(std::string_view k10) {
    uint64_t a = 0;
    uint16_t b = 0;
    std::memcpy(&a, k10.data(), 8);
    std::memcpy(&b, k10.data() + 8, 2);
    for (;;) {
      const size_t mask = slots_.size() - 1;
      size_t i =
          static_cast<size_t>((a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full)) >> 20 &
          mask;
      for (;; i = (i + 1) & mask) {
        slot& s = slots_[i];
        if (s.used && s.head == a && s.tail == b) return s;
        if (s.used) continue;
        if ((size_ + 1) * 2 > slots_.size()) break;  // grows, then looks again
        ++size_;
        s.used = true;
        s.head = a;
        s.tail = b;
        return s;
      }
      grow();
    }
  }
  size_t size() const { return size_; }
  template <class F>
  void each(F f) const {
    for (const auto& s : slots_)
      if (s.used) f(s);
  }

 private:
  void grow() {
    std::vector<slot> old(slots_.size() * 2);
    old.swap(slots_);
    size_ = 0;
    for (const auto& s : old)
      if (s.used) {
        char key[10];
        std::memcpy(key, &s.head, 8);
        std::memcpy(key + 8, &s.tail, 2);
        slot& n = at(std::string_view(key, 10));
        n.debit = s.debit;
        n.credit = s.credit;
      }
  }
  std::vector<slot> slots_;
  size_t size_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const uint32_t n = argc > 1 ? static_cast<uint32_t>(std::atol(argv[1])) : 1000000;
  std::string dir = argc > 2 ? argv[2] : platform::default_env().temp_dir();
  platform::env& e = platform::default_env();
  // The folder given is made when it is not there yet.
  if (auto st = e.make_dirs(dir); !st.ok()) return fail(st);
  const std::string path = dir + "/bench_promet.dbf";
  // With --keep the generated table stays for the next run, which then
  // skips generating it.
  bool keep = argc > 3 && std::string(argv[3]) == "--keep";
  bool reuse = false;
  if (keep) {
    auto old = dbf::table::open(e, path);
    reuse = old && (*old)->count() == n;
  }
  if (!reuse) (void)e.remove(path);

  auto t0 = std::chrono::steady_clock::now();
  if (!reuse) {
    auto t = dbf::table::create(e, path, promet_like(), {dbf::share_mode::exclusive});
    if (!t) return fail(t.error());
    auto base = (*t)->blank();
    for (uint32_t i = 0; i < n; ++i) {
      dbf::record r = base;
      char code[16];
      std::snprintf(code, sizeof code, "_%09u", i);
      (void)r.set_text(0, code);
      (void)r.set_text(1, std::to_string(i / 20));
      (void)r.set_text(2, std::to_string(1000 + (i * 7919) % 5000));
      (void)r.set_text(3, std::to_string(i % 40));
      (void)r.set_text(4, std::to_string(i % 900));
      (void)r.set_date(5, *platform::date::from_ymd(2024, 1 + i % 12, 1 + i % 28));
      (void)r.set_number(i % 2 ? 7 : 6, decimal::from_units(i % 100000, 2));
      if (auto a = (*t)->append(r); !a) return fail(a.error());
    }
  }
  double gen = seconds_since(t0);
  auto size = e.open(path, platform::open_mode::read);
  uint64_t bytes = size ? *(*size)->size() : 0;
  std::printf("table: %u records, %.1f MiB, written in %.2f s (exclusive appends)\n", n,
              static_cast<double>(bytes) / (1 << 20), gen);
  long peak_before = peak_kib();

  // Plain sequential read of the same file, as the floor, and the scan,
  // in pairs taken in turns (the machine's load moves both alike).
  auto plain_read = [&]() -> double {
    auto f = e.open(path, platform::open_mode::read);
    if (!f) return -1;
    std::string buf(4 << 20, '\0');
    uint64_t off = 0, sum = 0;
    auto t = std::chrono::steady_clock::now();
    for (;;) {
      auto got = (*f)->read_at(off, buf.data(), buf.size());
      if (!got || *got == 0) break;
      for (size_t i = 0; i < *got; i += 64) sum += static_cast<uint8_t>(buf[i]);
      off += *got;
    }
    const double s = seconds_since(t);
    std::printf("plain read:           %.3f s  (checksum %llu)\n", s,
                static_cast<unsigned long long>(sum));
    return s;
  };
  std::vector<double> plains, scans;
  {
    auto t = dbf::table::open(e, path, {.tags = promet_like().tags});
    if (!t) return fail(t.error());
    const auto& l = (*t)->fields();
    int racun = l.find("racun"), dug = l.find("duguje"), pot = l.find("potrazuje");
    const int rl = (*t)->record_length();
    // The scan as the program's passes over the postings make it: the
    // blocks shared among a few workers, each summing into its own table,
    // merged at the end.
    data::block_pass pass(data::pass_threads((*t)->count()));
    auto scan_once = [&]() -> platform::result<double> {
      // Sums stay whole cents in 64 bits until the end; a field in another
      // form (more decimals than declared) would go through decimal, exactly.
      std::vector<account_sums> by(pass.workers());
      std::vector<decimal> odd(pass.workers());
      auto s = std::chrono::steady_clock::now();
      auto st = pass.run(**t, [&](size_t w, const char* recs, uint32_t first, uint32_t n) {
        account_sums& mine = by[w];
        for (uint32_t i = 0; i < n; ++i) {
          dbf::record_view r(&l, recs + static_cast<size_t>(i) * rl, first + i);
          if (r.deleted()) continue;
          auto& slot = mine.at(r.raw(racun));
          int64_t u;
          if (r.units(dug, u))
            slot.debit += u;
          else
            odd[w] += r.number(dug);
          if (r.units(pot, u))
            slot.credit += u;
          else
            odd[w] -= r.number(pot);
        }
        return true;
      });
      if (!st.ok()) return st;
      account_sums all;
      for (const account_sums& mine : by)
        mine.each([&](const account_sums::slot& x) {
          char key[10];
          std::memcpy(key, &x.head, 8);
          std::memcpy(key + 8, &x.tail, 2);
          auto& slot = all.at(std::string_view(key, 10));
          slot.debit += x.debit;
          slot.credit += x.credit;
        });
      decimal d, p;
      all.each([&](const account_sums::slot& x) {
        d += decimal::from_units(x.debit, 2);
        p += decimal::from_units(x.credit, 2);
      });
      const double secs = seconds_since(s);
      std::printf(
          "scan, sums by account: %.3f s  (%zu accounts, debit %s, credit %s, %zu workers)\n", secs,
          all.size(), d.to_string(2).c_str(), p.to_string(2).c_str(), pass.workers());
      return secs;
    };
    for (int round = 0; round < 5; ++round) {
      double a = -1;
      platform::result<double> b = -1.0;
      if (round % 2 == 0) {
        a = plain_read();
        b = scan_once();
      } else {
        b = scan_once();
        a = plain_read();
      }
      if (!b) return fail(b.error());
      if (a < 0) return fail({platform::error_kind::io, "the plain read failed"});
      plains.push_back(a);
      scans.push_back(*b);
    }

    auto b = std::chrono::steady_clock::now();
    auto o = (*t)->order_of("konto");
    if (!o) return fail(o.error());
    std::printf("index order build:    %.3f s\n", seconds_since(b));
  }

  {
    auto t = dbf::table::open(e, path);
    if (!t) return fail(t.error());
    auto base = (*t)->blank();
    auto a = std::chrono::steady_clock::now();
    for (int i = 0; i < 100000; ++i) {
      dbf::record r = base;
      (void)r.set_text(2, "4000");
      (void)r.set_number(6, decimal(i));
      if (auto x = (*t)->append(r); !x) return fail(x.error());
    }
    std::printf("100000 shared appends: %.3f s\n", seconds_since(a));
  }
  if (keep) {
    // Back to the generated size for the next run.
    auto t = dbf::table::open(e, path, {dbf::share_mode::exclusive});
    for (uint32_t i = n + 1; t && i <= (*t)->count(); ++i) (void)(*t)->remove(i);
    if (t) (void)(*t)->pack();
  }
  long peak = peak_kib();
  std::printf("peak memory: %.1f MiB (%.1f MiB before the reads; file %.1f MiB)\n",
              static_cast<double>(peak) / 1024, static_cast<double>(peak_before) / 1024,
              static_cast<double>(bytes) / (1 << 20));
  if (!keep) (void)e.remove(path);
  bench::goals goals("dbf_bench");
  const double ratio = bench::median_ratio(scans, plains);
  goals.check(
      "scan of " + std::to_string(n) + " records with sums by account, against a plain read",
      "<= 1.5x the plain read",
      bench::goals::figure(ratio) + "x (" + bench::goals::figure(bench::median(scans)) + " s vs " +
          bench::goals::figure(bench::median(plains)) + " s, median of 5 pairs)",
      ratio <= 1.5);
  return goals.exit_code();
}
