/*
 * Prints one account table per ticked budget position from a single pass over the postings.
 * `compute_with_undated` totals everything once, then cuts each position's lines out of the shared
 * totals and turns them into rows; `write` lays the tables out one below the other. The undated
 * sum travels beside the tables as a separate value, since it belongs to no position. `pisi` is
 * the entry that starts from the stored settings, `ispis` the one for options already at hand.
 */
#include "reports/bilancapoz.h"

#include <algorithm>

#include "app/texts.h"
#include "app/workspace.h"
#include "platform/text.h"
#include "reports/family.h"

namespace reports::bilancapoz {

using platform::cell_align;
using platform::html_page;

// Clamps before adding, so options filled in by hand stay in range too: a stored 2 gives 6, a 0
// gives 5 and a 9 gives 8.
int options::sum_level() const { return std::clamp(kornivozbrojpoz, 1, 4) + 4; }

// Reads `ws.period` as it stands, so the period has to be prepared before this call, as `pisi`
// does.
options options_from(app::workspace& ws) {
  const settings::record& k = ws.settings;
  options o;
  o.datod = ws.period.datod;
  o.datdo = ws.period.datdo;
  o.klase = {k.korispklase0poz, k.korispklase1poz, k.korispklase2poz, k.korispklase3poz,
             k.korispklase4poz, k.korispklase5poz, k.korispklase6poz, k.korispklase7poz,
             k.korispklase8poz, k.korispklase9poz};
  o.jedinice = choice::of(ws.iis);
  o.pozicije = choice::of(ws.iis1);
  o.kornivopoz = std::clamp(whole_setting(k.kornivopoz, 6), 1, 10);
  o.kornivozbrojpoz = std::clamp(whole_setting(k.kornivozbrojpoz, 1), 1, 4);
  o.korminnivo = whole_setting(k.korminnivo, 2);
  o.korbilojpoz = k.korbilojpoz;
  o.korbilkomipoz = k.korbilkomipoz;
  o.korbilbrojstavkipoz = k.korbilbrojstavkipoz;
  o.korcrte = whole_setting(k.korcrte, 2);
  o.korime1 = k.korime1;
  o.korime2 = k.korime2;
  return o;
}

namespace {

// The row printer of a code of `length` characters. Without a minimum
// posting level (3) four-character codes get no row, as in the trial
// balance, and longer ones are detailed rows: an account is never left off
// the page while its postings count in the rows above it.
int printer(int length, int korminnivo) {
  // Short codes use their length as the printer. A code of length 0 therefore gives 0, which
  // `compute_with_undated` takes as "no row".
  if (length <= 3) return length;
  if (length == 4) return korminnivo == 1 ? 4 : (korminnivo == 2 ? 3 : 0);
  return 4;
}

row_style style_of(int printer_level) {
  switch (printer_level) {
    case 1:
      return {head_colour, true, false, {}};
    case 2:
      return {{}, true, false, {}};
    case 4:
      return {{}, false, true, {}};
    // Printer 3, the plain rows, ends up here and gets no styling.
    default:
      return {};
  }
}

}  // namespace

platform::result<std::vector<position_table>> compute(app::workspace& ws, const options& o) {
  figures ignored;
  return compute_with_undated(ws, o, ignored);
}

// `bez_datuma` is set once the totals and the names have both loaded; after an earlier error it
// still holds what the caller put there.
platform::result<std::vector<position_table>> compute_with_undated(const app::workspace& ws,
                                                                   const options& o,
                                                                   figures& bez_datuma) {
  app::breadcrumb mrvica(ws, "BILANCAPOZ.ispis");
  selection s;
  s.datod = o.datod;
  s.datdo = o.datdo;
  s.klase = o.klase;
  s.jedinice = o.jedinice;
  s.pozicije = o.pozicije;
  auto totals = total_postings(ws, s, {o.korbilojpoz, o.korbilkomipoz, false});
  if (!totals) return totals.error();
  auto nm = names::load(ws, o.korbilojpoz, o.korbilkomipoz);
  if (!nm) return nm.error();
  posting_totals& t = *totals;
  bez_datuma = t.value(t.undated());
  const int level = o.sum_level();
  const int kornivo = std::clamp(o.kornivopoz, 1, 10);
  // Every table's rows look into the one set of labels.
  const sub_labels labels{
      std::make_shared<const code_labels>(t, t.unit_codes(),
                                          [&](std::string_view c) { return nm->unit(c); }),
      std::make_shared<const code_labels>(t, t.partner_codes(),
                                          [&](std::string_view c) { return nm->partner(c); })};

  std::vector<position_table> out;
  for (const auto& row : o.pozicije.ticked) {
    position_table p;
    p.pozicija = row.code;
    p.ime = row.ime;
    p.labels = labels;
    // "***" is a mark of the selection and not a stored code, so it skips the conversion. When
    // `stored_code` has no result, `accounts` stays empty and the position still gets its table,
    // with nothing added to the total.
    std::optional<std::string> raw =
        row.code == "***" ? std::optional<std::string>("") : stored_code(t.page(), row.code);
    line_span accounts;
    // A null label pointer goes with a switched-off kind of sub-row. The pointers are borrowed
    // from `labels`, which outlives `subs`.
    sub_row_source subs{{},
                        {},
                        o.korbilojpoz ? labels.units.get() : nullptr,
                        o.korbilkomipoz ? labels.partners.get() : nullptr};
    if (raw) {
      accounts = position_lines(t.accounts(), *raw);
      subs.units = line_cursor(position_lines(t.unit_pairs(), t.accounts(), *raw), t.accounts());
      subs.partners =
          line_cursor(position_lines(t.partner_pairs(), t.accounts(), *raw), t.accounts());
    }
    // The total adds up the position's account lines before any row is filtered. With `kornivopoz`
    // 4 an account of six characters gets no row, yet its amounts are in `ukupno`. Summing the
    // printed rows instead would count an amount once for each level it appears on.
    sums all;
    for (const auto& ln : accounts) t.add(all, ln.s);
    p.ukupno = t.value(all);
    for (const code_total& c : codes_of(t, accounts, level)) {
      const int n = static_cast<int>(c.code.size());
      if (n > kornivo) continue;
      const int pr = printer(n, o.korminnivo);
      if (pr == 0) continue;
      auto r = code_row_of(t, c, pr, subs, turnover);
      if (!r) continue;
      r->naziv = nm->account(c.code);
      p.retci.push_back(std::move(*r));
    }
    out.push_back(std::move(p));
  }
  return out;
}

platform::status write(const app::workspace& ws, const options& o,
                       const std::vector<position_table>& tables, const figures& bez_datuma) {
  auto opened = open_page(ws, o.korcrte, "bilancapoz.html", "bilanca po pozicijama");
  if (!opened) return opened.error();
  html_page& page = *opened;
  page.heading(o.korime1);
  page.heading(o.korime2);
  page.heading("Bilanca po pozicijama: " + date_text(o.datod) + " - " + date_text(o.datdo));
  if (!o.jedinice.every_row) {
    std::string s = "Jedinice:";
    for (const auto& r : o.jedinice.ticked) s += " " + platform::trimmed(r.ime);
    page.line("<H3>");
    page.heading_part(s, 3, false);
    page.line("</H3>");
  }
  if (!all_classes(o.klase)) {
    std::string s = "Klase:";
    for (int c = 0; c < 10; ++c)
      if (o.klase[static_cast<size_t>(c)]) s += " " + std::to_string(c);
    heading3(page, {s});
  }
  const int level = o.sum_level();
  for (const position_table& p : tables) {
    heading3(page, {p.ime});
    report_table t(page, o.korcrte);
    t.head(figure_head("račun", o.korbilbrojstavkipoz));
    for (const code_row& r : p.retci) {
      if (r.pisi) {
        // The dash starts one character earlier than in the trial balance: at sum level 5 a code
        // of six characters already has it.
        const bool dash = static_cast<int>(r.racun.size()) > level;
        t.row(styled(figure_cells(dash ? " - " + r.racun : r.racun, r.naziv, r.iznosi,
                                  o.korbilbrojstavkipoz),
                     style_of(r.razina)));
      }
      // Outside the `pisi` test, so unit and partner rows appear even when their account's own row
      // is held back.
      each_sub_row(r, [&](const sub_row& u, const char* font) {
        auto c = figure_cells(u.sifra, u.naziv, u.iznosi, o.korbilbrojstavkipoz);
        c[0].align = cell_align::right;
        t.row(styled(std::move(c), {{}, false, false, font}));
      });
    }
    // The total counts its postings, unlike the totals of the trial balance.
    std::vector<cell> total = figure_cells({}, {}, p.ukupno, o.korbilbrojstavkipoz);
    t.row(styled(std::move(total), {head_colour, true, false, {}}));
  }
  undated_note(page, bez_datuma);
  return page.finish();
}

platform::result<std::string> ispis(app::workspace& ws, const options& o) {
  figures bez_datuma;
  auto tables = compute_with_undated(ws, o, bez_datuma);
  if (!tables) return tables.error();
  if (auto st = write(ws, o, *tables, bez_datuma); !st.ok()) return st;
  // Reached after a successful write, so a failed run leaves the earlier `korexcel` in place.
  ws.settings.korexcel = "bilancapoz.html";
  return std::string("bilancapoz.html");
}

platform::result<std::string> pisi(app::workspace& ws) {
  // Must come first, because `options_from` copies the period's dates into the options.
  prepare_period(ws);
  return ispis(ws, options_from(ws));
}

}  // namespace reports::bilancapoz
