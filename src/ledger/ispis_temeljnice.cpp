/*
 * Prints a voucher's postings in two layouts: a voucher with selectable columns, and an account
 * card with a running balance. Each layout has a computing function that turns record numbers into
 * headings, column titles and rows of text, and a writing step that puts those into an HTML page.
 * The caller decides the order of the rows by the order of the record numbers. Names come from an
 * imena_registara made for each computation, so the registers are read afresh for each one.
 */
#include "ledger/ispis_temeljnice.h"

#include <cstdio>
#include <map>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "ledger/imena_registara.h"
#include "ledger/promet.h"
#include "ledger/report_page.h"
#include "ledger/tem.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"

namespace ledger {

using platform::decimal;
using platform::html_cell;
using platform::result;
using platform::status;

// An empty date prints as two dots, so its cell is not blank.
std::string datum_ispisa(platform::date d) {
  if (d.empty()) return "..";
  return app::datum_ispisa(d);
}

// The order of this list is the order of the printed columns. Each entry ties a column to its two
// texts and to the setting that switches it on; the second text becomes the column's title, which
// is empty for the document name.
const std::vector<stupac_kpromet>& stupci_kpromet() {
  using s = settings::record;
  static const std::vector<stupac_kpromet> c = {
      {stupac_ispisa::rb, "redni broj", "r/b", &s::korprintprometrb},
      {stupac_ispisa::racun, "račun", "račun", &s::korprintprometkonto},
      {stupac_ispisa::naziv_racuna, "naziv računa", "naziv računa", &s::korprintprometnazivkonto},
      {stupac_ispisa::soje, "jedinica", "šif.jed.", &s::korprintprometsoje},
      {stupac_ispisa::poje, "naziv jedinice", "jedinica", &s::korprintprometpoje},
      {stupac_ispisa::skom, "šifra komitenta", "šif.kom.", &s::korprintprometskom},
      {stupac_ispisa::komitent, "naziv komitenta", "komitent", &s::korprintprometkomitent},
      {stupac_ispisa::naziv, "naziv dokumenta", "", &s::korprintprometnaziv},
      {stupac_ispisa::datum, "datum", "datum", &s::korprintprometdatum},
      {stupac_ispisa::napomena, "napomena", "napomena", &s::korprintprometnapomena},
      {stupac_ispisa::ufaifa, "broj ura", "ura", &s::korprintprometufaifa},
      {stupac_ispisa::ifaufa, "broj ira", "ira", &s::korprintprometifaufa},
      {stupac_ispisa::duguje, "duguje", "duguje", &s::korprintprometduguje},
      {stupac_ispisa::potrazuje, "potražuje", "potražuje", &s::korprintprometpotrazuje},
      {stupac_ispisa::pozicija, "pozicija", "pozicija", &s::korprintprometpozicija},
  };
  return c;
}

namespace {

// Gives the heading line for a sort order from 2 to 12, and null for any other value, in which
// case the caller adds no line. The value less 2 is the index: 2 gives the first text, by account,
// and 12 gives index 10, by credit amount.
const char* redoslijed(int64_t korredoslijedpromet) {
  static const char* const lines[] = {
      "redoslijed po računu",           "redoslijed po jedinici",
      "redoslijed po šifri komitenta",  "redoslijed po nazivu komitenta",
      "redoslijed po nazivu dokumenta", "redoslijed po datumu",
      "redoslijed po napomeni",         "redoslijed po broju ura",
      "redoslijed po broju ira",        "redoslijed po dugovnom iznosu",
      "redoslijed po potražnom iznosu"};
  if (korredoslijedpromet < 2 || korredoslijedpromet > 12) return nullptr;
  return lines[korredoslijedpromet - 2];
}

// The rows of the caller, read.
result<std::vector<promet>> read_rows(const app::workspace& ws,
                                      const std::vector<uint32_t>& recnos) {
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  promet_fields f((*t)->fields());
  std::vector<promet> out;
  out.reserve(recnos.size());
  // The rows stay in the caller's order and a number given twice gives two rows. Deleted records
  // are dropped, so the result can be shorter than the list; a record that cannot be read fails
  // the whole call.
  for (uint32_t n : recnos) {
    auto r = (*t)->peek(n);
    if (!r) return r.error();
    if (r->deleted()) continue;
    out.push_back(f.read(*r));
  }
  return out;
}

// A posting is left out when both amounts are zero. One with 50 on each side is printed although
// its balance is zero.
bool printed(const promet& p) { return !p.duguje.is_zero() || !p.potrazuje.is_zero(); }

// Invoice 125 in book 2 gives "125 - 2", in book 1 or 0 just "125"; without an invoice number the
// cell is a dash, whatever the book.
std::string ura(const promet& p) {
  if (p.ufaifa == 0) return "-";
  std::string s = std::to_string(p.ufaifa);
  // Book 1 (also written as 0) goes without its number.
  if (p.vrstakur != 0 && p.vrstakur != 1) s += " - " + std::to_string(p.vrstakur);
  return s;
}

html_cell cell_of(stupac_ispisa s, std::string text) {
  if (s == stupac_ispisa::duguje || s == stupac_ispisa::potrazuje)
    return html_cell::amount(std::move(text));
  if (s == stupac_ispisa::rb)
    return html_cell(std::move(text)).aligned(platform::cell_align::center);
  return html_cell(std::move(text));
}

// A voucher label per code, asked once per code.
class oznake_temeljnica {
 public:
  explicit oznake_temeljnica(app::workspace& ws) : ws_(ws) {}
  // Many postings of a card can share a voucher, so kojitem is called once per distinct code. The
  // reference stays valid while the object lives, because a std::map does not move its entries
  // when others are added.
  const std::string& operator()(const std::string& codedok) {
    auto it = cache_.find(codedok);
    if (it == cache_.end())
      it =
          cache_
              .emplace(codedok, platform::trimmed(kojitem(ws_, codedok), platform::spaces_and_tabs))
              .first;
    return it->second;
  }

 private:
  app::workspace& ws_;
  std::map<std::string, std::string> cache_;
};

}  // namespace

// Computes the voucher print without touching a page, so the from-to print can call it once for
// each voucher and draw them all on one page.
result<ispis_temeljnice> izracunaj_ispis_temeljnice(const app::workspace& ws,
                                                    const std::vector<uint32_t>& recnos,
                                                    const zaglavlje_ispisa& z) {
  app::breadcrumb mrvica(ws, "PROMET.ispistemeljnice.1.");
  const settings::record& s = ws.settings;
  ispis_temeljnice out;
  out.zaglavlje.push_back({s.korime1, 3});
  if (s.koradresavazaglavlje)
    out.zaglavlje.push_back({s.kormjesto + ", " + s.korime2 + " " + s.korime2b, 3});
  if (s.koroibvazaglavlje) out.zaglavlje.push_back({"OIB: " + s.koroib, 3});
  out.zaglavlje.push_back({z.imedok, 4});
  // Kind 0 means the voucher has no kind, so there is nothing to name even when the setting is on.
  if (s.korpisivrstatem && z.vrstatem != 0)
    out.zaglavlje.push_back(
        {std::to_string(z.vrstatem) + " - " + vrsta_temeljnice(s, z.vrstatem).naziv, 3});
  // An empty date leaves an empty heading here, not the two dots that datum_ispisa would give.
  out.zaglavlje.push_back({z.datumtem.empty() ? std::string() : datum_ispisa(z.datumtem), 3});
  if (const char* line = redoslijed(platform::whole_part(s.korredoslijedpromet)))
    out.zaglavlje.push_back({line, 3});

  for (const auto& c : stupci_kpromet())
    if (s.*c.postavka) {
      // The column and its title are added together, so both lists have the same length and the
      // same index means the same column.
      out.stupci.push_back(c.stupac);
      out.naslovi.push_back(c.naslov);
    }

  mrvica("PROMET.ispistemeljnice.8.");
  auto rows = read_rows(ws, recnos);
  if (!rows) return rows.error();
  imena_registara imena(ws);
  int rb = 0;
  for (const promet& p : *rows) {
    // Summing before the test for printing changes nothing in the totals, since the postings left
    // out have zero on both sides.
    out.duguje += p.duguje;
    out.potrazuje += p.potrazuje;
    if (!printed(p)) continue;
    // Counted after the test, so the printed numbers run without gaps.
    ++rb;
    std::vector<std::string> cells;
    cells.reserve(out.stupci.size());
    for (stupac_ispisa c : out.stupci) {
      // Each column must add exactly one cell, because ispistemeljnice finds the column of a cell
      // by its index. A new column in stupci_kpromet needs a case here too, or the cells after it
      // would shift to the left.
      switch (c) {
        case stupac_ispisa::rb:
          cells.push_back(std::to_string(rb));
          break;
        case stupac_ispisa::racun:
          cells.push_back(p.racun);
          break;
        case stupac_ispisa::naziv_racuna:
          cells.push_back(imena.racun(p.racun));
          break;
        case stupac_ispisa::soje:
          cells.push_back(p.soje);
          break;
        case stupac_ispisa::poje:
          // The register of a name column is first read when such a cell is built, so a print with
          // that column switched off does not read it for names.
          cells.push_back(imena.jedinica(p.soje));
          break;
        case stupac_ispisa::skom:
          cells.push_back(p.skom);
          break;
        case stupac_ispisa::komitent:
          cells.push_back(imena.komitent(p.skom));
          break;
        case stupac_ispisa::naziv:
          cells.push_back(p.naziv);
          break;
        case stupac_ispisa::datum:
          cells.push_back(datum_ispisa(p.datum));
          break;
        case stupac_ispisa::napomena:
          cells.push_back(p.napomena);
          break;
        case stupac_ispisa::ufaifa:
          cells.push_back(ura(p));
          break;
        case stupac_ispisa::ifaufa:
          cells.push_back(p.ifaufa == 0 ? "-" : std::to_string(p.ifaufa));
          break;
        case stupac_ispisa::duguje:
          cells.push_back(app::zarez(p.duguje));
          break;
        case stupac_ispisa::potrazuje:
          cells.push_back(app::zarez(p.potrazuje));
          break;
        case stupac_ispisa::pozicija:
          cells.push_back(p.pozicija);
          break;
      }
    }
    out.redovi.push_back(std::move(cells));
  }
  return out;
}

// Adds one voucher to a page that the caller has begun and will finish, which lets several
// vouchers follow each other.
void ispistemeljnice(platform::html_page& page, const ispis_temeljnice& i) {
  for (const auto& z : i.zaglavlje) page.heading(z.tekst, z.velicina);
  page.open_table();
  std::vector<html_cell> head;
  for (const auto& n : i.naslovi) head.emplace_back(n);
  page.header_row(head);
  std::vector<html_cell> cells;
  for (const auto& row : i.redovi) {
    cells.clear();
    for (size_t c = 0; c < row.size(); ++c) cells.push_back(cell_of(i.stupci[c], row[c]));
    page.row(cells);
  }
  std::vector<html_cell> totals;
  // The totals follow the chosen columns, so a hidden debit or credit column shows no total. The
  // balance under the table is written in either case.
  for (stupac_ispisa c : i.stupci) {
    if (c == stupac_ispisa::duguje)
      totals.push_back(html_cell::amount(app::zarez(i.duguje)));
    else if (c == stupac_ispisa::potrazuje)
      totals.push_back(html_cell::amount(app::zarez(i.potrazuje)));
    else
      totals.emplace_back("");
  }
  page.total_row(totals);
  page.close_table();
  page.heading("SALDO: " + app::zarez(i.saldo()), 3);
}

result<std::string> ispis_promet(app::workspace& ws, const std::vector<uint32_t>& recnos,
                                 const zaglavlje_ispisa& z) {
  app::breadcrumb mrvica(ws, "PROMET.ispis.1.");
  (void)app::log_action(ws, "TEMELJNICA.Ispis");
  // Computed before the report is begun, so a posting that cannot be read returns its error
  // without starting a page.
  auto i = izracunaj_ispis_temeljnice(ws, recnos, z);
  if (!i) return i.error();
  mrvica("PROMET.ispis.3.");
  auto page = ledger::begin_report(ws, ime_ispisa_promet, "knjiženje");
  if (!page) return page.error();
  ispistemeljnice(*page, *i);
  if (auto st = page->finish(); !st.ok()) return st;
  ws.settings.korexcel = ime_ispisa_promet;
  return page->path();
}

std::string kazi(uint32_t recno) { return app::zarez(decimal(static_cast<int64_t>(recno))); }

// Formats the amounts in the two footer rows of the card; the rows above them use app::zarez.
std::string iznos_podnozja(const decimal& d) { return d.format(2, ',', 0); }

// Builds the account card as plain text cells. The titles and the cells of each row are put
// together separately under the same settings, so a column added or made optional in one place
// must be changed in the other as well.
result<ispis_kartice> izracunaj_ispis_kartice(app::workspace& ws,
                                              const std::vector<uint32_t>& recnos,
                                              const std::string& imedok) {
  app::breadcrumb mrvica(ws, "PROMET.ispis1.2.");
  const settings::record& s = ws.settings;
  ispis_kartice out;
  out.zaglavlje = {s.korime1, s.korime2, "Konto kartice " + s.korgodina + " - " + imedok};
  const bool kratko = s.korskrispis;
  out.naslovi = {"r/b", "račun"};
  // The full layout has a column for the account's name and one for the unit's, both with an empty
  // title; the short layout drops the two.
  if (!kratko) out.naslovi.push_back("");
  out.naslovi.push_back("jedinica");
  if (!kratko) out.naslovi.push_back("");
  for (const char* h : {"komitent", nalog(s) ? "nalog" : "temeljnica", "dokument", "ufa", "ifa",
                        "datum", "napomena"})
    out.naslovi.push_back(h);
  // Taken at this point, the count of titles is the zero-based index of the debit column. The
  // short layout has 2 + 1 + 7 = 10 titles so far, the full one 12. The writing step relies on
  // debit, credit and balance standing side by side from here.
  out.stupac_duguje = static_cast<int>(out.naslovi.size());
  for (const char* h : {"duguje", "potražuje", "saldo"}) out.naslovi.push_back(h);
  if (!s.korbezpoz) out.naslovi.push_back("pozicija");
  out.naslovi.push_back("knjiga");

  mrvica("PROMET.ispis1.3.");
  auto rows = read_rows(ws, recnos);
  if (!rows) return rows.error();
  imena_registara imena(ws);
  oznake_temeljnica oznaka(ws);
  decimal running;
  int rb = 0;
  for (const promet& p : *rows) {
    out.duguje += p.duguje;
    out.potrazuje += p.potrazuje;
    if (!printed(p)) continue;
    // The balance runs over the printed rows in the caller's order: a debit of 100 and then a
    // credit of 30 show 100 and 70. Another order of the same postings gives other balances in the
    // rows but the same last one.
    running += p.duguje - p.potrazuje;
    std::vector<std::string> c = {std::to_string(++rb), p.racun};
    if (!kratko) c.push_back(imena.racun(p.racun));
    c.push_back(p.soje);
    if (!kratko) c.push_back(imena.jedinica(p.soje));
    // With korbezkomi the name stored in the posting is shown; otherwise the code is followed by
    // the register's display name.
    c.push_back(s.korbezkomi ? p.komitent : p.skom + " " + imena.komitent(p.skom));
    c.push_back(oznaka(p.codedok));
    c.push_back(p.naziv);
    // A missing invoice number is left blank on the card, where the voucher print shows a dash.
    c.push_back(p.ufaifa == 0 ? "" : std::to_string(p.ufaifa));
    c.push_back(p.ifaufa == 0 ? "" : std::to_string(p.ifaufa));
    c.push_back(datum_ispisa(p.datum));
    c.push_back(p.napomena);
    c.push_back(app::zarez(p.duguje));
    c.push_back(app::zarez(p.potrazuje));
    c.push_back(app::zarez(running));
    if (!s.korbezpoz) c.push_back(p.pozicija + " " + imena.pozicija(p.pozicija));
    c.push_back(p.vrstakur == 0 ? "" : std::to_string(p.vrstakur));
    out.redovi.push_back(std::move(c));
  }
  return out;
}

// Writes what izracunaj_ispis_kartice computed. It knows the columns just by their position
// relative to stupac_duguje, so the optional columns before and after the amounts need no tests of
// their own here.
result<std::string> ispis_promet1(app::workspace& ws, const std::vector<uint32_t>& recnos,
                                  const std::string& imedok) {
  app::breadcrumb mrvica(ws, "PROMET.ispis1.1.");
  (void)app::log_action(ws, "TEMELJNICA.Ispis1");
  auto k = izracunaj_ispis_kartice(ws, recnos, imedok);
  if (!k) return k.error();
  auto page = ledger::begin_report(ws, ime_ispisa_promet1, "verudidiv");
  if (!page) return page.error();
  for (const auto& line : k->zaglavlje) page->heading(line, 3);
  page->open_table();
  std::vector<html_cell> head(k->naslovi.begin(), k->naslovi.end());
  page->header_row(head);
  const size_t first_amount = static_cast<size_t>(k->stupac_duguje);
  std::vector<html_cell> cells;
  for (const auto& row : k->redovi) {
    cells.clear();
    for (size_t c = 0; c < row.size(); ++c) {
      // The three columns from first_amount on are the debit, credit and balance.
      if (c >= first_amount && c < first_amount + 3)
        cells.push_back(html_cell::amount(row[c]));
      else if (c == 0)
        cells.push_back(html_cell(row[c]).aligned(platform::cell_align::center));
      else
        cells.emplace_back(row[c]);
    }
    page->row(cells);
  }
  // The columns to the right of the balance: the book, and the position unless korbezpoz is set,
  // so 1 or 2.
  const size_t after = k->naslovi.size() - first_amount - 3;
  std::vector<html_cell> first;
  if (first_amount > 0) first.push_back(html_cell("").span(static_cast<int>(first_amount)));
  first.push_back(html_cell::amount(iznos_podnozja(k->duguje)));
  first.push_back(html_cell::amount(iznos_podnozja(k->potrazuje)));
  first.push_back(html_cell::amount(iznos_podnozja(k->saldo())));
  if (after > 0) first.push_back(html_cell("").span(static_cast<int>(after)));
  page->total_row(first);
  std::vector<html_cell> second;
  // The span reaches one column further than in the first footer row, to cover the debit column as
  // well, which puts the label under credit and the amount under balance. In the short layout with
  // positions that is 11 + 1 + 1 + 2 = 15, the number of titles.
  second.push_back(html_cell("").span(static_cast<int>(first_amount + 1)));
  second.push_back(html_cell("SALDO").aligned(platform::cell_align::right));
  second.push_back(html_cell::amount(iznos_podnozja(k->saldo())));
  if (after > 0) second.push_back(html_cell("").span(static_cast<int>(after)));
  page->total_row(second);
  page->close_table();
  if (auto st = page->finish(); !st.ok()) return st;
  // Set last, so a print that failed leaves the previous file name in the setting.
  ws.settings.korexcel = ime_ispisa_promet1;
  return page->path();
}

}  // namespace ledger
