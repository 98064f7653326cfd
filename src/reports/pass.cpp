#include "reports/pass.h"

#include <algorithm>
#include <cstring>

#include "platform/dbf/structure.h"
#include "platform/text.h"

namespace reports {

namespace dbf = platform::dbf;
using data::blank_field;
using platform::decimal;
using platform::error_kind;
using platform::status;

void plus(sums& t, const sums& x) {
  t.d += x.d;
  t.p += x.p;
  t.od += x.od;
  t.op += x.op;
  t.n += x.n;
  t.nonzero = t.nonzero || x.nonzero;
}

void add_into(sums& t, const sums& x, std::vector<exact_amounts>& odd,
              const std::vector<exact_amounts>& x_odd) {
  plus(t, x);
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
  if (blank_field(field, w)) return empty_ok_;
  if (codes_.find(field) >= 0) return true;
  // Padded with NULs by another writer: the same code.
  std::string padded;
  const char* same = data::blank_padded(field, w, padded);
  return same != field && codes_.find(same) >= 0;
}

bool pair_sums::add(uint64_t key, int64_t d, int64_t p, bool nonzero, __int128& carry_d,
                    __int128& carry_p) {
  const size_t mask = slots_.size() - 1;
  size_t i = home(key);
  for (;; i = (i + 1) & mask) {
    if (slots_[i].key == key) break;
    if (slots_[i].key == free_key) {
      if ((used_ + 1) * 4 > slots_.size() * 3) {
        grow();
        return add(key, d, p, nonzero, carry_d, carry_p);
      }
      slots_[i].key = key;
      ++used_;
      break;
    }
  }
  slot& s = slots_[i];
  ++s.n;
  s.nonzero |= nonzero;
  int64_t sd, sp;
  if (__builtin_add_overflow(s.d, d, &sd) || __builtin_add_overflow(s.p, p, &sp)) {
    carry_d = static_cast<__int128>(s.d) + d;
    carry_p = static_cast<__int128>(s.p) + p;
    s.d = s.p = 0;
    return false;
  }
  s.d = sd;
  s.p = sp;
  return true;
}

void pair_sums::grow() {
  std::vector<slot> bigger(slots_.size() * 2);
  --shift_;
  const size_t mask = bigger.size() - 1;
  for (const slot& s : slots_) {
    if (s.key == free_key) continue;
    size_t i = home(s.key);
    while (bigger[i].key != free_key) i = (i + 1) & mask;
    bigger[i] = s;
  }
  slots_.swap(bigger);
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
  std::string_view c = data::stored_text(code, plan_.w_code);
  if (!c.empty() && plan_.headers) {
    auto it = plan_.headers->find(std::string(c));
    if (it != plan_.headers->end()) last_info_ = it->second;
  }
  std::string_view both = platform::trim(c, platform::field_padding);
  last_info_.closing = both == plan_.closing_a || both == plan_.closing_b;
  last_info_.klase38 = plan_.apart && both == plan_.klase38;
  return last_info_;
}

void pass_worker::carry(uint32_t a, uint32_t u, uint32_t k, bool unit_side, bool ps, __int128 d,
                        __int128 p) {
  exact_booking b{a, u, k, unit_side, {}};
  b.e.d = decimal::from_units(d, plan_.amounts->debit_scale());
  b.e.p = decimal::from_units(p, plan_.amounts->credit_scale());
  if (ps) b.e.od = b.e.d, b.e.op = b.e.p;
  exact.push_back(b);
}

bool pass_worker::take(const char* records, uint32_t first, uint32_t n) {
  if (!failure_.ok()) return false;
  const pass_plan& p = plan_;
  const data::posting_amounts& amounts = *p.amounts;
  const size_t rl = static_cast<size_t>(p.record_length);
  constexpr uint32_t none = pair_sums::none;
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

    int64_t du = 0, pu = 0;
    const bool whole = amounts.units(rec, du, pu);
    decimal dd, pd;
    if (!whole) {
      if (!amounts.exact(dbf::record_view(p.fields, rec, first + i), dd, pd)) {
        failed_at_ = first + i;
        failure_ = status(error_kind::damaged,
                          "Iznos knjiženja nije ispravan broj; bilanca se ne može ispisati.",
                          "promet.dbf, zapis " + std::to_string(failed_at_));
        return false;
      }
      du = pu = 0;
    }
    const bool nonzero = whole ? (du != 0 || pu != 0) : (!dd.is_zero() || !pd.is_zero());
    if (no_date) {
      ++undated.n;
      undated.d += du;
      undated.p += pu;
      if (ps) undated.od += du, undated.op += pu;
      undated.nonzero = undated.nonzero || nonzero;
      if (!whole) {
        undated_exact += {dd, pd, ps ? dd : decimal(), ps ? pd : decimal()};
        undated_odd = true;
      }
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
    const uint32_t u =
        p.by_unit && !blank_field(rec + p.o_soje, p.w_soje) ? units.add(rec + p.o_soje) : none;
    const uint32_t k = p.by_partner && !blank_field(rec + p.o_skom, p.w_skom)
                           ? partners.add(rec + p.o_skom)
                           : none;
    __int128 cd, cp;
    if (!by_unit.add(pair_sums::key_of(a, ps, u), du, pu, nonzero, cd, cp))
      carry(a, u, none, true, ps, cd, cp);
    if (k != none && !by_partner.add(pair_sums::key_of(a, ps, k), du, pu, nonzero, cd, cp))
      carry(a, none, k, false, ps, cd, cp);
    if (!whole)
      exact.push_back({a, u, k, true, {dd, pd, ps ? dd : decimal(), ps ? pd : decimal()}});
  }
  return true;
}

}  // namespace reports
