#include "reports/pass.h"

#include <algorithm>
#include <bit>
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

pair_sums::pair_sums(bool grid) : grid_(grid) {
  if (!grid_) slots_.resize(size_t{1} << 10), shift_ = 64 - 10;
}

pair_sums::cell& pair_sums::grid_cell(uint32_t account, bool ps, uint32_t col) {
  if (col >= stride_) {
    // Room for half as many codes again, so that a chart's units, met one
    // by one, widen the grid a few times and not once each; a multiple of
    // four columns.
    uint32_t wider = std::max<uint32_t>(col + 1, stride_ + stride_ / 2);
    wider = std::min<uint32_t>((wider + 3) / 4 * 4, grid_codes + 1);
    widen(wider);
  }
  const size_t mark = size_t{account} * 2 + ps;
  if (mark >= rows_.size()) rows_.resize(std::max(mark + 1, rows_.size() * 2), 0);
  if (rows_[mark] == 0) {
    const uint32_t row = static_cast<uint32_t>(row_keys_.size());
    if (row % chunk_rows == 0)
      chunks_.push_back(std::make_unique<cell[]>(size_t{chunk_rows} * stride_));
    row_keys_.push_back(key_of(account, ps, 0));
    rows_[mark] = row + 1;
  }
  const uint32_t row = rows_[mark] - 1;
  return chunks_[row / chunk_rows][size_t{row % chunk_rows} * stride_ + col];
}

void pair_sums::widen(uint32_t stride) {
  for (auto& chunk : chunks_) {
    auto wider = std::make_unique<cell[]>(size_t{chunk_rows} * stride);
    for (uint32_t r = 0; r < chunk_rows; ++r)
      std::copy_n(chunk.get() + size_t{r} * stride_, stride_, wider.get() + size_t{r} * stride);
    chunk = std::move(wider);
  }
  stride_ = stride;
}

void pair_sums::to_hash() {
  size_t n = 0;
  each([&](uint64_t, const cell&) { ++n; });
  size_t size = size_t{1} << 10;
  while ((n + 1) * 4 > size * 3) size *= 2;
  slots_.assign(size, slot{});
  shift_ = 64 - std::countr_zero(size);
  used_ = 0;
  const size_t mask = size - 1;
  each([&](uint64_t key, const cell& c) {
    size_t i = home(key);
    while (slots_[i].key != free_key) i = (i + 1) & mask;
    static_cast<cell&>(slots_[i]) = c;
    slots_[i].key = key;
    ++used_;
  });
  grid_ = false;
  std::vector<uint32_t>().swap(rows_);
  std::vector<uint64_t>().swap(row_keys_);
  std::vector<std::unique_ptr<cell[]>>().swap(chunks_);
  stride_ = 0;
}

pair_sums::cell& pair_sums::hashed(uint64_t key) {
  const size_t mask = slots_.size() - 1;
  for (size_t i = home(key);; i = (i + 1) & mask) {
    if (slots_[i].key == key) return slots_[i];
    if (slots_[i].key == free_key) {
      if ((used_ + 1) * 4 > slots_.size() * 3) {
        grow();
        return hashed(key);
      }
      slots_[i].key = key;
      ++used_;
      return slots_[i];
    }
  }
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

namespace {

// The postings of a batch handed over at once.
constexpr size_t batch = 512;

// The owner of an account among `owners` workers: a hash of its key's
// bytes, NULs taken as the blanks they stand for, so that every worker
// hands one account's postings to the same owner.
uint32_t owner_of_key(const char* key, int width, size_t owners) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (int i = 0; i < width; ++i) {
    const unsigned char c = key[i] == '\0' ? ' ' : static_cast<unsigned char>(key[i]);
    h = (h ^ c) * 0x100000001B3ull;
  }
  h ^= h >> 29;
  return static_cast<uint32_t>(h % owners);
}

// A sum handed over at an overflow, exactly.
exact_booking carried(const pass_plan& plan, uint32_t a, uint32_t u, uint32_t k, bool unit_side,
                      bool ps, __int128 d, __int128 p) {
  exact_booking b{a, u, k, unit_side, {}};
  b.e.d = decimal::from_units(d, plan.amounts->debit_scale());
  b.e.p = decimal::from_units(p, plan.amounts->credit_scale());
  if (ps) b.e.od = b.e.d, b.e.op = b.e.p;
  return b;
}

}  // namespace

owned_sums::owned_sums(const pass_plan& p, size_t readers)
    : plan(p),
      accounts(p.w_lead + p.w_racun),
      units(p.w_soje),
      partners(p.w_skom),
      by_unit(true),
      numbers(readers) {}

void owned_sums::leave(handed_batch&& b) {
  std::lock_guard<std::mutex> lock(m);
  waiting.push_back(std::move(b));
}

void owned_sums::add_waiting() {
  {
    std::lock_guard<std::mutex> lock(m);
    if (waiting.empty()) return;
    taken_.swap(waiting);
  }
  for (const handed_batch& b : taken_) add(b);
  taken_.clear();
}

void owned_sums::add(const handed_batch& b) {
  constexpr uint32_t none = pair_sums::none;
  auto& mine = numbers[b.reader];
  // The codes new here first, in the order the batch named them.
  data::key_map* maps[3] = {&accounts, &units, &partners};
  size_t at = 0;
  for (const auto& [kind, x] : b.codes) {
    data::key_map& to = *maps[kind];
    std::vector<uint32_t>& n = mine[kind];
    if (x >= n.size()) n.resize(std::max<size_t>(x + 1, n.size() * 2), none);
    n[x] = to.add(b.bytes.data() + at);
    at += static_cast<size_t>(to.width());
  }
  auto number = [&](int kind, uint32_t x) { return x == none ? none : mine[kind][x]; };
  // The sums of a posting a few ahead are fetched while this one is summed.
  constexpr size_t ahead = 8;
  const std::vector<handed_posting>& list = b.list;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i + ahead < list.size()) {
      const handed_posting& f = list[i + ahead];
      const uint32_t a = number(0, f.account);
      by_unit.prefetch(a, f.ps, number(1, f.unit));
      if (f.partner != none) by_partner.prefetch(a, f.ps, number(2, f.partner));
    }
    const handed_posting& h = list[i];
    const uint32_t a = number(0, h.account), u = number(1, h.unit), k = number(2, h.partner);
    __int128 cd, cp;
    if (!by_unit.add(a, h.ps, u, h.d, h.p, h.nonzero, cd, cp))
      exact.push_back(carried(plan, a, u, none, true, h.ps, cd, cp));
    if (k != none && !by_partner.add(a, h.ps, k, h.d, h.p, h.nonzero, cd, cp))
      exact.push_back(carried(plan, a, none, k, false, h.ps, cd, cp));
  }
}

pass_worker::pass_worker(const pass_plan& plan, std::vector<std::unique_ptr<owned_sums>>& owners,
                         size_t me)
    : accounts(plan.w_lead + plan.w_racun),
      units(plan.w_soje),
      partners(plan.w_skom),
      by_unit(true),
      plan_(plan),
      owners_(&owners),
      me_(me),
      out_(owners.size()),
      named_(owners.size()),
      account_key_(static_cast<size_t>(accounts.width())),
      last_code_(static_cast<size_t>(plan.w_code), '\x01') {
  for (size_t o = 0; o < out_.size(); ++o) out_[o].reader = me_;
}

void pass_worker::carry(uint32_t a, uint32_t u, uint32_t k, bool unit_side, bool ps, __int128 d,
                        __int128 p) {
  exact.push_back(carried(plan_, a, u, k, unit_side, ps, d, p));
}

void pass_worker::name(size_t o, uint8_t kind, uint32_t x) {
  if (x == pair_sums::none) return;
  std::vector<bool>& named = named_[o][kind];
  if (x >= named.size()) named.resize(std::max<size_t>(x + 1, named.size() * 2), false);
  if (named[x]) return;
  named[x] = true;
  const data::key_map& from = kind == 0 ? accounts : kind == 1 ? units : partners;
  handed_batch& b = out_[o];
  b.codes.push_back({kind, x});
  b.bytes.append(from.key(x), static_cast<size_t>(from.width()));
}

void pass_worker::hand(const handed_posting& h) {
  const size_t o = owner_of_[h.account];
  name(o, 0, h.account);
  name(o, 1, h.unit);
  name(o, 2, h.partner);
  handed_batch& b = out_[o];
  if (b.list.empty()) b.list.reserve(batch);
  b.list.push_back(h);
  if (b.list.size() >= batch) leave(o);
}

void pass_worker::leave(size_t o) {
  (*owners_)[o]->leave(std::move(out_[o]));
  out_[o] = handed_batch{};
  out_[o].reader = me_;
}

void pass_worker::hand_over_rest() {
  for (size_t o = 0; o < out_.size(); ++o)
    if (!out_[o].list.empty() || !out_[o].codes.empty()) leave(o);
}

void pass_worker::take_owned(owned_sums&& o) {
  accounts = std::move(o.accounts);
  units = std::move(o.units);
  partners = std::move(o.partners);
  by_unit = std::move(o.by_unit);
  by_partner = std::move(o.by_partner);
  exact = std::move(o.exact);
  std::vector<handed_batch>().swap(out_);
  std::vector<std::array<std::vector<bool>, 3>>().swap(named_);
  std::vector<uint32_t>().swap(owner_of_);
}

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

bool pass_worker::take(const char* records, uint32_t first, uint32_t n) {
  if (!failure_.ok()) return false;
  // Checked a block at a time: a block adds few pairs beside a large table.
  if (!handing_ && owners_->size() > 1 && by_unit.bytes() + by_partner.bytes() >= plan_.own_bytes)
    handing_ = true;
  // The batches the other workers left for this one's sums.
  if (me_ < owners_->size()) (*owners_)[me_]->add_waiting();
  const pass_plan& p = plan_;
  const data::posting_amounts& amounts = *p.amounts;
  const size_t rl = static_cast<size_t>(p.record_length);
  constexpr uint32_t none = pair_sums::none;
  // Over a large chart the slots of the codes of a record a few ahead are
  // fetched while this one is summed: its accounts do not all stay in the
  // cache beside the records streaming through it. An account key with
  // bytes before the account is made per record and not fetched ahead.
  constexpr uint32_t ahead = 6;
  const bool fetch_ahead = handing_;
  for (uint32_t i = 0; i < n; ++i) {
    const char* rec = records + i * rl;
    if (fetch_ahead && i + ahead < n) {
      const char* next = rec + ahead * rl;
      if (p.w_lead == 0) accounts.prefetch(next + p.o_racun);
      if (p.by_unit) units.prefetch(next + p.o_soje);
      if (p.by_partner) partners.prefetch(next + p.o_skom);
    }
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
    if (a == owner_of_.size())
      owner_of_.push_back(owner_of_key(key, accounts.width(), out_.size()));
    const uint32_t u =
        p.by_unit && !blank_field(rec + p.o_soje, p.w_soje) ? units.add(rec + p.o_soje) : none;
    const uint32_t k = p.by_partner && !blank_field(rec + p.o_skom, p.w_skom)
                           ? partners.add(rec + p.o_skom)
                           : none;
    if (handing_) {
      hand({du, pu, a, u, k, ps, nonzero});
    } else {
      __int128 cd, cp;
      if (!by_unit.add(a, ps, u, du, pu, nonzero, cd, cp)) carry(a, u, none, true, ps, cd, cp);
      if (k != none && !by_partner.add(a, ps, k, du, pu, nonzero, cd, cp))
        carry(a, none, k, false, ps, cd, cp);
    }
    if (!whole)
      exact.push_back({a, u, k, true, {dd, pd, ps ? dd : decimal(), ps ? pd : decimal()}});
  }
  return true;
}

}  // namespace reports
