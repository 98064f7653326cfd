/*
 * Fills a workbook with one value column for each consolidation group. The run starts in
 * table_fill, which picks the handler by the fill's kind; consolidated then hands
 * fill_chosen_workbook a callback that reads the unit groups, computes the values and writes the
 * cells. Groups travel as a vector indexed from 0 while value columns count from 1, so group index
 * g belongs to column g + 1 throughout. The first error returned by a step ends the callback and
 * becomes its status.
 */
#include "reports/sdz1.h"

#include <cstdio>

#include "platform/dbf/live.h"
#include "platform/text.h"
#include "reports/chosen_workbook.h"
#include "reports/workbook_fill.h"

namespace reports {

using platform::error_kind;
using platform::status;

namespace {

// An empty date gives an empty text; 5 March 2024 gives "05/03/2024".
std::string dd_mm_yyyy(const platform::date& d) {
  if (d.empty()) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day(), d.month(), d.year());
  return buf;
}

}  // namespace

platform::result<std::vector<std::vector<std::string>>> consolidation_groups(
    const app::workspace& ws, int groups) {
  auto oje = ws.tables.require("oje");
  if (!oje) return oje.error();
  std::vector<std::vector<std::string>> out(static_cast<size_t>(groups));
  const auto& fields = (*oje)->fields();
  const int soje = fields.find("soje"), kons = fields.find("kons");
  if (soje < 0 || kons < 0)
    return status(error_kind::not_found, "Tablica jedinica nema polja soje ili kons.", "oje");
  status st = platform::dbf::for_each_live(**oje, [&](const platform::dbf::record_view& r) {
    // A `kons` of 2 means group 1, stored at index 0. With four groups, 2 to 5 are taken; 0, 1 and
    // 6 fall outside the range and leave the unit in no group.
    const int64_t g = r.whole(kons) - 1;
    if (g >= 1 && g <= groups) out[static_cast<size_t>(g - 1)].push_back(r.text(soje));
  });
  if (!st.ok()) return st;
  return out;
}

status consolidated_values(const app::workspace& ws, const row_table& t,
                           const std::vector<std::vector<std::string>>& groups,
                           const platform::date& od, const platform::date& to,
                           statement_values& values, int threads, const row_table* u,
                           statement_values* more) {
  pass_request request;
  request.od = od;
  request.to = to;
  request.grupe = groups;
  // The rule of the current pass is taken from `t` alone, so the rows of `u` are computed from
  // totals selected by that same rule.
  request.closing = t.closing[1];
  request.threads = threads;
  std::vector<const row_table*> tables{&t};
  if (u) tables.push_back(u);
  auto totals = scan(ws, tables, request);
  if (!totals) return totals.error();
  // Without a split by month, part g of the totals is exactly group g. Passing false for `prior`
  // lets rows marked current_only be computed in each group's column.
  for (size_t g = 0; g < groups.size(); ++g) {
    resolve(t, totals->part(g), false, static_cast<int>(g) + 1, values);
    if (u && more) resolve(*u, totals->part(g), false, static_cast<int>(g) + 1, *more);
  }
  return {};
}

status write_sdz1_header(platform::xlsx::workbook& wb, int sheet, const settings::record& k,
                         const platform::date& od, const platform::date& to) {
  const std::pair<const char*, std::string> cells[] = {
      {"B1", std::string(platform::trim(k.korime1)) + " " + std::string(platform::trim(k.korime2))},
      {"B2", k.kormjesto},
      {"B3", "telefon: " + k.kortel},
      {"B4", "OIB: " + k.koroib},
      {"B5", "voditelj računovodstva: " + std::string(platform::trim(k.korkontakt))},
      {"B6", "e-mail: " + k.kormail},
      {"B8", "Konsolidacijski PR-RAS za razdoblje " + dd_mm_yyyy(od) + " - " + dd_mm_yyyy(to)},
  };
  // Stops at the first cell that cannot be set; B7 is not in the list and keeps what the workbook
  // has.
  for (const auto& [cell, text] : cells)
    if (status st = wb.set_text(sheet, cell, text); !st.ok()) return st;
  return {};
}

// Both `t.fill` and `t.map` must be set, since they are dereferenced without a test. The number of
// groups is the number of value columns in the map.
proracun_ishod consolidated(app::workspace& ws, const proracun_tools& tools, const row_table& t) {
  ras_ui& ui = *tools.ui;
  const fill_def& form = *t.fill;
  const int group_count = static_cast<int>(t.map->columns.size());
  // Copied into a string because a string_view need not end in a zero byte, which c_str() below
  // provides.
  const std::string desktop_name(form.desktop_name);
  return fill_chosen_workbook(
      ws, tools,
      [&](platform::xlsx::workbook& wb) -> status {
        const platform::date datodp = ws.period.datodp, datdop = ws.period.datdop;
        if (status st = require_sheets(wb, {t.map->sheet}); !st.ok()) return st;
        auto groups = consolidation_groups(ws, group_count);
        if (!groups) return groups.error();
        const row_table* lower = form.below.empty() ? nullptr : find_row_table(form.below);
        if (!form.below.empty() && !lower)
          return status(error_kind::not_found,
                        "Nema rasporeda redaka " + std::string(form.below) + ".",
                        std::string(t.name));
        // The values of both tables are ready before the first cell is written, so a failed pass
        // leaves the workbook's cells untouched.
        statement_values values, lower_values;
        if (status st = consolidated_values(ws, t, *groups, datodp, datdop, values, tools.threads,
                                            lower, &lower_values);
            !st.ok())
          return st;
        auto caption = [&](std::string_view c) { ui.status(std::string(c)); };
        for (int g = 1; g <= group_count; ++g) {
          for (std::string_view c : form.progress) ui.status(std::string(c));
          if (status st = write_cells(wb, t, values, {g}, caption); !st.ok()) return st;
          // The lower table is written through its own cell map, with the same column number g as
          // the table above it.
          if (lower)
            if (status st = write_cells(wb, *lower, lower_values, {g}, caption); !st.ok())
              return st;
        }
        if (form.header) return write_sdz1_header(wb, t.map->sheet, ws.settings, datodp, datdop);
        return {};
      },
      desktop_name.empty() ? nullptr : desktop_name.c_str());
}

proracun_ishod table_fill(app::workspace& ws, const proracun_tools& tools, const row_table& t) {
  // This test keeps the switch below from reading through a null fill.
  if (!t.fill) return {};
  switch (t.fill->kind) {
    case fill_kind::consolidated:
      return consolidated(ws, tools, t);
  }
  return {};
}

}  // namespace reports
