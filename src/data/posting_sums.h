// What the passes over the postings sum: a posting's debit and credit read
// from its bytes, a worker's sums by code while a pass runs, and the exact
// totals they are merged into.
//
// An amount field N(15,2) holds cents: the amounts are read as whole units
// of the field's declared decimals (12,34 is 1234) and summed as integers,
// so a million postings cost no decimal arithmetic and no rounding. A
// worker sums in 64 bits, which keeps its tables small; a sum that would
// overflow hands its value on to 128 bits exactly, and an amount stored in
// an unusual form (more decimals than its field declares) is carried as an
// exact decimal beside the units. Merged, the totals are 128-bit units and
// decimals: whatever the number of postings and however the records were
// shared among the workers, a total is exact.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/key_map.h"
#include "platform/dbf/structure.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace data {

// A stored code without the blanks (or NULs) it is padded with at its end.
std::string_view stored_text(const char* p, int width);

// `key` (`width` bytes) padded with blanks only: one writer pads a code with
// NULs where another pads with blanks, and they are one code. `key` itself
// when it holds no NUL, else a copy in `scratch`.
const char* blank_padded(const char* key, int width, std::string& scratch);

// Only blanks (or NULs): an empty code, or a zero amount.
bool blank_field(const char* p, int width);

// A posting's debit and credit as read once for every sum it goes into:
// whole units, or exact decimals when either is stored in another form.
struct posting_amount {
  bool whole = true;
  int64_t d = 0, p = 0;
  platform::decimal exact_d, exact_p;
};

// The debit and credit fields of a table of postings.
class posting_amounts {
 public:
  // The fields "duguje" and "potrazuje" of `l`; not_found naming `table`
  // when one is missing.
  static platform::result<posting_amounts> of(const platform::dbf::layout& l,
                                              std::string_view table = "promet");

  int debit_field() const { return debit_; }
  int credit_field() const { return credit_; }
  int debit_scale() const { return debit_scale_; }
  int credit_scale() const { return credit_scale_; }

  // The record's debit and credit as whole units of their fields' decimals
  // (a blank amount is zero). False when either is stored in another form:
  // then read them with exact().
  bool units(const char* record, int64_t& d, int64_t& p) const {
    return one(record + o_debit_, w_debit_, debit_scale_, whole_debit_, d) &&
           one(record + o_credit_, w_credit_, credit_scale_, whole_credit_, p);
  }
  // Both exactly; false when either is not a number (a damaged amount).
  bool exact(const platform::dbf::record_view& r, platform::decimal& d, platform::decimal& p) const;
  // Both, in whole units where they are; false when either is damaged.
  bool read(const char* record, uint32_t recno, posting_amount& out) const {
    out.whole = units(record, out.d, out.p);
    if (out.whole) return true;
    out.d = out.p = 0;
    return exact(platform::dbf::record_view(layout_, record, recno), out.exact_d, out.exact_p);
  }

 private:
  static bool one(const char* f, int width, int decimals, bool whole, int64_t& out);

  const platform::dbf::layout* layout_ = nullptr;
  int debit_ = -1, credit_ = -1;
  int o_debit_ = 0, w_debit_ = 0, o_credit_ = 0, w_credit_ = 0;
  int debit_scale_ = 2, credit_scale_ = 2;
  // N and F fields; the other number fields are read exactly.
  bool whole_debit_ = false, whole_credit_ = false;
};

// The count of a set of postings and their debit and credit: whole units of
// the amount fields, and the amounts stored in another form as decimals.
struct posting_total {
  int64_t count = 0;
  __int128 debit_units = 0, credit_units = 0;
  platform::decimal debit_other, credit_other;

  platform::decimal debit(int debit_scale) const;
  platform::decimal credit(int credit_scale) const;
  platform::decimal balance(int debit_scale, int credit_scale) const {
    return debit(debit_scale) - credit(credit_scale);
  }
  posting_total& operator+=(const posting_total& o);
};

// A worker's sums of one set of postings while a pass runs.
struct cents {
  int64_t d = 0, p = 0;
  int64_t n = 0;
};

// A worker's sums by code: `K` sums for each code (an account's sums over
// every date and over a period, a position's expenses and revenues). Codes
// are the stored bytes of a field, `width` bytes, padding included.
template <size_t K>
class code_sums {
 public:
  explicit code_sums(int width) : keys_(width) {}

  // The entry of a code, made when new. The postings of a voucher lie
  // together: the last code met is tried first.
  uint32_t entry(const char* key) {
    if (last_ < values_.size() &&
        std::memcmp(keys_.key(last_), key, static_cast<size_t>(keys_.width())) == 0)
      return last_;
    const uint32_t e = keys_.add(key);
    if (e == values_.size()) values_.emplace_back();
    last_ = e;
    return e;
  }
  // Counts a posting into sum `k` of entry `e` with its amounts in whole units.
  void add(uint32_t e, size_t k, int64_t d, int64_t p) {
    cents& c = values_[e][k];
    ++c.n;
    plus(c.d, d, e, k, false);
    plus(c.p, p, e, k, true);
  }
  // The same with amounts read exactly.
  void add_exact(uint32_t e, size_t k, const platform::decimal& d, const platform::decimal& p) {
    ++values_[e][k].n;
    odd_.push_back({e, k, d, p});
  }
  void add(uint32_t e, size_t k, const posting_amount& a) {
    if (a.whole)
      add(e, k, a.d, a.p);
    else
      add_exact(e, k, a.exact_d, a.exact_p);
  }

  // The sums of every worker by code; a code is its stored bytes without
  // the padding at its end. In the order the codes were first met.
  struct merged {
    std::string code;
    std::array<posting_total, K> sums;
  };
  static std::vector<merged> merge(const std::vector<code_sums>& workers);

 private:
  void plus(int64_t& sum, int64_t x, uint32_t e, size_t k, bool credit) {
    int64_t s;
    if (__builtin_add_overflow(sum, x, &s)) {
      carried_.push_back({e, k, credit, static_cast<__int128>(sum) + x});
      sum = 0;
    } else {
      sum = s;
    }
  }

  struct carry {
    uint32_t e;
    size_t k;
    bool credit;
    __int128 units;
  };
  struct exact {
    uint32_t e;
    size_t k;
    platform::decimal d, p;
  };

  key_map keys_;
  uint32_t last_ = ~uint32_t{0};
  std::vector<std::array<cents, K>> values_;
  std::vector<carry> carried_;
  std::vector<exact> odd_;
};

template <size_t K>
std::vector<typename code_sums<K>::merged> code_sums<K>::merge(
    const std::vector<code_sums>& workers) {
  std::vector<merged> out;
  if (workers.empty()) return out;
  const int width = workers.front().keys_.width();
  key_map all(width);
  std::string scratch;
  std::vector<uint32_t> global;
  for (const code_sums& w : workers) {
    global.resize(w.keys_.size());
    for (uint32_t i = 0; i < w.keys_.size(); ++i) {
      const uint32_t g = all.add(blank_padded(w.keys_.key(i), width, scratch));
      if (g == out.size()) out.push_back({std::string(stored_text(all.key(g), width)), {}});
      global[i] = g;
      for (size_t k = 0; k < K; ++k) {
        const cents& c = w.values_[i][k];
        posting_total& t = out[g].sums[k];
        t.count += c.n;
        t.debit_units += c.d;
        t.credit_units += c.p;
      }
    }
    for (const carry& c : w.carried_) {
      posting_total& t = out[global[c.e]].sums[c.k];
      (c.credit ? t.credit_units : t.debit_units) += c.units;
    }
    for (const exact& x : w.odd_) {
      posting_total& t = out[global[x.e]].sums[x.k];
      t.debit_other += x.d;
      t.credit_other += x.p;
    }
  }
  return out;
}

}  // namespace data
