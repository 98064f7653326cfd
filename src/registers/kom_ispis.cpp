/*
 * Writes the partners as an HTML table and answers two searches over the same register. The list
 * takes its sums from one `salda_svih_komitenata` call, builds each row from a contact half and an
 * amount half, and adds the amounts up for the closing row. The searches scan the live records,
 * collect hits with a sort key beside them, sort, and then hand over the hits without the keys.
 */
#include "registers/kom_ispis.h"

#include <algorithm>
#include <set>

#include "app/texts.h"
#include "app/workspace.h"
#include "data/code_match.h"
#include "platform/codepage.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"
#include "registers/code_change.h"
#include "registers/kom.h"
#include "registers/list_page.h"

namespace registers::kom {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::html_cell;
using platform::result;
using platform::status;

namespace {

html_cell centred(std::string text) {
  return html_cell(std::move(text)).aligned(platform::cell_align::center);
}

// The partner cells of a row (code to e-mail); empty but for the code
// when no partner holds it.
std::vector<html_cell> partner_cells(int ordinal, const std::string& code, const dbf::record* r) {
  // With a null `r` each lookup gives the empty text, so a code without a partner still yields a
  // full row of eleven cells and its amounts stay under their headings.
  auto text = [&](const char* name) {
    return r ? std::string(platform::trim(r->text(name), platform::field_padding)) : std::string();
  };
  std::string names;
  // Empty name lines are skipped and add no blank: "Alfa", "" and "Split" become "Alfa Split".
  for (const char* n : {"komitent", "komitent1", "komitent2"}) {
    std::string line = text(n);
    if (!line.empty()) names += (names.empty() ? "" : " ") + line;
  }
  // The trim of the joined pair below removes the separating blank when the OIB or the tax number
  // is missing.
  std::string ids = text("oib") + " " + text("pdvbroj");
  return {centred(std::to_string(ordinal)), centred(code), html_cell(names),
          html_cell(text("iban")),
          html_cell(std::string(platform::trim(ids, platform::field_padding))),
          html_cell(text("adresa")), html_cell(text("mjesto")), html_cell(text("tel")),
          html_cell(text("fax")), html_cell(text("mob")),
          // The address; the page frame has no mail links.
          html_cell(text("mail"))};
}

// Running sums of the four amount columns, kept as decimals and formatted only for the last row.
struct totals {
  decimal saldo, ugovori, narudzbenice, ukupno;
};

// Appends the four amounts to a row and adds the same values to `t`, so the totals cover exactly
// the rows that were written. The cell order must stay that of the last four headings in `ispis`.
void amount_cells(std::vector<html_cell>& cells, const promet_komitenta& p, totals& t) {
  for (const decimal* d : {&p.saldo, &p.ugovori, &p.narudzbenice, &p.ukupno})
    cells.push_back(html_cell::amount(app::zarez(*d)));
  t.saldo += p.saldo;
  t.ugovori += p.ugovori;
  t.narudzbenice += p.narudzbenice;
  t.ukupno += p.ukupno;
}

// The distinct partner codes of the live postings, in the order of their
// numeric value (equal values by their text), without the empty code.
result<std::vector<std::string>> posting_codes(const app::workspace& ws) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  int f = (*promet)->fields().find("skom");
  if (f < 0)
    return status(platform::error_kind::invalid_input, "Tablica promet nema polje skom.",
                  (*promet)->path());
  // Holds the codes in the table's own code page. The transparent comparison lets `count` look up
  // the raw view directly, so a string is built only for a code seen for the first time, not for
  // each posting.
  std::set<std::string, std::less<>> raw;
  auto st = (*promet)->scan([&](const dbf::record_view& r) {
    if (!r.deleted()) {
      std::string_view code = platform::trim_right(r.raw(f), platform::field_padding);
      if (!code.empty() && !raw.count(code)) raw.emplace(code);
    }
    return true;
  });
  if (!st.ok()) return st;
  std::vector<std::string> out;
  for (const auto& code : raw) out.push_back((*promet)->fields().page().to_utf8(code));
  // The set delivers the codes in text order, and the stable sort keeps that order among codes of
  // equal numeric value.
  std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return platform::code_number(a) < platform::code_number(b);
  });
  return out;
}

}  // namespace

ispis_opcije opcije_ispisa(const app::workspace& ws) {
  ispis_opcije o;
  o.korcrte = platform::small_whole(ws.settings.korcrte, 2);
  o.korkomsamo = platform::small_whole(ws.settings.korkomsamo, 1);
  o.korporkom = platform::small_whole(ws.settings.korporkom, 1);
  o.kork3 = kork3_of(ws);
  return o;
}

result<std::string> ispis(app::workspace& ws, const ispis_opcije& o) {
  app::breadcrumb mrvica(ws, "KOM.ispis.");
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  // The sums, and for choice 3 the posting codes, are gathered before the page is begun, so an
  // error in reading them ends the call with no page started.
  auto sums = salda_svih_komitenata(ws, o.kork3);
  if (!sums) return sums.error();
  std::vector<std::string> codes;
  if (o.korkomsamo == 3) {
    auto c = posting_codes(ws);
    if (!c) return c.error();
    codes = std::move(*c);
  }

  auto begun = registers::begin_list(ws, ime_ispisa, "verudidiv", o.korcrte);
  if (!begun) return begun.error();
  platform::html_page& page = *begun;
  page.heading(ws.settings.korime1, 3);
  page.heading(ws.settings.korime2a + " " + ws.settings.korime2b, 2);
  page.heading_part("komitenti", 3);
  if (o.korkomsamo == 2) page.heading_part(" koji imaju saldo", 2);
  if (o.korkomsamo == 3) page.heading_part(" koji imaju promet", 2);
  page.line_break();
  page.open_table();
  page.header_row({"Po.", "šifra", "naziv", "IBAN", "OIB", "adresa", "mjesto", "telefon", "fax",
                   "mobitel", "mail", "saldo", "ugovori", "narudžbenice", "ukupno"});

  int ordinal = 0;
  totals t;
  // Shared by both branches below. The ordinal rises only here, so rows that are filtered out
  // leave no gap in the numbering and add nothing to the totals.
  auto add_row = [&](const std::string& code, const dbf::record* r) {
    std::vector<html_cell> cells = partner_cells(++ordinal, code, r);
    amount_cells(cells, sums->of(code), t);
    page.row(cells);
  };
  if (o.korkomsamo == 3) {
    for (const auto& code : codes) {
      // Record number 0 means that no live partner has the code. That is not an error here: `r`
      // stays empty and the row is written from the code and its sums alone.
      auto recno = zapis_komitenta(ws, code);
      if (!recno) return recno.error();
      std::optional<dbf::record> r;
      if (*recno != 0) {
        auto read = (*kom)->read(*recno);
        if (!read) return read.error();
        r = std::move(*read);
      }
      add_row(code, r ? &*r : nullptr);
    }
  } else {
    dbf::view v(*kom);
    (void)v.set_order(o.korporkom == 2 ? "komitent" : "skomv");
    int f = (*kom)->fields().find("skom");
    // The callback can only answer whether to go on, so a read error is parked here and returned
    // after the walk, separately from the walk's own status.
    status failed;
    auto st = v.for_each([&](const dbf::record_view& rv) {
      std::string code = rv.text(f);
      // Tested before the full record is read. A partner with debit 100 and credit 100 has balance
      // 0 and is left out under choice 2, even though it has postings and may have contract
      // totals.
      if (o.korkomsamo == 2 && sums->of(code).saldo.is_zero()) return true;
      auto r = (*kom)->read(rv.recno());
      if (!r) {
        failed = r.error();
        return false;
      }
      add_row(code, &*r);
      return true;
    });
    if (!st.ok()) return st;
    if (!failed.ok()) return failed;
  }
  // The empty cell spans the eleven columns from "Po." to "mail"; with the four amounts that makes
  // the fifteen of the header. A new contact column must change this span too.
  page.total_row({html_cell("").span(11), html_cell::amount(app::zarez(t.saldo)).strong(),
                  html_cell::amount(app::zarez(t.ugovori)).strong(),
                  html_cell::amount(app::zarez(t.narudzbenice)).strong(),
                  html_cell::amount(app::zarez(t.ukupno)).strong()});
  return registers::finish_list(ws, page, ime_ispisa);
}

result<std::vector<pogodak>> trazi1(const app::workspace& ws, std::string& trazi01,
                                    std::string& trazi02, int korporkom) {
  app::breadcrumb mrvica(ws, "KOM.trazi1.");
  // Both terms are changed in the caller's strings before anything can fail, so they come back
  // trimmed and in capitals even when the search returns an error or no hits.
  trazi01 = data::upper_utf8(platform::trim(trazi01, platform::field_padding));
  trazi02 = data::upper_utf8(platform::trim(trazi02, platform::field_padding));
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  std::vector<pogodak> out;
  if (trazi01.empty() && trazi02.empty()) return out;
  const auto& page = (*kom)->fields().page();
  // The terms are converted to the table's code page once, so the scan can compare them with raw
  // field bytes without converting each record to UTF-8.
  auto code_term = data::in_page(page, trazi01);
  auto name_term = data::in_page(page, trazi02);
  // A term with a character the table cannot hold is in no partner.
  if (!code_term || !name_term) return out;
  int f = (*kom)->fields().find("skom"), name = (*kom)->fields().find("komitent");
  if (f < 0 || name < 0) return out;
  // Only one sort key is filled per search: `value` when `korporkom` is 2, otherwise `key`. The
  // comparison after the scan must test the same condition.
  struct hit {
    pogodak p;
    std::string key;
    int64_t value = 0;
  };
  std::vector<hit> hits;
  const auto& hr = platform::collation::croatian();
  auto st = (*kom)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    auto holds = [&](int field, const std::string& term) {
      if (term.empty()) return true;
      // A plain substring test on the trimmed field in capitals, so the code term "1" finds "1",
      // "12" and "01". An empty term has already passed above.
      return page.upper(platform::trim(r.raw(field), platform::field_padding)).find(term) !=
             std::string::npos;
    };
    if (!holds(f, *code_term) || !holds(name, *name_term)) return true;
    hit h;
    h.p.skom = r.text(f);
    if (korporkom == 2) {
      // The raw name keeps its padding to the field width, so the codes that follow it line up in
      // one column. Without a name term the name stands alone.
      h.p.tekst = trazi02.empty() ? r.text(name) : page.to_utf8(r.raw(name)) + h.p.skom;
      h.value = platform::code_number(r.raw(f));
    } else {
      h.p.tekst = page.to_utf8(r.raw(f)) + " " + r.text(name);
      h.key = hr.key(r.raw_text(name));
    }
    hits.push_back(std::move(h));
    return true;
  });
  if (!st.ok()) return st;
  std::stable_sort(hits.begin(), hits.end(), [&](const hit& a, const hit& b) {
    return korporkom == 2 ? a.value < b.value : a.key < b.key;
  });
  for (auto& h : hits) out.push_back(std::move(h.p));
  return out;
}

result<izbor> pronadji(const app::workspace& ws, std::string_view prenos3) {
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  const std::string text(platform::trim(prenos3, platform::field_padding));
  int f = (*kom)->fields().find("skom"), name = (*kom)->fields().find("komitent");
  if (f < 0 || name < 0)
    return status(platform::error_kind::invalid_input, "Tablica kom nema polja šifre i naziva.",
                  "kom");
  struct row {
    pogodak p;
    std::string key;
  };
  std::vector<row> rows;
  const auto& hr = platform::collation::croatian();
  auto st = (*kom)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    std::string n = r.text(name);
    // The text is matched as typed, without the capitals `trazi1` uses: "marko" does not find
    // "Marko".
    if (!text.empty() && n.find(text) == std::string::npos) return true;
    rows.push_back({{n, r.text(f)}, hr.key(r.raw_text(name))});
    return true;
  });
  if (!st.ok()) return st;
  std::stable_sort(rows.begin(), rows.end(),
                   [](const row& a, const row& b) { return a.key < b.key; });
  izbor out;
  for (auto& r : rows) out.redovi.push_back(std::move(r.p));
  // The placeholder row keeps the list from being empty, so `odabran` 0 points at an existing row.
  // Its empty code is what tells it from a partner.
  if (out.redovi.empty()) {
    out.redovi.push_back({"nema pronađenih", ""});
    return out;
  }
  for (size_t i = 0; i < out.redovi.size(); ++i) {
    const auto& r = out.redovi[i];
    // Only a full match of name or trimmed code moves the selection; the first one wins. For the
    // text "Marko" and the rows "Ivan Marko" and "Marko", row 1 is chosen, because the first
    // merely contains it.
    if (r.tekst == text || platform::trim(r.skom, platform::field_padding) == text) {
      out.odabran = i;
      break;
    }
  }
  return out;
}

// The comparison is exact, with no trimming or change of case. The answer 0 also stands for an
// empty list, so a caller must know that a row exists before it uses the index.
size_t pocetni_red(const std::vector<pogodak>& redovi, std::string_view komitent) {
  for (size_t i = 0; i < redovi.size(); ++i)
    if (redovi[i].tekst == komitent) return i;
  return 0;
}

}  // namespace registers::kom
