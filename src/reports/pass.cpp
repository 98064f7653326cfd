#include "reports/pass.h"

#include <algorithm>
#include <cstring>

#include "platform/dbf/structure.h"
#include "platform/text.h"

namespace reports {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::status;

namespace {

// Only blanks (or the NULs some writers pad with): an empty code, or a zero
// amount. Word by word, as most fields of a posting are mostly blanks.
bool blank(const char* p, int width) {
  constexpr uint64_t blanks = 0x2020202020202020ull;
  int i = 0;
  for (; i + 8 <= width; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (w != blanks) break;
  }
  for (; i < width; ++i)
    if (p[i] != ' ' && p[i] != '\0') return false;
  return true;
}

}  // namespace

std::string_view stored_text(const char* p, int width) {
  return platform::trim_right({p, static_cast<size_t>(width)}, platform::field_padding);
}

const char* blank_padded(const char* key, int width, std::string& scratch) {
  if (!std::memchr(key, '\0', static_cast<size_t>(width))) return key;
  scratch.assign(key, static_cast<size_t>(width));
  std::replace(scratch.begin(), scratch.end(), '\0', ' ');
  return scratch.data();
}

void add_into(sums& t, const sums& x, std::vector<exact_amounts>& odd,
              const std::vector<exact_amounts>& x_odd) {
  t.d += x.d;
  t.p += x.p;
  t.od += x.od;
  t.op += x.op;
  t.n += x.n;
  t.nonzero = t.nonzero || x.nonzero;
  if (x.odd < 0) return;
  const exact_amounts e = x_odd[static_cast<size_t>(x.odd)];  // a copy: `odd` may grow
  if (t.odd < 0) {
    t.odd = static_cast<int32_t>(odd.size());
    odd.push_back(e);
  } else {
    odd[static_cast<size_t>(t.odd)] += e;
  }
}

code_filter::code_filter(const choice& c, const platform::codepage& page, int width)
    : codes_(width) {
  if (c.everything) return;
  active_ = true;
  std::string padded(static_cast<size_t>(width), ' ');
  for (const auto& row : c.ticked) {
    if (row.code == "***") {
      empty_ok_ = true;
      continue;
    }
    auto raw = stored_code(page, row.code);
    // A code longer than the field, or one the page cannot hold, is on no
    // posting.
    if (!raw || raw->empty() || static_cast<int>(raw->size()) > width) continue;
    std::fill(padded.begin(), padded.end(), ' ');
    std::memcpy(padded.data(), raw->data(), raw->size());
    codes_.add(padded.data());
  }
}

bool code_filter::takes(const char* field) const {
  if (!active_) return true;
  const int w = codes_.width();
  if (blank(field, w)) return empty_ok_;
  if (codes_.find(field) >= 0) return true;
  // Padded with NULs by another writer: the same code.
  std::string padded;
  const char* same = blank_padded(field, w, padded);
  return same != field && codes_.find(same) >= 0;
}

pass_worker::pass_worker(const pass_plan& plan)
    : accounts(plan.w_lead + plan.w_racun),
      units(plan.w_soje),
      partners(plan.w_skom),
      plan_(plan),
      account_key_(static_cast<size_t>(accounts.width())),
      last_code_(static_cast<size_t>(plan.w_code), '\x01') {}

// Postings of one voucher usually lie together: the last code's answer is
// kept.
const voucher_info& pass_worker::info_of(const char* code) {
  const size_t w = static_cast<size_t>(plan_.w_code);
  if (std::memcmp(code, last_code_.data(), w) == 0) return last_info_;
  last_code_.assign(code, w);
  last_info_ = voucher_info{};
  std::string_view c = stored_text(code, plan_.w_code);
  if (!c.empty() && plan_.headers) {
    auto it = plan_.headers->find(std::string(c));
    if (it != plan_.headers->end()) last_info_ = it->second;
  }
  std::string_view both = platform::trim(c, platform::field_padding);
  last_info_.closing = both == plan_.closing_a || both == plan_.closing_b;
  last_info_.klase38 = plan_.apart && both == plan_.klase38;
  return last_info_;
}

void pass_worker::take(const char* records, uint32_t first, uint32_t n) {
  // Pieces come in the order of their records: after a damaged one the rest
  // of this worker's records can only lie further on.
  if (!failure_.ok()) return;
  const pass_plan& p = plan_;
  const dbf::layout& l = *p.fields;
  const size_t rl = static_cast<size_t>(p.record_length);
  for (uint32_t i = 0; i < n; ++i) {
    const char* rec = records + i * rl;
    if (rec[0] == '*') continue;
    const unsigned char c0 = static_cast<unsigned char>(rec[p.o_racun]);
    if (c0 < '0' || c0 > '9' || !(*p.klase)[c0 - '0']) continue;
    // Dates compare as their stored "YYYYMMDD" bytes. A posting without a
    // date (blanks) is in no period: it is summed apart, so that the report
    // can say what it left out.
    const char* day = rec + p.o_datum;
    const bool no_date = day[0] == ' ' || day[0] == '\0';
    if (!no_date && (std::memcmp(day, p.lo.data(), 8) < 0 || std::memcmp(day, p.hi.data(), 8) > 0))
      continue;
    bool ps = false, klase38 = false;
    if (p.need_vouchers || p.nezak || p.apart) {
      const voucher_info& v = info_of(rec + p.o_code);
      if (p.by_kind && v.vrstatem != p.wanted_kind) continue;
      if (p.nezak && v.closing) continue;
      ps = p.opening && v.ps;
      klase38 = v.klase38;
    }
    if (p.until) ps = std::memcmp(day, p.until_day.data(), 8) <= 0;
    if (!p.units->takes(rec + p.o_soje)) continue;
    if ((p.split_poz || p.filter_poz) && !p.positions->takes(rec + p.o_poz)) continue;

    dbf::record_view r(&l, rec, first + i);
    int64_t du = 0, pu = 0;
    // A posting has a debit or a credit: the other field is blank, and a
    // blank amount is zero.
    const bool whole_d = blank(rec + p.o_dug, p.w_dug) || r.units(p.f_dug, du);
    const bool whole_p = blank(rec + p.o_pot, p.w_pot) || r.units(p.f_pot, pu);
    sums x;
    x.n = 1;
    if (whole_d && whole_p) {
      x.nonzero = du != 0 || pu != 0;
    } else {
      // Read exactly; what units() left in its output does not count.
      bool ok_d = true, ok_p = true;
      decimal dd = whole_d ? decimal() : r.number(p.f_dug, &ok_d);
      decimal pd = whole_p ? decimal() : r.number(p.f_pot, &ok_p);
      if (!ok_d || !ok_p) {
        failure_ = status(error_kind::damaged,
                          "Iznos knjiženja nije ispravan broj; bilanca se ne može ispisati.",
                          "promet.dbf, zapis " + std::to_string(first + i));
        failed_at_ = first + i;
        return;
      }
      if (!whole_d) du = 0;
      if (!whole_p) pu = 0;
      x.nonzero = du != 0 || pu != 0 || !dd.is_zero() || !pd.is_zero();
      x.odd = static_cast<int32_t>(odd.size());
      odd.push_back({dd, pd, ps ? dd : decimal(), ps ? pd : decimal()});
    }
    x.d = du;
    x.p = pu;
    if (ps) x.od = du, x.op = pu;
    if (no_date) {
      add_into(undated, x, odd, odd);
      continue;
    }

    const char* key = rec + p.o_racun;
    if (p.w_lead > 0) {
      char* k = account_key_.data();
      // The date part as a letter ('@' + part): a key byte that is never
      // the NUL padding the merge turns into a blank.
      if (p.dates == date_split::month)
        *k++ = static_cast<char>('@' + (day[4] - '0') * 10 + (day[5] - '0'));
      else if (p.dates == date_split::first_day)
        *k++ = std::memcmp(day, p.lo.data(), 8) == 0 ? 'A' : '@';
      if (p.apart) *k++ = klase38 ? 'A' : '@';
      if (p.split_poz) {
        std::memcpy(k, rec + p.o_poz, static_cast<size_t>(p.w_poz));
        k += p.w_poz;
      }
      std::memcpy(k, key, static_cast<size_t>(p.w_racun));
      key = account_key_.data();
    }
    const uint32_t a = accounts.add(key);
    if (a == account_sums.size()) account_sums.emplace_back();
    add_into(account_sums[a], x, odd, odd);

    if (p.by_unit && !blank(rec + p.o_soje, p.w_soje)) {
      const uint32_t u = units.add(rec + p.o_soje);
      if (u == unit_sums.size()) unit_sums.emplace_back();
      add_into(unit_sums[u], x, odd, odd);
      unit_bookings.push_back({a, u, du, pu, x.odd, ps, x.nonzero});
    }
    if (p.by_partner && !blank(rec + p.o_skom, p.w_skom))
      partner_bookings.push_back({a, partners.add(rec + p.o_skom), du, pu, x.odd, ps, x.nonzero});
  }
}

}  // namespace reports
