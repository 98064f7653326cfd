/*
 * Fills a dated copy of a workbook template with class 3 postings, grouped and totalled. The run
 * first settles the files, then scans the postings into memory, sorts them, and only then loads
 * the account names, partners and invoices that the rows refer to. Rows are written from the
 * sorted lines in one downward pass, because each group's total row shifts what follows. The
 * workbook is changed in memory and stored once at the end, so a failure while filling leaves the
 * plain copy of the template at the target.
 */
#include "reports/aktivnost.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/text.h"
#include "platform/xlsx.h"
#include "reports/names.h"
#include "reports/workbook_fill.h"

namespace reports {

using platform::decimal;
using platform::status;
namespace dbf = platform::dbf;

namespace {

// The first posting row; the head cells written below reach only down to row 9.
constexpr int first_row = 13;

// One selected posting, copied out of its record so that the lines can be sorted and written after
// the scan has ended.
struct posting_line {
  platform::date datum;
  uint32_t recno = 0;
  // The grouping key: equal bytes mean the same group. It may keep trailing blanks, which are cut
  // only when the total row is written.
  std::string group;                      // the account's first four characters, stored bytes
  std::string racun, pozicija, napomena;  // UTF-8, trimmed
  // The stored account without its leading blanks, kept beside the UTF-8 text because the account
  // name is looked up by it.
  std::string raw_racun;
  int64_t ufaifa = 0, vrstakur = 0;
  decimal iznos;
};

// What a posting row needs from the invoice it points to; `skom` leads on to the partner's name.
struct invoice {
  std::string skom;  // stored, trimmed
  std::string brojufa;
  platform::date datumufa;
};

// Gives the field's index, negative when the table has no such field; callers test that before
// reading records with it.
int field(const dbf::table& t, const char* name) { return t.fields().find(name); }

status missing_field(const char* table, const char* name) {
  return status(platform::error_kind::not_found,
                std::string("Tablica ") + table + " nema polje " + name + ".", table);
}

}  // namespace

std::string aktivnost_template(const app::workspace& ws) {
  return platform::join_path(platform::join_path(ws.program_dir(), "obrasci"), "aktivnost.xlsx");
}

// `tools.ui` and `tools.desktop` must both be set: neither is tested for null before use. Failures
// go through `failed`, which shows the message and returns the outcome marked as failed.
aktivnost_ishod aktivnost(app::workspace& ws, const aktivnost_tools& tools) {
  aktivnost_ui& ui = *tools.ui;
  platform::env& e = ws.env();
  const settings::record& k = ws.settings;
  aktivnost_ishod out;
  auto failed = [&](const status& st) {
    tools.desktop->show_message(ws.report(st));
    out.kraj = aktivnost_kraj::failed;
    return out;
  };
  app::breadcrumb mrvica(ws, "obrazac_sdz.start");

  const std::string tpl = aktivnost_template(ws);
  // A folder of the template's name counts as no template.
  if (!e.exists(tpl) || e.is_dir(tpl)) {
    ui.stop("Nema datoteke " + tpl);
    out.kraj = aktivnost_kraj::no_template;
    mrvica("obrazac_sdz.end");
    return out;
  }
  const std::string desktop = tools.desktop_dir.empty()
                                  ? app::putevi(e, app::special_folder::desktop, true)
                                  : tools.desktop_dir;
  // The day is read once, so the file name and the date in the head agree even when the run passes
  // midnight.
  const platform::date today = e.now().day;
  const std::string name = "aktivnost" + today.dtos() + ".xlsx";
  const std::string target = platform::join_path(desktop, name);
  // Asked before the copy is written, because that write replaces a table already made the same
  // day.
  if (platform::xlsx::is_open_elsewhere(e, target))
    return failed(status(platform::error_kind::locked, obrazac_otvoren, target));

  // The copy goes through a temporary file beside it: a copy cut short
  // never stands under the table's name.
  auto bytes = e.read_file(tpl);
  if (!bytes) return failed(bytes.error());
  if (desktop.empty() || !e.write_file_atomic(target, *bytes).ok() || !e.exists(target)) {
    // Nothing to open: no word of opening it either.
    ui.passing("datoteka ne postoji");
    out.kraj = aktivnost_kraj::no_copy;
    mrvica("obrazac_sdz.end");
    return out;
  }
  // The copy is opened, not the template, so the filling never reaches the template itself.
  auto wb = platform::xlsx::workbook::open(target);
  if (!wb) return failed(wb.error());

  // The selected postings.
  auto promet = ws.tables.promet().table();
  if (!promet) return failed(data::not_open("promet"));
  const dbf::table& t = *promet;
  const int f_datum = field(t, "datum"), f_racun = field(t, "racun"), f_soje = field(t, "soje"),
            f_poz = field(t, "pozicija"), f_d = field(t, "duguje"), f_p = field(t, "potrazuje"),
            f_nap = field(t, "napomena"), f_ufa = field(t, "ufaifa"),
            f_vrsta = field(t, "vrstakur");
  {
    // All nine fields are checked before the scan, which reads records by these indexes and has no
    // test of its own for a missing one.
    const std::pair<const char*, int> needed[] = {
        {"datum", f_datum},  {"racun", f_racun}, {"soje", f_soje},
        {"pozicija", f_poz}, {"duguje", f_d},    {"potrazuje", f_p},
        {"napomena", f_nap}, {"ufaifa", f_ufa},  {"vrstakur", f_vrsta}};
    for (const auto& [n, i] : needed)
      if (i < 0) return failed(missing_field("promet", n));
  }
  const platform::date od = ws.period.datodp, to = ws.period.datdop;
  // A selection without rows filters nothing. Otherwise a posting without a code passes by the
  // selection's separate tick for empty codes, the others by the tick of their code.
  auto ticked = [](const app::selection& s, const std::string& code) {
    if (s.rows.empty()) return true;
    return code.empty() ? s.empty_ticked() : s.ticked(code);
  };
  std::vector<posting_line> lines;
  bool damaged = false;
  uint32_t damaged_at = 0;
  status scanned = promet->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    std::string_view racun = r.raw_text(f_racun);
    while (!racun.empty() && racun.front() == ' ') racun.remove_prefix(1);
    // The class is the first character after leading blanks: "  32211" is taken, "42211" and an
    // empty account are not.
    if (racun.empty() || racun.front() != '3') return true;
    const platform::date d = r.day(f_datum);
    // Both ends of the period count; a posting without a date is left out.
    if (d.empty() || d < od || to < d) return true;
    const std::string soje = platform::trimmed(r.text(f_soje));
    const std::string poz = platform::trimmed(r.text(f_poz));
    if (!ticked(ws.iis, soje) || !ticked(ws.iis1, poz)) return true;
    posting_line l;
    l.datum = d;
    l.recno = r.recno();
    l.raw_racun = std::string(racun);
    // Account "32211" goes to group "3221"; `min` covers accounts shorter than four characters.
    l.group = l.raw_racun.substr(0, std::min<size_t>(4, l.raw_racun.size()));
    l.racun = platform::trimmed(r.text(f_racun));
    l.pozicija = poz;
    l.napomena = platform::trimmed(r.text(f_nap));
    l.ufaifa = r.whole(f_ufa);
    l.vrstakur = r.whole(f_vrsta);
    bool ok_d = true, ok_p = true;
    // Debit 100.00 and credit 30.00 give 70.00; a posting with credit alone comes out negative and
    // lowers its group's total.
    l.iznos = r.number(f_d, &ok_d) - r.number(f_p, &ok_p);
    if (!ok_d || !ok_p) {
      damaged = true;
      damaged_at = r.recno();
      // Stops the scan at the first unreadable amount. The record number is kept for the message,
      // since a total without that posting would be wrong.
      return false;
    }
    lines.push_back(std::move(l));
    return true;
  });
  if (!scanned.ok()) return failed(scanned);
  if (damaged)
    return failed(status(platform::error_kind::damaged,
                         "Iznos knjiženja " + std::to_string(damaged_at) + " nije broj.",
                         "promet"));
  // Groups must lie next to each other, as the writing loop ends a group at the first line with
  // another key. The record number settles equal dates in stored order.
  std::stable_sort(lines.begin(), lines.end(), [](const posting_line& a, const posting_line& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.datum != b.datum) return a.datum < b.datum;
    return a.recno < b.recno;
  });

  if (!lines.empty()) {
    auto nm = names::load(ws, false, false);
    if (!nm) return failed(nm.error());
    // The partners' names and the incoming invoices, read once.
    std::unordered_map<std::string, std::string> partners;
    // Partners are optional here: without the table or its fields, column D stays empty and the
    // run goes on. Of records with the same code, the first one read is kept.
    if (auto kom = ws.tables.get("kom")) {
      const int sk = field(*kom, "skom"), im = field(*kom, "komitent");
      if (sk >= 0 && im >= 0) {
        status st = kom->scan([&](const dbf::record_view& r) {
          if (!r.deleted())
            partners.emplace(platform::trimmed(std::string(r.raw_text(sk))),
                             platform::trimmed(r.text(im)));
          return true;
        });
        if (!st.ok()) return failed(st);
      }
    }
    // Keyed by number and `vrstakur` together, since the same number may occur under several
    // kinds.
    std::map<std::pair<int64_t, int64_t>, invoice> invoices;
    if (auto kur = ws.tables.get("kur")) {
      const int br = field(*kur, "brojkur"), vr = field(*kur, "vrstakur"), sk = field(*kur, "skom"),
                bu = field(*kur, "brojufa"), du = field(*kur, "datumufa");
      if (br >= 0 && vr >= 0 && sk >= 0 && bu >= 0 && du >= 0) {
        status st = kur->scan([&](const dbf::record_view& r) {
          if (!r.deleted())
            invoices.emplace(std::pair{r.whole(br), r.whole(vr)},
                             invoice{platform::trimmed(std::string(r.raw_text(sk))),
                                     platform::trimmed(r.text(bu)), r.day(du)});
          return true;
        });
        if (!st.ok()) return failed(st);
      }
    }

    auto set_text = [&](const std::string& cell, const std::string& v) {
      return wb->set_text(1, cell, v);
    };
    // The head.
    mrvica("obrazac_sdz.glava");
    const std::pair<const char*, std::string> head[] = {
        {"A2", "Naziv škole: " + platform::trimmed(k.korime1)},
        {"A3", "Sjedište i adresa: " + platform::trimmed(k.kormjesto) + " " +
                   platform::trimmed(k.korime2)},
        {"A4", "Tel: " + platform::trimmed(k.kortel)},
        {"A5", "Ime i prezime kontakt osobe: " + platform::trimmed(k.korkontakt)},
        {"A6", "Datum izvješća: " + workbook_date_text(today)},
        {"A9", "SPECIFIKACIJA RAČUNA: " + workbook_date_text(od) + " - " + workbook_date_text(to)},
    };
    for (const auto& [cell, v] : head)
      if (status st = set_text(cell, v); !st.ok()) return failed(st);

    // Bold on grey without lines; the lines are drawn over the whole table at the end.
    const platform::xlsx::cell_format total_format{true, platform::xlsx::palette_grey, false};
    int row = first_row;
    decimal total;
    // The outer loop has no step of its own: the inner one moves `i` and `row` over one group, and
    // every pass takes at least one line.
    for (size_t i = 0; i < lines.size();) {
      const std::string group = lines[i].group;
      decimal sum;
      for (; i < lines.size() && lines[i].group == group; ++i, ++row) {
        const posting_line& l = lines[i];
        const std::string n = std::to_string(row);
        std::string partner, ref, datumufa = workbook_date_text({});
        // Zero means that no invoice is linked. As with a link that finds nothing, the supplier
        // and reference stay empty and the date is the text for an empty day.
        if (l.ufaifa != 0) {
          // A posting with `vrstakur` 0 is looked up under 1: `ufaifa` 57 with 0 searches for (57,
          // 1).
          const int64_t book = l.vrstakur == 0 ? 1 : l.vrstakur;
          auto it = invoices.find({l.ufaifa, book});
          if (it != invoices.end()) {
            ref = "ufa " + std::to_string(l.ufaifa) + " br:" + it->second.brojufa;
            datumufa = workbook_date_text(it->second.datumufa);
            if (!it->second.skom.empty()) {
              auto p = partners.find(it->second.skom);
              if (p != partners.end()) partner = p->second;
            }
          }
        }
        mrvica("obrazac_sdz.1");
        for (const auto& [col, v] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"A", l.pozicija},
                 {"B", l.racun},
                 {"C", nm->account(l.raw_racun)},
                 {"D", partner},
                 {"E", ref},
                 {"F", datumufa},
                 {"G", l.napomena}})
          if (status st = set_text(col + n, v); !st.ok()) return failed(st);
        if (status st = wb->set_number(1, "H" + n, l.iznos); !st.ok()) return failed(st);
        sum += l.iznos;
        ++out.postings;
      }
      // `row` now stands just below the group: three postings in rows 13 to 15 put their total in
      // row 16, and the next group starts in row 17.
      mrvica("obrazac_sdz.9");
      const std::string n = std::to_string(row);
      std::string trimmed_group = platform::trimmed(group);
      if (status st = set_text("B" + n, trimmed_group); !st.ok()) return failed(st);
      if (status st = set_text("C" + n, nm->account(trimmed_group)); !st.ok()) return failed(st);
      if (status st = wb->set_number(1, "H" + n, sum); !st.ok()) return failed(st);
      if (status st = wb->format(1, "A" + n + ":H" + n, total_format); !st.ok()) return failed(st);
      // The grand total adds up the group sums, so it agrees with the total rows above it.
      total += sum;
      ++row;
    }
    mrvica("obrazac_sdz.10");
    const std::string n = std::to_string(row);
    if (status st = set_text("C" + n, "SVEUKUPNO"); !st.ok()) return failed(st);
    if (status st = wb->set_number(1, "H" + n, total); !st.ok()) return failed(st);
    if (status st = wb->format(1, "A" + n + ":H" + n, total_format); !st.ok()) return failed(st);
    // Drawn last, when the final row is known: the range runs from the first posting through the
    // grand total.
    if (status st = wb->format(1, "A" + std::to_string(first_row) + ":H" + n,
                               platform::xlsx::cell_format{false, "", true});
        !st.ok())
      return failed(st);
  }

  // With no posting the copy stays as the template is.
  if (!lines.empty())
    if (status st = save_filled(e, *wb, target); !st.ok()) return failed(st);
  // A run without postings also ends as saved, with `postings` at 0.
  out.kraj = aktivnost_kraj::saved;
  out.spremljeno = target;
  ui.passing("otvorite " + name + " na radnoj površini");
  mrvica.ostavi("obrazac_sdz.end");
  return out;
}

}  // namespace reports
