/*
 * Builds and prints two gross trial balances, whose rows show opening balance, turnover, total and
 * balance, each split into debit and credit. Both `compute` functions fill a `balance` from
 * gathered totals: `brutobilanca` keeps the order of the codes, while `brutobilancatovrek` puts
 * the classes in an order of its own and sums after their accounts. Both `write` functions go
 * through `write_gross`, and a `gross_layout` carries the differences in looks. The conditions on
 * `korbilpromet`, `kornivo` and `korbiloj` must agree between computing and writing.
 */
#include "reports/brutobilanca.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "app/workspace.h"
#include "reports/family.h"
#include "reports/names.h"
#include "reports/page.h"

namespace reports {

using platform::cell_align;
using platform::html_page;

namespace {

// How the heading treats the code and name: `two_rows` gives them no columns, because they stand
// on a line above the amounts; `one_row` gives each its own column; `joined_code` puts one heading
// over both.
enum class head_form { two_rows, one_row, joined_code };

// The page head: firm lines, period, level, classes, units, voucher kind.
void gross_head(html_page& page, const options& o) {
  firm_lines(page, o, "Bilanca: ");
  char level[16];
  // The level is padded to ten characters, so 6 comes out as nine spaces and a "6". With the
  // closing zero that takes 11 of the 16 bytes.
  std::snprintf(level, sizeof level, "%10d", std::clamp(o.kornivo, 1, 10));
  heading3(page, {std::string("Nivo: ") + level});
  if (!all_classes(o.odabir.klase)) {
    std::string s;
    for (int c = 0; c < 10; ++c)
      if (o.odabir.klase[static_cast<size_t>(c)])
        s += (s.empty() ? "" : " ") + std::string("klasa ") + std::to_string(c);
    heading3(page, {s});
  }
  const choice& j = o.odabir.jedinice;
  if (!j.every_row) {
    std::string s = "Jedinice:";
    for (size_t i = 0; i < j.ticked.size(); ++i) s += (i > 0 ? "," : "") + j.ticked[i].ime;
    heading3(page, {s});
  }
  kind_heading(page, o);
}

cell head_cell(std::string text, int colspan = 1, int rowspan = 1) {
  cell c = text_cell(std::move(text));
  c.colspan = colspan;
  c.rowspan = rowspan;
  return c;
}

// The two heading rows must cover the same columns as the data. Four groups of two make eight
// columns, and the count makes nine. The one-row and joined forms put two more in front; those
// cells span both heading rows, so the second row adds nothing for them.
void gross_table_head(report_table& t, const options& o, head_form form) {
  std::vector<cell> first;
  if (form == head_form::one_row) {
    first.push_back(head_cell("račun", 1, 2));
    first.push_back(head_cell("naziv", 1, 2));
  } else if (form == head_form::joined_code) {
    first.push_back(head_cell("račun", 2, 2));
  }
  for (const char* g : {"početno stanje", "promet", "ukupno", "saldo"})
    first.push_back(head_cell(g, 2));
  if (o.korbilbrojstavki) first.push_back(head_cell("stavki"));
  t.head(first);
  std::vector<cell> second;
  for (int i = 0; i < 4; ++i) {
    second.push_back(head_cell("duguje"));
    second.push_back(head_cell("potražuje"));
  }
  // The "stavki" heading is one row high, so the second row needs a cell of its own under it.
  if (o.korbilbrojstavki) second.push_back(empty_cell());
  t.head(second);
}

// The eight amounts and the count. A balance on the other side is a blank
// in a row, "0,00" in a totals row.
std::vector<cell> gross_cells(const figures& f, const options& o, bool totals, bool count) {
  gross_amounts g = gross_of(f);
  std::vector<cell> c;
  for (const auto& a : g.amounts) c.push_back(amount_cell(a));
  for (const auto* side : {&g.debit_balance, &g.credit_balance}) {
    // Whether a side is printed depends on the optional holding a value, not on the amount. In a
    // totals row a missing side becomes 0.
    if (*side || totals) {
      c.push_back(amount_cell(side->value_or(platform::decimal(0))));
    } else {
      cell blank = text_cell(" ");
      blank.align = cell_align::right;
      c.push_back(blank);
    }
  }
  // Without `count` the cell is still added, but empty, so that totals rows stay as wide as the
  // others.
  if (o.korbilbrojstavki) c.push_back(count ? count_cell(f.brost) : empty_cell());
  return c;
}

// One printed row: in one table row, or the code and name above the
// amounts (the name spanning seven columns, eight with the count).
void gross_row(report_table& t, const options& o, cell code, std::string name, const figures& f,
               const row_style& style, bool one_row) {
  cell name_cell = text_cell(std::move(name));
  std::vector<cell> amounts = gross_cells(f, o, false, true);
  if (one_row) {
    std::vector<cell> c{std::move(code), std::move(name_cell)};
    c.insert(c.end(), amounts.begin(), amounts.end());
    t.row(styled(std::move(c), style));
    return;
  }
  // The code takes one column and the name the rest of the eight or nine, so the first line is
  // exactly as wide as the amounts below it: 1 + 7 = 8, or 1 + 8 = 9 with the count.
  name_cell.colspan = o.korbilbrojstavki ? 8 : 7;
  t.row(styled({std::move(code), std::move(name_cell)}, style));
  t.row(styled(std::move(amounts), style));
}

// The lead fills the code and name columns. In the two-row form the amounts start in the first
// column, so the callers pass 0 and false and no lead is wanted.
void gross_totals(report_table& t, const options& o, const figures& f, int empty_lead,
                  bool joined_lead) {
  std::vector<cell> c = lead_cells(empty_lead, joined_lead);
  auto amounts = gross_cells(f, o, true, false);
  c.insert(c.end(), amounts.begin(), amounts.end());
  t.row(styled(std::move(c), totals_style()));
}

void sub_rows(report_table& t, const options& o, const code_row& r, bool one_row) {
  each_sub_row(r, [&](const sub_row& u, const char* font) {
    cell code = text_cell(u.sifra);
    code.align = cell_align::right;
    gross_row(t, o, code, u.naziv, u.iznosi, {{}, false, true, font}, one_row);
  });
}

// How a page of the gross trial balance lays out its figures.
struct gross_layout {
  const char* file;
  std::string step;  // the breadcrumbs' first part
  head_form form;
  bool one_row;
  // The style of a main-table row by the length of its code (at most 4),
  // else by its row level.
  bool style_by_length;
  bool class_italic;  // the rows of the class recap in italics
  // The unit recap under the joined code column: the bold code and name on
  // white above the bold amounts; else its rows are like the others.
  bool units_under_joined_code;
};

void unit_rows_under_joined_code(report_table& t, const options& o, const balance& b) {
  for (const sub_row& u : b.jedinice) {
    cell code = text_cell(u.sifra);
    code.bold = true;
    cell name = text_cell(u.naziv);
    name.bold = true;
    name.background = "#ffffff";
    name.colspan = o.korbilbrojstavki ? 8 : 7;
    t.row({code, name});
    // Two coloured cells stand under the joined code heading, which spans two columns, so the
    // amounts fall under their own headings. The totals row uses two empty lead cells for the same
    // reason.
    cell lead = empty_cell();
    lead.background = head_colour;
    std::vector<cell> c{lead, lead};
    for (cell a : gross_cells(u.iznosi, o, false, true)) {
      a.bold = true;
      c.push_back(a);
    }
    t.row(c);
  }
  gross_totals(t, o, b.ukupno_jedinica, 2, false);
}

platform::status write_gross(const app::workspace& ws, const options& o, const balance& b,
                             const gross_layout& l) {
  app::breadcrumb mrvica(ws);
  auto opened = open_page(ws, o.korcrte, l.file);
  if (!opened) return opened.error();
  html_page& page = *opened;
  if (o.korbilpromet) {
    gross_head(page, o);
    mrvica(l.step + ".glava.start.");
    report_table t(page, o.korcrte);
    gross_table_head(t, o, l.form);
    for (const code_row& r : b.retci) {
      if (r.pisi) {
        // Codes longer than four characters share the style of level 4: a code of six characters
        // gives min(6, 4) = 4. Without `style_by_length` the level stored by `compute` decides.
        const int by_length = std::min(static_cast<int>(r.racun.size()), 4);
        gross_row(t, o, text_cell(r.racun), r.naziv, r.iznosi,
                  level_style_of(o, l.style_by_length ? by_length : r.razina), l.one_row);
      }
      // Not bound to `pisi`: the sub-rows are printed even when the code's own row is not.
      sub_rows(t, o, r, l.one_row);
    }
    mrvica(l.step + ".ukupno.start.");
    gross_totals(t, o, b.ukupno, 0, l.one_row);
    t.close();
    undated_note(page, b.bez_datuma);
  }
  // The recap depends on the level alone; unlike in `bilanca`, `korbilrekap` is not asked here or
  // in either `compute`.
  if (std::clamp(o.kornivo, 1, 10) > 1) {
    page.page_break();
    gross_head(page, o);
    heading3(page, {"Rekapitulacija po klasama"});
    {
      report_table t(page, o.korcrte);
      gross_table_head(t, o, l.form);
      for (const code_row& r : b.klase)
        gross_row(t, o, text_cell(r.racun), r.naziv, r.iznosi, {{}, true, l.class_italic, {}},
                  l.one_row);
      // The class recap closes with the same grand total as the main table, not with a sum of the
      // rows above it.
      gross_totals(t, o, b.ukupno, 0, l.one_row);
    }
    if (o.korbiloj) {
      heading3(page, {"Rekapitulacija po jedinicama"});
      report_table t(page, o.korcrte);
      gross_table_head(t, o, l.form);
      if (l.units_under_joined_code) {
        unit_rows_under_joined_code(t, o, b);
      } else {
        for (const sub_row& u : b.jedinice)
          gross_row(t, o, text_cell(u.sifra), u.naziv, u.iznosi, {{}, true, false, {}}, l.one_row);
        gross_totals(t, o, b.ukupno_jedinica, 0, l.one_row);
      }
    }
  }
  return page.finish();
}

}  // namespace

namespace brutobilanca {

platform::result<balance> compute(app::workspace& ws, const options& o) {
  auto gathered = gather(ws, o, true);
  if (!gathered) return gathered.error();
  balance_run& run = *gathered;
  posting_totals& t = run.totals;
  const int level = o.sum_level();
  const int kornivo = std::clamp(o.kornivo, 1, 10);
  balance b;
  b.labels = {run.units, run.partners};
  b.ukupno = t.value(t.all());
  b.bez_datuma = t.value(t.undated());
  if (o.korbilpromet) {
    b.retci = rows_of(
        run.codes, sub_sources(run, o, true), ws.pass_threads,
        [&](const code_total& c, sub_row_source& subs) -> std::optional<code_row> {
          const int n = static_cast<int>(c.code.size());
          if (n > kornivo) return std::nullopt;
          const bool detailed = n > 3;
          // The shortened balance drops codes of up to three characters and keeps a longer one if
          // it has postings of its own or its length equals `kornivo` or the sum level. With
          // `kornivo` 6 and sum level 5, a four-character code with `exact` 0 is dropped, while
          // codes of five and six characters stay.
          if (o.korskrbilanca && !(detailed && (c.exact > 0 || n == kornivo || n == level)))
            return std::nullopt;
          // Codes of one to three characters use their length as the row level; longer ones all
          // become level 4.
          auto r = code_row_of(t, c, detailed ? 4 : n, subs, any_amount);
          if (!r) return r;
          // A detailed row counts the postings on exactly its own account.
          if (detailed) r->iznosi.brost = c.exact;
          r->naziv = run.nm.account_or_first(c.code);
          return r;
        },
        run.threads.get());
  }
  if (kornivo > 1) {
    class_recap(run, 1, b);
    if (o.korbiloj) unit_recap(run, b);
  }
  return b;
}

platform::status write(app::workspace& ws, const options& o, const balance& b) {
  const bool one_row = o.korbilanca1red;
  return write_gross(
      ws, o, b,
      {"brutobilanca.html", "BRUTOBILANCA", one_row ? head_form::one_row : head_form::two_rows,
       one_row, true, true, false});
}

platform::result<std::string> ispis(app::workspace& ws, const options& o) {
  return write_report(ws, o, "BRUTOBILANCA", "brutobilanca.html", &compute, &write);
}

}  // namespace brutobilanca

namespace brutobilancatovrek {

platform::result<balance> compute(app::workspace& ws, const options& o) {
  auto gathered = gather(ws, o, true);
  if (!gathered) return gathered.error();
  balance_run& run = *gathered;
  posting_totals& t = run.totals;
  const int level = o.sum_level();
  const int kornivo = std::clamp(o.kornivo, 1, 10);
  // Sets the order of the classes in both the main table and the class recap. A code whose first
  // character is not in this string starts no numbering.
  static constexpr const char class_order[] = "6789345012";

  app::breadcrumb mrvica(ws, "BILANCATOVREK.ispis.3.");
  // Each taken account is numbered, then it and every code that begins it,
  // from the longest to the class, get the next numbers: a sum code keeps
  // the number it got after the last account it adds up.
  std::vector<int64_t> nivo(run.codes.size(), 0);
  // The keys are views of code text, so `run.codes` must not change while this map is in use. It
  // is built even when the main table is off, because the class recap looks its classes up here.
  std::unordered_map<std::string_view, size_t> at;
  for (size_t i = 0; i < run.codes.size(); ++i) at.emplace(run.codes[i].code, i);
  int64_t counter = 1;
  for (const char* k = class_order; *k; ++k) {
    for (size_t i = 0; i < run.codes.size(); ++i) {
      const code_total& c = run.codes[i];
      if (c.code.empty() || c.code[0] != *k || !c.taken) continue;
      nivo[i] = counter++;
      // Say 6000 and 6010 are taken and the sum codes 60 and 6 are not. Account 6000 gets 1, then
      // 2 as its own longest prefix; 600 is not in the list, 60 gets 3 and 6 gets 4. Account 6010
      // then gets 5 and 6, and moves 60 to 7 and 6 to 8. Sorted, the rows run 6000, 6010, 60, 6:
      // accounts first, the class last.
      for (size_t j = c.code.size(); j >= 1; --j) {
        auto it = at.find(c.code.substr(0, j));
        if (it != at.end()) nivo[it->second] = counter++;
      }
    }
  }
  std::vector<size_t> order;
  // Codes still at 0 were neither taken nor the beginning of a taken one, and are left out.
  for (size_t i = 0; i < run.codes.size(); ++i)
    if (nivo[i] > 0) order.push_back(i);
  // The counter rises with each assignment, so no two numbers are equal and the order has no ties.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return nivo[a] < nivo[b]; });

  balance b;
  b.labels = {run.units, run.partners};
  b.ukupno = t.value(t.all());
  b.bez_datuma = t.value(t.undated());
  if (o.korbilpromet) {
    sub_row_source subs = sub_sources(run, o);
    // Rows are built one by one in `order`, since their sequence differs from that of `run.codes`.
    for (size_t i : order) {
      const code_total& c = run.codes[i];
      const int n = static_cast<int>(c.code.size());
      if (n > kornivo) continue;
      // Row levels follow the trial balance's `row_level`, with the minimum posting level, and not
      // the plain length rule of `brutobilanca`.
      const int razina = row_level(n, level, o.korminnivo, o.korskrbilanca);
      if (razina == 0) continue;
      auto r = code_row_of(t, c, razina, subs, any_amount);
      if (!r) continue;
      r->naziv = run.nm.account(c.code);
      b.retci.push_back(std::move(*r));
    }
  }
  if (kornivo > 1) {
    // Picks the class codes straight from the map in the same class order. A class without a code
    // in the list or without turnover gets no row, and the rows carry no unit or partner rows.
    for (const char* k = class_order; *k; ++k) {
      auto it = at.find(std::string_view(k, 1));
      if (it == at.end()) continue;
      const code_total& c = run.codes[it->second];
      figures f = t.value(c.s);
      if (f.has_turnover())
        b.klase.push_back({t.utf8(c.code), run.nm.account(c.code), 1, f, true, {}, {}});
    }
    if (o.korbiloj) unit_recap(run, b);
  }
  return b;
}

platform::status write(app::workspace& ws, const options& o, const balance& b) {
  // Rows are on one line although the heading joins code and name: the joined heading spans the
  // two columns that the row's code and name cells fill.
  return write_gross(ws, o, b,
                     {"brutobilancatovrek.html", "BRUTOBILANCATOVREK", head_form::joined_code, true,
                      false, false, true});
}

platform::result<std::string> ispis(app::workspace& ws, const options& o) {
  return write_report(ws, o, "BRUTOBILANCATOVREK", "brutobilancatovrek.html", &compute, &write);
}

}  // namespace brutobilancatovrek
}  // namespace reports
