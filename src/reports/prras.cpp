#include "reports/prras.h"

#include <algorithm>
#include <vector>

#include "app/workspace.h"
#include "reports/last_year.h"

namespace reports {

namespace layouts {
extern const row_table aopprras899;
}

const row_table& aopprras899() { return layouts::aopprras899; }

const std::array<prras_section, 5>& prras_sections() {
  static const std::array<prras_section, 5> all{{
      {"prihodi i rashodi poslovanja", 1, 250, true, "obrazac250.html", "obrazci 001-250"},
      {"prihodi i rashodi od nefinancijske imovine", 251, 383, true, "obrazac383.html",
       "obrazci 251-383"},
      {"primici i izdaci", 384, 606, true, "obrazac606.html", "obrazci 384-606 "},
      {"obvezni analitički podaci", 607, 863, true, "obrazac863.html", "obrazci 607-863"},
      {"obvezni dodatni podaci", 864, 899, false, "obrazac899.html", "obrazci 864-899"},
  }};
  return all;
}

row_table section_of(const row_table& t, int first, int last) {
  auto from = std::lower_bound(t.rows.begin(), t.rows.end(), first,
                               [](const row_def& r, int a) { return r.aop < a; });
  auto to = std::upper_bound(t.rows.begin(), t.rows.end(), last,
                             [](int a, const row_def& r) { return a < r.aop; });
  auto lfrom = std::lower_bound(t.labels.begin(), t.labels.end(), first,
                                [](const row_label& r, int a) { return r.aop < a; });
  auto lto = std::upper_bound(t.labels.begin(), t.labels.end(), last,
                              [](int a, const row_label& r) { return a < r.aop; });
  row_table s = t;
  s.first_aop = first;
  s.last_aop = last;
  s.rows =
      t.rows.subspan(static_cast<size_t>(from - t.rows.begin()), static_cast<size_t>(to - from));
  s.labels = t.labels.subspan(static_cast<size_t>(lfrom - t.labels.begin()),
                              static_cast<size_t>(lto - lfrom));
  s.map = nullptr;
  return s;
}

platform::result<section_values> compute_sections(app::workspace& ws,
                                                  std::span<const prras_section> sections) {
  std::vector<row_table> rows;
  rows.reserve(sections.size());
  for (const prras_section& s : sections)
    rows.push_back(section_of(aopprras899(), s.first, s.last));
  // Each section into values of its own, as its button has them.
  std::vector<statement_values> parts(sections.size());
  std::vector<column_target> prior, current;
  for (size_t i = 0; i < sections.size(); ++i) {
    current.push_back({&rows[i], &parts[i]});
    if (sections[i].comparative) prior.push_back({&rows[i], &parts[i]});
  }
  pass_request request;
  request.od = ws.period.datodp;
  request.to = ws.period.datdop;
  section_values out;
  if (!prior.empty()) out.warning = compute_prior_columns(ws, prior, request).warning;
  if (platform::status st = compute_columns(ws, current, request, 2); !st.ok()) return st;
  for (size_t i = 0; i < sections.size(); ++i) {
    if (sections[i].comparative) index_column(rows[i], parts[i]);
    for (const row_def& r : rows[i].rows)
      for (int c = 1; c <= 3; ++c) out.values.set(r.aop, c, parts[i].get(r.aop, c));
  }
  return out;
}

platform::result<section_values> compute_section(app::workspace& ws, const prras_section& s) {
  return compute_sections(ws, std::span<const prras_section>(&s, 1));
}

}  // namespace reports
