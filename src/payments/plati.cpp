/*
 * Keeps the address book table `plati` and copies its entries onto payment orders. Changes to an
 * existing record run inside the table's update callback, which looks at the record again as it
 * stands then, because the data is shared and may have changed since a dialog read it. Texts enter
 * a record through postavi and come back through iz_zapisa, so an add or a save logs the text as
 * the record holds it. A log entry that fails is reported to the workspace and does not stop the
 * operation.
 */
#include "payments/plati.h"

#include <algorithm>

#include "app/activity_log.h"
#include "app/errors.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "payments/virman.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"
#include "registers/list_page.h"

namespace payments {

namespace dbf = platform::dbf;
using platform::cell_align;
using platform::error_kind;
using platform::html_cell;
using platform::result;
using platform::status;

namespace {

result<std::shared_ptr<dbf::table>> knjiga(const app::workspace& ws) {
  return ws.tables.require("plati");
}

// The status for an entry that is gone. Its kind matters as well as its text: brisi_platitelja
// turns not_found into a plain false instead of an error.
status nestao(uint32_t recno) {
  return status(error_kind::not_found, "Platitelj je u međuvremenu pobrisan.",
                "plati " + std::to_string(recno));
}

// The live entry other than `except` whose code is `code` (both trimmed);
// 0 when there is none.
result<uint32_t> sa_sifrom(dbf::table& t, std::string_view code, uint32_t except = 0) {
  const int f = t.fields().find("splat");
  if (f < 0) return status(error_kind::damaged, "Tablica plati nema polje splat.", t.path());
  const std::string key = platform::trimmed(code);
  uint32_t found = 0;
  auto st = t.scan([&](const dbf::record_view& r) {
    // Record numbers of a dbf table start at 1, so the default `except` of 0 excludes nothing.
    // Returning false ends the scan at the first match.
    if (!r.deleted() && r.recno() != except && platform::trim(r.text(f)) == key) {
      found = r.recno();
      return false;
    }
    return true;
  });
  if (!st.ok()) return st;
  return found;
}

// Copies the five texts into the record, each cut to the width of its column. A column the table
// lacks is skipped without an error. Only the code is trimmed; the name lines and the IBAN keep
// any leading blanks. The first text the record refuses ends the copying, and its status goes back
// to the caller.
status postavi(dbf::record& r, const platitelj& p) {
  const auto& l = r.fields();
  const std::pair<const char*, const std::string*> polja[] = {
      {"splat", &p.splat},     {"nalnaz1", &p.nalnaz1}, {"nalnaz2", &p.nalnaz2},
      {"nalnaz3", &p.nalnaz3}, {"naliban", &p.naliban},
  };
  for (const auto& [name, value] : polja) {
    const int f = l.find(name);
    if (f < 0) continue;
    std::string v = std::string(name) == "splat" ? platform::trimmed(*value) : *value;
    if (auto st = r.set_text(f, app::cut(v, static_cast<size_t>(l[f].width))); !st.ok()) return st;
  }
  return {};
}

// The reverse of postavi: a missing column reads as an empty text. The padding on the right goes
// from every field, and the code loses its leading blanks too, so a right-aligned "   7" becomes
// "7".
platitelj iz_zapisa(const dbf::record_view& r) {
  platitelj p;
  const auto& l = r.fields();
  auto text = [&](const char* name) {
    const int f = l.find(name);
    return f < 0 ? std::string() : std::string(platform::trim_right(r.text(f)));
  };
  p.splat = platform::trimmed(text("splat"));
  p.nalnaz1 = text("nalnaz1");
  p.nalnaz2 = text("nalnaz2");
  p.nalnaz3 = text("nalnaz3");
  p.naliban = text("naliban");
  return p;
}

status zabiljezi(const app::workspace& ws, std::string_view action, const platitelj& p) {
  return app::log_action(ws, std::string(action) + za_dnevnik(p));
}

// Takes finished markup, so plain text has to be escaped before it gets here.
std::string verdana(std::string_view markup) { return platform::font_markup(1, markup); }

}  // namespace

result<std::vector<uint32_t>> platitelji(const app::workspace& ws) {
  auto t = knjiga(ws);
  if (!t) return t.error();
  dbf::view v(*t);
  if (auto st = v.set_order("splat"); !st.ok()) return st;
  return v.recnos();
}

// Fills `procitan` along with the texts. spremi_platitelja needs that snapshot to tell whether the
// record has changed since, so an edit has to start from an entry read here.
result<platitelj> procitaj_platitelja(const app::workspace& ws, uint32_t recno) {
  auto t = knjiga(ws);
  if (!t) return t.error();
  auto r = (*t)->read(recno);
  if (!r) return r.error();
  if (r->deleted()) return nestao(recno);
  platitelj p = iz_zapisa(r->view());
  p.procitan = data::read_of(*r);
  return p;
}

// An empty field still adds its blank, so the positions stay recognisable: code "7", name "ABC"
// and three empty fields give " 7 ABC" followed by three blanks.
std::string za_dnevnik(const platitelj& p) {
  std::string out;
  for (const std::string* s : {&p.splat, &p.nalnaz1, &p.nalnaz2, &p.nalnaz3, &p.naliban})
    out += " " + platform::trimmed(*s);
  return out;
}

// Reserves nothing: two users can be offered the same code, and the duplicate check in
// dodaj_platitelja decides between them when they press OK.
result<std::string> predlozi_platitelja(const app::workspace& ws) {
  auto t = knjiga(ws);
  if (!t) return t.error();
  const int f = (*t)->fields().find("splat");
  if (f < 0) return status(error_kind::damaged, "Tablica plati nema polje splat.", (*t)->path());
  int64_t highest = 0;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    // Codes 2, 10 and "A5" count as 2, 10 and 0, so the proposal is "11". With no live entries
    // `highest` stays 0 and the proposal is "1".
    if (!r.deleted()) highest = std::max(highest, app::numeric_value(r.text(f)));
    return true;
  });
  if (!st.ok()) return st;
  if (auto w = app::log_action(ws, "VIRMAN.PLATITELJI.NOVI"); !w.ok()) (void)ws.report(w);
  return std::to_string(highest + 1);
}

// Checks the code first, then fills a blank record in memory; the table itself is touched only by
// the append at the end.
result<uint32_t> dodaj_platitelja(const app::workspace& ws, const platitelj& p) {
  app::breadcrumb mrvica(ws, "PLATI.novi.");
  if (platform::trim(p.splat).empty()) return status(error_kind::invalid_input, "", "splat");
  auto t = knjiga(ws);
  if (!t) return t.error();
  auto twin = sa_sifrom(**t, p.splat);
  if (!twin) return twin.error();
  if (*twin)
    return status(error_kind::duplicate_key, sifra_postoji_platitelja, platform::trimmed(p.splat));
  auto r = (*t)->blank();
  if (auto st = postavi(r, p); !st.ok()) return st;
  // Read back from the filled record, so the log shows the trimmed code and the texts as cut to
  // their columns, not as they were typed.
  platitelj stored = iz_zapisa(r.view());
  if (auto w = zabiljezi(ws, "VIRMAN.PLATITELJI.NOVI", stored); !w.ok()) (void)ws.report(w);
  return (*t)->append(r);
}

// `stari` is the code the dialog was opened with. It serves twice: to see whether the code is
// being changed, and to recognise inside the update that the record still belongs to the same
// entry.
status spremi_platitelja(const app::workspace& ws, uint32_t recno, std::string_view stari,
                         const platitelj& p) {
  app::breadcrumb mrvica(ws, "PLATI.promjeni.");
  if (platform::trim(p.splat).empty())
    return status(error_kind::invalid_input, prazna_sifra, "splat");
  auto t = knjiga(ws);
  if (!t) return t.error();
  // An unchanged code needs no search. For a changed one the entry's own record is excluded, so
  // only another live entry counts as a twin.
  if (platform::trim(p.splat) != platform::trim(stari)) {
    auto twin = sa_sifrom(**t, p.splat, recno);
    if (!twin) return twin.error();
    if (*twin)
      return status(error_kind::duplicate_key, sifra_postoji_platitelja,
                    platform::trimmed(p.splat));
  }
  platitelj stored;
  status st = (*t)->update(recno, [&](dbf::record& r) -> status {
    // Repeated on the record as the update finds it; a different code there means the entry was
    // recoded in the meantime and is treated like a deleted one.
    if (r.deleted() || platform::trim(r.text("splat")) != platform::trim(stari))
      return nestao(recno);
    // Has to come before postavi, which overwrites the very fields that are compared with the
    // snapshot.
    if (auto s = data::still_as_read(r, p.procitan, "plati"); !s.ok()) return s;
    if (auto s = postavi(r, p); !s.ok()) return s;
    stored = iz_zapisa(r.view());
    return {};
  });
  if (!st.ok()) return st;
  if (auto w = zabiljezi(ws, "VIRMAN.PLATITELJI.SPREMI", stored); !w.ok()) (void)ws.report(w);
  return {};
}

// Writes the one column and compares with no earlier snapshot, so the name typed last wins. A
// deleted record is still refused.
status uredi_naziv_platitelja(const app::workspace& ws, uint32_t recno, std::string_view nalnaz1) {
  auto t = knjiga(ws);
  if (!t) return t.error();
  return (*t)->update(recno, [&](dbf::record& r) -> status {
    if (r.deleted()) return nestao(recno);
    const int f = r.fields().find("nalnaz1");
    return r.set_text(f, app::cut(nalnaz1, static_cast<size_t>(r.fields()[f].width)));
  });
}

std::string pitanje_brisanja_platitelja(const platitelj& p) {
  return "Zaista želite poništiti " + platform::trimmed(p.nalnaz1) + " ?";
}

// False covers three cases: the entry was already gone, the user did not confirm, or it
// disappeared while the question was open. Errors are left for real failures.
result<bool> brisi_platitelja(const app::workspace& ws, app::confirmer& c, uint32_t recno) {
  app::breadcrumb mrvica(ws, "PLATI.brisi.");
  auto p = procitaj_platitelja(ws, recno);
  if (!p) {
    if (p.error().kind() == error_kind::not_found) return false;
    return p.error();
  }
  if (c.stopu(pitanje_brisanja_platitelja(*p)) != app::pot_da) return false;
  auto t = knjiga(ws);
  if (!t) return t.error();
  const platform::date today = ws.env().now().day;
  // The question may stay open for a long time, so the deleted flag is tested again here. The date
  // stamp and the deletion mark go into the same update, and a date that cannot be set leaves the
  // mark unset.
  status st = (*t)->update(recno, [&](dbf::record& r) -> status {
    if (r.deleted()) return nestao(recno);
    if (auto s = r.set_date("datdel", today); !s.ok()) return s;
    r.set_deleted(true);
    return {};
  });
  if (st.kind() == error_kind::not_found) return false;
  if (!st.ok()) return st;
  // `p` was read before the question, so the log shows the data the user was asked about.
  if (auto w = zabiljezi(ws, "VIRMAN.BRIŠI", *p); !w.ok()) (void)ws.report(w);
  return true;
}

// The count covers the orders really written, not the orders shown: with five shown and two of
// them marked the result is 2.
result<size_t> prepisi_na_naloge(const app::workspace& ws, uint32_t recno, strana_naloga s,
                                 std::string_view tip, bool samo_oznaceni) {
  app::breadcrumb mrvica(ws, "PLATI.virmani.");
  auto p = procitaj_platitelja(ws, recno);
  if (!p) return p.error();
  const char* action = s == strana_naloga::platitelj
                           ? "VIRMAN.PLATITELJI.promjeni platitelja na virmanima"
                           : "VIRMAN.PLATITELJI.promjeni primatelja na virmanima";
  // Logged before the orders are looked up, so the action leaves a trace even when no order turns
  // out to be marked.
  if (auto w = zabiljezi(ws, action, *p); !w.ok()) (void)ws.report(w);
  auto v = ws.tables.require("virman");
  if (!v) return v.error();
  auto shown = nalozi_serije(**v, tip, samo_oznaceni);
  if (!shown) return shown.error();
  // The two column lists and `values` run in parallel: index i must mean the same part of the
  // entry in all three, with the IBAN last.
  const char* const payer[] = {"nalnaz1", "nalnaz2", "nalnaz3", "naliban"};
  const char* const payee[] = {"primaoc1", "primaoc2", "primaoc3", "par_iban"};
  const char* const* fields = s == strana_naloga::platitelj ? payer : payee;
  const std::string* values[] = {&p->nalnaz1, &p->nalnaz2, &p->nalnaz3, &p->naliban};
  size_t written = 0;
  for (uint32_t n : *shown) {
    bool marked = false;
    status st = (*v)->update(n, [&](dbf::record& r) -> status {
      // The mark is read from the record at update time, since the list may hold unmarked orders
      // when `samo_oznaceni` is false. Such an order, or a deleted one, ends with an ok status, no
      // field set and no count.
      marked = !r.deleted() && r.flag("printaj");
      if (!marked) return {};
      const auto& l = r.fields();
      for (int i = 0; i < 4; ++i) {
        const int f = l.find(fields[i]);
        if (f < 0) continue;
        if (auto w = r.set_text(f, app::cut(*values[i], static_cast<size_t>(l[f].width))); !w.ok())
          return w;
      }
      return {};
    });
    if (!st.ok()) return st;
    if (marked) ++written;
  }
  return written;
}

result<std::string> ispis_platitelja(app::workspace& ws) {
  app::breadcrumb::postavi(ws, "PLATI.ispis.");
  // A failure to save the settings ends the call here, before the page is begun.
  if (auto st = ws.save_settings(); !st.ok()) return st;
  auto rows = platitelji(ws);
  if (!rows) return rows.error();
  auto t = knjiga(ws);
  if (!t) return t.error();
  platform::html_options o;
  o.title = "platitelji";
  o.style_sheet = false;
  o.border_color = "#BBBBBB";
  o.rules = platform::table_rules_of(platform::small_whole(ws.settings.korcrte, 2));
  auto begun = platform::html_page::begin(
      ws.env(), platform::join_path(ws.program_dir(), ime_ispisa_platitelja), o);
  if (!begun) return begun.error();
  platform::html_page& page = *begun;
  page.heading("platitelji", 3);
  page.open_table();
  std::vector<html_cell> head;
  for (const char* h : {"Po.", "šifra", "naziv", "IBAN"}) {
    html_cell c(verdana(platform::escape_markup(h)));
    c.markup = true;
    head.push_back(std::move(c));
  }
  page.header_row(head);
  int ordinal = 0;
  for (uint32_t recno : *rows) {
    auto r = (*t)->peek(recno);
    if (!r) return r.error();
    const platitelj p = iz_zapisa(*r);
    auto cell = [](const std::string& markup, cell_align a) {
      html_cell c(verdana(markup));
      c.markup = true;
      c.align = a;
      return c;
    };
    using platform::escape_markup;
    // Each cell is flagged as markup, so every text from the table is escaped on its own and the
    // <BR> between the name lines is added afterwards; escaping the joined text would print the
    // tags.
    page.row({cell(std::to_string(++ordinal), cell_align::center),
              cell(escape_markup(p.splat), cell_align::center),
              cell(escape_markup(platform::trimmed(p.nalnaz1)) + "<BR>" +
                       escape_markup(platform::trimmed(p.nalnaz2)) + "<BR>" +
                       escape_markup(platform::trimmed(p.nalnaz3)),
                   cell_align::left),
              cell(escape_markup(platform::trimmed(p.naliban)), cell_align::center)});
  }
  return registers::finish_list(ws, page, ime_ispisa_platitelja);
}

}  // namespace payments
