// The rule of a statement row evaluated the plain way, posting by posting:
// what the one pass over the postings must give for every row of a table.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"
#include "reports/row_table.h"
#include "reports/statement.h"

namespace reports_test {

// One posting as the test holds it in memory. The same values are booked into a table by
// book_stored and summed by plain_rule, so the two results can be compared.
struct stored {
  platform::date datum;
  std::string racun, codedok, soje, pozicija;
  platform::decimal d, p;
  bool deleted = false;
};

// Appends `x` to a postings table (this year's or another's) as record
// `codepro`, marked deleted when it is.
inline void book_stored(platform::dbf::table& t, const stored& x, const std::string& codepro) {
  // A failed ASSERT leaves just this function and not the calling test, which goes on without the
  // record.
  auto r = t.blank();
  ASSERT_TRUE(r.set_text("codepro", codepro).ok());
  ASSERT_TRUE(r.set_date("datum", x.datum).ok());
  ASSERT_TRUE(r.set_text("racun", x.racun).ok());
  ASSERT_TRUE(r.set_number("duguje", x.d).ok());
  ASSERT_TRUE(r.set_number("potrazuje", x.p).ok());
  ASSERT_TRUE(r.set_text("codedok", x.codedok).ok());
  ASSERT_TRUE(r.set_text("soje", x.soje).ok());
  ASSERT_TRUE(r.set_text("pozicija", x.pozicija).ok());
  // Removal goes by record number, so a deleted posting is appended first and marked afterwards.
  auto recno = t.append(r);
  ASSERT_TRUE(recno.ok());
  if (x.deleted) {
    ASSERT_TRUE(t.remove(*recno).ok());
  }
}

// The plain rule: each row a sum over every posting.
class plain_rule {
 public:
  // Keeps references, not copies: both arguments must outlive the object, and temporaries must not
  // be passed.
  plain_rule(const std::vector<stored>& postings, const std::map<std::string, bool>& ps)
      : postings_(postings), ps_(ps) {}

  // With everything set the list is not looked at; otherwise an empty list takes nothing. A "***"
  // entry matches an empty code.
  static bool ticked(const reports::choice& c, const std::string& code) {
    if (c.everything) return true;
    for (const auto& r : c.ticked)
      if (r.code == "***" ? code.empty() : r.code == code) return true;
    return false;
  }

  // Month 0 and a negative group mean no restriction. Both ends of the period are included, and a
  // group narrows the ticked units further instead of replacing them.
  bool takes(const stored& x, const reports::pass_request& s, int month, int group) const {
    if (x.deleted || x.datum.empty()) return false;
    if (x.datum < s.od || s.to < x.datum) return false;
    if (s.godina && x.datum.year() != *s.godina) return false;
    if (month && x.datum.month() != month) return false;
    if (!ticked(s.jedinice, x.soje) || !ticked(s.pozicije, x.pozicija)) return false;
    if (group >= 0) {
      const auto& g = s.grupe[static_cast<size_t>(group)];
      if (std::find(g.begin(), g.end(), x.soje) == g.end()) return false;
    }
    // The year-end code is dropped under any closing rule but none, "klase 3-8" under both alone.
    const std::string code(platform::trim(x.codedok));
    if (s.closing != reports::closing_rule::none && code == "zaključak") return false;
    if (s.closing == reports::closing_rule::both && code == "klase 3-8") return false;
    return true;
  }

  platform::decimal row(const reports::row_table& t, const reports::row_def& r,
                        const reports::pass_request& s, bool prior, int month, int group) const {
    // A parent adds its terms by sign, recursively with the same filters. Each term must name a
    // row of the table, since the result of find is dereferenced, and terms must not form a
    // circle.
    if (r.kind == reports::row_kind::parent) {
      platform::decimal sum;
      for (const auto& x : t.terms(r)) {
        platform::decimal v = row(t, *t.find(x.aop), s, prior, month, group);
        sum += x.sign < 0 ? -v : v;
      }
      return sum;
    }
    // Rows that are neither parent nor leaf give zero, as does a current-only row asked for the
    // prior period.
    if (r.kind != reports::row_kind::leaf || (prior && r.current_only)) return {};
    platform::decimal sum;
    for (const stored& x : postings_) {
      if (!takes(x, s, month, group)) continue;
      // One flag for all prefixes, so a posting on 32111 counts once even under both "32" and
      // "321".
      bool match = false;
      for (std::string_view p : t.prefixes(r)) match = match || x.racun.starts_with(p);
      if (!match) continue;
      // A voucher code that is not in the map counts as not opening.
      auto it = ps_.find(x.codedok);
      const bool ps = it != ps_.end() && it->second;
      if (r.vouchers == reports::voucher_test::opening && !ps) continue;
      if (r.vouchers == reports::voucher_test::other && ps) continue;
      if (r.vouchers == reports::voucher_test::opening_first_day && (!ps || x.datum != s.od))
        continue;
      switch (r.take) {
        case reports::amount::d_minus_p:
          sum += x.d - x.p;
          break;
        case reports::amount::p_minus_d:
          sum += x.p - x.d;
          break;
        case reports::amount::debit:
          sum += x.d;
          break;
        case reports::amount::credit:
          sum += x.p;
          break;
      }
    }
    // The sign is dropped from the finished sum, not from each posting: -30 and 10 give 20, not
    // 40.
    return r.abs && sum < platform::decimal() ? -sum : sum;
  }

 private:
  const std::vector<stored>& postings_;
  const std::map<std::string, bool>& ps_;
};

}  // namespace reports_test
