// Small helpers the register procedures share: trimming as the tables
// compare codes, the tables' code page, the open tables by alias, and the
// one pass over the postings that sums them by account.
//
// Codes are compared exactly with trailing blanks ignored ("121" equals
// "121       " but not " 121" or "1211"), on the bytes the tables hold, so
// the comparisons of a scan need no conversion per record.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/workspace.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace registers::detail {

std::string_view trim_right(std::string_view s);
std::string_view trim(std::string_view s);

// A UTF-8 text in a table's code page (windows-1250 for ours); nothing when
// a character has no form there (then no stored code can equal it).
std::optional<std::string> in_page(const platform::codepage& page, std::string_view utf8);
// The capitals of text in `page` (Č for č, Š for š, ...).
std::string upper_page(const platform::codepage& page, std::string_view bytes);

// Hashing for maps keyed by std::string that are searched with string_view.
struct string_hash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The open table of `alias`; not_found naming it when it is not open.
platform::result<std::shared_ptr<platform::dbf::table>> open_table(const app::workspace& ws,
                                                                   std::string_view alias);

// Debit and credit of the postings of one account, summed in whole units of
// the fields' declared decimals until the end; a field in another form
// (more decimals than declared) is summed as a decimal beside them.
struct sums {
  __int128 debit_units = 0, credit_units = 0;
  platform::decimal debit_other, credit_other;
  int64_t count = 0;
};

struct account_sums {
  sums all;     // every date
  sums period;  // the dates of the period asked for
};

struct posting_sums {
  // By the account number as stored, trailing blanks removed, in the table's
  // code page.
  std::unordered_map<std::string, account_sums, string_hash, std::equal_to<>> by_account;
  int debit_scale = 2, credit_scale = 2;

  platform::decimal debit(const sums& s) const;
  platform::decimal credit(const sums& s) const;
  platform::decimal balance(const sums& s) const { return debit(s) - credit(s); }
};

// An inclusive range of posting dates; an empty end leaves that side open.
struct date_range {
  platform::date from, to;
};

// One pass over the postings table: the non-deleted postings by account,
// and within `period` when one is given. invalid_input when the table lacks
// racun, duguje or potrazuje.
platform::status sum_postings(platform::dbf::table& promet, const std::optional<date_range>& period,
                              posting_sums& out);

}  // namespace registers::detail
