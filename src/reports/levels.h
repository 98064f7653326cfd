// Account levels of the trial balances: the codes a run prints, their sums
// and the rows under them.
//
// A code is an account number or a prefix of one; it stands for every
// posting whose account begins with it (4 is class 4, 41 group 41, and a
// whole account stands for itself and the longer accounts that extend it).
// A run's codes are every prefix, up to the sum level, of the accounts of
// its postings, and every whole account longer than that. They are built
// here from the totals of the one pass over the postings, in the order of
// the stored codes padded with blanks, so each code comes directly before
// the codes that extend it (9, 92, 922, 9221, 92211, 9222, 93).
//
// What the reports print comes back as plain rows (code, name, level,
// figures, unit and partner rows), so the figures can be checked apart from
// the page.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reports/postings.h"

namespace reports {

// A code or name of a unit or partner as a sub-row shows it: it looks into
// the run's labels (code_labels, each made once), which whatever holds the
// rows keeps alive, rather than a string of its own on each of hundreds of
// thousands of rows. It reads as the std::string it looks into.
class label {
 public:
  label() : s_(&none()) {}
  explicit label(const std::string& s) : s_(&s) {}
  const std::string& str() const { return *s_; }
  operator const std::string&() const { return *s_; }
  std::string_view view() const { return *s_; }
  bool empty() const { return s_->empty(); }
  size_t size() const { return s_->size(); }

  friend bool operator==(const label& a, std::string_view b) { return a.view() == b; }
  friend std::string operator+(const char* a, const label& b) { return a + *b.s_; }
  friend std::string operator+(const std::string& a, const label& b) { return a + *b.s_; }
  friend std::string operator+(std::string&& a, const label& b) { return std::move(a) + *b.s_; }
  friend std::string operator+(const label& a, const char* b) { return *a.s_ + b; }
  friend std::string operator+(const label& a, const std::string& b) { return *a.s_ + b; }
  friend std::ostream& operator<<(std::ostream& os, const label& l);

 private:
  static const std::string& none();
  const std::string* s_;
};

// A unit or partner row under a detailed row, or a row of the unit recap.
struct sub_row {
  label sifra;  // the unit or partner code
  label naziv;
  figures iznosi;
};

// One row of a main table or of the class recap.
struct code_row {
  std::string racun;  // the code
  std::string naziv;
  // The row's level, 1 to 4 (its colours and markup); in the balance by
  // positions the row printer (1 `ubacired0`, 2 `ubacired1`, 3 `ubacired`,
  // 4 `ubacired6`).
  int razina = 0;
  // The row's figures; `brost` is what its count cell shows.
  figures iznosi;
  // The row itself is written; when false only its unit and partner rows
  // are (their sums are not zero while the row's own are).
  bool pisi = true;
  std::vector<sub_row> jedinice, komitenti;
};

struct code_labels;

// The labels the sub-rows of a set of rows look into, kept alive with the
// rows (copies of the rows share them).
struct sub_labels {
  std::shared_ptr<const code_labels> units, partners;
};

// A trial balance as its page shows it.
struct balance {
  std::vector<code_row> retci;    // the main table, in its order
  figures ukupno;                 // every selected posting
  figures bez_datuma;             // selected but without a date: left out
  std::vector<code_row> klase;    // the recap by classes
  std::vector<sub_row> jedinice;  // the recap by units
  figures ukupno_jedinica;        // of the unit rows written
  sub_labels labels;              // the codes and names of the sub-rows
};

// The sums of one code.
struct code_total {
  std::string_view code;
  sums s;                // the postings whose account begins with the code
  int64_t exact = 0;     // the postings whose account is exactly the code
  bool account = false;  // some posting has exactly this account
  // Some posting has exactly this account and a debit or credit not zero.
  bool taken = false;
};

using line_span = std::span<const posting_totals::line>;

// The codes of the account lines `accounts` (in account order, as the
// totals give them) for the sum level `sum_level`, with their sums, in
// print order. Over many accounts the threads of `pool` share the work;
// the codes do not depend on it.
std::vector<code_total> codes_of(posting_totals& t, line_span accounts, int sum_level,
                                 data::fork_join* pool = nullptr);

using pair_span = std::span<const posting_totals::pair_line>;

// Finds the unit (or partner) lines whose account begins with a code, each
// line's account read from the account lines `accounts`. A run asks for its
// codes in print order, so each search moves on from where the last one
// began, in steps that double, and costs about the lines it passes rather
// than a search of every line; a code before the last one asked is
// searched for from the start.
class line_cursor {
 public:
  line_cursor(pair_span lines = {}, line_span accounts = {})
      : lines_(lines), accounts_(accounts) {}
  pair_span of(std::string_view code);
  pair_span lines() const { return lines_; }
  line_span accounts() const { return accounts_; }
  // The account of a line.
  std::string_view racun(const posting_totals::pair_line& ln) const {
    return accounts_[ln.account].racun;
  }
  // The same cursor over the lines from `first` on.
  line_cursor from(size_t first) const { return {lines_.subspan(first), accounts_}; }

 private:
  pair_span lines_;
  line_span accounts_;
  size_t at_ = 0;  // where the lines of the last code asked begin
};

// The codes of the units (or partners) as UTF-8 and their names, by rank,
// each made once for a run.
struct code_labels {
  std::vector<std::string> sifra, naziv;
  code_labels(const posting_totals& t, const std::vector<std::string_view>& codes,
              const std::function<std::string(std::string_view)>& name);
  // A row that looks into these labels: they must outlive it.
  sub_row row(uint32_t rank, const figures& f) const {
    return {label(sifra[rank]), label(naziv[rank]), f};
  }
};

// The unit (or partner) rows under `code`: the sums by unit (or partner),
// in ascending order of the unit (or partner), of the lines whose account
// begins with `code`, those whose figures pass `keep`, with the labels'
// codes and names.
std::vector<sub_row> sub_rows(const posting_totals& t, line_cursor& lines, std::string_view code,
                              const code_labels& labels, bool (*keep)(const figures&));
bool turnover(const figures& f);    // debit or credit not zero
bool any_amount(const figures& f);  // any of the four amounts not zero

// Where the unit and partner rows under the detailed rows come from: the
// lines split by unit and by partner (of a whole run or of one position)
// and their labels; no labels, no such rows.
struct sub_row_source {
  line_cursor units, partners;
  const code_labels* unit_labels = nullptr;
  const code_labels* partner_labels = nullptr;
  // The totals the lines are of, when rows_of is to let the lines go as it
  // makes the rows under them (nothing reads them after it); else none.
  posting_totals* let_go = nullptr;
};

// The row of `c` at `razina`, without its name. A level row (1 to 3) is
// written when it has turnover; a detailed row (4) when its figures pass
// `keep`, and it gets the unit and partner rows of `subs` that pass `keep`.
// Nothing when neither the row nor a row under it would be written, so a
// detailed row whose own sums cancel out still shows its unit rows.
std::optional<code_row> code_row_of(const posting_totals& t, const code_total& c, int razina,
                                    sub_row_source& subs, bool (*keep)(const figures&));

// The rows of `codes`, in their order: row(code, subs) gives a code's row
// or nothing. Over many codes a few threads build them, each over a run of
// codes with its own copy of `subs`; `threads` > 0 asks for that many, 0
// as many as pay off. They run on `pool` when it has as many (the threads
// of the run's pass), else on threads started for them. The rows do not
// depend on it.
std::vector<code_row> rows_of(
    std::span<const code_total> codes, const sub_row_source& subs, int threads,
    const std::function<std::optional<code_row>(const code_total&, sub_row_source&)>& row,
    data::fork_join* pool = nullptr);

// The level of the row of a code of `length` characters in the trial
// balance and its class-order variant, 0 for no row: codes of one to three
// characters are levels 1 to 3 (none in the abbreviated balance); four
// characters depend on the minimum posting level `korminnivo` (1: level 2
// when the sum level is above 4, else 4; 2: level 3, none when abbreviated;
// any other: none); from five characters on level 2 below the sum level
// and level 4 from it on.
int row_level(int length, int sum_level, int korminnivo, bool korskrbilanca);

// The lines of one position (all lines when not split by position).
line_span position_lines(line_span lines, std::string_view pozicija);
// The unit (or partner) lines of one position, their accounts in `accounts`.
pair_span position_lines(pair_span lines, line_span accounts, std::string_view pozicija);

// The eight amounts of a gross row in column order: opening debit and
// credit, turnover debit and credit, total debit and credit, debit balance
// and credit balance (a balance on the other side is nothing).
struct gross_amounts {
  platform::decimal amounts[6];
  std::optional<platform::decimal> debit_balance, credit_balance;
};
gross_amounts gross_of(const figures& f);

}  // namespace reports
