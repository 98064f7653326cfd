#include "reports/postings.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <thread>
#include <unordered_map>

#include "app/workspace.h"
#include "platform/dbf/table.h"
#include "reports/fork_join.h"
#include "reports/key_map.h"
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

figures posting_totals::value(const sums& s) const {
  figures f;
  f.sumad = decimal::from_units(s.d, debit_scale_);
  f.sumap = decimal::from_units(s.p, credit_scale_);
  f.sumapsd = decimal::from_units(s.od, debit_scale_);
  f.sumapsp = decimal::from_units(s.op, credit_scale_);
  if (s.odd >= 0) {
    const exact_amounts& o = odd_[static_cast<size_t>(s.odd)];
    f.sumad += o.d;
    f.sumap += o.p;
    f.sumapsd += o.od;
    f.sumapsp += o.op;
  }
  f.brost = s.n;
  return f;
}

void posting_totals::add(sums& into, const sums& from) { add_into(into, from, odd_, odd_); }

namespace {

status missing(const std::string& what, const std::string& context) {
  return status(error_kind::not_found, what, context);
}

// The voucher headers by code (stored bytes, trailing blanks removed); the
// first header of a code counts, as a search from the top finds it.
result<std::unordered_map<std::string, voucher_info>> voucher_headers(
    const std::shared_ptr<dbf::table>& tem) {
  if (!tem) return missing("Tablica tem nije otvorena.", "tem");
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
void order_keys(const key_map& map, std::vector<uint32_t>& order, std::vector<uint32_t>& rank) {
  order.resize(map.size());
  std::iota(order.begin(), order.end(), 0u);
  const size_t w = static_cast<size_t>(map.width());
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return std::memcmp(map.key(a), map.key(b), w) < 0; });
  rank.resize(order.size());
  for (uint32_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
}

}  // namespace

// Helper threads pay off only over many records; a handful of workers is
// enough to keep up with the engine's reading.
size_t pass_threads(uint32_t records, int threads) {
  if (threads > 0) return static_cast<size_t>(std::min(threads, 64));
  if (records < 200000) return 1;
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp<size_t>(cores, 1, 8);
}

// Builds the totals of one pass.
class totals_builder {
 public:
  static result<posting_totals> run(app::workspace& ws, const selection& s, const breakdown& b);
};

result<posting_totals> totals_builder::run(app::workspace& ws, const selection& s,
                                           const breakdown& b) {
  auto promet = s.postings ? s.postings : ws.tables.get("promet");
  if (!promet) return missing("Tablica promet nije otvorena.", "promet");
  const dbf::layout& l = promet->fields();
  const int f_racun = l.find("racun"), f_soje = l.find("soje"), f_skom = l.find("skom"),
            f_poz = l.find("pozicija"), f_datum = l.find("datum"), f_codedok = l.find("codedok"),
            f_dug = l.find("duguje"), f_pot = l.find("potrazuje");
  for (int f : {f_racun, f_soje, f_skom, f_poz, f_datum, f_codedok, f_dug, f_pot})
    if (f < 0) return missing("Tablica promet nema potrebna polja.", "promet");
  if (l[f_datum].type != dbf::field_type::date)
    return status(error_kind::damaged, "Polje datum tablice promet nije datum.", "promet");

  pass_plan plan;
  plan.fields = &l;
  plan.record_length = promet->record_length();
  plan.f_dug = f_dug;
  plan.f_pot = f_pot;
  plan.o_dug = l[f_dug].offset, plan.w_dug = l[f_dug].width;
  plan.o_pot = l[f_pot].offset, plan.w_pot = l[f_pot].width;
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

  fork_join pool(pass_threads(promet->count(), b.threads));
  std::vector<pass_worker> workers;
  workers.reserve(pool.shares());
  for (size_t i = 0; i < pool.shares(); ++i) workers.emplace_back(plan);
  const size_t rl = static_cast<size_t>(plan.record_length);
  status st = promet->scan_blocks([&](const char* recs, uint32_t first, uint32_t n) {
    // A few pieces per thread, so that a thread that is late to start
    // leaves its share to the others.
    const size_t pieces = workers.size() == 1 ? 1 : workers.size() * 4;
    pool.run(pieces, [&](size_t t, size_t piece) {
      const uint64_t lo = uint64_t{n} * piece / pieces, hi = uint64_t{n} * (piece + 1) / pieces;
      if (hi > lo)
        workers[t].take(recs + lo * rl, first + static_cast<uint32_t>(lo),
                        static_cast<uint32_t>(hi - lo));
    });
    for (const auto& w : workers)
      if (!w.failure().ok()) return false;
    return true;
  });
  // The first damaged record of the table, however the records were shared.
  const pass_worker* failed = nullptr;
  for (const auto& w : workers)
    if (!w.failure().ok() && (!failed || w.failed_record() < failed->failed_record())) failed = &w;
  if (failed) return failed->failure();
  if (!st.ok()) return std::move(st).with_context("promet");

  // The workers' sums under one numbering of accounts, units and partners;
  // their exact amounts all in the totals' own list.
  posting_totals out;
  out.page_ = &l.page();
  out.debit_scale_ = l[f_dug].decimals;
  out.credit_scale_ = l[f_pot].decimals;
  key_map accounts(workers[0].accounts.width()), unit_codes(plan.w_soje),
      partner_codes(plan.w_skom);
  std::vector<sums> account_sums, unit_sums;
  struct numbering {
    std::vector<uint32_t> account, unit, partner;
    int32_t odd = 0;
  };
  std::vector<numbering> numbers(workers.size());
  auto moved = [](sums s, int32_t odd) {
    if (s.odd >= 0) s.odd += odd;
    return s;
  };
  // A code padded with NULs is the code padded with blanks.
  std::string padded;
  for (size_t w = 0; w < workers.size(); ++w) {
    pass_worker& wk = workers[w];
    numbering& nb = numbers[w];
    nb.odd = static_cast<int32_t>(out.odd_.size());
    out.odd_.insert(out.odd_.end(), wk.odd.begin(), wk.odd.end());
    out.add(out.undated_, moved(wk.undated, nb.odd));
    for (uint32_t i = 0; i < wk.accounts.size(); ++i) {
      const uint32_t g = accounts.add(blank_padded(wk.accounts.key(i), accounts.width(), padded));
      if (g == account_sums.size()) account_sums.emplace_back();
      out.add(account_sums[g], moved(wk.account_sums[i], nb.odd));
      nb.account.push_back(g);
    }
    for (uint32_t i = 0; i < wk.units.size(); ++i) {
      const uint32_t g = unit_codes.add(blank_padded(wk.units.key(i), plan.w_soje, padded));
      if (g == unit_sums.size()) unit_sums.emplace_back();
      out.add(unit_sums[g], moved(wk.unit_sums[i], nb.odd));
      nb.unit.push_back(g);
    }
    for (uint32_t i = 0; i < wk.partners.size(); ++i)
      nb.partner.push_back(
          partner_codes.add(blank_padded(wk.partners.key(i), plan.w_skom, padded)));
  }

  std::vector<uint32_t> account_order, account_rank, unit_order, unit_rank, partner_order,
      partner_rank;
  order_keys(accounts, account_order, account_rank);
  order_keys(unit_codes, unit_order, unit_rank);
  order_keys(partner_codes, partner_order, partner_rank);
  out.account_keys_ = accounts.release_keys();
  out.unit_keys_ = unit_codes.release_keys();
  out.partner_keys_ = partner_codes.release_keys();

  const size_t aw = static_cast<size_t>(plan.w_lead + plan.w_racun);
  // The line of the account of rank `r`.
  auto account_line = [&](uint32_t r) {
    posting_totals::line ln;
    const char* k = out.account_keys_.data() + account_order[r] * aw;
    if (plan.dates != date_split::none) ln.dio = *k++ - '@';
    if (plan.apart) ln.klase38 = *k++ == 'A';
    if (plan.split_poz) {
      ln.pozicija = stored_text(k, plan.w_poz);
      k += plan.w_poz;
    }
    ln.racun = stored_text(k, plan.w_racun);
    return ln;
  };
  out.accounts_.reserve(account_order.size());
  for (uint32_t r = 0; r < account_order.size(); ++r) {
    posting_totals::line ln = account_line(r);
    ln.s = account_sums[account_order[r]];
    out.add(out.all_, ln.s);
    out.accounts_.push_back(ln);
  }

  // Bookings renumbered by rank, each worker its own.
  pool.run(workers.size(), [&](size_t, size_t w) {
    const numbering& nb = numbers[w];
    for (booking& x : workers[w].unit_bookings) {
      x.account = account_rank[nb.account[x.account]];
      x.code = unit_rank[nb.unit[x.code]];
      if (x.odd >= 0) x.odd += nb.odd;
    }
    for (booking& x : workers[w].partner_bookings) {
      x.account = account_rank[nb.account[x.account]];
      x.code = partner_rank[nb.partner[x.code]];
      if (x.odd >= 0) x.odd += nb.odd;
    }
  });

  // Lines of account and code: the accounts cut into ranges of about equal
  // bookings, each range summed by a share of its own, the ranges then
  // laid end to end.
  auto lines_of = [&](std::vector<booking> pass_worker::*bookings, const std::vector<char>& keys,
                      const std::vector<uint32_t>& code_order, int width,
                      std::vector<posting_totals::line>& lines) {
    const uint32_t n_accounts = static_cast<uint32_t>(account_order.size());
    std::vector<uint64_t> per_account(n_accounts + 1, 0);
    uint64_t total = 0;
    for (const auto& wk : workers)
      for (const booking& x : wk.*bookings) ++per_account[x.account];
    for (uint64_t c : per_account) total += c;
    const size_t shares = workers.size();
    std::vector<uint32_t> cut(shares + 1, n_accounts);
    cut[0] = 0;
    {
      uint64_t seen = 0;
      size_t next = 1;
      for (uint32_t r = 0; r < n_accounts && next < shares; ++r) {
        seen += per_account[r];
        while (next < shares && seen * shares >= total * next) cut[next++] = r + 1;
      }
    }
    std::vector<std::vector<posting_totals::line>> part(shares);
    std::vector<std::vector<std::pair<size_t, int32_t>>> exact(shares);
    pool.run(shares, [&](size_t, size_t t) {
      const uint32_t lo = cut[t], hi = cut[t + 1];
      if (lo >= hi) return;
      std::vector<uint32_t> start(hi - lo + 1, 0);
      for (uint32_t r = lo; r < hi; ++r)
        start[r - lo + 1] = start[r - lo] + static_cast<uint32_t>(per_account[r]);
      std::vector<booking> mine(start.back());
      std::vector<uint32_t> at(start.begin(), start.end() - 1);
      for (const auto& wk : workers)
        for (const booking& x : wk.*bookings)
          if (x.account >= lo && x.account < hi) mine[at[x.account - lo]++] = x;
      auto& out_lines = part[t];
      for (uint32_t r = lo; r < hi; ++r) {
        auto first = mine.begin() + start[r - lo], last = mine.begin() + start[r - lo + 1];
        if (first == last) continue;
        std::sort(first, last, [](const booking& a, const booking& b) { return a.code < b.code; });
        const posting_totals::line base = account_line(r);
        for (auto it = first; it != last;) {
          posting_totals::line ln = base;
          const uint32_t code = it->code;
          ln.sifra = stored_text(
              keys.data() + size_t{code_order[code]} * static_cast<size_t>(width), width);
          ln.code = code;
          for (; it != last && it->code == code; ++it) {
            ++ln.s.n;
            ln.s.nonzero = ln.s.nonzero || it->nonzero;
            ln.s.d += it->d;
            ln.s.p += it->p;
            if (it->ps) ln.s.od += it->d, ln.s.op += it->p;
            if (it->odd >= 0) exact[t].emplace_back(out_lines.size(), it->odd);
          }
          out_lines.push_back(ln);
        }
      }
    });
    size_t size = 0;
    for (const auto& p : part) size += p.size();
    lines.reserve(size);
    for (size_t t = 0; t < shares; ++t) {
      const size_t base = lines.size();
      lines.insert(lines.end(), part[t].begin(), part[t].end());
      for (const auto& [i, odd] : exact[t]) {
        sums one;
        one.odd = odd;
        out.add(lines[base + i].s, one);
      }
    }
    for (auto& wk : workers) std::vector<booking>().swap(wk.*bookings);
  };
  for (uint32_t u : unit_order)
    out.unit_codes_.push_back(stored_text(
        out.unit_keys_.data() + size_t{u} * static_cast<size_t>(plan.w_soje), plan.w_soje));
  for (uint32_t k : partner_order)
    out.partner_codes_.push_back(stored_text(
        out.partner_keys_.data() + size_t{k} * static_cast<size_t>(plan.w_skom), plan.w_skom));
  if (b.by_unit) {
    lines_of(&pass_worker::unit_bookings, out.unit_keys_, unit_order, plan.w_soje, out.by_unit_);
    for (uint32_t r = 0; r < unit_order.size(); ++r) {
      posting_totals::line ln;
      ln.sifra = out.unit_codes_[r];
      ln.code = r;
      ln.s = unit_sums[unit_order[r]];
      out.units_.push_back(ln);
    }
  }
  if (b.by_partner)
    lines_of(&pass_worker::partner_bookings, out.partner_keys_, partner_order, plan.w_skom,
             out.by_partner_);
  return out;
}

result<posting_totals> total_postings(app::workspace& ws, const selection& s, const breakdown& b) {
  return totals_builder::run(ws, s, b);
}

}  // namespace reports
