/*
 * Draws record codes from the clock as base-36 text and checks them against a table before handing
 * them out. new_code and new_codes call prepare once to find the fields and refresh the tables,
 * then cut each code from the end of a new unique name and ask taken whether it is in use. The
 * answer holds only for the tables as just read, so a caller that will write the record takes a
 * code_guard before drawing and keeps it until the record is written.
 */
#include "data/codes.h"

#include <algorithm>
#include <atomic>
#include <random>

#include "platform/dbf/order.h"

namespace data {

namespace dbf = platform::dbf;

namespace {

constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Fills from the right and pads with zeros: 37 at width 3 gives "011". Digits beyond the width are
// dropped; eight hold over 8,900 years of tenths.
void put_base36(std::string& out, uint64_t v, int width) {
  std::string s(static_cast<size_t>(width), '0');
  for (int i = width - 1; i >= 0; --i) {
    s[static_cast<size_t>(i)] = digits[v % 36];
    v /= 36;
  }
  out += s;
}

// Tenths of a second since 2000, but never the same value twice in one
// program: drawing faster than the clock runs the count ahead of it.
uint64_t next_tick(uint64_t now) {
  static std::atomic<uint64_t> last{0};
  uint64_t prev = last.load();
  for (;;) {
    // With last at 500, a clock at 500 or set back to 400 gives 501, and one at 700 gives 700. A
    // failed exchange reloads prev, so the next round counts from the other thread's value.
    uint64_t next = std::max(prev + 1, now);
    if (last.compare_exchange_weak(prev, next)) return next;
  }
}

}  // namespace

std::string new_unique_name(platform::env& e) {
  platform::date_time now = e.now();
  int64_t days = now.day.empty() ? 0 : now.day.minus(*platform::date::from_ymd(2000, 1, 1));
  // 2 January 2000, 00:00:01.250 gives (86400 + 1) * 10 + 2 = 864012.
  uint64_t tenths =
      (static_cast<uint64_t>(days) * 86400 +
       static_cast<uint64_t>(now.time.hour * 3600 + now.time.minute * 60 + now.time.second)) *
          10 +
      static_cast<uint64_t>(now.time.millisecond / 100);
  // The last character is random, so that two programs that draw the same
  // tick seldom draw the same name; the table check settles the rest.
  static thread_local std::mt19937 rng{std::random_device{}()};
  std::string out = "_";
  put_base36(out, next_tick(tenths), 8);
  out += digits[rng() % 36];
  return out;
}

namespace {

// The field of `name` in `t`, or the status of a table without it.
platform::result<int> field_of(dbf::table& t, std::string_view name) {
  const int f = t.fields().find(name);
  if (f < 0)
    return platform::status(platform::error_kind::not_found,
                            "Tablica nema polje „" + std::string(name) + "“.", t.path());
  return f;
}

platform::result<bool> taken_in(dbf::table& in, std::string_view field, int fi,
                                const std::string& code) {
  if (auto o = in.order_of(field); o.ok()) {
    auto probe = (*o)->encode_text(code, true);
    if (!probe) return probe.error();
    // Keys are sorted, so if the first one not below the probe does not begin with it, none does.
    auto p = (*o)->lower_bound(*probe);
    return p != (*o)->end() && (*o)->at(p).substr(0, probe->size()) == *probe;
  }
  bool hit = false;
  // Deleted records are not skipped, so their codes count as taken too.
  auto st = in.scan([&](const dbf::record_view& r) {
    hit = r.raw_text(fi) == code;
    return !hit;
  });
  if (!st.ok()) return st;
  return hit;
}

// code_taken over tables already refreshed, their fields found.
platform::result<bool> taken(dbf::table& t, int f, dbf::table* also, int f_also,
                             std::string_view field, const std::string& code) {
  // An error, a hit or the lack of a second table settles the answer; also is searched only for a
  // code that is free in t.
  auto here = taken_in(t, field, f, code);
  if (!here || *here || !also) return here;
  return taken_in(*also, field, f_also, code);
}

// Refreshes `t` and `also` and finds `field` in both.
platform::result<std::pair<int, int>> prepare(dbf::table& t, dbf::table* also,
                                              std::string_view field) {
  auto f = field_of(t, field);
  if (!f) return f.error();
  int f_also = -1;
  if (also) {
    auto fa = field_of(*also, field);
    if (!fa) return fa.error();
    f_also = *fa;
  }
  if (auto st = t.refresh(); !st.ok()) return st;
  if (also)
    if (auto st = also->refresh(); !st.ok()) return st;
  return std::pair<int, int>{*f, f_also};
}

}  // namespace

platform::result<bool> code_taken(dbf::table& t, std::string_view field, const std::string& code,
                                  dbf::table* also) {
  auto f = prepare(t, also, field);
  if (!f) return f.error();
  return taken(t, f->first, also, f->second, field, code);
}

platform::result<std::string> new_code(platform::env& e, dbf::table& t, std::string_view field,
                                       size_t length, dbf::table* also) {
  auto f = prepare(t, also, field);
  if (!f) return f.error();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string name = new_unique_name(e);
    // Cutting from the end keeps the fast-changing digits and the random one: length 8 drops the
    // underscore and the highest tick digit. The min keeps the subtraction from wrapping when
    // length exceeds the name.
    std::string code = name.substr(name.size() - std::min(length, name.size()));
    auto used = taken(t, f->first, also, f->second, field, code);
    if (!used) return used.error();
    if (!*used) return code;
  }
  return platform::status(platform::error_kind::io,
                          "Ne mogu napraviti novu jedinstvenu oznaku zapisa.", t.path());
}

platform::result<std::vector<std::string>> new_codes(platform::env& e, dbf::table& t,
                                                     std::string_view field, size_t length,
                                                     size_t n, dbf::table* also) {
  std::vector<std::string> out;
  if (n == 0) return out;
  auto f = prepare(t, also, field);
  if (!f) return f.error();
  out.reserve(n);
  for (int attempt = 0; out.size() < n; ++attempt) {
    // Draws that collide count as well, so the loop ends: for 50 codes it gives up after 1050
    // draws.
    if (attempt >= 1000 + static_cast<int>(n))
      return platform::status(platform::error_kind::io,
                              "Ne mogu napraviti novu jedinstvenu oznaku zapisa.", t.path());
    std::string name = new_unique_name(e);
    std::string code = name.substr(name.size() - std::min(length, name.size()));
    // Different names can share a shortened ending, and the table does not yet hold the codes
    // drawn in this call.
    if (std::find(out.begin(), out.end(), code) != out.end()) continue;
    auto used = taken(t, f->first, also, f->second, field, code);
    if (!used) return used.error();
    if (!*used) out.push_back(std::move(code));
  }
  return out;
}

platform::result<std::unique_ptr<code_guard>> code_guard::take(platform::dbf::table& t) {
  // The guard is built only once the lock is held, so its destructor never releases a lock it did
  // not get.
  if (auto st = t.lock_record(0); !st.ok()) return st;
  return std::unique_ptr<code_guard>(new code_guard(t));
}

// This lock is released before the member other_ is destroyed and releases its own. The table is
// held by reference and must outlive the guard.
code_guard::~code_guard() { (void)t_.unlock_record(0); }

}  // namespace data
