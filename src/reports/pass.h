// The working parts of the one pass over the postings (postings.h): the
// tests of the selection on a record's bytes, and a worker that sums the
// selected records of the blocks it reads by account and unit and by
// account and partner.
//
// The records are shared out block by block among a few workers
// (data/block_pass.h), each with tables of its own: its accounts, units and
// partners numbered as it first meets them, and the sums of every (account,
// unit) and (account, partner) pair in 64-bit whole units, a compact slot a
// pair, so memory grows with the pairs of the chart and not with the
// postings. The sums of an account are those of its pairs with a unit and
// without one. What does not fit the slots — an amount not in whole units,
// a sum that would overflow 64 bits — is kept exactly beside them. The
// workers' tables are merged when the pass is over, so how the records were
// shared out cannot change a figure.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/key_map.h"
#include "data/posting_sums.h"
#include "platform/dbf/structure.h"
#include "platform/decimal.h"
#include "platform/status.h"
#include "reports/postings.h"

namespace reports {

// Adds the whole units and counts of `x` into `t`, not its exact amounts
// (a merge adds those last).
void plus(sums& t, const sums& x);

// Adds `x` into `t`; the exact amounts of `x` (in `x_odd`) are added to
// those of `t` (in `odd`, which may be the same vector).
void add_into(sums& t, const sums& x, std::vector<exact_amounts>& odd,
              const std::vector<exact_amounts>& x_odd);

// A selection of codes (units or positions) as the postings store them.
class code_filter {
 public:
  code_filter(const choice& c, const platform::codepage& page, int width);
  bool takes(const char* field) const;

 private:
  bool active_ = false;
  bool empty_ok_ = false;
  data::key_map codes_;
};

// What the pass knows of a voucher code.
struct voucher_info {
  int vrstatem = 0;      // 0: no header
  bool ps = false;       // an opening-balance voucher
  bool closing = false;  // "klase 3-8" or "zaključak"
  bool klase38 = false;  // "klase 3-8", where its postings are kept apart
};

// What every worker reads: the record layout, the selection and the tests.
struct pass_plan {
  const platform::dbf::layout* fields = nullptr;
  const data::posting_amounts* amounts = nullptr;
  int record_length = 0;
  int o_racun = 0, o_soje = 0, o_skom = 0, o_poz = 0, o_datum = 0, o_code = 0;
  int w_racun = 0, w_soje = 0, w_skom = 0, w_poz = 0, w_code = 0;
  bool split_poz = false;
  bool filter_poz = false;  // positions tested, not split
  date_split dates = date_split::none;
  int w_lead = 0;  // bytes before the account in an account key: date part, "klase 3-8", position
  std::string lo, hi;  // the period as stored dates
  const std::array<bool, 10>* klase = nullptr;
  bool by_kind = false;
  int wanted_kind = 0;
  bool nezak = false;
  bool need_vouchers = false;
  bool opening = false;
  bool until = false;  // the opening parts are the postings dated up to `until_day`
  std::string until_day;
  bool by_unit = false, by_partner = false;
  const std::unordered_map<std::string, voucher_info>* headers = nullptr;
  std::string closing_a, closing_b;  // the closing vouchers' codes as stored
  // The postings of "klase 3-8" kept apart (a key byte of their own) rather
  // than left out; its code as stored.
  bool apart = false;
  std::string klase38;
  const code_filter* units = nullptr;
  const code_filter* positions = nullptr;
};

// A worker's sums by pair: an account (with the opening-balance mark of its
// postings) and a unit or partner, or none.
class pair_sums {
 public:
  static constexpr uint32_t none = 0xFFFFFFFFu;

  struct slot {
    uint64_t key = free_key;
    int64_t d = 0, p = 0;
    uint32_t n = 0;
    uint32_t nonzero = 0;
  };

  // Accounts are numbered below 2^31: the mark takes the next bit.
  static uint64_t key_of(uint32_t account, bool ps, uint32_t code) {
    return (uint64_t{account} << 33) | (uint64_t{ps} << 32) | code;
  }
  static uint32_t account_of(uint64_t key) { return static_cast<uint32_t>(key >> 33); }
  static bool ps_of(uint64_t key) { return (key >> 32) & 1; }
  static uint32_t code_of(uint64_t key) { return static_cast<uint32_t>(key); }

  pair_sums() : slots_(size_t{1} << 10), shift_(64 - 10) {}

  // Counts a posting into its pair. False when a sum would leave 64 bits:
  // then the posting's amounts together with what the slot held are in
  // `carry_d` and `carry_p`, and the slot's sums start again from zero.
  bool add(uint64_t key, int64_t d, int64_t p, bool nonzero, __int128& carry_d, __int128& carry_p);

  // The slots in use and the free ones (key free_key).
  const std::vector<slot>& slots() const { return slots_; }
  size_t size() const { return used_; }
  static constexpr uint64_t free_key = ~uint64_t{0};

 private:
  size_t home(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void grow();

  std::vector<slot> slots_;
  int shift_;  // 64 - log2 of the number of slots
  size_t used_ = 0;
};

// Amounts of a worker that its slots do not hold: a posting's amounts not in
// whole units, or a sum handed over at an overflow. When `unit_side` they
// count for the account, its unit line and its unit; they count for the
// partner line when there is a partner.
struct exact_booking {
  uint32_t account;
  uint32_t unit = pair_sums::none, partner = pair_sums::none;
  bool unit_side = true;
  exact_amounts e;
};

class pass_worker {
 public:
  explicit pass_worker(const pass_plan& plan);

  // Sums the selected records of `n` records from record number `first`.
  // False at a damaged amount, after which it takes nothing more: failure()
  // tells which record it was.
  bool take(const char* records, uint32_t first, uint32_t n);
  const platform::status& failure() const { return failure_; }
  uint32_t failed_record() const { return failed_at_; }

  data::key_map accounts, units, partners;
  pair_sums by_unit, by_partner;
  std::vector<exact_booking> exact;
  // The postings the other tests take that have no date: in no period.
  // Their amounts not in whole units are in `undated_exact`.
  sums undated;
  exact_amounts undated_exact;
  bool undated_odd = false;

 private:
  const voucher_info& info_of(const char* code);
  void carry(uint32_t a, uint32_t u, uint32_t k, bool unit_side, bool ps, __int128 d, __int128 p);

  const pass_plan& plan_;
  std::vector<char> account_key_;
  std::string last_code_;
  voucher_info last_info_;
  platform::status failure_;
  uint32_t failed_at_ = 0;
};

}  // namespace reports
