/*
 * Runs a card of ledger postings as a machine driven by events: korak hands each event to its run
 * overload, which works on shared state and fills a reply for the window. Opening reads the
 * opener's records into lines_, orders them into rows_ and sums them; later events move the
 * cursor, hold typed text in pending_, or change order and filter. Before an event moves,
 * re-sorts, filters, deletes or closes, leave checks the typed cell and stores it. A stored change
 * comes back through reread and replace, which keep totals and running balances in step with the
 * table.
 */
#include "ledger/kartica.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "app/activity_log.h"
#include "app/workspace.h"
#include "data/code_match.h"
#include "data/fork_join.h"
#include "data/listed_records.h"
#include "ledger/account_level.h"
#include "ledger/brisipromet.h"
#include "ledger/promet2.h"
#include "ledger/tem.h"
#include "ledger/upis.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/order.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger::kartica {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

// The name that opens the card's breadcrumbs and log lines; a value outside the three kinds gives
// an empty one.
const char* ime(vrsta v) {
  switch (v) {
    case vrsta::racun:
      return "PROMET1";
    case vrsta::komitent:
      return "PROMET11";
    case vrsta::jedinica:
      return "PROMETOJ";
  }
  return "";
}

// enter and the typing event index this table with the column's own number, so the entries must
// stand in the order of kolona. The flag says whether the column takes typing. The last number is
// the john that enter keeps for the choice event, which does nothing when it is 0.
const std::array<opis_kolone, broj_kolona>& kolone() {
  static const std::array<opis_kolone, broj_kolona> c = {{
      {kolona::racun, "račun ", true, 2},
      {kolona::soje, "jedi", true, 3},
      {kolona::poje, "nica", false, 0},
      {kolona::skom, "komi", true, 4},
      {kolona::komitent, "tent", false, 4},
      {kolona::naziv, "dokum.", true, 0},
      {kolona::datum, "datum", true, 0},
      {kolona::napomena, "napomena", true, 0},
      {kolona::ufaifa, "ufa", true, 0},
      {kolona::ifaufa, "ifa", true, 0},
      {kolona::duguje, "duguje", true, 0},
      {kolona::potrazuje, "potražuje", true, 0},
      {kolona::pozicija, "pozicija", true, 5},
      {kolona::vrstakur, "knjiga", true, 0},
  }};
  return c;
}

namespace {

// The posting grid's column of a card's column (the name columns have
// none of their own there but the partner's).
stupac2 shared_column(kolona k) {
  // poje shares the column of its code here; tekst answers for poje itself before it asks this
  // function.
  switch (k) {
    case kolona::racun:
      return stupac2::racun;
    case kolona::soje:
    case kolona::poje:
      return stupac2::soje;
    case kolona::skom:
      return stupac2::skom;
    case kolona::komitent:
      return stupac2::komitent;
    case kolona::naziv:
      return stupac2::naziv;
    case kolona::datum:
      return stupac2::datum;
    case kolona::napomena:
      return stupac2::napomena;
    case kolona::ufaifa:
      return stupac2::ufaifa;
    case kolona::ifaufa:
      return stupac2::ifaufa;
    case kolona::duguje:
      return stupac2::duguje;
    case kolona::potrazuje:
      return stupac2::potrazuje;
    case kolona::pozicija:
      return stupac2::pozicija;
    case kolona::vrstakur:
      return stupac2::vrstakur;
  }
  return stupac2::racun;
}

// Whether column `k` of `a` and `b` holds the same value.
bool same_cell(const promet& a, const promet& b, kolona k) {
  // Codes are compared without blanks on either side, while the two free texts lose only trailing
  // blanks, so a changed indent counts as a change. The two name columns count as the same: they
  // take no typing, so leaving one must not start a store.
  switch (k) {
    case kolona::racun:
      return platform::trimmed(a.racun, platform::spaces_and_tabs) ==
             platform::trimmed(b.racun, platform::spaces_and_tabs);
    case kolona::soje:
      return platform::trimmed(a.soje, platform::spaces_and_tabs) ==
             platform::trimmed(b.soje, platform::spaces_and_tabs);
    case kolona::skom:
      return platform::trimmed(a.skom, platform::spaces_and_tabs) ==
             platform::trimmed(b.skom, platform::spaces_and_tabs);
    case kolona::naziv:
      return platform::trimmed_right(a.naziv, platform::spaces_and_tabs) ==
             platform::trimmed_right(b.naziv, platform::spaces_and_tabs);
    case kolona::datum:
      return a.datum == b.datum;
    case kolona::napomena:
      return platform::trimmed_right(a.napomena, platform::spaces_and_tabs) ==
             platform::trimmed_right(b.napomena, platform::spaces_and_tabs);
    case kolona::ufaifa:
      return a.ufaifa == b.ufaifa;
    case kolona::ifaufa:
      return a.ifaufa == b.ifaufa;
    case kolona::duguje:
      return a.duguje == b.duguje;
    case kolona::potrazuje:
      return a.potrazuje == b.potrazuje;
    case kolona::pozicija:
      return platform::trimmed(a.pozicija, platform::spaces_and_tabs) ==
             platform::trimmed(b.pozicija, platform::spaces_and_tabs);
    case kolona::vrstakur:
      return a.vrstakur == b.vrstakur;
    case kolona::poje:
    case kolona::komitent:
      return true;
  }
  return true;
}

// No line of the card.
constexpr size_t npos_line = static_cast<size_t>(-1);

// Lines summed on one thread; more are shared among a few.
constexpr size_t recount_part = 1024;
// Rows sorted on one thread; more are shared among a few.
constexpr size_t sort_part = 1024;

const decimal& largest_amount() {
  // Typed amounts must lie between minus this value and this value, both included.
  static const decimal d = *decimal::parse("999999999.99");
  return d;
}

// The number a code begins with, for putting codes in order of value. Leading blanks are passed
// over and reading stops at the first character that is not a digit, so " 12A" gives 12 and "A5"
// gives 0. At most 18 digits are taken, which int64_t holds without overflow.
int64_t code_value(std::string_view code) {
  int64_t v = 0;
  size_t i = 0;
  while (i < code.size() && code[i] == ' ') ++i;
  for (int n = 0; i < code.size() && code[i] >= '0' && code[i] <= '9' && n < 18; ++i, ++n)
    v = v * 10 + (code[i] - '0');
  return v;
}

// The width is counted in characters, not bytes, since a letter such as š takes two bytes in
// UTF-8. Text already that long is returned uncut.
std::string padded(const std::string& code, size_t width) {
  std::string out = code;
  const size_t n = platform::char_count(out);
  if (n < width) out.append(width - n, ' ');
  return out;
}

// Comparing two folded texts is blind to case, Croatian letters included. The result is in code
// page 1250, no longer UTF-8, so it is for comparing and not for showing.
std::string folded(std::string_view utf8) {
  const auto& page = platform::codepage::cp1250();
  return page.upper(page.from_utf8_lossy(utf8));
}

// The index orders whose order the card works out from its records' keys:
// those that hold every record, equal keys too. Null for the others, which
// the card walks.
const dbf::tag_def* sortable_tag(const dbf::table& t, const char* tag) {
  for (const auto& d : t.tags())
    if (d.name == tag)
      return d.unique || !d.condition.empty() || !dbf::order::compile(d, t.fields()) ? nullptr : &d;
  return nullptr;
}

// Entries of records in one index order, made on several threads: each
// worker encodes with an order of its own, since an order encodes through
// a buffer it keeps.
class entry_maker {
 public:
  // def and fields are held by reference and must outlive the maker. No order is compiled yet:
  // each worker compiles its own at first use.
  entry_maker(const dbf::tag_def& def, const dbf::layout& fields, size_t workers)
      : def_(def), fields_(fields), by_(workers) {}

  // The entry width; 0 when the order does not compile.
  size_t width() {
    // Worker 0's order answers for all, since all compile from the same definition. The callers
    // ask for the width before the threads start, because they size the entry slots by it.
    if (by_.empty() || !make(0)) return 0;
    return by_[0].o->entry_width();
  }
  // Writes the entry of `r` at `out`; false when the order leaves the
  // record out (or could not be compiled on this worker).
  bool put(size_t worker, const dbf::record_view& r, char* out) {
    if (!make(worker)) return false;
    mine& m = by_[worker];
    // The length is checked before the copy, so an entry cannot run past the slot of width() bytes
    // that the caller has set aside.
    if (!m.o->entry_of(r, m.entry) || m.entry.size() != m.o->entry_width()) return false;
    std::memcpy(out, m.entry.data(), m.entry.size());
    return true;
  }

 private:
  // A worker's order and entry, apart from the others' in memory, since
  // each record's encoding writes them.
  struct alignas(64) mine {
    std::optional<dbf::order> o;
    std::string entry;
  };
  // Works without a lock as long as no two threads use the same worker number at once, for it
  // touches that worker's element alone.
  bool make(size_t worker) {
    if (by_[worker].o) return true;
    auto o = dbf::order::compile(def_, fields_);
    if (!o) return false;
    by_[worker].o.emplace(std::move(*o));
    return true;
  }
  const dbf::tag_def& def_;
  const dbf::layout& fields_;
  std::vector<mine> by_;
};

// Rows sorted by `before` (a strict order in which no two rows are equal,
// so that any sort gives the same result) in parts on a few threads, the
// parts then merged pairwise.
template <class T, class Less>
void sort_shared(platform::large_vector<T>& rows, const Less& before) {
  const size_t n = rows.size();
  // The parts double up to 8 while each would still have at least sort_part rows. For 5000 rows, 2
  // parts of 2500 and 4 of 1250 pass, 8 of 625 do not, so there are 4.
  size_t parts = 1;
  while (parts < 8 && n / (parts * 2) >= sort_part) parts *= 2;
  // The bounds of the k-th run of the given width, the end excluded. Both are cut at n, so the
  // last run may be short or empty.
  auto part = [&](size_t k, size_t width) {
    return std::pair<size_t, size_t>{std::min(n, k * width), std::min(n, (k + 1) * width)};
  };
  if (parts == 1) {
    std::sort(rows.begin(), rows.end(), before);
    return;
  }
  data::fork_join pool(parts);
  // Rounded up, so that the parts together cover all n rows.
  const size_t each = (n + parts - 1) / parts;
  pool.run(parts, [&](size_t, size_t k) {
    auto [from, to] = part(k, each);
    std::sort(rows.begin() + static_cast<ptrdiff_t>(from),
              rows.begin() + static_cast<ptrdiff_t>(to), before);
  });
  platform::large_vector<T> other(n);
  // Sorted runs double in length with each pass. With 5000 rows in 4 parts, runs of 1250 are
  // merged as 2 pairs, runs of 2500 as 1 pair, and at width 5000 the loop ends.
  for (size_t width = each; width < n; width *= 2) {
    const size_t pairs = (n + 2 * width - 1) / (2 * width);
    pool.run(pairs, [&](size_t, size_t k) {
      auto [from, mid] = part(2 * k, width);
      // The second run begins where the first ends, so mid serves for both. A run left without a
      // partner is merged with an empty one, which copies it.
      auto [mid2, to] = part(2 * k + 1, width);
      (void)mid2;
      std::merge(
          rows.begin() + static_cast<ptrdiff_t>(from), rows.begin() + static_cast<ptrdiff_t>(mid),
          rows.begin() + static_cast<ptrdiff_t>(mid), rows.begin() + static_cast<ptrdiff_t>(to),
          other.begin() + static_cast<ptrdiff_t>(from), before);
    });
    // The pairs cover every row, so other is complete. After the swap rows holds the longer runs
    // for the next pass and, at the end, the result.
    rows.swap(other);
  }
}

}  // namespace

// Looks for the next posting whose account begins with racun or whose naziv contains the given
// text, whichever is given; either match is enough. Gives the row's place, or -1 when nothing
// matches, both texts are blank or there are no rows.
int trazi(int n, const std::function<const promet&(int)>& stavka, int od, std::string_view racun,
          std::string_view naziv) {
  const std::string a = folded(platform::trimmed(racun, platform::spaces_and_tabs)),
                    b = folded(platform::trimmed(naziv, platform::spaces_and_tabs));
  if ((a.empty() && b.empty()) || n <= 0) return -1;
  for (int step = 1; step <= n; ++step) {
    // The search starts after od, wraps round and tries od itself last: with n = 5 and od = 3 the
    // rows are 4, 0, 1, 2, 3. A negative od starts at row 0.
    const int i = ((od < 0 ? -1 : od) + step) % n;
    const promet& p = stavka(i);
    // rfind from place 0 is a test of the beginning only: "12" finds account 1200 but not 3120.
    if (!a.empty() &&
        folded(platform::trimmed(p.racun, platform::spaces_and_tabs)).rfind(a, 0) == 0)
      return i;
    if (!b.empty() && folded(p.naziv).find(b) != std::string::npos) return i;
  }
  return -1;
}

stroj::stroj(app::workspace& ws, otvaranje o, okolina e)
    : ws_(ws), o_(std::move(o)), env_(std::move(e)), imena_(std::in_place, ws) {
  // The account is kept as the opener gave it, for the exact match in read_lines, before o_.racun
  // loses its blanks for every other use.
  named_account_ = o_.racun;
  o_.racun = platform::trimmed(o_.racun, platform::spaces_and_tabs);
}

// The record under the cursor, or 0 when there is none; the callers rely on 0 being no record.
uint32_t stroj::recno() const {
  return cur_ >= 0 && cur_ < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(cur_)] : 0;
}

std::vector<uint32_t> stroj::recnos() const { return rows_; }

// The posting in a row, read from the table at first need and kept by record number in shown_. The
// reference points into that cache, so it lasts only until the cache is emptied or the record is
// erased from it: copy the posting to keep it across another call. A row outside the card gives an
// empty posting.
const promet& stroj::stavka(int red) {
  static const promet none;
  if (red < 0 || red >= static_cast<int>(rows_.size())) return none;
  const uint32_t n = rows_[static_cast<size_t>(red)];
  if (auto it = shown_.find(n); it != shown_.end()) return it->second;
  // Rows are read as they are shown; a few screens of them are kept.
  if (shown_.size() >= 4096) shown_.clear();
  // If the record cannot be read, the posting carries just its record number, and that is what the
  // cache keeps.
  promet p;
  p.recno = n;
  if (auto t = ws_.tables.require("promet"); t && fields_) {
    if (auto r = (*t)->peek(n)) p = fields_->read(*r);
  }
  return shown_.emplace(n, std::move(p)).first->second;
}

// The order chosen in kortagpromet, 1 to 12. Any other value gives 0, the order of the opener's
// list, and so does the card of vrsta::jedinica whatever the setting says.
int stroj::order() const {
  if (o_.v == vrsta::jedinica) return 0;
  const int64_t k = platform::whole_part(ws_.settings.kortagpromet);
  return k >= 1 && k <= 12 ? static_cast<int>(k) : 0;
}

// Whether a line enters the totals and balances. The other two cards count every line that is not
// deleted; the account card counts only lines on its account and, when a partner is chosen, only
// that partner's. selection, recount and replace all rest on this one rule, so a change here
// reaches the rows and the sums together.
bool stroj::counted(const linija& l) const {
  if (l.deleted) return false;
  if (o_.v != vrsta::racun) return true;
  return l.on_account && (partner_.empty() || l.skom == partner_id_);
}

std::vector<size_t> stroj::selection() const {
  std::vector<size_t> out;
  const uint32_t here = recno();
  for (size_t i = 0; i < lines_.size(); ++i) {
    const linija& l = lines_[i];
    // A line just moved off the card stays visible while the cursor is on it, though it no longer
    // counts; clearing dropped_ before the next sort lets it go.
    if (counted(l) || (dropped_ && l.recno == here && !l.deleted)) out.push_back(i);
  }
  return out;
}

// Gives each distinct partner code a small number, so that lines compare numbers instead of texts.
// 0 stands for a blank code, and a new code takes the next free place in codes.
uint32_t stroj::partner_codes::id(std::string_view code) {
  if (code.empty()) return 0;
  // Neighbouring postings often share a partner; a repeat of the last code is answered without a
  // lookup.
  if (code == codes[last]) return last;
  auto [it, added] = ids.try_emplace(std::string(code), static_cast<uint32_t>(codes.size()));
  if (added) codes.push_back(it->first);
  return last = it->second;
}

// Finds a line's place by record number with a binary search: in lines_ itself when it stands in
// record order, else in the sorted pairs of by_recno_. Gives npos_line for a record that is not on
// the card.
size_t stroj::line_of(uint32_t recno) const {
  if (in_record_order_) {
    auto it = std::lower_bound(lines_.begin(), lines_.end(), recno,
                               [](const linija& l, uint32_t n) { return l.recno < n; });
    return it != lines_.end() && it->recno == recno ? static_cast<size_t>(it - lines_.begin())
                                                    : npos_line;
  }
  // The pair with 0 is the lowest one possible for this record, so the search lands on the
  // record's entry whatever its place is.
  auto it =
      std::lower_bound(by_recno_.begin(), by_recno_.end(), std::pair<uint32_t, uint32_t>{recno, 0});
  return it != by_recno_.end() && it->first == recno ? it->second : npos_line;
}

// The one entrance for events. When a step fails only its status comes back, and messages already
// gathered in the reply go with it.
result<odziv> stroj::korak(const dogadjaj& d) {
  odziv o;
  status st = std::visit([&](const auto& e) { return run(e, o); }, d);
  if (!st.ok()) return st;
  return o;
}

// Takes from a record what the sums and the filter need, and gives false when an amount is not a
// number. recno and rb1 are left as they are, which reread relies on. The partner numbers go to
// the caller's codes, so several threads can fill lines at once, each with codes of its own.
bool stroj::fill(linija& l, const dbf::record_view& r, partner_codes& codes) const {
  auto bare = [](std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\0')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.remove_suffix(1);
    return v;
  };
  l.deleted = r.deleted();
  // Both sides are bytes in the table's code page; blanks and zero bytes round the stored value do
  // not count.
  l.on_account = fld_racun_ >= 0 && bare(r.raw(fld_racun_)) == account_bytes_;
  l.skom = fld_skom_ >= 0 ? codes.id(bare(r.raw(fld_skom_))) : 0;
  bool d_ok = true, p_ok = true;
  l.duguje = fld_duguje_ >= 0 ? r.number(fld_duguje_, &d_ok) : decimal();
  l.potrazuje = fld_potrazuje_ >= 0 ? r.number(fld_potrazuje_, &p_ok) : decimal();
  return d_ok && p_ok;
}

// Makes one line for each record in given, at the same place, and notes which amounts could not be
// read. The caller passes no record twice. Deleted records keep their place here with the mark
// set, and opening takes them out afterwards.
status stroj::read_lines(const std::vector<uint32_t>& given) {
  auto t = ws_.tables.require("promet");
  if (!t) return t.error();
  if (auto st = (*t)->refresh(); !st.ok()) return st;
  const dbf::layout& l = (*t)->fields();
  fields_.emplace(l);
  fld_racun_ = l.find("racun");
  fld_skom_ = l.find("skom");
  fld_duguje_ = l.find("duguje");
  fld_potrazuje_ = l.find("potrazuje");
  account_bytes_ = l.page().from_utf8_lossy(o_.racun);
  // The line numbers of partners refer to this list, so it starts anew together with the lines.
  partners_ = {};
  const uint32_t count = (*t)->count();
  lines_.assign(given.size(), linija{});
  std::vector<char> read(given.size(), 0);  // bytes: set from several threads
  std::vector<char> bad(given.size(), 0);
  // The lines are read in record order a run at a time, shared among a
  // few threads; a number the table lacks is refused below as a read of it
  // alone refuses it. A list in record order within the table (as the
  // chart gives it) is read as it stands.
  bool in_order = true;
  // The numbers must rise strictly and lie within the table. With 10 records {3, 7, 9} passes,
  // while {7, 3} and {3, 12} do not.
  for (size_t i = 0; i < given.size() && in_order; ++i)
    in_order = given[i] >= 1 && given[i] <= count && (i == 0 || given[i - 1] < given[i]);
  std::vector<uint32_t> recnos, place;
  if (!in_order) {
    std::vector<std::pair<uint32_t, uint32_t>> by_record;  // record, place in `given`
    by_record.reserve(given.size());
    for (size_t i = 0; i < given.size(); ++i)
      if (given[i] >= 1 && given[i] <= count)
        by_record.push_back({given[i], static_cast<uint32_t>(i)});
    std::sort(by_record.begin(), by_record.end());
    recnos.resize(by_record.size());
    place.resize(by_record.size());
    // recnos is what is read and place says where each result belongs: given {9, 4} becomes recnos
    // {4, 9} with places {1, 0}.
    for (size_t i = 0; i < by_record.size(); ++i) {
      recnos[i] = by_record[i].first;
      place[i] = by_record[i].second;
    }
  }
  const std::vector<uint32_t>& list = in_order ? given : recnos;
  const size_t workers = data::listed_workers(list.size());
  // The entries of the card's index order, so that the first rows are put
  // in order without another pass.
  open_keys_.reset();
  std::optional<entry_maker> keys;
  if (const char* tag = redoslijed_poretka(order()))
    if (const dbf::tag_def* def = sortable_tag(**t, tag)) {
      keys.emplace(*def, l, workers);
      // A width of 0 means the order gave no entries; open_keys_ then stays empty and the rows are
      // ordered in another way.
      if (const size_t width = keys->width()) {
        open_keys_.emplace();
        open_keys_->tag = tag;
        open_keys_->width = width;
        // One slot of width bytes for each line, found by the line's place, so the threads write
        // side by side without touching each other's.
        open_keys_->bytes.assign(given.size() * width, '\0');
        open_keys_->in.assign(given.size(), 0);
      }
    }
  auto key = [&](size_t w, size_t i, const dbf::record_view& r) {
    if (open_keys_)
      open_keys_->in[i] = keys->put(w, r, open_keys_->bytes.data() + i * open_keys_->width);
  };
  // A posting the opener named that is not the card's leaves the card with
  // the deleted ones.
  std::optional<data::exact_code> named;
  if (o_.samo_na_racunu && o_.v == vrsta::racun) {
    // The match uses the account with the blanks the opener gave it, not the trimmed one.
    auto h = data::exact_code::of(**t, "racun", named_account_);
    if (!h) return h.error();
    named = std::move(*h);
  }
  auto sift = [&](size_t i, const dbf::record_view& r) {
    if (named && !named->holds(r)) lines_[i].deleted = true;
  };
  {
    // Each worker numbers the partner codes it meets; the numbers become
    // the card's when the pass is over.
    struct alignas(64) worker_codes {
      partner_codes c;
    };
    std::vector<worker_codes> codes(workers);
    std::vector<uint8_t> worker_of(given.size(), 0);
    status st =
        data::each_listed_at(**t, list, [&](size_t w, size_t at, const dbf::record_view& r) {
          const size_t i = in_order ? at : place[at];
          if (!fill(lines_[i], r, codes[w].c)) bad[i] = 1;
          key(w, i, r);
          sift(i, r);
          worker_of[i] = static_cast<uint8_t>(w);
          read[i] = 1;
        });
    if (!st.ok()) return st;
    // Turns a worker's own partner numbers into the card's. If worker 1 knows a code as 1 and the
    // card has it as 3, to_card[1][1] is 3.
    std::vector<std::vector<uint32_t>> to_card(workers);
    for (size_t w = 0; w < workers; ++w)
      for (const std::string& c : codes[w].c.codes) to_card[w].push_back(partners_.id(c));
    // Lines the pass did not reach have no worker's number to translate; the loop below numbers
    // them straight in partners_.
    for (size_t i = 0; i < given.size(); ++i)
      if (read[i]) lines_[i].skom = to_card[worker_of[i]][lines_[i].skom];
  }
  for (size_t i = 0; i < given.size(); ++i) {
    lines_[i].recno = given[i];
    // What is left was not read in the pass, such as a number beyond the table. It is read alone,
    // so that its own error comes back and ends the opening.
    if (read[i]) continue;
    auto r = (*t)->peek(given[i]);
    if (!r) return r.error();
    if (!fill(lines_[i], *r, partners_)) bad[i] = 1;
    // The pass is over, so worker 0's order is free to use here.
    key(0, i, *r);
    sift(i, *r);
  }
  los_iznos_ = 0;
  losih_iznosa_ = 0;
  // Counts the lines with a bad amount and finds the lowest record number among them for the
  // message. Lines marked deleted, also those that are not the card's, are not reported.
  for (size_t i = 0; i < given.size(); ++i)
    if (bad[i] && !lines_[i].deleted) {
      if (losih_iznosa_++ == 0 || given[i] < los_iznos_) los_iznos_ = given[i];
    }
  return {};
}

namespace {

// Record numbers up to this are told apart by a mark each (a few MiB at
// most); beyond, by a hash.
constexpr uint32_t seen_by_mark = 1u << 26;

}  // namespace

// Builds the whole card, in an order that matters: the lines are read and numbered, the deleted
// ones taken out, and only then are the lookup by record, the partner list, the rows and the sums
// made, since all of these refer to places in lines_.
status stroj::run(const otvori&, odziv& o) {
  app::breadcrumb mrvica(ws_, std::string(ime(o_.v)) + ".Init.");
  // The lines are read once; their running numbers are their places in the
  // opener's list. Ascending, as the chart gives them, no number comes
  // twice and each running number is the line's place.
  const bool ascending = std::adjacent_find(o_.stavke.begin(), o_.stavke.end(),
                                            std::greater_equal<uint32_t>()) == o_.stavke.end();
  std::vector<uint32_t> given;
  std::vector<int64_t> rb1;
  if (!ascending) {
    given.reserve(o_.stavke.size());
    rb1.reserve(o_.stavke.size());
    // The running number is the place in the full list, repeats included: {5, 5, 3} keeps 5 with
    // number 1 and 3 with number 3.
    auto keep = [&](size_t i) {
      given.push_back(o_.stavke[i]);
      rb1.push_back(static_cast<int64_t>(i) + 1);
    };
    // The list has at least two numbers here, since a shorter one counts as ascending; so there is
    // a highest one.
    const uint32_t highest = *std::max_element(o_.stavke.begin(), o_.stavke.end());
    if (highest <= seen_by_mark) {
      // A mark for each record number: a million lines of a table of
      // millions are told apart without a hash of each.
      std::vector<bool> seen(static_cast<size_t>(highest) + 1, false);
      for (size_t i = 0; i < o_.stavke.size(); ++i)
        if (!seen[o_.stavke[i]]) {
          seen[o_.stavke[i]] = true;
          keep(i);
        }
    } else {
      std::unordered_map<uint32_t, bool> seen;
      seen.reserve(o_.stavke.size());
      for (size_t i = 0; i < o_.stavke.size(); ++i)
        if (seen.emplace(o_.stavke[i], true).second) keep(i);
    }
  }
  shown_.clear();
  if (auto st = read_lines(ascending ? o_.stavke : given); !st.ok()) return st;
  // A bad amount does not stop the opening; the user is told how many there are and the lowest
  // record.
  if (losih_iznosa_ > 0)
    o.poruke.push_back({poruka::vrsta::obavijest, iznos_nije_broj(los_iznos_, losih_iznosa_), ""});
  for (size_t i = 0; i < lines_.size(); ++i)
    lines_[i].rb1 = ascending ? static_cast<int64_t>(i) + 1 : rb1[i];
  // The deleted lines leave the card, their entries with them.
  size_t kept = 0;
  // The kept lines move forward over the gaps but keep their running numbers, which may therefore
  // skip. An index entry is found by its line's place and must move with it.
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].deleted) continue;
    if (kept != i) {
      lines_[kept] = lines_[i];
      if (open_keys_) {
        const size_t w = open_keys_->width;
        std::memcpy(open_keys_->bytes.data() + kept * w, open_keys_->bytes.data() + i * w, w);
        open_keys_->in[kept] = open_keys_->in[i];
      }
    }
    ++kept;
  }
  lines_.resize(kept);
  by_recno_.clear();
  in_record_order_ = ascending;
  if (!ascending) {
    by_recno_.reserve(lines_.size());
    // Made after the deleted lines are gone, as the pairs hold the final places.
    for (size_t i = 0; i < lines_.size(); ++i)
      by_recno_.push_back({lines_[i].recno, static_cast<uint32_t>(i)});
    std::sort(by_recno_.begin(), by_recno_.end());
  }
  partner_.clear();
  partner_bytes_.clear();
  partner_id_ = 0;
  if (o_.v == vrsta::racun) build_partner_list();
  labels_ = {};
  labels_.imedok = o_.imedok;
  labels_.label5 = "saldo";
  // Every line the opener gave, the account card's lines on another
  // account too, as the rows were before any edit.
  std::vector<size_t> all(lines_.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  status ordered = order_rows(all);
  // The entries match the lines only as they were just read. After an edit they would put rows by
  // old keys, so they are dropped now, also when ordering failed.
  open_keys_.reset();
  if (!ordered.ok()) return ordered;
  // No record has number 0, so the cursor goes to the first row.
  recount(0);
  o.retci = true;
  // Without rows there is nothing to arrive at, but the totals must still be shown.
  if (rows_.empty()) {
    show_labels();
    return {};
  }
  return arrive(0, kolona::racun, o);
}

// Makes the rows and the sums again and leaves the cursor on record keep if it is still shown,
// else on the first row.
status stroj::sort(uint32_t keep) {
  if (auto st = order_rows(selection()); !st.ok()) return st;
  recount(keep);
  return {};
}

// Fills rows_ with the record numbers of the given lines in the chosen order, and saldo_ with a
// balance for each row. Under order 0 saldo_ stays empty. The keys are tried from the records
// first, then by walking the table's index.
status stroj::order_rows(const std::vector<size_t>& shown) {
  const int k = order();
  rows_.clear();
  saldo_.clear();
  rows_.reserve(shown.size());
  if (k == 0) {
    for (size_t i : shown) rows_.push_back(lines_[i].recno);
    return {};
  }
  const char* tag = redoslijed_poretka(k);
  if (!tag) {
    // By the order keys (numbered for showing where they are missing) and
    // by record: the lines themselves are read.
    std::vector<uint32_t> given;
    given.reserve(shown.size());
    for (size_t i : shown) given.push_back(lines_[i].recno);
    if (k == 12) std::sort(given.begin(), given.end());
    auto sorted = poredak_stavki(ws_, given, k);
    if (!sorted) return sorted.error();
    saldo_.reserve(sorted->size());
    for (const auto& r : *sorted) {
      // The two lists are filled in step: a row's balance stands at the same place as its record.
      rows_.push_back(r.stavka.recno);
      saldo_.push_back(r.saldo);
    }
    return {};
  }
  // Where each row's group begins, and each row's line.
  std::vector<uint32_t> group, line;
  group.reserve(shown.size());
  line.reserve(shown.size());
  auto keyed = rows_by_keys(tag, shown, group, line);
  if (!keyed) return keyed.error();
  // False means this order cannot be worked out from keys; rows_, group and line are then still
  // empty, so the other way starts clean.
  if (!*keyed)
    if (auto st = rows_by_order(tag, shown, group, line); !st.ok()) return st;
  // The group's balance, or the running balance of the groups up to it.
  auto amount = [&](size_t row) {
    const linija& l = lines_[line[row]];
    return l.duguje - l.potrazuje;
  };
  const bool same_key = saldo_istog_kljuca(k);
  decimal running;
  saldo_.resize(rows_.size());
  // Goes group by group, and all rows of a group get one figure. Amounts 50 and 20 under one key
  // and -30 under the next give 70, 70, -30 when the balance is per key, and 70, 70, 40 when it
  // runs on.
  for (size_t i = 0; i < rows_.size();) {
    size_t j = i;
    decimal sum;
    while (j < rows_.size() && group[j] == group[i]) sum += amount(j++);
    running += sum;
    for (size_t q = i; q < j; ++q) saldo_[q] = same_key ? sum : running;
    i = j;
  }
  return {};
}

// Orders the rows by sorting index entries made from the records, without the table's index. Gives
// false, with nothing added, when the order is not one that sortable_tag allows or has no width.
// Otherwise it fills rows_, group and line in step.
result<bool> stroj::rows_by_keys(const char* tag, const std::vector<size_t>& shown,
                                 std::vector<uint32_t>& group, std::vector<uint32_t>& line) {
  auto t = ws_.tables.require("promet");
  if (!t) return t.error();
  const uint32_t count = (*t)->count();
  // Each candidate row: its line, and its entry in `e` by `at` (the
  // line's place when the entries came with the lines, else the record's
  // place in the list read here).
  struct candidate {
    uint64_t head;  // the entry's first eight bytes, for quick comparing
    uint32_t at;
    uint32_t line;
  };
  platform::large_vector<candidate> rows;
  entries read;
  // The entries made while opening serve only for the order they were made in; for another one the
  // records are read again.
  const entries* e = open_keys_ && open_keys_->tag == tag ? &*open_keys_ : nullptr;
  if (e) {
    // The lines were read from the table as it stands.
    rows.reserve(shown.size());
    // Here an entry stands at its line's place, so at and line are the same number. Records the
    // order leaves out get no row.
    for (size_t i : shown)
      if (e->in[i]) rows.push_back({0, static_cast<uint32_t>(i), static_cast<uint32_t>(i)});
  } else {
    const dbf::tag_def* def = sortable_tag(**t, tag);
    if (!def) return false;
    // The records within the table, ascending, with their lines.
    std::vector<std::pair<uint32_t, uint32_t>> listed;  // record, line
    listed.reserve(shown.size());
    for (size_t i : shown)
      if (lines_[i].recno >= 1 && lines_[i].recno <= count)
        listed.push_back({lines_[i].recno, static_cast<uint32_t>(i)});
    if (!std::is_sorted(listed.begin(), listed.end())) std::sort(listed.begin(), listed.end());
    // One row for a record, even if it were listed twice; the pass below also wants its records
    // ascending.
    listed.erase(std::unique(listed.begin(), listed.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 listed.end());
    std::vector<uint32_t> recnos(listed.size());
    for (size_t i = 0; i < listed.size(); ++i) recnos[i] = listed[i].first;
    entry_maker keys(*def, (*t)->fields(), data::listed_workers(recnos.size()));
    read.width = keys.width();
    if (read.width == 0) return false;
    read.bytes.assign(recnos.size() * read.width, '\0');
    read.in.assign(recnos.size(), 0);
    status st =
        data::each_listed_at(**t, recnos, [&](size_t w, size_t at, const dbf::record_view& r) {
          read.in[at] = keys.put(w, r, read.bytes.data() + at * read.width);
        });
    if (!st.ok()) return st;
    rows.reserve(recnos.size());
    // Here at is the place in the list just read, and the line comes from the pair beside it.
    for (size_t at = 0; at < recnos.size(); ++at)
      if (read.in[at]) rows.push_back({0, static_cast<uint32_t>(at), listed[at].second});
    e = &read;
  }
  // The entries in ascending order, as the order keeps them. The bytes
  // every entry begins with (a card's account, under the order by account)
  // tell none apart: each row's quick bytes are the eight after them.
  const size_t ew = e->width, kw = ew - 4;
  auto entry = [&](uint32_t at) { return std::string_view(e->bytes.data() + size_t{at} * ew, ew); };
  size_t common = rows.empty() ? 0 : ew;
  // Every entry is compared with the first, and the shared length can only shrink: with 12 bytes
  // shared so far and a difference at byte 9, it becomes 9. At 0 there is nothing left to find.
  for (size_t i = 1; i < rows.size() && common > 0; ++i) {
    const std::string_view a = entry(rows[0].at), b = entry(rows[i].at);
    size_t q = 0;
    while (q < common && a[q] == b[q]) ++q;
    common = q;
  }
  // The first byte goes to the highest place, so comparing two numbers gives the same answer as
  // comparing the bytes in order. Past the entry's end zeros are put in: with two bytes 01 02
  // left, head is 0x0102000000000000.
  for (candidate& c : rows) {
    const std::string_view b = entry(c.at);
    for (size_t q = common; q < common + 8; ++q)
      c.head = c.head << 8 | (q < ew ? static_cast<uint8_t>(b[q]) : 0);
  }
  // Most pairs should be settled by head alone; only equal heads reach the bytes after it. If the
  // entry ends within those eight bytes, no rest remains to compare.
  auto before = [&](const candidate& a, const candidate& b) {
    if (a.head != b.head) return a.head < b.head;
    return ew > common + 8 && entry(a.at).substr(common + 8) < entry(b.at).substr(common + 8);
  };
  // Rows already in order are left alone, which spares the sort and its threads.
  if (!std::is_sorted(rows.begin(), rows.end(), before)) sort_shared(rows, before);
  // Keys the same in the bytes every entry begins with are compared no
  // further.
  const size_t from = std::min(common, kw);
  std::string_view last;
  for (const candidate& c : rows) {
    const std::string_view key = entry(c.at).substr(from, kw - from);
    // A group is named by the place of its first row: keys A, A, B give 0, 0, 2. For the first row
    // nothing precedes it, so last is not asked.
    group.push_back(rows_.empty() || key != last ? static_cast<uint32_t>(rows_.size())
                                                 : group.back());
    last = key;
    rows_.push_back(lines_[c.line].recno);
    line.push_back(c.line);
  }
  return true;
}

// Used when the keys could not be sorted directly. A line whose record the index does not hold
// gets no row.
status stroj::rows_by_order(const char* tag, const std::vector<size_t>& shown,
                            std::vector<uint32_t>& group, std::vector<uint32_t>& line) {
  // The table's index order of the key, with the card's lines picked out:
  // equal keys stand in record order, as the order keeps them.
  auto t = ws_.tables.require("promet");
  if (!t) return t.error();
  auto by = (*t)->order_of(tag);
  if (!by) return by.error();
  const dbf::order& ord = **by;
  const uint32_t count = (*t)->count();
  // Each record's line and one, 0 for the records the card does not show.
  std::vector<uint32_t> wanted(static_cast<size_t>(count) + 1, 0);
  size_t wanted_n = 0;
  for (size_t i : shown) {
    const uint32_t n = lines_[i].recno;
    // The first line given for a record is the one kept; wanted_n counts records, not lines, so
    // the walk knows when it is done.
    if (n >= 1 && n <= count && !wanted[n]) {
      wanted[n] = static_cast<uint32_t>(i) + 1;
      ++wanted_n;
    }
  }
  const size_t kw = ord.key_width();
  std::string_view last;
  // Stops as soon as every wanted record is found; without that a short card would walk the whole
  // index.
  for (auto p = ord.begin(); p != ord.end() && rows_.size() < wanted_n; p = ord.next(p)) {
    const uint32_t n = ord.recno_at(p);
    // The bound comes first, since wanted has no place for a number above count.
    if (n > count || !wanted[n]) continue;
    const std::string_view key = ord.at(p).substr(0, kw);
    group.push_back(rows_.empty() || key != last ? static_cast<uint32_t>(rows_.size())
                                                 : group.back());
    last = key;
    rows_.push_back(n);
    line.push_back(wanted[n] - 1);
  }
  return {};
}

// Works out totals_ and prefix_ from all the lines, and puts the cursor on record keep. prefix_[n]
// is the balance of the counted lines whose running number is at most n, which is what running
// looks up. It must follow every change of the filter or the rows; replace does the smaller work
// of one changed line.
void stroj::recount(uint32_t keep) {
  // The lines are summed a part at a time on a few threads, the parts'
  // sums added in order after: the sums are exact, so they are what one
  // pass over the lines gives.
  const size_t n = lines_.size();
  // Up to 2047 lines are one part and use no threads; 5000 lines make 4 parts, and there are never
  // more than 8.
  const size_t parts = std::clamp<size_t>(n / recount_part, 1, 8);
  const size_t each = (n + parts - 1) / parts;
  std::optional<data::fork_join> pool;
  // The pool is made at the first shared step and used again by the later ones; with one part the
  // work runs in place.
  auto run = [&](const std::function<void(size_t)>& part) {
    if (parts == 1) return part(0);
    if (!pool) pool.emplace(parts);
    pool->run(parts, [&](size_t, size_t k) { part(k); });
  };
  std::vector<zbroj> sums(parts);
  std::vector<int64_t> tops(parts, 0);
  run([&](size_t k) {
    zbroj sum;
    int64_t highest = 0;
    for (size_t i = k * each; i < std::min(n, (k + 1) * each); ++i) {
      const linija& l = lines_[i];
      // Taken over every line, also those that do not count, so that each running number has a
      // place in prefix_.
      highest = std::max(highest, l.rb1);
      if (!counted(l)) continue;
      ++sum.stavki;
      sum.duguje += l.duguje;
      sum.potrazuje += l.potrazuje;
    }
    sums[k] = sum;
    tops[k] = highest;
  });
  totals_ = {};
  int64_t top = 0;
  for (size_t k = 0; k < parts; ++k) {
    totals_.stavki += sums[k].stavki;
    totals_.duguje += sums[k].duguje;
    totals_.potrazuje += sums[k].potrazuje;
    top = std::max(top, tops[k]);
  }
  // Running numbers start at 1, so place 0 is the balance before any line and stays zero.
  prefix_.assign(static_cast<size_t>(top) + 1, decimal());
  // Each line's balance at its running number (the numbers differ), then
  // the sums up to each number: within each part, and the parts before it
  // added.
  run([&](size_t k) {
    for (size_t i = k * each; i < std::min(n, (k + 1) * each); ++i) {
      const linija& l = lines_[i];
      if (counted(l)) prefix_[static_cast<size_t>(l.rb1)] += l.duguje - l.potrazuje;
    }
  });
  // The sums are made in two steps. With amounts 0, 5, 3, -2 in two parts, each part alone gives
  // 0, 5 and 3, 1; the second part then gets the 5 that ends the first, which makes 0, 5, 8, 6.
  const size_t m = prefix_.size(), span = (m + parts - 1) / parts;
  std::vector<decimal> before(parts);
  run([&](size_t k) {
    // Starts at the part's second place, so that no thread reads a value another one is changing.
    for (size_t i = k * span + 1; i < std::min(m, (k + 1) * span); ++i)
      prefix_[i] += prefix_[i - 1];
  });
  // The last place of a part holds that part's own sum, so before[k] becomes the sum of all parts
  // ahead of k. This must be done before the next step changes those places.
  for (size_t k = 1; k < parts; ++k) {
    const size_t from = (k - 1) * span, to = std::min(m, k * span);
    before[k] = from < to ? before[k - 1] + prefix_[to - 1] : before[k - 1];
  }
  run([&](size_t k) {
    if (k == 0) return;
    for (size_t i = k * span; i < std::min(m, (k + 1) * span); ++i) prefix_[i] += before[k];
  });
  // -1 remains only when the card has no rows.
  cur_ = -1;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i] == keep) cur_ = static_cast<int>(i);
  if (cur_ < 0 && !rows_.empty()) cur_ = 0;
}

// The balance up to a running number. Numbers outside the range are held to its ends: below 0
// gives the zero at place 0, above the highest gives the final balance.
decimal stroj::running(int64_t rb1) const {
  if (prefix_.empty()) return decimal();
  const size_t i = std::min(static_cast<size_t>(std::max<int64_t>(rb1, 0)), prefix_.size() - 1);
  return prefix_[i];
}

// Brings the labels in line with the totals and the current row. Without a current row just the
// first two are set and the rest stay as they were.
void stroj::show_labels() {
  labels_.imedok = o_.imedok;
  labels_.ukupno = totals_;
  if (cur_ < 0) return;
  const promet& p = stavka(cur_);
  labels_.imetem = platform::trimmed(kojitem(ws_, p.codedok), platform::spaces_and_tabs);
  const size_t at = line_of(p.recno);
  // A posting that is not among the lines gets number 0 and with it a zero balance.
  const int64_t rb1 = at == npos_line ? 0 : lines_[at].rb1;
  // Under a key order the account card shows the balance that belongs to the row in that order,
  // with a caption to match. In all other cases it is the running balance in the order of the
  // opener's list.
  if (o_.v == vrsta::racun && order() != 0) {
    labels_.saldo1 = saldo_u(cur_);
    labels_.label5 = natpis_salda(order(), p);
  } else {
    labels_.saldo1 = running(rb1);
  }
  if (o_.v != vrsta::jedinica) labels_.pozicija = imena_->pozicija(p.pozicija);
  if (o_.v == vrsta::komitent) {
    labels_.konto = imena_->racun(p.racun);
    labels_.oje = imena_->jedinica(p.soje);
  }
}

// Puts the cursor in a cell. entry_ takes the posting as it is now, against which leave later
// compares, and anything typed but not stored is dropped, so leave must come before this.
void stroj::enter(int red, kolona k) {
  col_ = k;
  const int john = kolone()[static_cast<size_t>(k)].john;
  if (john >= 0) john_ = john;
  if (red < 0) return;
  entry_ = stavka(red);
  pending_.reset();
  if (k == kolona::racun) {
    labels_.konto = imena_->racun(entry_->racun);
    // The date is remembered when the account cell is entered, and an empty one does not wipe out
    // the earlier.
    if (!entry_->datum.empty()) datumold_ = entry_->datum;
  }
}

// Makes a row current, shows its labels, logs the visit and enters the cell.
status stroj::arrive(int red, kolona k, odziv& o) {
  (void)o;
  cur_ = red;
  show_labels();
  const uint32_t here = recno();
  // The same record is logged once in a row: coming back to it after a sort or from another column
  // writes no new line.
  if (here != 0 && here != oldrecno_) {
    const promet p = stavka(red);
    int64_t brojtem = 0;
    std::string imetem;
    // When the voucher is not found the log line carries number 0 and an empty name; that is no
    // error here.
    if (auto h = tem_by_code(ws_, p.codedok); h && !h->empty()) {
      brojtem = h->front().brojtem;
      imetem = h->front().imetem;
    }
    (void)app::log_action(ws_,
                          std::string(ime(o_.v)) + ".Grid " +
                              zapis_stavke(*imena_, p, brojtem,
                                           platform::trimmed(imetem, platform::spaces_and_tabs)));
  }
  oldrecno_ = here;
  enter(red, k);
  return {};
}

// The text of a cell for the grid. On the current row typed values that are not yet stored are
// shown in place of the stored ones.
std::string stroj::tekst(int red, kolona k) {
  if (red < 0 || red >= static_cast<int>(rows_.size())) return {};
  const promet& p = red == cur_ && pending_ ? *pending_ : stavka(red);
  switch (k) {
    case kolona::poje:
      // The account card looks the name up by its code; the other cards show the name stored in
      // the posting.
      return o_.v == vrsta::racun ? imena_->jedinica(p.soje)
                                  : platform::trimmed(p.poje, platform::spaces_and_tabs);
    case kolona::ufaifa:
      // 0 means no number and is shown as an empty cell.
      return p.ufaifa == 0 ? std::string() : std::to_string(p.ufaifa);
    case kolona::ifaufa:
      return p.ifaufa == 0 ? std::string() : std::to_string(p.ifaufa);
    default:
      return celija_promet2(*imena_, p, shared_column(k));
  }
}

// Moves to another cell. If the typed value must be corrected first, natrag tells the window to
// put the cursor back. Moving within a line does not log, while another line goes through arrive.
status stroj::run(const na_celiju& e, odziv& o) {
  if (e.red < 0 || e.red >= static_cast<int>(rows_.size())) return {};
  const uint32_t target = rows_[static_cast<size_t>(e.red)];
  auto left = leave(o);
  if (!left) return left.error();
  if (!*left) {
    o.natrag = true;
    return {};
  }
  int red = e.red;
  if (target != recno()) {
    if (dropped_) {
      // A line moved to another account leaves the card now.
      dropped_ = false;
      // dropped_ is cleared before the sort, since selection would otherwise keep the moved line.
      // The sort sets cur_ to the target's new row, which replaces the one the window named.
      if (auto st = sort(target); !st.ok()) return st;
      o.retci = true;
      red = cur_;
    }
    return arrive(red, e.stupac, o);
  }
  // Another column of the same line.
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i] == target) red = static_cast<int>(i);
  // The row is looked up again by its record, because storing the cell may have sorted the rows
  // anew.
  cur_ = red;
  show_labels();
  enter(red, e.stupac);
  return {};
}

// Takes typed text into pending_ after checking its form. Nothing reaches the table here; leave
// does the further checks and the write. On an error pending_ keeps what it had before.
status stroj::run(const upis& e, odziv&) {
  if (cur_ < 0 || !entry_) return {};
  const opis_kolone& c = kolone()[static_cast<size_t>(col_)];
  if (!c.uredljiv) return {};
  // Typing again in the same cell builds on what was typed before, not on the stored posting.
  promet p = pending_ ? *pending_ : stavka(cur_);
  const std::string text = platform::trimmed(e.tekst, platform::spaces_and_tabs);
  switch (col_) {
    case kolona::racun:
      p.racun = text;
      break;
    case kolona::soje:
      p.soje = text;
      break;
    case kolona::skom:
      p.skom = text;
      break;
    case kolona::naziv:
      // Taken from the untrimmed text, so that leading blanks in the description stay; the same
      // holds for napomena.
      p.naziv = platform::trimmed_right(e.tekst, platform::spaces_and_tabs);
      break;
    case kolona::napomena:
      p.napomena = platform::trimmed_right(e.tekst, platform::spaces_and_tabs);
      break;
    case kolona::pozicija:
      p.pozicija = text;
      break;
    case kolona::datum: {
      auto d = datum_upisa(text);
      if (!d) return d.error();
      p.datum = *d;
      break;
    }
    case kolona::ufaifa:
    case kolona::ifaufa:
    case kolona::vrstakur: {
      auto n = broj_upisa(text);
      if (!n) return n.error();
      if (col_ == kolona::vrstakur && (*n < 0 || *n > 4))
        return status(error_kind::invalid_input, "Knjiga je broj od 1 do 4 (0: bez knjige).", text);
      (col_ == kolona::ufaifa ? p.ufaifa : col_ == kolona::ifaufa ? p.ifaufa : p.vrstakur) = *n;
      break;
    }
    case kolona::duguje:
    case kolona::potrazuje: {
      auto v = iznos_upisa(text);
      if (!v) return v.error();
      // decimal() is zero, so the lower bound is -999999999.99.
      if (*v > largest_amount() || *v < decimal() - largest_amount())
        return status(error_kind::invalid_input, "Upisani iznos nije ispravan.", text);
      (col_ == kolona::duguje ? p.duguje : p.potrazuje) = *v;
      break;
    }
    case kolona::poje:
    case kolona::komitent:
      return {};
  }
  pending_ = std::move(p);
  return {};
}

// Ends work on the current cell: checks the typed value, writes the posting and remembers the last
// values. False asks the caller to keep the cursor in the cell; the posting goes to store in that
// case too. With no cell entered there is nothing to do and the answer is true.
result<bool> stroj::leave(odziv& o) {
  app::breadcrumb mrvica(ws_);
  if (cur_ < 0 || !entry_) return true;
  promet p = pending_ ? *pending_ : stavka(cur_);
  // Cleared before the checks, so that an error or a refusal does not bring the typed value back
  // at the next leave.
  pending_.reset();
  bool stay = false;
  // Only the column the cursor was in is compared; an unchanged cell asks no questions and writes
  // nothing.
  if (!same_cell(p, *entry_, col_)) {
    mrvica(std::string(ime(o_.v)) + ".valid.");
    switch (col_) {
      case kolona::racun: {
        auto ok = leave_racun(p, o);
        if (!ok) return ok.error();
        stay = !*ok;
        break;
      }
      case kolona::skom:
        if (auto st = leave_komitent(p, o); !st.ok()) return st;
        break;
      case kolona::soje:
        if (auto st = leave_jedinica(p, o); !st.ok()) return st;
        break;
      case kolona::datum: {
        const std::string year =
            platform::trimmed(ws_.settings.korgodina, platform::spaces_and_tabs);
        // With kork1 set, a date must fall in the year korgodina. Another year or an empty date is
        // reported and the date the cell had at entry comes back; the leave itself goes on.
        if (ws_.settings.kork1 && (p.datum.empty() || std::to_string(p.datum.year()) != year)) {
          o.poruke.push_back({poruka::vrsta::obavijest, "godina nije " + year, "knjiženje"});
          p.datum = entry_->datum;
        }
        break;
      }
      default:
        break;
    }
    if (auto st = store(p, o); !st.ok()) return st;
  }
  // The last values typed, which the next lines of a voucher take.
  if (col_ == kolona::datum && !p.datum.empty()) datumold_ = p.datum;
  if (col_ == kolona::naziv && !platform::trimmed(p.naziv, platform::spaces_and_tabs).empty())
    nazivold_ = p.naziv;
  if (col_ == kolona::napomena && !platform::trimmed(p.napomena, platform::spaces_and_tabs).empty())
    napomenaold_ = p.napomena;
  // Back in the cell, the value now stored is its value at entry.
  entry_ = stavka(cur_);
  return !stay;
}

// Checks a typed account in three steps: its length, its place in the chart, and the user's
// consent to replace an earlier one. It may change p.racun back to the old account. False means
// the account is too short and the cursor should stay.
result<bool> stroj::leave_racun(promet& p, odziv& o) {
  const std::string text = platform::trimmed(p.racun, platform::spaces_and_tabs);
  const std::string old = platform::trimmed(entry_->racun, platform::spaces_and_tabs);
  bool back = false;
  const size_t minimum = ledger::minimum_account_length(ws_.settings);
  // A minimum of 0 means there is none. Characters are counted, not bytes.
  if (!text.empty() && minimum && platform::char_count(text) < minimum) {
    o.poruke.push_back({poruka::vrsta::obavijest, ledger::minimum_account_message(minimum), ""});
    back = true;
  } else if (!text.empty() && !imena_->ima_racun(text)) {
    // The window may let the user add the account. The names are then loaded anew, or the next
    // test would still miss it.
    if (env_.novi_racun) env_.novi_racun(text);
    imena_.emplace(ws_);
    // An account the chart refuses is not kept: the line would be in no
    // class and no family of accounts.
    if (!imena_->ima_racun(text)) {
      p.racun = old;
      labels_.konto = imena_->racun(p.racun);
      return true;
    }
  }
  // Filling an empty account needs no consent. Without a way to ask, the answer counts as no and
  // the old account stays.
  if (!old.empty() && text != old) {
    const bool yes = env_.da_ne && env_.da_ne("Želite li zamijeniti račun " + old + " sa " + text);
    if (!yes) p.racun = old;
  }
  labels_.konto = imena_->racun(p.racun);
  return !back;
}

// Completes a typed partner code and puts the partner's name on the posting. An exact code wins,
// then the first code that begins with the typed text, then one the user may add.
status stroj::leave_komitent(promet& p, odziv&) {
  const std::string code = platform::trimmed(p.skom, platform::spaces_and_tabs);
  const std::string account = platform::trimmed(p.racun, platform::spaces_and_tabs);
  const bool takes = !account.empty() && (account[0] == '1' || account[0] == '2');
  // With kork2 set, only accounts that begin with 1 or 2 carry a partner; on other accounts the
  // code and the name are both cleared.
  if (ws_.settings.kork2 && !takes) {
    p.skom.clear();
    p.komitent.clear();
    return {};
  }
  if (code.empty()) {
    p.komitent.clear();
    return {};
  }
  if (imena_->ima_komitenta(code)) {
    p.komitent = imena_->naziv_komitenta(code);
    return {};
  }
  // The first partner, in the order of their codes, whose code begins with
  // the typed one: the line takes its whole code and its name.
  auto t = ws_.tables.require("kom");
  if (!t) return t.error();
  const int skom = (*t)->fields().find("skom");
  if (skom < 0) return status(error_kind::invalid_input, "Tablica kom nema polje skom.", "kom");
  std::optional<std::string> best;
  const auto& page = (*t)->fields().page();
  if (auto st = (*t)->scan([&](const dbf::record_view& r) {
        if (r.deleted()) return true;
        const std::string c =
            page.to_utf8(std::string(platform::trimmed(r.raw(skom), platform::spaces_and_tabs)));
        if (c.rfind(code, 0) != 0) return true;
        // Codes go by their number first and by their text when the numbers are equal. For "1"
        // typed, 12 comes before 100, and "1A", whose number is 1, comes before both.
        if (!best || code_value(c) < code_value(*best) ||
            (code_value(c) == code_value(*best) && c < *best))
          best = c;
        return true;
      });
      !st.ok())
    return st;
  if (best) {
    p.skom = *best;
    p.komitent = imena_->naziv_komitenta(*best);
    return {};
  }
  if (env_.novi_komitent) env_.novi_komitent(code);
  imena_.emplace(ws_);
  // The line keeps the typed code; a name of another code stays on it no
  // longer.
  p.komitent = imena_->ima_komitenta(code) ? imena_->naziv_komitenta(code) : std::string();
  return {};
}

// Checks a typed unit code and fills in the unit's name. An empty code clears the name. An unknown
// one is offered for adding, and the names are loaded anew so that the lookup after it sees the
// new unit.
status stroj::leave_jedinica(promet& p, odziv&) {
  const std::string code = platform::trimmed(p.soje, platform::spaces_and_tabs);
  p.soje = code;
  if (code.empty()) {
    p.poje.clear();
    return {};
  }
  if (!imena_->ima_jedinicu(code)) {
    if (env_.nova_jedinica) env_.nova_jedinica(code);
    imena_.emplace(ws_);
  }
  if (imena_->ima_jedinicu(code)) p.poje = imena_->jedinica(code);
  return {};
}

// Writes the changed fields of a posting. The record is read afresh and each field is compared
// with what the table holds now, so fields that do not differ keep their stored bytes.
status stroj::store(const promet& p, odziv& o) {
  auto t = ws_.tables.require("promet");
  if (!t) return t.error();
  auto r = (*t)->read(p.recno);
  if (!r) return r.error();
  const promet now = promet_fields((*t)->fields()).read(r->view());
  auto text = [&](const char* field, const std::string& was, const std::string& to) -> status {
    // Stored texts are padded to the field's width, so a difference in trailing blanks is no
    // change.
    if (platform::trimmed_right(was, platform::spaces_and_tabs) ==
        platform::trimmed_right(to, platform::spaces_and_tabs))
      return {};
    return r->set_text(field, to);
  };
  auto number = [&](const char* field, const decimal& was, const decimal& to) -> status {
    if (was == to) return {};
    return r->set_number(field, to);
  };
  // The whole list is made before the loop starts, so every field is set before the first status
  // is looked at. That does no harm to the table: the changes are in the record held here, and an
  // error returns before write_posting.
  for (status st :
       {text("racun", now.racun, p.racun), text("soje", now.soje, p.soje),
        text("poje", now.poje, p.poje), text("skom", now.skom, p.skom),
        text("komitent", now.komitent, p.komitent), text("naziv", now.naziv, p.naziv),
        text("napomena", now.napomena, p.napomena), text("pozicija", now.pozicija, p.pozicija),
        number("ufaifa", decimal(now.ufaifa), decimal(p.ufaifa)),
        number("ifaufa", decimal(now.ifaufa), decimal(p.ifaufa)),
        number("vrstakur", decimal(now.vrstakur), decimal(p.vrstakur)),
        number("duguje", now.duguje, p.duguje), number("potrazuje", now.potrazuje, p.potrazuje)})
    if (!st.ok()) return st;
  if (now.datum != p.datum)
    if (auto st = r->set_date("datum", p.datum); !st.ok()) return st;
  // Equal bytes mean nothing to write, and so no mirror messages and no new reading either.
  if (r->bytes() == r->original()) return {};
  if (auto st = write_posting(ws_, *r, data::mirror_typed_cell); !st.ok()) return st;
  // The posting is already written at this point; the messages are passed on to the window and do
  // not undo it.
  for (auto& m : mirror_messages(ws_)) o.poruke.push_back({poruka::vrsta::zaustavi, m, ""});
  return reread(p.recno);
}

// Brings the card in step with one record after it was written. The cached posting goes first; a
// record that is not on the card needs nothing more.
status stroj::reread(uint32_t recno) {
  shown_.erase(recno);
  const size_t at = line_of(recno);
  if (at == npos_line) return {};
  auto t = ws_.tables.require("promet");
  if (!t) return t.error();
  auto r = (*t)->peek(recno);
  if (!r) return r.error();
  const promet p = promet_fields((*t)->fields()).read(*r);
  // Starts from the old line, because fill does not set the record and running numbers.
  linija now = lines_[at];
  fill(now, *r, partners_);
  // Taken before replace overwrites the old line.
  const bool was = counted(lines_[at]);
  replace(at, now, p);
  // An edit that takes a counted line off the account card only marks it. The row stays under the
  // cursor until the next move, so the user can still correct it.
  if (o_.v == vrsta::racun && !counted(now) && was) dropped_ = true;
  // The edit may have changed the key or the balances, so the rows are ordered again with the
  // cursor kept on this record.
  if (order() != 0) return sort(recno);
  return {};
}

void stroj::replace(size_t i, const linija& next, const promet& p) {
  linija& l = lines_[i];
  auto apply = [&](const linija& q, int sign) {
    // A line that does not count adds nothing on its side, so leaving or joining the card needs no
    // case of its own.
    if (!counted(q)) return;
    const decimal d = sign > 0 ? q.duguje : decimal() - q.duguje;
    const decimal c = sign > 0 ? q.potrazuje : decimal() - q.potrazuje;
    totals_.stavki += sign;
    totals_.duguje += d;
    totals_.potrazuje += c;
    for (size_t k = static_cast<size_t>(l.rb1); k < prefix_.size(); ++k) prefix_[k] += d - c;
  };
  apply(l, -1);
  apply(next, +1);
  // Only after both steps, since the first one needs the old amounts. The cache is set next,
  // because show_labels reads the posting from it.
  l = next;
  shown_[p.recno] = p;
  show_labels();
}

status stroj::run(const vrh&, odziv& o) {
  auto left = leave(o);
  if (!left) return left.error();
  if (rows_.empty()) return {};
  if (dropped_) {
    dropped_ = false;
    if (auto st = sort(recno()); !st.ok()) return st;
    o.retci = true;
  }
  // The cursor keeps its column; only the row changes.
  return arrive(0, col_, o);
}

status stroj::run(const dno&, odziv& o) {
  auto left = leave(o);
  if (!left) return left.error();
  if (rows_.empty()) return {};
  if (dropped_) {
    dropped_ = false;
    if (auto st = sort(recno()); !st.ok()) return st;
    o.retci = true;
  }
  // The line that has just left the card may have been its only one.
  if (rows_.empty()) return {};
  const int last = static_cast<int>(rows_.size()) - 1;
  const promet p = stavka(last);
  // The last row's date and texts become the remembered values; empty ones do not replace what was
  // remembered.
  if (!p.datum.empty()) datumold_ = p.datum;
  if (!platform::trimmed(p.naziv, platform::spaces_and_tabs).empty()) nazivold_ = p.naziv;
  if (!platform::trimmed(p.napomena, platform::spaces_and_tabs).empty()) napomenaold_ = p.napomena;
  return arrive(last, col_, o);
}

// Opens the choice list for the current column and brings the card up to date with what was
// chosen. Columns whose john is 0 have no list, and without an izbornik nothing happens.
status stroj::run(const izbor&, odziv& o) {
  auto left = leave(o);
  if (!left) return left.error();
  if (cur_ < 0 || john_ == 0 || !env_.izbornik) return {};
  (void)app::log_action(ws_, std::string(ime(o_.v)) + ".IZBOR");
  mjesto_izbora m;
  m.kod = john_;
  m.promet = recno();
  auto out = trazi2(ws_, m, env_.izbornik);
  if (!out) return out.error();
  for (auto& msg : mirror_messages(ws_)) o.poruke.push_back({poruka::vrsta::zaustavi, msg, ""});
  if (!out->izabrano) return {};
  // The names are loaded anew, since the choice may have brought in a code that was not known
  // before.
  imena_.emplace(ws_);
  const uint32_t here = recno();
  if (auto st = reread(here); !st.ok()) return st;
  o.retci = true;
  // reread may have moved the row, so it is found again by its record.
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i] == here) cur_ = static_cast<int>(i);
  show_labels();
  enter(cur_, col_);
  return {};
}

// Deletes the current posting once the confirmer agrees. The rows as shown are handed over, and
// brisipromet answers with the record that should become current.
status stroj::run(const brisi&, odziv& o) {
  auto left = leave(o);
  if (!left) return left.error();
  app::confirmer* asks = env_.potvrda ? env_.potvrda() : nullptr;
  if (cur_ < 0 || !asks) return {};
  pogled_brisanja v;
  v.redovi = recnos();
  const uint32_t here = recno();
  auto out = brisipromet(ws_, here, v, *asks);
  if (!out) return out.error();
  for (auto& m : out->poruke) o.poruke.push_back({poruka::vrsta::zaustavi, m, ""});
  if (!out->obrisano) return {};
  if (const size_t at = line_of(here); at != npos_line) {
    promet gone = stavka(cur_);
    // The line stays in lines_ with its mark, so the places the other lines are found by do not
    // shift. replace takes its amounts out of the totals, as a deleted line does not count.
    gone.deleted = true;
    linija line = lines_[at];
    line.deleted = true;
    replace(at, line, gone);
  }
  rows_.erase(rows_.begin() + cur_);
  // saldo_ runs beside rows_ and must lose the same place; under order 0 it is empty.
  if (!saldo_.empty()) saldo_.erase(saldo_.begin() + cur_);
  o.retci = true;
  cur_ = -1;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i] == out->tekuci) cur_ = static_cast<int>(i);
  // If the record proposed is not among the rows, the last row becomes current.
  if (cur_ < 0 && !rows_.empty()) cur_ = static_cast<int>(rows_.size()) - 1;
  // The labels as on a row change, without its log line.
  oldrecno_ = recno();
  show_labels();
  if (cur_ >= 0) enter(cur_, col_);
  // The balances of the remaining rows still include the deleted amount, so under a key order they
  // are worked out again.
  if (order() != 0) return sort(recno());
  return {};
}

// Changes the order of the rows and keeps the cursor on its record. The choice goes into the
// settings, where order reads it; the card of vrsta::jedinica has a fixed order and ignores the
// event.
status stroj::run(const poredak& e, odziv& o) {
  if (o_.v == vrsta::jedinica) return {};
  auto left = leave(o);
  if (!left) return left.error();
  ws_.settings.kortagpromet = decimal(e.kortagpromet);
  dropped_ = false;
  if (auto st = sort(recno()); !st.ok()) return st;
  o.retci = true;
  show_labels();
  if (cur_ >= 0) enter(cur_, col_);
  // Set here so that the next arrival at the same record is not logged as a new one.
  oldrecno_ = recno();
  return {};
}

// Limits the account card to one partner. The item's text is all that comes in, and its first 10
// characters are the code, as build_partner_list pads it. The item for all partners begins with
// ten blanks, which leaves partner_ empty and so lifts the limit.
status stroj::run(const komitent_okvira& e, odziv& o) {
  if (o_.v != vrsta::racun) return {};
  auto left = leave(o);
  if (!left) return left.error();
  ws_.settings.korskom = e.stavka;
  partner_ = platform::trimmed(std::string(platform::first_chars(e.stavka, 10)),
                               platform::spaces_and_tabs);
  partner_bytes_ = platform::codepage::cp1250().from_utf8_lossy(partner_);
  // Lines hold partner numbers made from stored bytes, so the code must be in the code page before
  // it is looked up. A code the card does not have gets a new number, which matches no line.
  partner_id_ = partners_.id(partner_bytes_);
  dropped_ = false;
  const uint32_t here = recno();
  if (auto st = sort(here); !st.ok()) return st;
  o.retci = true;
  if (rows_.empty()) {
    show_labels();
    return {};
  }
  // The sort kept the cursor on its record if the partner has it, else it stands on the first row.
  return arrive(cur_, col_, o);
}

// Sorts the partner box by code or by name. Choosing the order already in force does nothing, and
// the card's rows are not touched either way.
status stroj::run(const slozi_komitente& e, odziv&) {
  if (o_.v != vrsta::racun) return {};
  if (platform::whole_part(ws_.settings.korporkkom) == e.korporkkom) return {};
  ws_.settings.korporkkom = decimal(e.korporkkom);
  build_partner_list();
  return {};
}

// Stores the cell in hand. Only an error is returned: a wish to stay in the cell does not hold up
// closing.
status stroj::run(const zatvori&, odziv& o) {
  auto left = leave(o);
  if (!left) return left.error();
  return {};
}

// Fills the partner box with each partner that has a line on the account, once, by code or by
// name. ws_.ardob and box_items_ are made together, so a place in one is the same place in the
// other, unless there are no partners: then box_items_ stays empty.
void stroj::build_partner_list() {
  struct row {
    app::pick_row pick;
    int64_t value = 0;
    std::string key;
  };
  std::vector<row> rows;
  std::vector<char> seen(partners_.codes.size(), 0);
  const bool by_name = platform::whole_part(ws_.settings.korporkkom) == 2;
  const auto& page = platform::codepage::cp1250();
  const auto& hr = platform::collation::croatian();
  for (const auto& l : lines_) {
    if (l.deleted || !l.on_account) continue;
    // The partner's number serves as the place of its mark, so repeats are passed over without
    // comparing texts. Number 0 is a blank code and has no item.
    if (l.skom == 0 || seen[l.skom]) continue;
    seen[l.skom] = 1;
    const std::string code = page.to_utf8(partners_.codes[l.skom]);
    row r;
    const std::string name = imena_->komitent(code);
    // The code always takes 10 characters or more, then a blank and the name. The filter event
    // cuts the code out by this width, so the two must change together.
    r.pick.text = padded(code, 10) + " " + name;
    r.pick.code = code;
    r.value = code_value(code);
    r.pick.amount = decimal(r.value);
    // The key puts letters such as č and š where Croatian sorts them, which plain bytes would not.
    // It is made only when sorting by name.
    if (by_name) r.key = hr.key(page.from_utf8_lossy(name));
    rows.push_back(std::move(r));
  }
  // Partners with the same name stay in the order in which the lines first brought them.
  std::stable_sort(rows.begin(), rows.end(), [&](const row& a, const row& b) {
    if (by_name) return a.key < b.key;
    return a.value != b.value ? a.value < b.value : a.pick.code < b.pick.code;
  });
  ws_.ardob.clear();
  box_items_.clear();
  if (rows.empty()) {
    ws_.ardob.push_back({"nema upisanih komitenata", "", decimal(), 0});
    return;
  }
  ws_.ardob.push_back({std::string(10, ' ') + "svi komitenti", "", decimal(), 0});
  for (auto& r : rows) ws_.ardob.push_back(std::move(r.pick));
  for (const auto& p : ws_.ardob) box_items_.push_back(p.text);
}

}  // namespace ledger::kartica
