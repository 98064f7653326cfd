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
// merged), so a million postings cost no decimal arithmetic and no
// rounding; an amount stored in an unusual form (more decimals than its
// field declares) is carried exactly beside them. Every
// row of every report is then built from these sums, never by reading the
// postings again.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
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

  // Lines the threads of the pass make side by side, each in the place of
  // its own that was counted out for it beforehand, so that no thread waits
  // for the others to copy theirs into one vector. Room for `n` lines is
  // taken up front; every one of them is made (placement new) before the
  // block is read.
  class line_block {
   public:
    line_block() = default;
    explicit line_block(size_t n) : n_(n) {
      if (n_) p_ = std::allocator<line>().allocate(n_);
    }
    line_block(line_block&& o) noexcept : p_(o.p_), n_(o.n_) { o.p_ = nullptr, o.n_ = 0; }
    line_block& operator=(line_block&& o) noexcept {
      if (this != &o) {
        release();
        p_ = o.p_, n_ = o.n_;
        o.p_ = nullptr, o.n_ = 0;
      }
      return *this;
    }
    line_block(const line_block&) = delete;
    line_block& operator=(const line_block&) = delete;
    ~line_block() { release(); }

    line* data() { return p_; }
    const line* data() const { return p_; }
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    line& operator[](size_t i) { return p_[i]; }
    line* begin() { return p_; }
    line* end() { return p_ + n_; }
    const line* begin() const { return p_; }
    const line* end() const { return p_ + n_; }

   private:
    static_assert(std::is_trivially_destructible_v<line>);
    static_assert(sizeof(line) <= 144, "the small fields of a line go before its sums");
    void release() {
      if (p_) std::allocator<line>().deallocate(p_, n_);
      p_ = nullptr, n_ = 0;
    }
    line* p_ = nullptr;
    size_t n_ = 0;
  };

  // By account (and position, and date part), one line each.
  const std::vector<line>& accounts() const { return accounts_; }
  // By account and unit, for the postings that have a unit; empty when not
  // split by unit.
  std::span<const line> by_unit() const { return {by_unit_.data(), by_unit_.size()}; }
  // By account and partner, for the postings that have a partner; empty
  // when not split by partner.
  std::span<const line> by_partner() const { return {by_partner_.data(), by_partner_.size()}; }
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
  line_block by_unit_, by_partner_;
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
