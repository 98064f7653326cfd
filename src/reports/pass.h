// The working parts of the one pass over the postings (postings.h): the
// tests of the selection on a record's bytes, and the workers that sum the
// selected records by account and unit and by account and partner.
//
// The records are shared out block by block among a few workers
// (data/block_pass.h). A worker tests the records of its blocks, numbers
// their accounts, units and partners as it first meets them, and sums the
// selected postings by (account, unit) and (account, partner) pair in
// 64-bit whole units, so memory grows with the pairs of the chart and not
// with the postings. Over a large chart each worker would meet nearly every
// pair, and tables of every pair on every worker do not stay in the cache:
// there a worker hands its postings on to the sums of the worker that owns
// their account, so that the pairs are spread over the workers instead of
// copied on each. The sums of an account are those of its pairs with a unit
// and without one. What does not fit the sums — an amount not in whole
// units, a sum that would overflow 64 bits — is kept exactly beside them.
// The tables are merged when the pass is over, so how the records were
// shared out cannot change a figure.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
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
  // The room a worker's own tables of pairs take before it hands its
  // postings on.
  size_t own_bytes = 0;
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
//
// Where the codes of the pairs are few (the units of a chart), the sums sit
// in a grid: a row for each account and mark as the worker meets them, a
// column for each code and one for none, so a posting finds its sums by
// two indexes, with no hashing and no probing, and the grid never has to be
// rehashed as it fills. A table of many codes (the partners) would be a
// grid mostly empty: its pairs sit in an open-addressing hash table of
// compact slots instead, and a grid whose codes pass `grid_codes` moves its
// pairs there and goes on as one.
class pair_sums {
 public:
  static constexpr uint32_t none = 0xFFFFFFFFu;
  // The codes a grid has columns for, beside the column of none.
  static constexpr uint32_t grid_codes = 255;

  // A pair's sums.
  struct cell {
    int64_t d = 0, p = 0;
    uint32_t n = 0;
    uint32_t nonzero = 0;
  };
  // A pair of the hash table.
  struct slot : cell {
    uint64_t key = free_key;
  };

  // Accounts are numbered below 2^31: the mark takes the next bit.
  static uint64_t key_of(uint32_t account, bool ps, uint32_t code) {
    return (uint64_t{account} << 33) | (uint64_t{ps} << 32) | code;
  }
  static uint32_t account_of(uint64_t key) { return static_cast<uint32_t>(key >> 33); }
  static bool ps_of(uint64_t key) { return (key >> 32) & 1; }
  static uint32_t code_of(uint64_t key) { return static_cast<uint32_t>(key); }

  // A grid when `grid`, else a hash table from the start.
  explicit pair_sums(bool grid = false);

  // Counts a posting into its pair. False when a sum would leave 64 bits:
  // then the posting's amounts together with what the pair held are in
  // `carry_d` and `carry_p`, and the pair's sums start again from zero.
  bool add(uint32_t account, bool ps, uint32_t code, int64_t d, int64_t p, bool nonzero,
           __int128& carry_d, __int128& carry_p) {
    if (grid_) {
      const uint32_t col = code == none ? 0 : code + 1;
      const size_t mark = size_t{account} * 2 + ps;
      if (col < stride_ && mark < rows_.size() && rows_[mark] != 0) {
        const uint32_t row = rows_[mark] - 1;
        return count(chunks_[row / chunk_rows][size_t{row % chunk_rows} * stride_ + col], d, p,
                     nonzero, carry_d, carry_p);
      }
      if (col <= grid_codes) return count(grid_cell(account, ps, col), d, p, nonzero, carry_d, carry_p);
      to_hash();
    }
    return count(hashed(key_of(account, ps, code)), d, p, nonzero, carry_d, carry_p);
  }

  // Asks the processor to fetch the sums of a pair that add() is to be
  // called for a little later, where the pair is already there.
  void prefetch(uint32_t account, bool ps, uint32_t code) const {
    if (!grid_) {
      __builtin_prefetch(&slots_[home(key_of(account, ps, code))]);
      return;
    }
    const uint32_t col = code == none ? 0 : code + 1;
    const size_t mark = size_t{account} * 2 + ps;
    if (col < stride_ && mark < rows_.size() && rows_[mark] != 0) {
      const uint32_t row = rows_[mark] - 1;
      __builtin_prefetch(&chunks_[row / chunk_rows][size_t{row % chunk_rows} * stride_ + col]);
    }
  }

  // Calls f(key, cell) for each pair with postings, in no particular order.
  template <class F>
  void each(F&& f) const {
    if (!grid_) {
      for (const slot& s : slots_)
        if (s.key != free_key) f(s.key, s);
      return;
    }
    for (uint32_t row = 0; row < row_keys_.size(); ++row) {
      const cell* cells = chunks_[row / chunk_rows].get() + size_t{row % chunk_rows} * stride_;
      for (uint32_t col = 0; col < stride_; ++col)
        if (cells[col].n != 0) f(row_keys_[row] | (col == 0 ? none : col - 1), cells[col]);
    }
  }
  // The room the sums take.
  size_t bytes() const {
    return grid_ ? chunks_.size() * chunk_rows * stride_ * sizeof(cell)
                 : slots_.size() * sizeof(slot);
  }
  static constexpr uint64_t free_key = ~uint64_t{0};

 private:
  // Rows of the grid are kept in chunks of this many, so that a new row
  // never copies the rows before it.
  static constexpr uint32_t chunk_rows = 64;

  static bool count(cell& s, int64_t d, int64_t p, bool nonzero, __int128& carry_d,
                    __int128& carry_p) {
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
  size_t home(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  // The cell of a pair the fast path did not find: a new row, or a wider grid.
  cell& grid_cell(uint32_t account, bool ps, uint32_t col);
  void widen(uint32_t stride);
  // The grid's pairs into a hash table, which takes every pair from then on.
  void to_hash();
  cell& hashed(uint64_t key);
  void grow();

  bool grid_;
  // The grid: rows_[account * 2 + mark] is 1 + the account's row (0: none
  // yet); row_keys_[row] the key of the row's pairs without their code.
  std::vector<uint32_t> rows_;
  std::vector<uint64_t> row_keys_;
  std::vector<std::unique_ptr<cell[]>> chunks_;
  uint32_t stride_ = 0;
  // The hash table.
  std::vector<slot> slots_;
  int shift_ = 0;  // 64 - log2 of the number of slots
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

// A selected posting as the pass hands it from the worker that read it to
// the sums of the worker that owns its account: the reader's numbers of its
// account, unit and partner (none for none) and its amounts in whole units.
struct handed_posting {
  int64_t d, p;
  uint32_t account, unit, partner;
  bool ps, nonzero;
};

// Postings one worker hands to the sums of an owner at once, and the codes
// they are the first of that worker's to name there, with their bytes.
struct handed_batch {
  size_t reader = 0;
  std::vector<handed_posting> list;
  // The kind of each new code (0 account, 1 unit, 2 partner) and the
  // reader's number of it; their bytes one after the other.
  std::vector<std::pair<uint8_t, uint32_t>> codes;
  std::string bytes;
};

// The sums of the accounts one worker owns. The other workers leave their
// batches in `waiting`; the owner's own thread sums them between its
// blocks, so that its tables stay in its processor's cache.
struct owned_sums {
  owned_sums(const pass_plan& plan, size_t readers);

  // Sums the batches waiting: on one thread at a time (the owner's while
  // the pass runs, then one that sums what is left).
  void add_waiting();
  // Leaves a batch for the owner.
  void leave(handed_batch&& b);

  const pass_plan& plan;
  std::mutex m;
  std::vector<handed_batch> waiting;  // under m
  data::key_map accounts, units, partners;
  pair_sums by_unit, by_partner;
  // The sums handed over at an overflow.
  std::vector<exact_booking> exact;
  // Each reader's codes (by kind) in the owner's numbering.
  std::vector<std::array<std::vector<uint32_t>, 3>> numbers;

 private:
  void add(const handed_batch& b);
  std::vector<handed_batch> taken_;
};

// A worker of the pass. It tests the records of its blocks and numbers their
// accounts, units and partners as it first meets them. While its own tables
// of pairs are small it sums the selected postings there; once they pass
// the plan's `own_bytes` (a large chart, whose pairs would each take a
// fetch from memory) it hands each posting on, in batches, to the sums of
// the worker that owns its account (by a hash of the account's bytes),
// whose tables cover only that worker's share of the accounts and stay in
// the cache. Between its blocks it sums the batches left for it.
class pass_worker {
 public:
  // The room a worker's own tables of pairs take before it hands its
  // postings on, unless the plan says otherwise.
  static constexpr size_t own_bytes = 384 * 1024;

  // Worker `me`, which owns the sums of owners[me], beside the others.
  pass_worker(const pass_plan& plan, std::vector<std::unique_ptr<owned_sums>>& owners, size_t me);

  // Sums the selected records of `n` records from record number `first`.
  // False at a damaged amount, after which it takes nothing more: failure()
  // tells which record it was.
  bool take(const char* records, uint32_t first, uint32_t n);
  const platform::status& failure() const { return failure_; }
  uint32_t failed_record() const { return failed_at_; }

  // Leaves what the worker still holds for the owners with them, when the
  // pass is over.
  void hand_over_rest();
  // The tables of an owner's sums in place of the worker's own, after
  // every batch was summed.
  void take_owned(owned_sums&& o);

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
  void hand(const handed_posting& h);
  // A code of kind `kind` named in the batch for `o` when new there.
  void name(size_t o, uint8_t kind, uint32_t x);
  void leave(size_t o);

  const pass_plan& plan_;
  std::vector<std::unique_ptr<owned_sums>>* owners_;
  size_t me_;
  bool handing_ = false;
  std::vector<uint32_t> owner_of_;  // of each account the worker numbered
  std::vector<handed_batch> out_;   // for each owner
  // For each owner and kind, the codes already named there.
  std::vector<std::array<std::vector<bool>, 3>> named_;
  std::vector<char> account_key_;
  std::string last_code_;
  voucher_info last_info_;
  platform::status failure_;
  uint32_t failed_at_ = 0;
};

}  // namespace reports
