// The balances of the accounts: one pass over the postings that sums their
// debit and credit by account, for every date and for a period.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/posting_sums.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/status.h"
#include "platform/string_hash.h"

namespace data {

// Debit and credit of the postings of one account, summed in whole units of
// the fields' declared decimals until the end; a field in another form
// (more decimals than declared) is summed as a decimal beside them.
struct account_sums {
  posting_total all;     // every date
  posting_total period;  // the dates of the period asked for
};

struct sums_by_account {
  // By the account number as stored, trailing blanks removed, in the table's
  // code page.
  std::unordered_map<std::string, account_sums, platform::string_hash, std::equal_to<>> by_account;
  int debit_scale = 2, credit_scale = 2;

  platform::decimal debit(const posting_total& s) const { return s.debit(debit_scale); }
  platform::decimal credit(const posting_total& s) const { return s.credit(credit_scale); }
  platform::decimal balance(const posting_total& s) const {
    return s.balance(debit_scale, credit_scale);
  }
};

// An inclusive range of posting dates; an empty end leaves that side open.
struct date_range {
  platform::date from, to;
};

// The entry of a code in a map of sums keyed by std::string (made when
// missing) during a pass. The postings of one voucher often follow each
// other on one code, so the last entry is kept and a repeated code costs
// no lookup. The map must outlive this and lose no entry meanwhile.
template <class Map>
class entry_cache {
 public:
  explicit entry_cache(Map& m) : map_(m) {}
  typename Map::mapped_type& operator()(std::string_view key) {
    if (!last_ || key != last_key_) {
      auto it = map_.find(key);
      if (it == map_.end()) it = map_.try_emplace(std::string(key)).first;
      last_ = &it->second;
      last_key_ = it->first;
    }
    return *last_;
  }

 private:
  Map& map_;
  std::string_view last_key_;
  typename Map::mapped_type* last_ = nullptr;
};

// The message of a balance that a damaged amount leaves unknown.
inline constexpr const char* damaged_balance =
    "Iznos knjiženja nije ispravan broj; salda se ne mogu izračunati.";

// One pass over the postings table: the non-deleted postings by account,
// and within `period` when one is given. invalid_input when the table lacks
// racun, duguje or potrazuje; damaged naming the first posting whose amount
// is not a number. `threads` as pass_threads takes them.
platform::status sum_postings_by_account(platform::dbf::table& promet,
                                         const std::optional<date_range>& period,
                                         sums_by_account& out, int threads = 0);

}  // namespace data
