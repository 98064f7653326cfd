#include "reports/levels.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <ostream>
#include <optional>
#include <thread>

#include "data/fork_join.h"
#include "reports/pass.h"

namespace reports {

namespace {

// Parts of a result made on several threads, joined into the whole in their
// order as soon as every part before them is made, by whichever thread
// finds the join free when it has made one: the copying into the whole
// goes on while the later parts are still being made.
template <class T>
class ordered_parts {
 public:
  // `joined(n)`, when given, is told each time the first n parts are in
  // the whole, on the thread that joined them, one call at a time.
  ordered_parts(size_t parts, std::vector<T>& whole, std::function<void(size_t)> joined = {})
      : part_(parts),
        made_(std::make_unique<std::atomic<bool>[]>(parts)),
        whole_(whole),
        joined_hook_(std::move(joined)) {}

  std::vector<T>& part(size_t p) { return part_[p]; }
  // Part `p` is made; joins the parts that can be unless another thread is
  // joining.
  void made(size_t p) {
    made_[p].store(true, std::memory_order_release);
    std::unique_lock<std::mutex> lock(joining_, std::try_to_lock);
    if (lock) join();
  }
  // Every part is made: joins those a thread found the join busy for.
  void all_made() {
    std::lock_guard<std::mutex> lock(joining_);
    join();
  }

 private:
  void join() {
    const size_t before = joined_;
    for (; joined_ < part_.size() && made_[joined_].load(std::memory_order_acquire); ++joined_) {
      std::vector<T>& p = part_[joined_];
      std::move(p.begin(), p.end(), std::back_inserter(whole_));
      std::vector<T>().swap(p);
    }
    if (joined_hook_ && joined_ > before) joined_hook_(joined_);
  }

  std::vector<std::vector<T>> part_;
  std::unique_ptr<std::atomic<bool>[]> made_;
  std::vector<T>& whole_;
  std::function<void(size_t)> joined_hook_;
  std::mutex joining_;
  size_t joined_ = 0;  // under joining_
};

// The codes of `accounts` appended to `codes` in print order, their sums
// added with add(into, from).
template <class Add>
void codes_in(line_span accounts, size_t level, std::vector<code_total>& codes, Add add) {
  // The accounts come in the order of their codes, each before the longer
  // ones that extend it: walking them with the chain of codes the current
  // account extends gives every code in print order, and the codes an
  // account's sums go into are on the chain.
  std::vector<size_t> chain;  // indexes into codes, each a prefix of the next
  for (const auto& a : accounts) {
    if (a.racun.empty()) continue;
    while (!chain.empty() && !a.racun.starts_with(codes[chain.back()].code)) chain.pop_back();
    size_t on_chain = 0;
    auto code = [&](size_t length) -> code_total& {
      while (on_chain < chain.size() && codes[chain[on_chain]].code.size() < length) ++on_chain;
      if (on_chain < chain.size() && codes[chain[on_chain]].code.size() == length)
        return codes[chain[on_chain]];
      codes.push_back({a.racun.substr(0, length), {}, 0, false, false});
      chain.insert(chain.begin() + static_cast<ptrdiff_t>(on_chain), codes.size() - 1);
      return codes.back();
    };
    for (size_t j = 1; j <= std::min(a.racun.size(), level); ++j) add(code(j).s, a.s);
    // A whole account longer than the sum level also counts the longer
    // accounts that extend it.
    for (size_t i : chain) {
      const size_t n = codes[i].code.size();
      if (n > level && n < a.racun.size()) add(codes[i].s, a.s);
    }
    code_total& own = code(a.racun.size());
    if (a.racun.size() > level) add(own.s, a.s);
    own.account = true;
    own.exact = a.s.n;
    own.taken = a.s.nonzero;
  }
}

}  // namespace

std::vector<code_total> codes_of(posting_totals& t, line_span accounts, int sum_level,
                                 data::fork_join* pool) {
  std::vector<code_total> codes;
  // Room for a few codes an account, so that a chart of thousands of
  // accounts is not copied over as the codes grow.
  codes.reserve(accounts.size() * 2);
  const size_t level = static_cast<size_t>(sum_level);
  // Accounts whose first characters differ share no code, and the chain
  // of codes is empty where the first character changes: the runs of
  // accounts of one first character give their codes apart, side by side
  // on the pool, and the codes of the runs in their order are those of all
  // the accounts. Exact amounts beside the whole units are added into the
  // totals' own list, so sums that hold them are added on one thread.
  constexpr size_t accounts_for_threads = 1024;
  std::vector<size_t> runs;  // where each run begins, then the end
  if (pool && pool->shares() > 1 && accounts.size() >= accounts_for_threads &&
      std::none_of(accounts.begin(), accounts.end(),
                   [](const posting_totals::line& a) { return a.s.odd >= 0; })) {
    char first = 0;
    for (size_t i = 0; i < accounts.size(); ++i) {
      const std::string_view c = accounts[i].racun;
      if (c.empty()) continue;
      if (runs.empty() || c.front() != first) runs.push_back(i);
      first = c.front();
    }
    runs.push_back(accounts.size());
  }
  if (runs.size() > 2) {
    ordered_parts<code_total> parts(runs.size() - 1, codes);
    pool->run(runs.size() - 1, [&](size_t, size_t r) {
      const line_span mine = accounts.subspan(runs[r], runs[r + 1] - runs[r]);
      std::vector<code_total>& part = parts.part(r);
      part.reserve(mine.size() * 2);
      codes_in(mine, level, part, [](sums& into, const sums& from) { plus(into, from); });
      parts.made(r);
    });
    parts.all_made();
  } else {
    codes_in(accounts, level, codes, [&](sums& into, const sums& from) { t.add(into, from); });
  }
  // Codes out of that order (a character below the blank in a code) are
  // put in order as the codes compare.
  if (!std::is_sorted(codes.begin(), codes.end(),
                      [](const code_total& x, const code_total& y) { return x.code < y.code; }))
    std::sort(codes.begin(), codes.end(),
              [](const code_total& x, const code_total& y) { return x.code < y.code; });
  return codes;
}

namespace {

// The first index from `from` on where `before` no longer holds, for a
// `before` that holds up to some index and not after it: steps that double
// from `from`, then a halving search within the last step.
template <class Span, class Before>
size_t gallop(Span lines, size_t from, Before before) {
  size_t lo = from, step = 1;
  while (lo + step <= lines.size() && before(lines[lo + step - 1])) {
    lo += step;
    step *= 2;
  }
  const size_t hi = std::min(lines.size(), lo + step - 1);
  auto it = std::partition_point(lines.begin() + static_cast<ptrdiff_t>(lo),
                                 lines.begin() + static_cast<ptrdiff_t>(hi), before);
  return static_cast<size_t>(it - lines.begin());
}

}  // namespace

pair_span line_cursor::of(std::string_view code) {
  auto below = [&](const posting_totals::pair_line& ln) { return racun(ln) < code; };
  if (at_ > lines_.size() || (at_ > 0 && !below(lines_[at_ - 1]))) at_ = 0;
  const size_t first = gallop(lines_, at_, below);
  const size_t len = code.size();
  const size_t last = gallop(lines_, first, [&](const posting_totals::pair_line& ln) {
    return racun(ln).substr(0, len) <= code;
  });
  at_ = first;
  return lines_.subspan(first, last - first);
}

namespace {

// A unit's (or partner's) sums under a code. Where lines with amounts not in
// whole units are added together, their exact amounts are added in `extra`
// of the run (s.odd is then -1): the lines' own stay as they are.
struct sub_sum {
  uint32_t rank;
  sums s;
  int32_t extra = -1;
};

exact_amounts exact_of(const posting_totals& t, const sub_sum& x,
                       const std::vector<exact_amounts>& extra) {
  if (x.extra >= 0) return extra[static_cast<size_t>(x.extra)];
  if (const exact_amounts* e = t.exact(x.s)) return *e;
  return {};
}

// Lines of one account: in the order of their units (or partners), each
// once.
bool one_account(pair_span lines) {
  return std::all_of(lines.begin(), lines.end(), [&](const posting_totals::pair_line& ln) {
    return ln.account == lines.front().account;
  });
}

// The sums by unit (or partner) of `lines`, the lines of several accounts,
// in ascending order of the unit (or partner).
std::vector<sub_sum> sub_sums(const posting_totals& t, pair_span lines, const code_labels& labels,
                              std::vector<exact_amounts>& extra) {
  std::vector<sub_sum> out;
  out.reserve(lines.size());
  for (const auto& ln : lines)
    if (!labels.sifra[ln.code].empty()) out.push_back({ln.code, ln.sum()});
  std::stable_sort(out.begin(), out.end(),
                   [](const sub_sum& a, const sub_sum& b) { return a.rank < b.rank; });
  size_t w = 0;
  for (size_t r = 0; r < out.size(); ++r) {
    if (w == 0 || out[w - 1].rank != out[r].rank) {
      out[w++] = out[r];
      continue;
    }
    sub_sum& into = out[w - 1];
    const sub_sum& from = out[r];
    plus(into.s, from.s);
    if (from.s.odd < 0 && from.extra < 0) continue;
    const exact_amounts e = exact_of(t, from, extra);
    if (into.extra < 0) {
      const exact_amounts own = exact_of(t, into, extra);
      into.extra = static_cast<int32_t>(extra.size());
      into.s.odd = -1;
      extra.push_back(own);
    }
    extra[static_cast<size_t>(into.extra)] += e;
  }
  out.resize(w);
  return out;
}

}  // namespace

const std::string& label::none() {
  static const std::string empty;
  return empty;
}

std::ostream& operator<<(std::ostream& os, const label& l) { return os << l.str(); }

code_labels::code_labels(const posting_totals& t, const std::vector<std::string_view>& codes,
                         const std::function<std::string(std::string_view)>& name) {
  sifra.reserve(codes.size());
  naziv.reserve(codes.size());
  for (std::string_view c : codes) {
    sifra.push_back(t.utf8(c));
    naziv.push_back(name(c));
  }
}

std::vector<sub_row> sub_rows(const posting_totals& t, line_cursor& lines, std::string_view code,
                              const code_labels& labels, bool (*keep)(const figures&)) {
  const pair_span of_code = lines.of(code);
  // The rows are gathered on the thread's own scratch list and copied out
  // into a list of just their number: hundreds of thousands of rows stay
  // for the whole report, and room for every line under a code would be a
  // third more than the rows kept.
  thread_local std::vector<sub_row> kept;
  kept.clear();
  if (one_account(of_code)) {
    // Each line is a row of its own, as it stands.
    for (const auto& ln : of_code) {
      if (labels.sifra[ln.code].empty()) continue;
      figures f = t.value(ln.sum());
      if (keep(f)) kept.push_back(labels.row(ln.code, f));
    }
  } else {
    std::vector<exact_amounts> extra;
    const auto found = sub_sums(t, of_code, labels, extra);
    for (const sub_sum& x : found) {
      figures f = t.value(x.s);
      if (x.extra >= 0) extra[static_cast<size_t>(x.extra)].add_to(f);
      if (keep(f)) kept.push_back(labels.row(x.rank, f));
    }
  }
  return std::vector<sub_row>(kept.begin(), kept.end());
}

bool turnover(const figures& f) { return f.has_turnover(); }
bool any_amount(const figures& f) { return f.has_any(); }

std::optional<code_row> code_row_of(const posting_totals& t, const code_total& c, int razina,
                                    sub_row_source& subs, bool (*keep)(const figures&)) {
  code_row r;
  r.racun = t.utf8(c.code);
  r.razina = razina;
  r.iznosi = t.value(c.s);
  if (razina < 4) {
    if (!r.iznosi.has_turnover()) return std::nullopt;
    return r;
  }
  r.pisi = keep(r.iznosi);
  if (subs.unit_labels) r.jedinice = sub_rows(t, subs.units, c.code, *subs.unit_labels, keep);
  if (subs.partner_labels)
    r.komitenti = sub_rows(t, subs.partners, c.code, *subs.partner_labels, keep);
  if (!r.pisi && r.jedinice.empty() && r.komitenti.empty()) return std::nullopt;
  return r;
}

namespace {

// The lines come in the order of their accounts' codes as they compare,
// which is the order of the stored codes but for a character below the
// blank or a position or date part before the account: a code's lines then
// begin where the lines of the codes before it end.
bool in_code_order(const line_cursor& c) {
  const line_span a = c.accounts();
  if (c.lines().empty()) return true;
  return std::is_sorted(a.begin(), a.end(),
                        [](const posting_totals::line& x, const posting_totals::line& y) {
                          return x.racun < y.racun;
                        }) &&
         std::all_of(a.begin(), a.end(), [](const posting_totals::line& x) {
           return x.pozicija.empty() && x.dio == 0 && !x.klase38;
         });
}

// The first line of `c` whose account is not below `code`.
size_t first_line(const line_cursor& c, std::string_view code) {
  const pair_span lines = c.lines();
  return static_cast<size_t>(
      std::partition_point(lines.begin(), lines.end(),
                           [&](const posting_totals::pair_line& ln) { return c.racun(ln) < code; }) -
      lines.begin());
}

}  // namespace

std::vector<code_row> rows_of(
    std::span<const code_total> codes, const sub_row_source& subs, int threads,
    const std::function<std::optional<code_row>(const code_total&, sub_row_source&)>& row,
    data::fork_join* pool) {
  // Below this many codes a thread costs more than its share brings.
  constexpr size_t codes_for_threads = 1024;
  size_t shares = 1;
  if (threads > 0)
    shares = static_cast<size_t>(std::min(threads, 64));
  else if (codes.size() >= codes_for_threads)
    shares = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::vector<code_row> out;
  if (shares == 1) {
    sub_row_source mine = subs;
    for (const code_total& c : codes)
      if (auto r = row(c, mine)) out.push_back(std::move(*r));
    return out;
  }
  // Room for a row per code: joined rows never move again, and only the
  // pages the rows fill are touched.
  out.reserve(codes.size());
  // Lines to let go: where each run's lines begin is found before any go,
  // and a run reads its lines from there on; once every run before one is
  // made, the lines before that one's are read no more.
  const bool let_go = subs.let_go && in_code_order(subs.units) && in_code_order(subs.partners);
  // A few runs of codes per thread, so a thread that ends early takes
  // another; where the lines go as the rows are made, more and shorter
  // runs of about equal lines, so that few rows wait for a slow run before
  // the lines before them go.
  std::vector<size_t> cut;  // where each run of codes begins, then the end
  if (!let_go) {
    const size_t pieces = std::min(codes.size(), shares * 8);
    for (size_t p = 0; p <= pieces; ++p) cut.push_back(codes.size() * p / pieces);
  } else {
    const size_t pieces = std::min(codes.size(), shares * 32);
    // The lines before code i, and i itself: grows with i.
    auto before = [&](size_t i) {
      return first_line(subs.units, codes[i].code) + first_line(subs.partners, codes[i].code) + i;
    };
    const size_t total = subs.units.lines().size() + subs.partners.lines().size() + codes.size();
    cut.push_back(0);
    for (size_t p = 1; p < pieces; ++p) {
      const size_t want = total * p / pieces;
      size_t lo = cut.back() + 1, hi = codes.size();
      while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (before(mid) < want)
          lo = mid + 1;
        else
          hi = mid;
      }
      if (lo < codes.size()) cut.push_back(lo);
    }
    cut.push_back(codes.size());
  }
  const size_t pieces = cut.size() - 1;
  std::vector<size_t> unit_from, partner_from;
  std::function<void(size_t)> joined;
  if (let_go) {
    unit_from.resize(pieces + 1);
    partner_from.resize(pieces + 1);
    for (size_t p = 0; p < pieces; ++p) {
      unit_from[p] = first_line(subs.units, codes[cut[p]].code);
      partner_from[p] = first_line(subs.partners, codes[cut[p]].code);
    }
    unit_from[pieces] = subs.units.lines().size();
    partner_from[pieces] = subs.partners.lines().size();
    const size_t unit_at = static_cast<size_t>(subs.units.lines().data() -
                                               subs.let_go->unit_pairs().data()),
                 partner_at = static_cast<size_t>(subs.partners.lines().data() -
                                                  subs.let_go->partner_pairs().data());
    joined = [&, unit_at, partner_at](size_t n) {
      subs.let_go->let_go_pairs(unit_at + unit_from[n], partner_at + partner_from[n]);
    };
  }
  ordered_parts<code_row> parts(pieces, out, std::move(joined));
  std::optional<data::fork_join> own;
  if (!pool || pool->shares() != shares) pool = &own.emplace(shares);
  pool->run(pieces, [&](size_t, size_t p) {
    const size_t lo = cut[p], hi = cut[p + 1];
    sub_row_source mine = subs;
    if (let_go) {
      mine.units = subs.units.from(unit_from[p]);
      mine.partners = subs.partners.from(partner_from[p]);
    }
    std::vector<code_row>& part = parts.part(p);
    // Room for a row per code up front: the rows are large, and a part
    // that grew would copy them over and touch fresh memory each time.
    part.reserve(hi - lo);
    for (size_t i = lo; i < hi; ++i)
      if (auto r = row(codes[i], mine)) part.push_back(std::move(*r));
    parts.made(p);
  });
  parts.all_made();
  return out;
}

int row_level(int length, int sum_level, int korminnivo, bool korskrbilanca) {
  if (length <= 0) return 0;
  if (length <= 3) return korskrbilanca ? 0 : length;
  if (length == 4) {
    if (korminnivo == 1) return sum_level > 4 ? 2 : 4;
    if (korminnivo == 2) return korskrbilanca ? 0 : 3;
    return 0;
  }
  return length < sum_level ? 2 : 4;
}

line_span position_lines(line_span lines, std::string_view pozicija) {
  auto first = std::partition_point(lines.begin(), lines.end(),
                                    [&](const auto& ln) { return ln.pozicija < pozicija; });
  auto last = std::partition_point(first, lines.end(),
                                   [&](const auto& ln) { return ln.pozicija == pozicija; });
  return line_span(first, last);
}

pair_span position_lines(pair_span lines, line_span accounts, std::string_view pozicija) {
  auto first = std::partition_point(lines.begin(), lines.end(), [&](const auto& ln) {
    return accounts[ln.account].pozicija < pozicija;
  });
  auto last = std::partition_point(first, lines.end(), [&](const auto& ln) {
    return accounts[ln.account].pozicija == pozicija;
  });
  return pair_span(first, last);
}

gross_amounts gross_of(const figures& f) {
  gross_amounts g;
  g.amounts[0] = f.sumapsd;
  g.amounts[1] = f.sumapsp;
  g.amounts[2] = f.sumad - f.sumapsd;
  g.amounts[3] = f.sumap - f.sumapsp;
  g.amounts[4] = f.sumad;
  g.amounts[5] = f.sumap;
  platform::decimal s = f.saldo();
  if (s.sign() > 0) g.debit_balance = s;
  if (s.sign() < 0) g.credit_balance = -s;
  return g;
}

}  // namespace reports
