#include "reports/postings.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <numeric>
#include <optional>
#include <span>
#include <thread>
#include <unordered_map>

#include "app/workspace.h"
#include "data/block_pass.h"
#include "data/key_map.h"
#include "platform/dbf/table.h"
#include "platform/memory.h"
#include "reports/pass.h"

namespace reports {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

choice choice::all() {
  choice c;
  c.everything = true;
  return c;
}

choice choice::of(const app::selection& s) {
  choice c;
  for (const auto& r : s.rows) {
    if (r.dali)
      c.ticked.push_back(r);
    else
      c.every_row = false;
  }
  return c;
}

figures& figures::operator+=(const figures& o) {
  sumad += o.sumad;
  sumap += o.sumap;
  sumapsd += o.sumapsd;
  sumapsp += o.sumapsp;
  brost += o.brost;
  return *this;
}

std::optional<std::string> stored_code(const platform::codepage& page, std::string_view utf8) {
  auto bytes = page.from_utf8(utf8);
  if (!bytes) return std::nullopt;
  std::string out = std::move(*bytes);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

const posting_totals::whole& posting_totals::whole_lines() const {
  std::call_once(whole_->made, [&] {
    auto make = [&](const pair_block& pairs, const std::vector<std::string_view>& codes,
                    std::vector<line>& out) {
      // Lines let go read as zeros: none are made once any are.
      if (pairs.gone() > 0) return;
      out.reserve(pairs.size());
      for (const pair_line& p : pairs) {
        line ln = accounts_[p.account];
        ln.sifra = codes[p.code];
        ln.code = p.code;
        ln.s = p.sum();
        out.push_back(ln);
      }
    };
    make(unit_pairs_, unit_codes_, whole_->units);
    make(partner_pairs_, partner_codes_, whole_->partners);
  });
  return *whole_;
}

figures posting_totals::value(const sums& s) const {
  figures f;
  f.sumad = decimal::from_units(s.d, debit_scale_);
  f.sumap = decimal::from_units(s.p, credit_scale_);
  f.sumapsd = decimal::from_units(s.od, debit_scale_);
  f.sumapsp = decimal::from_units(s.op, credit_scale_);
  if (s.odd >= 0) {
    odd_[static_cast<size_t>(s.odd)].add_to(f);
  }
  f.brost = s.n;
  return f;
}

void posting_totals::add(sums& into, const sums& from) { add_into(into, from, odd_, odd_); }

namespace {

// Lines of this many bytes and more are made after the memory the pass
// freed has gone back to the system.
constexpr size_t lines_to_give_back = size_t{8} << 20;

status missing(const std::string& what, const std::string& context) {
  return status(error_kind::not_found, what, context);
}

// The voucher headers by code (stored bytes, trailing blanks removed); the
// first header of a code counts, as a search from the top finds it.
result<std::unordered_map<std::string, voucher_info>> voucher_headers(
    const std::shared_ptr<dbf::table>& tem) {
  if (!tem) return data::not_open("tem");
  const auto& l = tem->fields();
  int code = l.find("codedok"), kind = l.find("vrstatem"), ps = l.find("ps");
  if (code < 0 || kind < 0 || ps < 0) return missing("Tablica tem nema potrebna polja.", "tem");
  std::unordered_map<std::string, voucher_info> out;
  auto st = tem->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    std::string_view c = r.raw_text(code);
    if (c.empty()) return true;
    voucher_info v;
    v.vrstatem = static_cast<int>(r.whole(kind));
    v.ps = r.flag(ps);
    out.emplace(std::string(c), v);
    return true;
  });
  if (!st.ok()) return std::move(st).with_context("tem");
  return out;
}

// The order of a map's keys as stored, blank-padded: order[i] is the key
// of rank i, rank[k] the rank of key k.
void order_keys(const data::key_map& map, std::vector<uint32_t>& order,
                std::vector<uint32_t>& rank) {
  order.resize(map.size());
  const size_t w = static_cast<size_t>(map.width());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return std::memcmp(map.key(a), map.key(b), w) < 0; });
  rank.resize(order.size());
  for (uint32_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
}

}  // namespace

// Builds the totals of one pass.
class totals_builder {
 public:
  static result<posting_totals> run(const app::workspace& ws, const selection& s,
                                    const breakdown& b);

 private:
  struct numbering {
    std::vector<uint32_t> account, unit, partner;  // a worker's numbers -> ranks
  };
  // A pair's sums under the ranks of its account and code.
  struct pair_rec {
    uint64_t key;  // account rank << 32 | code rank (pair_sums::none for no code)
    int64_t d, p;
    uint32_t n;
    bool ps, nonzero;
  };
  struct line_parts {
    posting_totals::pair_block lines;
    std::vector<uint64_t> keys;  // the rank key of each line
  };

  totals_builder(posting_totals& out, const pass_plan& plan, std::vector<pass_worker>& workers,
                 data::fork_join& pool)
      : out_(out), plan_(plan), workers_(workers), pool_(pool) {}

  void number_codes();
  // The unit and partner codes of the ranks.
  void number_texts();
  void sum_pairs(bool by_unit, bool by_partner);
  void add_exact_amounts();
  posting_totals::line account_line(uint32_t rank) const;
  // The lines of account and code from the workers' pair tables, each with
  // its code from the job's `code_names` (the codes by rank): each share
  // takes a range of accounts of about equal pairs.
  struct line_job;
  void lines_of(std::span<line_job> jobs);

  posting_totals& out_;
  const pass_plan& plan_;
  std::vector<pass_worker>& workers_;
  data::fork_join& pool_;
  std::vector<numbering> numbers_;
  std::vector<uint32_t> account_order_, unit_order_, partner_order_;
  line_parts unit_lines_, partner_lines_;
};

namespace {

// A key of up to sixteen bytes, blank-padded, as one big-endian number that
// compares as its bytes do, and the index it has in its worker's map.
struct short_key {
  unsigned __int128 bytes;  // the first key byte highest
  uint32_t index;
  bool operator<(const short_key& o) const { return bytes < o.bytes; }
  bool same(const short_key& o) const { return bytes == o.bytes; }
};

short_key short_key_of(const char* key, size_t w, uint32_t index) {
  unsigned char k[16] = {};
  std::memcpy(k, key, w);
  // A code padded with NULs is the code padded with blanks.
  if (std::memchr(k, '\0', w))
    for (size_t b = 0; b < w; ++b)
      if (k[b] == '\0') k[b] = ' ';
  uint64_t hi, lo;
  std::memcpy(&hi, k, 8);
  std::memcpy(&lo, k + 8, 8);
  if constexpr (std::endian::native == std::endian::little) {
    hi = __builtin_bswap64(hi);
    lo = __builtin_bswap64(lo);
  }
  return {static_cast<unsigned __int128>(hi) << 64 | lo, index};
}

}  // namespace

// Every worker's codes under one numbering, in code order; the accounts,
// the units and the partners side by side, on threads of the pool. Codes of
// up to sixteen bytes are sorted by each worker's share apart, and the
// sorted runs merged range by range, each range of codes on a thread of its
// own; longer ones go through one map of all the workers' codes.
void totals_builder::number_codes() {
  numbers_.assign(workers_.size(), {});
  struct kind {
    data::key_map pass_worker::*local;
    std::vector<uint32_t> numbering::*numbers;
    std::vector<uint32_t>* order;
    std::vector<char>* keys;
    int width;
  };
  const kind kinds[] = {
      {&pass_worker::accounts, &numbering::account, &account_order_, &out_.account_keys_,
       workers_[0].accounts.width()},
      {&pass_worker::units, &numbering::unit, &unit_order_, &out_.unit_keys_, plan_.w_soje},
      {&pass_worker::partners, &numbering::partner, &partner_order_, &out_.partner_keys_,
       plan_.w_skom},
  };
  constexpr size_t n_kinds = std::size(kinds);
  const size_t n_workers = workers_.size();
  auto is_short = [](const kind& of) { return of.width <= 16; };
  // Each worker's short codes, sorted, on a share of their own.
  std::vector<std::vector<short_key>> runs(n_kinds * n_workers);
  pool_.run(runs.size(), [&](size_t, size_t piece) {
    const kind& of = kinds[piece / n_workers];
    if (!is_short(of)) return;
    const data::key_map& local = workers_[piece % n_workers].*of.local;
    const size_t w = static_cast<size_t>(local.width());
    std::vector<short_key>& run = runs[piece];
    run.resize(local.size());
    for (uint32_t i = 0; i < local.size(); ++i) run[i] = short_key_of(local.key(i), w, i);
    std::sort(run.begin(), run.end());
  });
  // The merge of a kind's runs, cut by code into ranges of about equal
  // size, a share each: every copy of a code is in the range of that code.
  // Each range first counts its codes, so that it knows the rank its first
  // code takes, then gives them their ranks in a second walk.
  const size_t ranges = std::max<size_t>(pool_.shares(), 1);
  struct range_walk {
    size_t kind = 0;
    std::vector<size_t> lo, hi;  // each worker's run, from lo to hi
    uint32_t codes = 0;          // counted in the first walk
    uint32_t first_rank = 0;
  };
  std::vector<range_walk> walks;
  for (size_t k = 0; k < n_kinds; ++k) {
    const kind& of = kinds[k];
    for (size_t w = 0; w < n_workers; ++w)
      (numbers_[w].*of.numbers).resize((workers_[w].*of.local).size());
    if (!is_short(of)) continue;
    // Bounds from the longest run; a bound equal to the one before it would
    // give an empty range and is left out.
    const std::vector<short_key>* longest = &runs[k * n_workers];
    for (size_t w = 1; w < n_workers; ++w)
      if (runs[k * n_workers + w].size() > longest->size()) longest = &runs[k * n_workers + w];
    std::vector<unsigned __int128> bounds;
    for (size_t r = 1; r < ranges; ++r) {
      const size_t at = longest->size() * r / ranges;
      if (at == 0 || at >= longest->size()) continue;
      const unsigned __int128 b = (*longest)[at].bytes;
      if (bounds.empty() || bounds.back() < b) bounds.push_back(b);
    }
    for (size_t r = 0; r <= bounds.size(); ++r) {
      range_walk rw;
      rw.kind = k;
      for (size_t w = 0; w < n_workers; ++w) {
        const auto& run = runs[k * n_workers + w];
        auto below = [&](const short_key& x, unsigned __int128 b) { return x.bytes < b; };
        rw.lo.push_back(r == 0 ? 0
                               : static_cast<size_t>(std::lower_bound(run.begin(), run.end(),
                                                                      bounds[r - 1], below) -
                                                     run.begin()));
        rw.hi.push_back(r == bounds.size()
                            ? run.size()
                            : static_cast<size_t>(std::lower_bound(run.begin(), run.end(),
                                                                   bounds[r], below) -
                                                  run.begin()));
      }
      walks.push_back(std::move(rw));
    }
  }
  // The merge of a range: the least code at the heads of the runs takes the
  // next rank, for every run that holds it (a run may hold it more than
  // once, padded with blanks and with NULs); `code` gets each code with its
  // rank in the range and the copies of it in the runs.
  auto walk = [&](range_walk& rw, auto&& code) {
    std::vector<size_t> at = rw.lo;
    uint32_t rank = 0;
    for (;;) {
      const short_key* least = nullptr;
      for (size_t w = 0; w < n_workers; ++w) {
        const auto& run = runs[rw.kind * n_workers + w];
        if (at[w] < rw.hi[w] && (!least || run[at[w]] < *least)) least = &run[at[w]];
      }
      if (!least) break;
      const short_key c = *least;
      for (size_t w = 0; w < n_workers; ++w) {
        const auto& run = runs[rw.kind * n_workers + w];
        const size_t from = at[w];
        while (at[w] < rw.hi[w] && run[at[w]].same(c)) ++at[w];
        code(c, rank, w, run.data() + from, run.data() + at[w]);
      }
      ++rank;
    }
    return rank;
  };
  auto nothing = [](const short_key&, uint32_t, size_t, const short_key*, const short_key*) {};
  pool_.run(walks.size(), [&](size_t, size_t r) { walks[r].codes = walk(walks[r], nothing); });
  std::vector<uint32_t> kind_codes(n_kinds, 0);
  for (range_walk& rw : walks) {
    rw.first_rank = kind_codes[rw.kind];
    kind_codes[rw.kind] += rw.codes;
  }
  for (size_t k = 0; k < n_kinds; ++k) {
    const kind& of = kinds[k];
    if (!is_short(of)) continue;
    of.keys->assign(size_t{kind_codes[k]} * static_cast<size_t>(of.width), ' ');
    of.order->resize(kind_codes[k]);
    std::iota(of.order->begin(), of.order->end(), 0u);
  }
  pool_.run(walks.size(), [&](size_t, size_t r) {
    range_walk& rw = walks[r];
    const kind& of = kinds[rw.kind];
    const size_t width = static_cast<size_t>(of.width);
    char* keys = of.keys->data();
    walk(rw, [&](const short_key& c, uint32_t rank, size_t w, const short_key* from,
                 const short_key* to) {
      const uint32_t global = rw.first_rank + rank;
      if (w == 0)
        for (size_t b = 0; b < width; ++b)
          keys[size_t{global} * width + b] = static_cast<char>(c.bytes >> (120 - 8 * b));
      std::vector<uint32_t>& numbers = numbers_[w].*of.numbers;
      for (; from != to; ++from) numbers[from->index] = global;
    });
  });
  runs.clear();
  if (std::all_of(std::begin(kinds), std::end(kinds), is_short)) return number_texts();
  pool_.run(n_kinds, [&](size_t, size_t k) {
    const kind& of = kinds[k];
    if (is_short(of)) return;
    data::key_map all(of.width);
    size_t most = 0;
    for (const pass_worker& w : workers_) most = std::max<size_t>(most, (w.*of.local).size());
    all.reserve(most);
    // A code padded with NULs is the code padded with blanks.
    std::string padded;
    for (size_t w = 0; w < n_workers; ++w) {
      const data::key_map& local = workers_[w].*of.local;
      std::vector<uint32_t>& to = numbers_[w].*of.numbers;
      for (uint32_t i = 0; i < local.size(); ++i)
        to[i] = all.add(data::blank_padded(local.key(i), all.width(), padded));
    }
    std::vector<uint32_t> rank;
    order_keys(all, *of.order, rank);
    for (numbering& nb : numbers_)
      for (uint32_t& x : nb.*of.numbers) x = rank[x];
    *of.keys = all.release_keys();
  });
  number_texts();
}

void totals_builder::number_texts() {
  for (uint32_t u : unit_order_)
    out_.unit_codes_.push_back(data::stored_text(
        out_.unit_keys_.data() + size_t{u} * static_cast<size_t>(plan_.w_soje), plan_.w_soje));
  for (uint32_t k : partner_order_)
    out_.partner_codes_.push_back(data::stored_text(
        out_.partner_keys_.data() + size_t{k} * static_cast<size_t>(plan_.w_skom), plan_.w_skom));
}

posting_totals::line totals_builder::account_line(uint32_t r) const {
  posting_totals::line ln;
  const size_t aw = static_cast<size_t>(plan_.w_lead + plan_.w_racun);
  const char* k = out_.account_keys_.data() + account_order_[r] * aw;
  if (plan_.dates != date_split::none) ln.dio = *k++ - '@';
  if (plan_.apart) ln.klase38 = *k++ == 'A';
  if (plan_.split_poz) {
    ln.pozicija = data::stored_text(k, plan_.w_poz);
    k += plan_.w_poz;
  }
  ln.racun = data::stored_text(k, plan_.w_racun);
  return ln;
}

// The lines of one pair table, made in steps: those of the steps that run on
// the pool take the share (or the worker) of the step's piece, so that the
// pieces of both tables of a run go out in the same rounds.
struct totals_builder::line_job {
  totals_builder& b;
  pair_sums pass_worker::*table;
  const std::vector<uint32_t> numbering::*codes;
  const std::vector<std::string_view>& code_names;
  bool accounts_too;
  line_parts& out;
  std::vector<sums>* code_sums;

  static constexpr uint32_t none = pair_sums::none;
  size_t shares = 0;
  uint32_t n_accounts = 0;
  std::vector<std::vector<uint32_t>> counted;
  std::vector<uint64_t> per_account;
  std::vector<uint32_t> cut, share_of;
  std::vector<std::vector<std::vector<pair_rec>>> dealt;
  std::vector<std::vector<pair_rec>> share_recs;
  std::vector<size_t> made;
  std::vector<std::vector<sums>> code_part;
  // Lines whose sums leave 64 bits, by share: the line and its sums.
  std::vector<std::vector<std::pair<size_t, sums>>> too_big;

  void begin() {
    shares = b.workers_.size();
    n_accounts = static_cast<uint32_t>(b.account_order_.size());
    counted.resize(shares);
    dealt.resize(shares);
    share_recs.resize(shares);
    made.assign(shares + 1, 0);
    code_part.resize(shares);
    too_big.resize(shares);
  }

  // Pairs by account, to cut the accounts into ranges of about equal work.
  void count(size_t w) {
    std::vector<uint32_t>& c = counted[w];
    c.assign(n_accounts, 0);
    const auto& ranks = b.numbers_[w].account;
    (b.workers_[w].*table).each(
        [&](uint64_t key, const pair_sums::cell&) { ++c[ranks[pair_sums::account_of(key)]]; });
  }

  void cut_accounts() {
    uint64_t total = 0;
    per_account.assign(n_accounts, 0);
    for (const auto& c : counted)
      for (uint32_t r = 0; r < n_accounts; ++r) per_account[r] += c[r];
    for (uint64_t c : per_account) total += c;
    cut.assign(shares + 1, n_accounts);
    cut[0] = 0;
    uint64_t seen = 0;
    size_t next = 1;
    for (uint32_t r = 0; r < n_accounts && next < shares; ++r) {
      seen += per_account[r];
      while (next < shares && seen * shares >= total * next) cut[next++] = r + 1;
    }
    share_of.resize(n_accounts);
    for (size_t t = 0; t < shares; ++t)
      for (uint32_t r = cut[t]; r < cut[t + 1]; ++r) share_of[r] = static_cast<uint32_t>(t);
  }

  // Each worker's pairs under ranks, dealt out to the shares of their accounts.
  void deal(size_t w) {
    auto& mine = dealt[w];
    mine.assign(shares, {});
    for (size_t t = 0; t < shares; ++t) {
      size_t n = 0;
      for (uint32_t r = cut[t]; r < cut[t + 1]; ++r) n += counted[w][r];
      mine[t].reserve(n);
    }
    const numbering& nb = b.numbers_[w];
    const auto& code_rank = nb.*codes;
    (b.workers_[w].*table).each([&](uint64_t key, const pair_sums::cell& s) {
      const uint32_t a = nb.account[pair_sums::account_of(key)];
      const uint32_t c = pair_sums::code_of(key);
      mine[share_of[a]].push_back({(uint64_t{a} << 32) | (c == none ? none : code_rank[c]), s.d,
                                   s.p, s.n, pair_sums::ps_of(key), s.nonzero != 0});
    });
    b.workers_[w].*table = pair_sums();
  }

  // Each share's pairs counted out by account, then each account's few put
  // in the order of their codes; the lines they make counted.
  void gather(size_t t) {
    // A line for each account, its sums and codes filled in by the share
    // that makes its unit lines: made here, beside the other shares' work,
    // as the first piece of the step, which the lines are not read in.
    if (accounts_too && t == 0)
      b.out_.accounts_.assign(b.account_order_.size(), posting_totals::line{});
    const uint32_t lo = cut[t], hi = cut[t + 1];
    std::vector<size_t> start(hi - lo + 1, 0);
    for (uint32_t r = lo; r < hi; ++r) start[r - lo + 1] = start[r - lo] + per_account[r];
    std::vector<pair_rec>& recs = share_recs[t];
    recs.resize(start.back());
    std::vector<size_t> at(start.begin(), start.end() - 1);
    for (auto& from : dealt) {
      for (const pair_rec& x : from[t]) recs[at[(x.key >> 32) - lo]++] = x;
      std::vector<pair_rec>().swap(from[t]);
    }
    for (uint32_t r = lo; r < hi; ++r)
      std::sort(recs.begin() + static_cast<ptrdiff_t>(start[r - lo]),
                recs.begin() + static_cast<ptrdiff_t>(start[r - lo + 1]),
                [](const pair_rec& a, const pair_rec& b) { return a.key < b.key; });
    size_t n = 0;
    for (size_t i = 0; i < recs.size(); ++i)
      if (static_cast<uint32_t>(recs[i].key) != none && (i == 0 || recs[i].key != recs[i - 1].key))
        ++n;
    made[t + 1] = n;
  }

  void place() {
    for (size_t t = 0; t < shares; ++t) made[t + 1] += made[t];
    out.lines = posting_totals::pair_block(made[shares]);
    out.keys.resize(made[shares]);
  }

  // Each share makes its lines in its own place of the block.
  void make(size_t t) {
    const std::vector<pair_rec>& recs = share_recs[t];
    if (code_sums) code_part[t].assign(code_sums->size(), sums{});
    posting_totals::pair_line* lines = out.lines.data() + made[t];
    uint64_t* keys = out.keys.data() + made[t];
    size_t next = 0;
    auto add = [](sums& s, const pair_rec& r) {
      s.d += r.d;
      s.p += r.p;
      if (r.ps) s.od += r.d, s.op += r.p;
      s.n += r.n;
      s.nonzero = s.nonzero || r.nonzero;
    };
    for (size_t i = 0; i < recs.size();) {
      const uint32_t a = static_cast<uint32_t>(recs[i].key >> 32);
      sums& own = b.out_.accounts_[a].s;
      while (i < recs.size() && static_cast<uint32_t>(recs[i].key >> 32) == a) {
        const uint64_t key = recs[i].key;
        const uint32_t c = static_cast<uint32_t>(key);
        if (c == none) {
          for (; i < recs.size() && recs[i].key == key; ++i)
            if (accounts_too) add(own, recs[i]);
          continue;
        }
        posting_totals::pair_line* ln = new (lines + next) posting_totals::pair_line{};
        sums line_sums;
        for (; i < recs.size() && recs[i].key == key; ++i) {
          if (accounts_too) add(own, recs[i]);
          add(line_sums, recs[i]);
        }
        if (code_sums) plus(code_part[t][c], line_sums);
        if (!ln->take(line_sums)) too_big[t].emplace_back(made[t] + next, line_sums);
        ln->account = a;
        ln->code = c;
        keys[next++] = key;
      }
    }
    std::vector<pair_rec>().swap(share_recs[t]);
    // The lines of the share's accounts, whose sums are all here: every
    // pair of an account is dealt to the share of its range.
    if (accounts_too)
      for (uint32_t r = cut[t]; r < cut[t + 1]; ++r) {
        posting_totals::line& ln = b.out_.accounts_[r];
        const sums own = ln.s;
        ln = b.account_line(r);
        ln.s = own;
      }
  }

  void finish() {
    // Sums too big for a line's 64 bits go beside it as exact amounts.
    for (const auto& share : too_big)
      for (const auto& [at, s] : share) {
        posting_totals::pair_line& ln = out.lines[at];
        posting_totals& t = b.out_;
        ln.odd = static_cast<int32_t>(t.odd_.size());
        t.odd_.push_back({platform::decimal::from_units(s.d, t.debit_scale_),
                          platform::decimal::from_units(s.p, t.credit_scale_),
                          platform::decimal::from_units(s.od, t.debit_scale_),
                          platform::decimal::from_units(s.op, t.credit_scale_)});
        ln.n = static_cast<uint32_t>(s.n);
        ln.nonzero = s.nonzero;
      }
    if (code_sums)
      for (const auto& cp : code_part)
        for (size_t c = 0; c < code_sums->size(); ++c) plus((*code_sums)[c], cp[c]);
  }
};

void totals_builder::lines_of(std::span<line_job> jobs) {
  const size_t shares = workers_.size();
  for (line_job& j : jobs) j.begin();
  // A step of every job on the pool: piece p is share (or worker) p % shares
  // of job p / shares.
  auto each = [&](void (line_job::*step)(size_t)) {
    pool_.run(jobs.size() * shares,
              [&](size_t, size_t piece) { (jobs[piece / shares].*step)(piece % shares); });
  };
  each(&line_job::count);
  for (line_job& j : jobs) j.cut_accounts();
  each(&line_job::deal);
  each(&line_job::gather);
  // The workers' tables are gone, and what they took stays with the
  // threads that freed it in pieces: over a large chart the lines to come
  // take tens of megabytes in blocks of their own, so it goes back first.
  size_t to_come = 0;
  for (const line_job& j : jobs)
    for (size_t n : j.made) to_come += n;  // each share's, before place() adds them up
  if (to_come * sizeof(posting_totals::pair_line) >= lines_to_give_back)
    platform::give_back_freed_memory();
  for (line_job& j : jobs) j.place();
  each(&line_job::make);
  for (line_job& j : jobs) j.finish();
}

void totals_builder::sum_pairs(bool by_unit, bool by_partner) {
  std::vector<sums> unit_sums(by_unit ? unit_order_.size() : 0);
  // The unit lines, which also give the accounts' sums, and the partner
  // lines side by side.
  std::vector<line_job> jobs;
  jobs.push_back({*this, &pass_worker::by_unit, &numbering::unit, out_.unit_codes_, true,
                  unit_lines_, by_unit ? &unit_sums : nullptr});
  if (by_partner)
    jobs.push_back({*this, &pass_worker::by_partner, &numbering::partner, out_.partner_codes_,
                    false, partner_lines_, nullptr});
  lines_of(jobs);
  for (uint32_t r = 0; r < unit_sums.size(); ++r) {
    posting_totals::line ln;
    ln.sifra = out_.unit_codes_[r];
    ln.code = r;
    ln.s = unit_sums[r];
    out_.units_.push_back(ln);
  }
}

// The amounts the workers' slots could not hold, each into its lines.
void totals_builder::add_exact_amounts() {
  auto line_of = [](line_parts& lp, uint32_t a, uint32_t c) -> posting_totals::pair_line& {
    const uint64_t key = (uint64_t{a} << 32) | c;
    auto it = std::lower_bound(lp.keys.begin(), lp.keys.end(), key);
    return lp.lines[static_cast<size_t>(it - lp.keys.begin())];
  };
  // Exact amounts alone: the line's whole units stay as they are.
  auto add_to = [&](posting_totals::pair_line& ln, const sums& one) {
    sums s = ln.sum();
    out_.add(s, one);
    ln.odd = s.odd;
  };
  constexpr uint32_t none = pair_sums::none;
  for (size_t w = 0; w < workers_.size(); ++w) {
    const numbering& nb = numbers_[w];
    for (const exact_booking& x : workers_[w].exact) {
      sums one;
      one.odd = static_cast<int32_t>(out_.odd_.size());
      out_.odd_.push_back(x.e);
      const uint32_t a = nb.account[x.account];
      if (x.unit_side) {
        out_.add(out_.accounts_[a].s, one);
        if (x.unit != none && !out_.units_.empty()) {
          const uint32_t u = nb.unit[x.unit];
          add_to(line_of(unit_lines_, a, u), one);
          out_.add(out_.units_[u].s, one);
        }
      }
      if (x.partner != none && !partner_lines_.lines.empty())
        add_to(line_of(partner_lines_, a, nb.partner[x.partner]), one);
    }
    std::vector<exact_booking>().swap(workers_[w].exact);
  }
}

result<posting_totals> totals_builder::run(const app::workspace& ws, const selection& s,
                                           const breakdown& b) {
  auto promet = s.postings ? s.postings : ws.tables.get("promet");
  if (!promet) return data::not_open("promet");
  const dbf::layout& l = promet->fields();
  const int f_racun = l.find("racun"), f_soje = l.find("soje"), f_skom = l.find("skom"),
            f_poz = l.find("pozicija"), f_datum = l.find("datum"), f_codedok = l.find("codedok");
  for (int f : {f_racun, f_soje, f_skom, f_poz, f_datum, f_codedok})
    if (f < 0) return missing("Tablica promet nema potrebna polja.", "promet");
  auto amounts = data::posting_amounts::of(l);
  if (!amounts) return missing("Tablica promet nema potrebna polja.", "promet");
  if (l[f_datum].type != dbf::field_type::date)
    return status(error_kind::damaged, "Polje datum tablice promet nije datum.", "promet");

  pass_plan plan;
  plan.fields = &l;
  plan.amounts = &*amounts;
  plan.record_length = promet->record_length();
  plan.o_racun = l[f_racun].offset, plan.w_racun = l[f_racun].width;
  plan.o_soje = l[f_soje].offset, plan.w_soje = l[f_soje].width;
  plan.o_skom = l[f_skom].offset, plan.w_skom = l[f_skom].width;
  plan.o_poz = l[f_poz].offset, plan.w_poz = l[f_poz].width;
  plan.o_datum = l[f_datum].offset;
  plan.o_code = l[f_codedok].offset, plan.w_code = l[f_codedok].width;
  plan.split_poz = s.pozicije.has_value();
  plan.filter_poz = !plan.split_poz && !s.odabir_pozicija.everything;
  plan.dates = b.dates;
  plan.apart = b.klase38_apart && !s.kornezakbilanca;
  plan.w_lead = (b.dates != date_split::none ? 1 : 0) + (plan.apart ? 1 : 0) +
                (plan.split_poz ? plan.w_poz : 0);
  plan.lo = s.datod.empty() ? std::string("00000000") : s.datod.dtos();
  plan.hi = s.datdo.empty() ? std::string("99999999") : s.datdo.dtos();
  plan.klase = &s.klase;
  plan.by_kind = s.korvrstatembil >= 2 && s.korvrstatembil <= 21;
  plan.wanted_kind = s.korvrstatembil - 1;
  plan.nezak = s.kornezakbilanca || s.bez_zakljucka;
  plan.until = !b.opening_until.empty();
  plan.until_day = plan.until ? b.opening_until.dtos() : std::string();
  plan.opening = b.opening && !plan.until;
  plan.need_vouchers = plan.by_kind || plan.opening;
  plan.by_unit = b.by_unit;
  plan.by_partner = b.by_partner;
  plan.own_bytes = b.own_sums_bytes ? b.own_sums_bytes : pass_worker::own_bytes;
  std::unordered_map<std::string, voucher_info> headers;
  // Another year's postings without headers of their own have no
  // opening-balance and no kind of voucher to tell.
  if (plan.need_vouchers && !(s.postings && !s.headers)) {
    auto h = voucher_headers(s.postings ? s.headers : ws.tables.get("tem"));
    if (!h) return h.error();
    headers = std::move(*h);
  }
  plan.headers = &headers;
  plan.closing_b = l.page().from_utf8("zaključak").value_or("");
  plan.klase38 = l.page().from_utf8("klase 3-8").value_or("");
  plan.closing_a = s.kornezakbilanca ? plan.klase38 : plan.closing_b;
  const code_filter units(s.jedinice, l.page(), plan.w_soje);
  const code_filter positions(plan.split_poz ? *s.pozicije : s.odabir_pozicija, l.page(),
                              plan.w_poz);
  plan.units = &units;
  plan.positions = &positions;

  std::optional<data::block_pass> threads;
  if (b.pool)
    threads.emplace(*b.pool);
  else
    threads.emplace(data::pass_threads(promet->count(), b.threads ? b.threads : ws.pass_threads));
  data::block_pass& pass = *threads;
  // The sums of the accounts each worker owns, where the workers hand
  // their postings over a large chart.
  std::vector<std::unique_ptr<owned_sums>> owners;
  for (size_t o = 0; o < pass.workers(); ++o)
    owners.push_back(std::make_unique<owned_sums>(plan, pass.workers()));
  // Each worker's tables are made on its own thread, at its first block,
  // where they are filled.
  std::vector<std::optional<pass_worker>> made(pass.workers());
  status st = pass.run(*promet, [&](size_t w, const char* recs, uint32_t first, uint32_t n) {
    if (!made[w]) made[w].emplace(plan, owners, w);
    return made[w]->take(recs, first, n);
  });
  std::vector<pass_worker> workers;
  workers.reserve(made.size() + owners.size());
  for (size_t w = 0; w < made.size(); ++w) {
    if (made[w])
      workers.push_back(std::move(*made[w]));
    else
      workers.emplace_back(plan, owners, w);
  }
  made.clear();
  // The first damaged record of the table, however the records were shared.
  const pass_worker* failed = nullptr;
  for (const auto& w : workers)
    if (!w.failure().ok() && (!failed || w.failed_record() < failed->failed_record())) failed = &w;
  if (failed) return failed->failure();
  if (!st.ok()) return std::move(st).with_context("promet");
  // What the workers still hold is left with the owners, and what waits is
  // summed, an owner on each thread; the owners' sums then go into the
  // merge beside the workers' own.
  const size_t readers = workers.size();
  for (size_t r = 0; r < readers; ++r) workers[r].hand_over_rest();
  pass.pool().run(owners.size(), [&](size_t, size_t o) { owners[o]->add_waiting(); });
  for (size_t o = 0; o < owners.size(); ++o) {
    if (owners[o]->accounts.size() == 0) continue;
    workers.emplace_back(plan, owners, o);
    workers.back().take_owned(std::move(*owners[o]));
  }
  owners.clear();

  posting_totals out;
  out.page_ = &l.page();
  out.debit_scale_ = amounts->debit_scale();
  out.credit_scale_ = amounts->credit_scale();
  totals_builder build(out, plan, workers, pass.pool());
  build.number_codes();
  build.sum_pairs(b.by_unit, b.by_partner);
  build.add_exact_amounts();
  // The lines' keys served the amounts above alone.
  std::vector<uint64_t>().swap(build.unit_lines_.keys);
  std::vector<uint64_t>().swap(build.partner_lines_.keys);
  for (const auto& ln : out.accounts_) out.add(out.all_, ln.s);
  for (const auto& w : workers) {
    sums undated = w.undated;
    if (w.undated_odd) {
      undated.odd = static_cast<int32_t>(out.odd_.size());
      out.odd_.push_back(w.undated_exact);
    }
    out.add(out.undated_, undated);
  }
  if (b.by_unit) out.unit_pairs_ = std::move(build.unit_lines_.lines);
  if (b.by_partner) out.partner_pairs_ = std::move(build.partner_lines_.lines);
  return out;
}

result<posting_totals> total_postings(const app::workspace& ws, const selection& s,
                                      const breakdown& b) {
  return totals_builder::run(ws, s, b);
}

}  // namespace reports
