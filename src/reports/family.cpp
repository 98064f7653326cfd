/*
 * Gathers the figures of one trial-balance run and supplies the pieces its pages are built from.
 * `gather` reads the postings and the name registers side by side, then derives the codes and
 * labels, and the recaps and sub rows draw on the same `balance_run`. `write_report` frames a run:
 * it calls the `compute` and `write` handed to it in that order and stops at the first error.
 */
#include "reports/family.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "app/workspace.h"
#include "data/block_pass.h"

namespace reports {

using platform::html_page;

void firm_lines(html_page& page, const options& o, const std::string& title) {
  page.heading(o.korime1);
  page.heading(o.korime2);
  page.line_break();
  page.heading(title + date_text(o.odabir.datod) + " - " + date_text(o.odabir.datdo));
}

void kind_heading(html_page& page, const options& o) {
  const int k = o.odabir.korvrstatembil;
  // `korvrstatembil` is one above the kind's number and `kortt` starts at kind 1: a value of 7 is
  // kind 6, named by `kortt[5]`, and is the first to be followed by a line break. Values outside 2
  // to 21 print nothing.
  if (k < 2 || k > 21) return;
  heading3(page, {o.kortt[static_cast<size_t>(k - 2)]});
  if (k >= 7) page.line_break();
}

bool all_classes(const std::array<bool, 10>& klase) {
  return std::all_of(klase.begin(), klase.end(), [](bool b) { return b; });
}

platform::result<balance_run> gather(const app::workspace& ws, const options& o, bool opening) {
  app::breadcrumb mrvica(ws, "BILANCA.ispis.1.");
  // The names of the registers are read beside the pass over the postings,
  // on a thread of their own: they are other tables, and the pass keeps
  // its threads busy with the postings alone.
  std::optional<platform::result<names>> nm;
  auto load_names = [&] { nm.emplace(names::load(ws, o.korbiloj, o.korbilkomi)); };
  std::thread beside;
  // If no thread can be started, `beside` stays not joinable, which makes the step after the pass
  // load the names on this thread.
  try {
    beside = std::thread(load_names);
  } catch (...) {
  }
  // The pass's threads stay for the rows of the report.
  const auto promet = o.odabir.postings ? o.odabir.postings : ws.tables.get("promet");
  // A missing table counts as 0 postings when the number of threads is chosen.
  auto threads = std::make_unique<data::fork_join>(
      data::pass_threads(promet ? promet->count() : 0, ws.pass_threads));
  breakdown split{o.korbiloj, o.korbilkomi, opening};
  split.pool = threads.get();
  auto totals = total_postings(ws, o.odabir, split);
  // Comes before either error is returned: destroying a joinable thread ends the program, and `nm`
  // may not be read while it is still being filled.
  if (beside.joinable())
    beside.join();
  else
    load_names();
  if (!totals) return totals.error();
  if (!*nm) return nm->error();
  mrvica("BILANCA.ispis.2.");
  balance_run run{std::move(*totals), std::move(**nm), {}, {}, {}, std::move(threads)};
  run.codes = codes_of(run.totals, run.totals.accounts(), o.sum_level(), run.threads.get());
  const names& n = run.nm;
  run.units = std::make_shared<const code_labels>(run.totals, run.totals.unit_codes(),
                                                  [&](std::string_view c) { return n.unit(c); });
  run.partners = std::make_shared<const code_labels>(
      run.totals, run.totals.partner_codes(), [&](std::string_view c) { return n.partner(c); });
  mrvica.ostavi("BILANCA.ispis.3.");
  return run;
}

// A null label set tells that its kind of row was not asked for, and a null total that the lines
// are to be kept.
sub_row_source sub_sources(balance_run& run, const options& o, bool let_go) {
  posting_totals& t = run.totals;
  return {line_cursor(t.unit_pairs(), t.accounts()),
          line_cursor(t.partner_pairs(), t.accounts()),
          o.korbiloj ? run.units.get() : nullptr,
          o.korbilkomi ? run.partners.get() : nullptr,
          let_go ? &t : nullptr};
}

void each_sub_row(const code_row& r,
                  const std::function<void(const sub_row& u, const char* font)>& row) {
  for (const sub_row& u : r.jedinice) row(u, unit_colour);
  for (const sub_row& u : r.komitenti) row(u, partner_colour);
}

void class_recap(const balance_run& run, int razina, balance& b) {
  const posting_totals& t = run.totals;
  for (const code_total& c : run.codes) {
    // One-character codes are the classes; longer codes would count the same postings again.
    if (c.code.size() != 1) continue;
    figures f = t.value(c.s);
    if (!f.has_turnover()) continue;
    b.klase.push_back({t.utf8(c.code), run.nm.account_or_first(c.code), razina, f, true, {}, {}});
  }
}

void unit_recap(balance_run& run, balance& b) {
  posting_totals& t = run.totals;
  for (const auto& u : t.units()) {
    figures f = t.value(u.s);
    if (!f.has_turnover()) continue;
    b.jedinice.push_back(run.units->row(u.code, f));
    // The sum grows only by the rows kept, on top of what `b` already holds.
    b.ukupno_jedinica += f;
  }
}

row_style level_style_of(const options& o, int razina) {
  // A level out of range takes the nearest style: 0 uses `nivo[0]`, 3 uses `nivo[2]` and 7 uses
  // `nivo[3]`.
  const level_style& s = o.nivo[static_cast<size_t>(std::clamp(razina, 1, 4) - 1)];
  return {s.boja, s.bold, s.italic, {}};
}

row_style totals_style() { return {head_colour, true, false, {}}; }

// With `joined` and `empty` of 2 the result is three cells that cover four columns.
std::vector<cell> lead_cells(int empty, bool joined) {
  std::vector<cell> c;
  if (joined) {
    cell e = empty_cell();
    e.colspan = 2;
    c.push_back(e);
  }
  for (int i = 0; i < empty; ++i) c.push_back(empty_cell());
  return c;
}

platform::result<html_page> open_page(const app::workspace& ws, int korcrte, const char* file,
                                      const char* title) {
  platform::html_options ho;
  ho.title = title;
  ho.rules = platform::table_rules_of(korcrte);
  return html_page::begin(ws.env(), platform::join_path(ws.program_dir(), file), ho);
}

platform::result<std::string> write_report(
    app::workspace& ws, const options& o, const std::string& step, const char* file,
    platform::result<balance> (*compute)(app::workspace&, const options&),
    platform::status (*write)(app::workspace&, const options&, const balance&)) {
  app::breadcrumb mrvica(ws, step + ".ispis.start.");
  auto b = compute(ws, o);
  if (!b) return b.error();
  if (auto st = write(ws, o, *b); !st.ok()) return st;
  // Set only after the page is written, so a failed run leaves the earlier name in place.
  ws.settings.korexcel = file;
  mrvica.ostavi(step + ".ispis.end.");
  return std::string(file);
}

}  // namespace reports
