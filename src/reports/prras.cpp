/*
 * Cuts two statement tables into sections by AOP number and computes the figures of each.
 * `compute_sections` narrows the table for each section with `section_of`, has last year's figures
 * filled for the comparative sections, then the current ones for every section, adds the index and
 * gathers it all in one set of values keyed by AOP number.
 */
#include "reports/prras.h"

#include <algorithm>
#include <vector>

#include "app/lanjska_baza.h"
#include "app/workspace.h"
#include "reports/last_year.h"

namespace reports {

const row_table& aopprras899() { return *find_row_table("aopprras899"); }
const row_table& aopsprras126() { return *find_row_table("aopsprras126"); }

namespace {

// The head cells of the comparative pages and of the pages of the
// additional data.
constexpr std::string_view prras_comparative[] = {
    "račun iz rač.plana",
    "naziv",
    "aop",
    "ostvareno u izvještajnom razdoblju predhodne godine ",
    "ostvareno u izvještajnom razdoblju tekuće godine ",
    "INDEX(5/4)",
};
// Four heads instead of six: a section that is not comparative shows one amount and no index.
constexpr std::string_view prras_additional[] = {
    "račun iz rač.plana",
    "opis",
    "aop",
    "stanje na kraju izvještajnog razdoblja ",
};
constexpr std::string_view sprras_comparative[] = {
    "račun iz rač.plana",
    "naziv",
    "aop",
    "ostvareno u izvještajnom razdoblju predhodne godine",
    "ostvareno u izvještajnom razdoblju tekuće godine",
    "INDEX(5/4)",
};
constexpr std::string_view sprras_additional[] = {
    "račun iz rač.plana",
    "naziv",
    "aop",
    "stanje na kraju izvještajnog razdoblja",
};

}  // namespace

// The ranges meet without gap or overlap from 1 to 899 (250 is followed by 251). Values of several
// sections are gathered by AOP number, so a shared number would keep only the later section's
// figures.
const std::array<prras_section, 5>& prras_sections() {
  const row_table* t = &aopprras899();
  static const std::array<prras_section, 5> all{{
      {"prihodi i rashodi poslovanja", 1, 250, true, "obrazac250.html", "obrazci 001-250", t,
       prras_comparative},
      {"prihodi i rashodi od nefinancijske imovine", 251, 383, true, "obrazac383.html",
       "obrazci 251-383", t, prras_comparative},
      {"primici i izdaci", 384, 606, true, "obrazac606.html", "obrazci 384-606 ", t,
       prras_comparative},
      {"obvezni analitički podaci", 607, 863, true, "obrazac863.html", "obrazci 607-863", t,
       prras_comparative},
      {"obvezni dodatni podaci", 864, 899, false, "obrazac899.html", "obrazci 864-899", t,
       prras_additional, "PROMET.ispis.1."},
  }};
  return all;
}

const std::array<prras_section, 3>& sprras_sections() {
  const row_table* t = &aopsprras126();
  static const std::array<prras_section, 3> all{{
      {"prihodi i rashodi poslovanja", 1, 28, true, "obrazac028.html", "obrazci 001-028", t,
       sprras_comparative},
      {"obvezni analitički podatci", 29, 90, true, "obrazac090.html", "obrazci 029-090", t,
       sprras_comparative},
      {"obvezni dodatni podatci", 91, 126, false, "obrazac126.html", "obrazci 091-126", t,
       sprras_additional},
  }};
  return all;
}

row_table section_of(const row_table& t, int first, int last) {
  // The binary searches need the rows in ascending AOP order and `first` not above `last`. For 251
  // to 383, `from` is the first row at 251 or later and `to` the first beyond 383; with no row
  // between, they are equal and the cut is empty.
  auto from = std::lower_bound(t.rows.begin(), t.rows.end(), first,
                               [](const row_def& r, int a) { return r.aop < a; });
  auto to = std::upper_bound(t.rows.begin(), t.rows.end(), last,
                             [](int a, const row_def& r) { return a < r.aop; });
  auto lfrom = std::lower_bound(t.labels.begin(), t.labels.end(), first,
                                [](const row_label& r, int a) { return r.aop < a; });
  auto lto = std::upper_bound(t.labels.begin(), t.labels.end(), last,
                              [](int a, const row_label& r) { return a < r.aop; });
  // The cut looks into the rows and labels behind `t`, so their storage must outlive it.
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
                                                  std::span<const prras_section> sections,
                                                  const std::function<void()>& before_prior) {
  std::vector<row_table> rows;
  rows.reserve(sections.size());
  for (const prras_section& s : sections) rows.push_back(section_of(*s.table, s.first, s.last));
  // Each section into values of its own, as its button has them.
  std::vector<statement_values> parts(sections.size());
  // The targets point into `rows` and `parts`, so neither vector may grow from here on.
  std::vector<column_target> prior, current;
  for (size_t i = 0; i < sections.size(); ++i) {
    current.push_back({&rows[i], &parts[i]});
    if (sections[i].comparative) prior.push_back({&rows[i], &parts[i]});
  }
  pass_request request;
  request.od = ws.period.datodp;
  request.to = ws.period.datdop;
  section_values out;
  // The callback is optional, and it runs only when a comparative section was asked for and last
  // year's folder holds a postings table.
  if (!prior.empty() && before_prior) {
    const std::string folder = app::pripremljen_korputlane(ws.settings.korputlane);
    if (ws.env().exists(platform::join_path(folder, "promet.dbf"))) before_prior();
  }
  // Trouble with last year's figures is passed on as a warning; a failure in the current ones ends
  // the whole computation.
  if (!prior.empty()) out.warning = compute_prior_columns(ws, prior, request).warning;
  if (platform::status st = compute_columns(ws, current, request, 2); !st.ok()) return st;
  // The index is made from both amount columns, so it follows both passes and precedes the copy of
  // columns 1 to 3.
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
