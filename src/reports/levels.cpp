#include "reports/levels.h"

#include <algorithm>
#include <unordered_map>

namespace reports {

std::vector<code_total> codes_of(posting_totals& t, line_span accounts, int sum_level) {
  std::vector<code_total> codes;
  std::unordered_map<std::string_view, size_t> at;
  auto code = [&](std::string_view c) -> code_total& {
    auto [it, fresh] = at.emplace(c, codes.size());
    if (fresh) codes.push_back({c, {}, 0, false, false});
    return codes[it->second];
  };
  const size_t level = static_cast<size_t>(sum_level);
  for (const auto& a : accounts) {
    if (a.racun.empty()) continue;
    for (size_t j = 1; j <= std::min(a.racun.size(), level); ++j)
      t.add(code(a.racun.substr(0, j)).s, a.s);
    code_total& own = code(a.racun);
    own.account = true;
    own.exact = a.s.n;
    own.taken = a.s.nonzero;
  }
  // A whole account longer than the sum level also counts the longer
  // accounts that extend it.
  for (const auto& a : accounts) {
    for (size_t j = level + 1; j <= a.racun.size(); ++j) {
      auto it = at.find(a.racun.substr(0, j));
      if (it != at.end()) t.add(codes[it->second].s, a.s);
    }
  }
  std::sort(codes.begin(), codes.end(),
            [](const code_total& a, const code_total& b) { return a.code < b.code; });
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
