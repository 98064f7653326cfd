/*
 * Gathers the selected postings once, turns their totals into account rows and recaps, and lays
 * these out as an HTML page. `compute` leaves its results in a `balance`, and `write` reads that
 * without going back to the postings. The two test `korbilpromet`, `korbilrekap`, `korbiloj` and
 * the clamped `kornivo` alike, so pass both the same options and change the conditions together,
 * or a table is printed that was not filled. `ispis` hands the pair to `write_report`.
 */
#include "reports/bilanca.h"

#include <algorithm>

#include "app/workspace.h"
#include "reports/family.h"
#include "reports/names.h"
#include "reports/page.h"

namespace reports {

using platform::cell_align;
using platform::html_page;

namespace bilanca {

namespace {

// The class list: " klasa N" for each ticked class, a line each.
void class_list(html_page& page, const options& o) {
  if (all_classes(o.odabir.klase)) return;
  std::vector<std::string> lines;
  for (int c = 0; c < 10; ++c)
    if (o.odabir.klase[static_cast<size_t>(c)]) lines.push_back(" klasa " + std::to_string(c));
  heading3(page, lines, true);
}

// The unit list: the labels of the ticked rows, a line each, with a line
// holding "," between two; nothing when every row is ticked.
void unit_list(html_page& page, const options& o) {
  const choice& j = o.odabir.jedinice;
  if (j.every_row) return;
  std::vector<std::string> lines{"Jedinice:"};
  for (size_t i = 0; i < j.ticked.size(); ++i) {
    if (i > 0) lines.push_back(",");
    lines.push_back(j.ticked[i].ime);
  }
  heading3(page, lines);
}

void table_head(report_table& t, const options& o, const char* first) {
  t.head(figure_head(first, o.korbilbrojstavki));
}

// `pisi` governs just the code's own row; its unit and partner rows are printed either way. The
// dash marks codes at least two characters longer than the sum level: at sum level 5, a code of
// seven characters gets " - " and one of six does not.
void level_row(report_table& t, const code_row& r, const options& o) {
  if (r.pisi) {
    const bool dash = static_cast<int>(r.racun.size()) > o.sum_level() + 1;
    t.row(styled(
        figure_cells(dash ? " - " + r.racun : r.racun, r.naziv, r.iznosi, o.korbilbrojstavki),
        level_style_of(o, r.razina)));
  }
  each_sub_row(r, [&](const sub_row& u, const char* font) {
    auto c = figure_cells(u.sifra, u.naziv, u.iznosi, o.korbilbrojstavki);
    c[0].align = cell_align::center;
    t.row(styled(std::move(c), {{}, false, false, font}));
  });
}

// The three amounts go out as debit, credit and balance, matching the heading's order. The count
// column, when shown, gets an empty cell so that the row keeps its full width.
void totals_row(report_table& t, const figures& f, const options& o, bool joined) {
  std::vector<cell> c = lead_cells(joined ? 0 : 2, joined);
  for (const auto& v : {f.sumad, f.sumap, f.saldo()}) c.push_back(amount_cell(v));
  if (o.korbilbrojstavki) c.push_back(empty_cell());
  t.row(styled(std::move(c), totals_style()));
}

}  // namespace

platform::result<balance> compute(app::workspace& ws, const options& o) {
  auto gathered = gather(ws, o, false);
  if (!gathered) return gathered.error();
  balance_run& run = *gathered;
  posting_totals& t = run.totals;
  const int level = o.sum_level();
  balance b;
  // The unit and partner rows look into these label sets, so the balance takes them along and can
  // be used after `run` is gone.
  b.labels = {run.units, run.partners};
  b.ukupno = t.value(t.all());
  b.bez_datuma = t.value(t.undated());
  const int kornivo = std::clamp(o.kornivo, 1, 10);
  if (o.korbilpromet) {
    // `rows_of` gets a thread count, so the callback builds just its own row and takes its sub-row
    // source as a parameter. Don't write to `b` or `run` inside it. An empty result means no row:
    // the code is longer than `kornivo`, its row level is 0, or `code_row_of` gave nothing.
    b.retci = rows_of(
        run.codes, sub_sources(run, o, true), ws.pass_threads,
        [&](const code_total& c, sub_row_source& subs) -> std::optional<code_row> {
          const int n = static_cast<int>(c.code.size());
          if (n > kornivo) return std::nullopt;
          const int razina = row_level(n, level, o.korminnivo, o.korskrbilanca);
          if (razina == 0) return std::nullopt;
          auto r = code_row_of(t, c, razina, subs, turnover);
          if (r) r->naziv = run.nm.account_or_first(c.code);
          return r;
        },
        run.threads.get());
  }
  // At `kornivo` 1 the main table already stops at the classes, so there is no recap.
  if (o.korbilrekap && kornivo > 1) {
    class_recap(run, 2, b);
    if (o.korbiloj) unit_recap(run, b);
  }
  return b;
}

platform::status write(app::workspace& ws, const options& o, const balance& b) {
  app::breadcrumb mrvica(ws);
  auto opened = open_page(ws, o.korcrte, "bilanca.html");
  if (!opened) return opened.error();
  html_page& page = *opened;
  if (o.korbilpromet) {
    firm_lines(page, o, "Bilanca: ");
    class_list(page, o);
  }
  unit_list(page, o);
  kind_heading(page, o);

  if (o.korbilpromet) {
    mrvica("BILANCA.glava.start.");
    report_table t(page, o.korcrte);
    table_head(t, o, "račun");
    for (const code_row& r : b.retci) level_row(t, r, o);
    mrvica("BILANCA.ukupno.start.");
    totals_row(t, b.ukupno, o, false);
    // Closed by hand because the note on undated postings belongs below the table, while `t` lives
    // to the end of the block.
    t.close();
    undated_note(page, b.bez_datuma);
  }
  if (o.korbilrekap && std::clamp(o.kornivo, 1, 10) > 1) {
    page.page_break();
    firm_lines(page, o, "Bilanca: ");
    class_list(page, o);
    heading3(page, {"Rekapitulacija po klasama"});
    {
      report_table t(page, o.korcrte);
      table_head(t, o, "račun");
      for (const code_row& r : b.klase) level_row(t, r, o);
      totals_row(t, b.ukupno, o, false);
    }
    if (o.korbiloj) {
      heading3(page, {"Rekapitulacija po jedinicama"});
      report_table t(page, o.korcrte);
      table_head(t, o, "jedinica");
      for (const sub_row& u : b.jedinice) {
        auto c = figure_cells(u.sifra, u.naziv, u.iznosi, o.korbilbrojstavki);
        // Starts at 1, so the unit code in the first cell keeps its normal weight.
        for (size_t i = 1; i < c.size(); ++i) c[i].bold = true;
        t.row(c);
      }
      totals_row(t, b.ukupno_jedinica, o, true);
    }
  }
  return page.finish();
}

platform::result<std::string> ispis(app::workspace& ws, const options& o) {
  return write_report(ws, o, "BILANCA", "bilanca.html", &compute, &write);
}

}  // namespace bilanca
}  // namespace reports
