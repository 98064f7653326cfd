/*
 * Carries out what the orders window asks of the `virman` table. The functions that work on a view
 * first collect its record numbers with `nalozi_serije`, then read or update those records one at
 * a time and stop at the first error; nothing here takes back updates made before it. Between
 * collecting and updating, an order may be deleted, so the updates check for that inside their
 * callbacks. The summary order first loads the whole view into memory and then writes one HTML
 * page from it, from `begin` to `finish`.
 */
#include "payments/nalozi.h"

#include <functional>

#include "app/activity_log.h"
#include "app/currency.h"
#include "app/errors.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "ledger/upis.h"
#include "payments/sepa.h"
#include "payments/vrk.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"
#include "registers/kom.h"
#include "registers/picker.h"

namespace payments {

namespace dbf = platform::dbf;
using platform::cell_align;
using platform::decimal;
using platform::html_cell;
using platform::html_fragment;
using platform::result;
using platform::status;

namespace {

result<std::shared_ptr<dbf::table>> nalozi(const app::workspace& ws) {
  return ws.tables.require("virman");
}

// Sets the mark of every order of the view to what `mark` says of its
// class.
status oznaci(const app::workspace& ws, std::string_view tip, pogled p,
              const std::function<bool(std::string_view razred)>& mark) {
  auto t = nalozi(ws);
  if (!t) return t.error();
  // The list is complete before the first mark changes, so clearing marks in the view of marked
  // orders does not disturb the loop. In that view an unmarked order is not in the list and so
  // cannot gain a mark here.
  auto rows = nalozi_serije(**t, tip, p == pogled::samo_za_ispis);
  if (!rows) return rows.error();
  for (uint32_t n : *rows) {
    auto st = (*t)->update(n, [&](dbf::record& r) -> status {
      // A deleted order counts as done, so the rest of the view still gets its marks.
      if (r.deleted()) return {};
      return r.set_flag("printaj", mark(platform::trim(r.text("razred"))));
    });
    if (!st.ok()) return st;
  }
  return {};
}

// Two stored lines joined with a blank, as one reads them.
std::string spojeno(std::string_view a, std::string_view b) {
  std::string out = platform::trimmed(a);
  const std::string second = platform::trimmed(b);
  // The blank goes in only between two non-empty parts, so an empty second line leaves none
  // trailing. This lets `zbrojni_nalog` chain two calls for three payer lines.
  if (!out.empty() && !second.empty()) out += " ";
  return out + second;
}

// The payee lines and the description carry no "&" into the summary.
std::string bez_ampersanda(std::string s) {
  // Each "&" becomes a blank and is not dropped, so "A&B" reads "A B" and the words stay apart.
  for (char& c : s)
    if (c == '&') c = ' ';
  return s;
}

}  // namespace

result<std::vector<uint32_t>> nalozi_pogleda(const app::workspace& ws, std::string_view tip,
                                             pogled p) {
  auto t = nalozi(ws);
  if (!t) return t.error();
  return nalozi_serije(**t, tip, p == pogled::samo_za_ispis);
}

result<decimal> zbroj_pogleda(const app::workspace& ws, std::string_view tip, pogled p) {
  auto t = nalozi(ws);
  if (!t) return t.error();
  auto rows = nalozi_serije(**t, tip, p == pogled::samo_za_ispis);
  if (!rows) return rows.error();
  // The column is looked up once, and each record is then read by its position.
  const int f = (*t)->fields().find("iznos");
  decimal sum;
  for (uint32_t n : *rows) {
    auto r = (*t)->peek(n);
    if (!r) return r.error();
    sum = sum + r->number(f);
  }
  return sum;
}

status oznaci_pogled(const app::workspace& ws, std::string_view tip, pogled p, bool on) {
  return oznaci(ws, tip, p, [on](std::string_view) { return on; });
}

status oznaci_razred(const app::workspace& ws, std::string_view tip, pogled p,
                     std::string_view razred) {
  const std::string wanted = platform::trimmed(razred);
  // The chooser's first entry is a caption and not a class, so it is kept out of the comparison:
  // even an order whose `razred` held that very text would be unmarked. An empty `wanted` does
  // take part and matches orders with a blank class.
  const bool none = wanted == izaberite_razred;
  return oznaci(ws, tip, p, [&](std::string_view r) { return !none && r == wanted; });
}

status oznaci_nalog(const app::workspace& ws, uint32_t recno, bool on) {
  auto t = nalozi(ws);
  if (!t) return t.error();
  return (*t)->update(recno, [&](dbf::record& r) -> status {
    // Unlike the updates over a view, this one reports a deleted order, since the caller named
    // this very record.
    if (r.deleted())
      return status(platform::error_kind::not_found, "Nalog je u međuvremenu pobrisan.",
                    "virman " + std::to_string(recno));
    return r.set_flag("printaj", on);
  });
}

result<bool> promijeni_valutu(const app::workspace& ws, std::string_view tip, pogled p,
                              uint32_t tekuci, std::string_view karensi) {
  auto t = nalozi(ws);
  if (!t) return t.error();
  auto current = procitaj_virman(**t, tekuci);
  if (!current) return current.error();
  const std::string value = platform::trimmed(karensi);
  // Only the current order decides. If it already holds the typed currency, nothing is written,
  // even when other orders of the view hold another one.
  if (value == platform::trimmed(current->karensi)) return false;
  auto rows = nalozi_serije(**t, tip, p == pogled::samo_za_ispis);
  if (!rows) return rows.error();
  for (uint32_t n : *rows) {
    auto st = (*t)->update(n, [&](dbf::record& r) -> status {
      if (r.deleted()) return {};
      const int f = r.fields().find("karensi");
      // The width comes from the table's own structure, so the text is cut to whatever the column
      // holds.
      return r.set_text(f, app::cut(value, static_cast<size_t>(r.fields()[f].width)));
    });
    if (!st.ok()) return st;
  }
  return true;
}

result<app::pick_list> partneri_za_izbor(const app::workspace& ws) {
  return registers::popis_izbora(ws, 4, "", {.komizboroibiban = 2});
}

result<bool> primatelj_partnera(const app::workspace& ws, std::string_view skom, virman& shown) {
  // Emptied before any check, so a blank code, an unknown partner or a failed lookup leaves no
  // payee of an earlier choice behind.
  shown.primaoc1.clear();
  shown.primaoc2.clear();
  shown.primaoc3.clear();
  shown.par_iban.clear();
  if (platform::trim(skom).empty()) return false;
  // Blanks are cut on the right only; leading ones stay part of the code that is looked up.
  auto recno = registers::zapis_komitenta(ws, platform::trim_right(skom));
  if (!recno) return recno.error();
  // Record 0 means that no partner has this code; that is an answer of false and not an error.
  if (*recno == 0) return false;
  auto t = ws.tables.get("kom");
  auto r = t->read(*recno);
  if (!r) return r.error();
  shown.primaoc1 = platform::trimmed(r->text("komitent"));
  shown.primaoc2 = platform::trimmed(r->text("adresa"));
  shown.primaoc3 = platform::trimmed(r->text("mjesto"));
  shown.par_iban = platform::trimmed(r->text("iban"));
  return true;
}

std::string iznos_zvjezdice(const decimal& iznos) {
  std::string digits = iznos.to_string(2);
  std::string sign;
  if (!digits.empty() && digits[0] == '-') {
    sign = "-";
    digits.erase(0, 1);
  }
  const size_t dot = digits.find('.');
  std::string whole = digits.substr(0, dot);
  const std::string cents = dot == std::string::npos ? "00" : digits.substr(dot + 1);
  whole = sign + whole;
  // The sign takes one of the eight places: -5 becomes "-5", gets six asterisks and ends as
  // "******-5,00". The size check also keeps the unsigned subtraction from wrapping for longer
  // amounts.
  if (whole.size() < 8) whole.insert(0, 8 - whole.size(), '*');
  return whole + "," + cents;
}

result<decimal> iznos_iz_teksta(std::string_view text) {
  // Undoes the padding of `iznos_zvjezdice`, so an untouched box can be read back: "*****123,45"
  // becomes "123,45".
  std::string clean;
  for (char c : text)
    if (c != '*') clean += c;
  auto v = ledger::iznos_upisa(clean, 2);
  if (!v) return v.error();
  // The limit applies to the size without the sign: 99999999.99 passes, while 100000000 and
  // -100000000 are both refused.
  if ((v->sign() < 0 ? -*v : *v) >= decimal(100000000))
    return status(platform::error_kind::invalid_input,
                  "Iznos naloga ima najviše osam znamenki prije decimalnog zareza.",
                  std::string(text));
  return v;
}

status zabiljezi_pomak(const app::workspace& ws, uint32_t recno) {
  auto t = nalozi(ws);
  if (!t) return t.error();
  auto v = procitaj_virman(**t, recno);
  // An order that cannot be read leaves no log line, and the caller gets the error.
  if (!v) return v.error();
  return app::log_action(ws, "VIRMANN.Grid" + za_dnevnik(*v));
}

std::string model_zbrojnog(std::string_view model, std::string_view poziv) {
  // The reference number is tested first, so it outranks the model: model "05" without a number
  // gives "99", and so do two empty fields. Only a number without a model gives "00".
  if (platform::trim(poziv).empty()) return "99";
  if (platform::trim(model).empty()) return "00";
  return platform::trimmed(model);
}

result<std::string> zbrojni_nalog(const app::workspace& ws, const serija_naloga& s, pogled p,
                                  platform::date datum_predaje) {
  // A named local, so it lives until the function returns; an unnamed temporary would be gone at
  // the end of this statement.
  app::breadcrumb mrvica(ws, "VIRMANN.zbrojni.");
  auto t = nalozi(ws);
  if (!t) return t.error();
  auto rows = nalozi_serije(**t, s.tip, p == pogled::samo_za_ispis);
  if (!rows) return rows.error();
  // All orders are read before the page is begun, so an unreadable order ends the call with no
  // page started.
  std::vector<virman> orders;
  orders.reserve(rows->size());
  for (uint32_t n : *rows) {
    auto v = procitaj_virman(**t, n);
    if (!v) return v.error();
    orders.push_back(std::move(*v));
  }

  platform::html_options o;
  o.title = "zbrojni nalog";
  o.border_color = "#555555";
  const std::string path = ws.program_dir() + "/" + ime_zbrojnog_naloga;
  auto begun = platform::html_page::begin(ws.env(), path, o);
  if (!begun) return begun.error();
  platform::html_page& page = *begun;

  // The payer's name and IBAN are taken from the first order and stand for the whole summary. An
  // empty view uses a blank order, which gives a page with empty payer fields and zero totals.
  const virman first = orders.empty() ? virman{} : orders.front();
  const std::string naziv = spojeno(spojeno(first.nalnaz1, first.nalnaz2), first.nalnaz3);
  const std::string valuta(
      app::valuta_godine(app::godina_valute(ws.settings.korgodina, datum_predaje)));
  // The number the file "datoteka" then gets: the setting's, or the next
  // whose file is not in the folder yet.
  const std::string_view vrsta = sepa_vrsta(first.nalnaz1, sepa_gumb::datoteka);
  const std::string id_poruke = sepa_oznaka_poruke(
      sepa_ime(ws.settings.koroib, datum_predaje,
               sepa_slobodni_broj(ws.env(), ws.program_dir(), ws.settings.koroib, datum_predaje,
                                  sepa_broj_datoteke(ws.settings.korsepadatotekabroj), vrsta),
               vrsta));

  // Writes the heading of one page and leaves the list's table open for the rows. Whoever calls it
  // must close that table before the next heading and after the last row.
  auto zaglavlje = [&](int stranica) {
    page.line("<CENTER><B>" + platform::escape_markup("Ispis poruke Pain001 ") + "<BR>" +
              platform::escape_markup("(Credit transfer instruction information report)") +
              "</B></CENTER>");
    const std::string institucija = stranica == 1 ? "Naziv institucije :" : "Naziv institucije:";
    page.line(
        html_fragment()
            .table({{html_cell(""), html_cell("")},
                    {html_cell(institucija + " " + naziv),
                     html_cell(html_fragment()
                                   .text("Datum predaje: " + datum_predaje.to_string())
                                   .line_break()
                                   .text("Datum isplate: " + s.datumv.to_string()))},
                    {html_cell("Broj računa institucije (IBAN platitelja): " +
                               platform::trimmed(first.naliban)),
                     html_cell("Stranica broj " + std::to_string(stranica) + " ")},
                    {html_cell("Identifikacijska oznaka poruke: " + id_poruke), html_cell("")}},
                   "97%")
            .markup());
    page.line_break();
    page.line_break();
    page.open_table(platform::table_rules::rows);
    auto two = [](const char* a, const char* b) {
      return html_cell(html_fragment().text(a).line_break().text(b));
    };
    page.header_row(
        {two("Red", "br."), two("Naziv primatelja", "Svrha doznake"), "Mjesto", "IBAN primatelja",
         "Iznos", two("Oznaka", "valute"),
         two("Jedinstveni identifikator (PNB platitelja)", "Referentna oznaka (PNB primatelja)")});
  };

  // Written outside the loop, so an empty view still gets a heading and a table to close.
  zaglavlje(1);
  decimal sum;
  int broj = 0;
  for (const virman& v : orders) {
    // `broj` still counts the rows already written. At the 15th order it is 14, so the page breaks
    // and the heading gets 14 / 14 + 1 = 2. Exactly 14 orders stay on one page with no empty
    // second one, and the test for 0 prevents a break before the first row.
    if (broj > 0 && broj % redova_zbrojnog == 0) {
      page.close_table();
      page.page_break();
      zaglavlje(broj / redova_zbrojnog + 1);
    }
    // Raised only after the page check, so the number printed in the row starts at 1.
    ++broj;
    sum = sum + v.iznos;
    const std::string primatelj = bez_ampersanda(spojeno(v.primaoc1, v.primaoc2));
    html_cell naziv_svrha(html_fragment().text(primatelj).line_break().text(
        bez_ampersanda(platform::trimmed(v.svrha1))));
    // The payer's reference stands above the payee's, in the order the last column heading names
    // them.
    html_cell pnb(html_fragment()
                      .text(model_zbrojnog(v.pnbz1, v.pnbz2) + " " + platform::trimmed(v.pnbz2))
                      .line_break()
                      .text(model_zbrojnog(v.pnbo1, v.pnbo2) + " " + platform::trimmed(v.pnbo2)));
    // Every row shows the one currency worked out from the business year, not the `karensi` of its
    // order, so the sum below is in that currency as well.
    page.row({html_cell(app::matibroj33(broj)).aligned(cell_align::center), naziv_svrha,
              html_cell(bez_ampersanda(platform::trimmed(v.primaoc3))),
              html_cell(platform::trimmed(v.par_iban)), html_cell::amount(app::zarez(v.iznos)),
              html_cell(valuta).aligned(cell_align::center), pnb});
  }
  page.close_table();
  page.line_break();
  page.line_break();
  // The page holds a single summary order, so the overall totals and those of the summary order
  // are the same two values.
  const std::string n = std::to_string(broj), iznos = app::zarez(sum);
  page.line(html_fragment()
                .table({{html_cell("Ukupno naloga: " + n), html_cell("Suma iznosa: " + iznos)},
                        {html_cell("Ukupno naloga po zbrojnom nalogu: " + n),
                         html_cell("Suma iznosa po zbrojnom nalogu: " + iznos)},
                        {html_cell(""), html_cell(html_fragment()
                                                      .text("Pečat i potpis nalogodavca:")
                                                      .line_break()
                                                      .line_break()
                                                      .text(std::string(33, '_')))}},
                       "75%")
                .markup());
  // The path is handed out only once the page is finished; a failure here returns the error
  // instead.
  if (auto st = page.finish(); !st.ok()) return st;
  return path;
}

}  // namespace payments
