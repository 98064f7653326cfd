// The working parts of the one pass over the postings (postings.h): the
// tests of the selection on a record's bytes, and a worker that sums the
// selected records it is handed by account, by account and unit and by
// account and partner.
//
// The table engine reads the postings a block at a time; the records of a
// block are shared out among a few workers (fork_join.h), each with sums of
// its own, and the workers' sums are added up when the pass is over. Sums are whole
// units of the amount fields in 128-bit integers and an amount not in whole
// units is carried exactly as a decimal, so how the records were shared out
// cannot change a figure.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dbf/structure.h"
#include "platform/decimal.h"
#include "platform/status.h"
#include "reports/key_map.h"
#include "reports/postings.h"

namespace reports {

// A stored code without the blanks (or NULs) it is padded with at its end.
std::string_view stored_text(const char* p, int width);

// `key` (`width` bytes) padded with blanks only: one writer pads a code with
// NULs where another pads with blanks, and they are one code. `key` itself
// when it holds no NUL, else a copy in `scratch`.
const char* blank_padded(const char* key, int width, std::string& scratch);

// Adds `x` into `t`; the exact amounts of `x` (in `x_odd`) are added to
// those of `t` (in `odd`, which may be the same vector).
void add_into(sums& t, const sums& x, std::vector<exact_amounts>& odd,
              const std::vector<exact_amounts>& x_odd);

// One posting's share of a unit or partner line. A worker appends them as
// the postings come; they are summed into lines after the pass, so a
// million postings never update a large table at random.
struct booking {
  uint32_t account;  // the worker's index of the account; after the merge, its rank
  uint32_t code;     // the same for the unit or partner
  int64_t d, p;      // whole units; 0 where the amount is exact in `odd`
  int32_t odd;       // index of exact amounts, or -1
  bool ps;
  bool nonzero;
};

// A selection of codes (units or positions) as the postings store them.
class code_filter {
 public:
  code_filter(const choice& c, const platform::codepage& page, int width);
  bool takes(const char* field) const;

 private:
  bool active_ = false;
  bool empty_ok_ = false;
  key_map codes_;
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
  int record_length = 0;
  int f_dug = -1, f_pot = -1;
  int o_dug = 0, o_pot = 0, w_dug = 0, w_pot = 0;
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

class pass_worker {
 public:
  explicit pass_worker(const pass_plan& plan);

  // Sums the selected records of `n` records from record number `first`.
  // Stops at a damaged amount, and takes nothing more after one: failure()
  // tells which record it was.
  void take(const char* records, uint32_t first, uint32_t n);
  const platform::status& failure() const { return failure_; }
  int record_length() const { return plan_.record_length; }
  uint32_t failed_record() const { return failed_at_; }

  key_map accounts, units, partners;
  std::vector<sums> account_sums, unit_sums;
  // The postings the other tests take that have no date: in no period.
  sums undated;
  std::vector<booking> unit_bookings, partner_bookings;
  std::vector<exact_amounts> odd;

 private:
  const voucher_info& info_of(const char* code);

  const pass_plan& plan_;
  std::vector<char> account_key_;
  std::string last_code_;
  voucher_info last_info_;
  platform::status failure_;
  uint32_t failed_at_ = 0;
};

}  // namespace reports
