#include "reports/levels.h"

#include <algorithm>

namespace reports {

std::vector<code_total> codes_of(posting_totals& t, line_span accounts, int sum_level) {
  // The accounts come in the order of their codes, each before the longer
  // ones that extend it: walking them with the chain of codes the current
  // account extends gives every code in print order, and the codes an
  // account's sums go into are on the chain.
  std::vector<code_total> codes;
  std::vector<size_t> chain;  // indexes into codes, each a prefix of the next
  const size_t level = static_cast<size_t>(sum_level);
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
    for (size_t j = 1; j <= std::min(a.racun.size(), level); ++j) t.add(code(j).s, a.s);
    // A whole account longer than the sum level also counts the longer
    // accounts that extend it.
    for (size_t i : chain) {
      const size_t n = codes[i].code.size();
      if (n > level && n < a.racun.size()) t.add(codes[i].s, a.s);
    }
    code_total& own = code(a.racun.size());
    if (a.racun.size() > level) t.add(own.s, a.s);
    own.account = true;
    own.exact = a.s.n;
    own.taken = a.s.nonzero;
  }
  // Codes out of that order (a character below the blank in a code) are
  // put in order as the codes compare.
  if (!std::is_sorted(codes.begin(), codes.end(),
                      [](const code_total& x, const code_total& y) { return x.code < y.code; }))
    std::sort(codes.begin(), codes.end(),
              [](const code_total& x, const code_total& y) { return x.code < y.code; });
  return codes;
}

std::vector<std::pair<uint32_t, sums>> sub_sums(posting_totals& t, line_span lines,
                                                std::string_view code) {
  const size_t len = code.size();
  auto first = std::partition_point(lines.begin(), lines.end(),
                                    [&](const auto& ln) { return ln.racun < code; });
  auto last = std::partition_point(first, lines.end(),
                                   [&](const auto& ln) { return ln.racun.substr(0, len) <= code; });
  std::vector<std::pair<uint32_t, sums>> out;
  out.reserve(static_cast<size_t>(last - first));
  bool one_account = true;
  for (auto it = first; it != last; ++it) {
    if (it->racun != first->racun) one_account = false;
    if (!it->sifra.empty()) out.emplace_back(it->code, it->s);
  }
  if (one_account) return out;  // already in code order, each code once
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  size_t w = 0;
  for (size_t r = 0; r < out.size(); ++r) {
    if (w > 0 && out[w - 1].first == out[r].first)
      t.add(out[w - 1].second, out[r].second);
    else
      out[w++] = out[r];
  }
  out.resize(w);
  return out;
}

code_labels::code_labels(const posting_totals& t, const std::vector<std::string_view>& codes,
                         const std::function<std::string(std::string_view)>& name) {
  sifra.reserve(codes.size());
  naziv.reserve(codes.size());
  for (std::string_view c : codes) {
    sifra.push_back(t.utf8(c));
    naziv.push_back(name(c));
  }
}

std::vector<sub_row> sub_rows(posting_totals& t, line_span lines, std::string_view code,
                              const code_labels& labels, bool (*keep)(const figures&)) {
  const auto found = sub_sums(t, lines, code);
  std::vector<sub_row> out;
  out.reserve(found.size());
  for (const auto& [rank, s] : found) {
    figures f = t.value(s);
    if (keep(f)) out.push_back(labels.row(rank, f));
  }
  return out;
}

bool turnover(const figures& f) { return f.has_turnover(); }
bool any_amount(const figures& f) { return f.has_any(); }

std::optional<code_row> code_row_of(posting_totals& t, const code_total& c, int razina,
                                    const sub_row_source& subs, bool (*keep)(const figures&)) {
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
