// Which postings a trial balance covers, and their sums in one pass.
//
// A report of the trial-balance family covers the postings that pass four
// tests: the class of the account (its first digit is a ticked class), the
// unit (a ticked unit, or no unit when the "***" row is ticked), the period
// (both days included) and the voucher kind; the print window may also
// leave out the two closing vouchers "klase 3-8" and "zaključak". The
// balance by positions adds the budget position as a test and prints a
// table per position.
//
// The selection is held here, in this program's memory, and never marked in
// the postings table: two accountants printing at once must not change each
// other's figures.
//
// `total_postings` reads the postings once, block by block, and sums the
// selected ones by account, by account and unit and by account and partner
// (and by position, when asked); over many postings a few threads share
// the blocks, each reading its own (data/block_pass.h). The sums stay whole
// units of the amount fields until the end (64 bits in a worker, 128 bits
// merged, 64 bits again in the lines by unit and by partner, which are
// many), so a million postings cost no decimal arithmetic and no
// rounding; an amount stored in an unusual form (more decimals than its
// field declares), or a sum too big for its bits, is carried exactly
// beside them. Every
// row of every report is then built from these sums, never by reading the
// postings again.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/selections.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/memory.h"
#include "platform/status.h"

namespace platform::dbf {
class table;
}

namespace app {
class workspace;
}

namespace data {
class fork_join;
}

namespace reports {

// The ticked rows of a unit or position selection.
struct choice {
  // The ticked rows in the selection's order; the code "***" stands for the
  // postings without a unit (or position).
  std::vector<app::selection_row> ticked;
  // No row of the selection is unticked (the page then names no units).
  bool every_row = true;
  // No selection at all: every posting, whatever its code.
  bool everything = false;

  static choice all();
  static choice of(const app::selection& s);
};

// The postings a run covers.
struct selection {
  // The period, both days included; an empty date leaves that end open. A
  // posting without a date is in no period.
  platform::date datod, datdo;
  // `korispklase0`..`korispklase9`: the classes, by the account's first
  // character. An account that does not begin with a digit is in no class.
  std::array<bool, 10> klase{true, true, true, true, true, true, true, true, true, true};
  choice jedinice = choice::all();
  // The balance by positions: only the ticked positions, and sums split by
  // position. Nothing: positions play no part.
  std::optional<choice> pozicije;
  // 0 or 1 every voucher kind; K from 2 to 21 the vouchers of kind K - 1.
  int korvrstatembil = 1;
  // Leave out the closing vouchers "klase 3-8" and "zaključak".
  bool kornezakbilanca = false;
  // Leave out the closing voucher "zaključak" alone (the balance sheet).
  bool bez_zakljucka = false;
  // Only the ticked positions, the sums not split by position.
  choice odabir_pozicija = choice::all();
  // Another year's postings and voucher headers (last year's folder) in
  // place of the workspace's `promet` and `tem`; the headers then answer
  // the opening-balance and kind tests of those postings.
  std::shared_ptr<platform::dbf::table> postings, headers;
};

// How the sums of an account are split by the posting's date.
enum class date_split {
  none,
  month,      // by the month of the date, 1 to 12
  first_day,  // the postings dated on the period's first day apart
};

// What the sums are split by.
struct breakdown {
  bool by_unit = true;
  bool by_partner = true;
  // Sums of the opening-balance vouchers apart (the gross trial balance).
  bool opening = false;
  // Threads that share the records out; 0: as many as pay off for the
  // table's size. The sums do not depend on it.
  int threads = 0;
  // Threads of the caller's to share the records out on instead (they
  // decide how many), kept for its work after the pass. The sums do not
  // depend on it either.
  data::fork_join* pool = nullptr;
  // The lines of an account split by the date (statements by month, the
  // opening balance of the period's first day).
  date_split dates = date_split::none;
  // Instead of the opening-balance vouchers, the postings dated on or
  // before this day apart, in the same opening parts (the liabilities' start
  // balance). Empty: none.
  platform::date opening_until;
  // The postings of the closing voucher "klase 3-8" on lines of their own
  // (posting_totals::line::klase38) instead of with the others' or left
  // out: one pass then serves statements that count them and statements
  // that leave them out. Only with `kornezakbilanca` off.
  bool klase38_apart = false;
  // The room a thread's own sums by pair take before it hands its postings
  // on to the threads that own their accounts (reports/pass.h); 0: the
  // usual. The sums do not depend on it.
  size_t own_sums_bytes = 0;
};

// The figures of a row: debit and credit, their opening-balance parts, and
// the number of postings.
struct figures {
  platform::decimal sumad, sumap;      // debit, credit
  platform::decimal sumapsd, sumapsp;  // of them on opening-balance vouchers
  int64_t brost = 0;                   // postings

  platform::decimal saldo() const { return sumad - sumap; }
  // Debit or credit not zero: the test for writing most rows.
  bool has_turnover() const { return !sumad.is_zero() || !sumap.is_zero(); }
  // Any of the four amounts not zero.
  bool has_any() const { return has_turnover() || !sumapsd.is_zero() || !sumapsp.is_zero(); }
  figures& operator+=(const figures& o);
};

// Amounts of a set of postings that are not in whole units of their field.
struct exact_amounts {
  platform::decimal d, p, od, op;
  exact_amounts& operator+=(const exact_amounts& o) {
    d += o.d, p += o.p, od += o.od, op += o.op;
    return *this;
  }
  // Adds the amounts into the four amounts of `f`.
  void add_to(figures& f) const { f.sumad += d, f.sumap += p, f.sumapsd += od, f.sumapsp += op; }
};

// Sums of a set of postings as the pass keeps them: whole units of the
// amount fields. Combine and read them through `posting_totals`.
struct sums {
  __int128 d = 0, p = 0, od = 0, op = 0;
  int64_t n = 0;
  // Index of the amounts not in whole units (exact decimals), -1 for none.
  int32_t odd = -1;
  // At least one posting with a debit or credit not zero.
  bool nonzero = false;
};

// The sums of the selected postings. Codes are the stored bytes (the
// table's code page), blanks at the end removed; lines are in ascending
// order of position, account and unit (or partner), compared as stored,
// blank-padded, so a code comes before the longer codes that extend it.
class posting_totals {
 public:
  // The lines look into key blocks the object owns: it moves, never copies.
  posting_totals() = default;
  posting_totals(posting_totals&&) = default;
  posting_totals& operator=(posting_totals&&) = default;
  posting_totals(const posting_totals&) = delete;
  posting_totals& operator=(const posting_totals&) = delete;

  struct line {
    std::string_view pozicija;  // empty unless split by position
    std::string_view racun;     // empty in the lines of units()
    std::string_view sifra;     // the unit or partner; empty in the lines of accounts()
    uint32_t code = 0;          // the rank of `sifra` in unit_codes() or partner_codes()
    // The month (1 to 12) when split by month; 1 for the postings dated on
    // the period's first day and 0 for the others when split so; else 0.
    int dio = 0;
    // The postings of "klase 3-8", when they are kept apart.
    bool klase38 = false;
    // Last: the small fields above fill the room the alignment of the sums
    // would leave after the codes, and a line takes 144 bytes, not 160.
    sums s;
  };
  static_assert(sizeof(line) <= 144, "the small fields of a line go before its sums");

  // A line by account and unit (or partner) as the pass keeps it: the
  // account as the index of its line in accounts(), which holds its
  // position, account and date part, and the unit (or partner) as its rank
  // in unit_codes() (or partner_codes()).
  // Its sums are kept in 64 bits: a sum that does not fit is kept as exact
  // amounts beside them (`odd`, as in `sums`), so a line takes 56 bytes.
  struct pair_line {
    int64_t d = 0, p = 0, od = 0, op = 0;  // whole units of the amount fields
    uint32_t n = 0;                        // postings
    int32_t odd = -1;
    uint32_t account = 0;
    uint32_t code = 0;
    bool nonzero = false;

    sums sum() const {
      sums s;
      s.d = d, s.p = p, s.od = od, s.op = op, s.n = n, s.odd = odd, s.nonzero = nonzero;
      return s;
    }
    // The sums of `s` when they fit, else false and nothing changed.
    bool take(const sums& s) {
      auto fits = [](__int128 x) { return x >= INT64_MIN && x <= INT64_MAX; };
      if (!fits(s.d) || !fits(s.p) || !fits(s.od) || !fits(s.op) || s.n > UINT32_MAX)
        return false;
      d = static_cast<int64_t>(s.d), p = static_cast<int64_t>(s.p);
      od = static_cast<int64_t>(s.od), op = static_cast<int64_t>(s.op);
      n = static_cast<uint32_t>(s.n), odd = s.odd, nonzero = s.nonzero;
      return true;
    }
  };
  static_assert(sizeof(pair_line) <= 56);

  // Pair lines the threads of the pass make side by side, each in the place
  // of its own that was counted out for it beforehand, so that no thread
  // waits for the others to copy theirs into one vector. The room for `n`
  // lines comes zeroed from the system up front; every line is made
  // (placement new) before the block is read. Lines a report is done with
  // can go back to the system while it reads the others (let_go).
  class pair_block {
   public:
    pair_block() = default;
    explicit pair_block(size_t n) : room_(n * sizeof(pair_line)), n_(n) {}

    pair_line* data() { return static_cast<pair_line*>(room_.data()); }
    const pair_line* data() const { return static_cast<const pair_line*>(room_.data()); }
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    pair_line& operator[](size_t i) { return data()[i]; }
    const pair_line* begin() const { return data(); }
    const pair_line* end() const { return data() + n_; }
    // The lines before `before` are read no more: the pages they fill go
    // back to the system.
    void let_go(size_t before) {
      before = std::min(before, n_);
      if (before <= gone_) return;
      room_.give_back_before(before * sizeof(pair_line));
      gone_ = before;
    }
    size_t gone() const { return gone_; }

   private:
    static_assert(std::is_trivially_destructible_v<pair_line>);
    platform::page_block room_;
    size_t n_ = 0;
    size_t gone_ = 0;  // lines let go, from the first
  };

  // By account (and position, and date part), one line each.
  const std::vector<line>& accounts() const { return accounts_; }
  // By account and unit, for the postings that have a unit; empty when not
  // split by unit. Made from unit_pairs() when first asked for.
  std::span<const line> by_unit() const { return whole_lines().units; }
  // By account and partner, for the postings that have a partner; empty
  // when not split by partner. Made from partner_pairs() when first asked.
  std::span<const line> by_partner() const { return whole_lines().partners; }
  // The same lines as the pass keeps them, in the same order: a third of
  // the room. Once some of them are let go, by_unit() and by_partner() are
  // no longer to be asked for.
  std::span<const pair_line> unit_pairs() const { return {unit_pairs_.data(), unit_pairs_.size()}; }
  std::span<const pair_line> partner_pairs() const {
    return {partner_pairs_.data(), partner_pairs_.size()};
  }
  // The unit and partner pair lines before these are read no more (a
  // report that builds its rows in account order, and nothing after).
  void let_go_pairs(size_t units_before, size_t partners_before) {
    unit_pairs_.let_go(units_before);
    partner_pairs_.let_go(partners_before);
  }
  // By unit over every account and position, in unit order; empty when not
  // split by unit.
  const std::vector<line>& units() const { return units_; }
  // All selected postings.
  const sums& all() const { return all_; }
  // The postings without a date that every other test takes: in no period,
  // so in none of the lines above; a report says how many it left out.
  const sums& undated() const { return undated_; }
  // The codes of the units and partners of the lines, in code order.
  const std::vector<std::string_view>& unit_codes() const { return unit_codes_; }
  const std::vector<std::string_view>& partner_codes() const { return partner_codes_; }

  // The exact figures of a sum.
  figures value(const sums& s) const;
  // Adds `from` into `into`.
  void add(sums& into, const sums& from);
  // The exact amounts a sum holds beside its whole units; none when it
  // holds none.
  const exact_amounts* exact(const sums& s) const {
    return s.odd < 0 ? nullptr : &odd_[static_cast<size_t>(s.odd)];
  }

  // A stored code as UTF-8.
  std::string utf8(std::string_view raw) const { return page_->to_utf8(raw); }
  const platform::codepage& page() const { return *page_; }

 private:
  friend class totals_builder;
  std::vector<char> account_keys_, unit_keys_, partner_keys_;
  std::vector<line> accounts_, units_;
  pair_block unit_pairs_, partner_pairs_;
  // The pair lines as whole lines, made once when asked for.
  struct whole {
    std::once_flag made;
    std::vector<line> units, partners;
  };
  const whole& whole_lines() const;
  std::unique_ptr<whole> whole_ = std::make_unique<whole>();
  std::vector<std::string_view> unit_codes_, partner_codes_;
  sums all_, undated_;
  std::vector<exact_amounts> odd_;
  int debit_scale_ = 2, credit_scale_ = 2;
  const platform::codepage* page_ = &platform::codepage::cp1250();
};

// Reads the postings (`promet`) once and sums those `s` selects, split as
// `b` asks. Reads the voucher headers (`tem`) for the voucher kind and the
// opening-balance mark when either is needed. Deleted postings and headers
// do not count. Errors: a table not open or lacking a field (not_found), a
// read error of the table, an amount that is not a number (damaged, naming
// the first such record: a report never counts it as zero).
platform::result<posting_totals> total_postings(const app::workspace& ws, const selection& s,
                                                const breakdown& b);

// The bytes of a code typed or shown as UTF-8 in the table's code page; a
// code the page cannot hold matches no posting (nothing).
std::optional<std::string> stored_code(const platform::codepage& page, std::string_view utf8);

}  // namespace reports
