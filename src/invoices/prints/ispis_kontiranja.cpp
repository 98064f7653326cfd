/*
 * Prints how incoming invoices are posted to accounts, one table row per invoice, followed by the
 * recapitulations asked for. While invoice() writes a row it also collects the posting entries and
 * two running totals, so totals(), by_units() and by_positions() are complete only after the last
 * invoice. The recapitulations group those entries in nested maps and add the sums upwards, from
 * account to group to grand total. Each table is closed before the next one opens.
 */
#include "invoices/prints/ispis_kontiranja.h"

#include <algorithm>
#include <map>

#include "app/texts.h"
#include "app/workspace.h"
#include "ledger/imena_registara.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"

namespace invoices {

using platform::cell_align;
using platform::decimal;
using platform::html_cell;
using platform::html_fragment;
using platform::result;

namespace {

// One line entry: an account of a line with its unit and position.
struct stavka {
  // An entry carries its amount on one side only; the other stays zero.
  std::string racun, soje, pozicija;
  decimal duguje, potrazuje;
};

// The first add takes in a single entry, the second carries a finished sum up to the next level:
// account to class, class to unit, unit to grand total.
struct zbroj {
  decimal duguje, potrazuje;
  void add(const stavka& s) {
    duguje += s.duguje;
    potrazuje += s.potrazuje;
  }
  void add(const zbroj& z) {
    duguje += z.duguje;
    potrazuje += z.potrazuje;
  }
};

// By a unit or a position, then by account in text order.
using po_racunima = std::map<std::string, zbroj>;

// Codes in the order of their numeric value, equal values by their text.
std::vector<std::string> in_numeric_order(const std::map<std::string, po_racunima>& m) {
  // The map hands over the codes in text order, for example "10" before "2", and the sort puts 2
  // ahead of 10. It must be stable so that "01" and "1", equal as numbers, keep their text order.
  std::vector<std::string> out;
  for (const auto& [code, accounts] : m) out.push_back(code);
  std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return platform::code_number(a) < platform::code_number(b);
  });
  return out;
}

// The lines of a cell: line 1's text, then that of each further line that
// `shown` keeps.
struct cell_lines {
  html_fragment f;
  bool first = true;
  void add(const std::string& text, bool bold = false) {
    // A flag is used, not a test for empty content, so an empty first line still holds its place
    // and the second text starts below it.
    if (!first) f.line_break();
    first = false;
    f.text(text, bold);
  }
};

class kontiranje {
 public:
  kontiranje(const app::workspace& ws, platform::html_page& page, const izbor_ispisa& iz)
      : page_(page), iz_(iz), imena_(ws) {}

  void invoice(const kur& k) {
    cell_lines units, debits, credits, positions, amounts;
    for (size_t i = 0; i < k.linije.size(); ++i) {
      const kur_linija& l = k.linije[i];
      const bool has_amount = !l.iznos.is_zero();
      const std::string soje = platform::trimmed(l.soje), racund = platform::trimmed(l.racund),
                        racunp = platform::trimmed(l.racunp), poz = platform::trimmed(l.poz);
      const bool line1 = i == 0;
      if (line1 || (has_amount && !soje.empty())) {
        const bool bold = jedinica_odabrana(iz_.jedinice, soje);
        units.add(soje, bold);
        if (bold) second_ += l.iznos;
      }
      if (line1 || (has_amount && !racund.empty())) debits.add(racund);
      if (line1 || (has_amount && !racunp.empty())) credits.add(racunp);
      if (line1 || (has_amount && !poz.empty())) positions.add(poz);
      if (line1 || has_amount) amounts.add(app::zarez(l.iznos));
      // A line with no amount makes no entry. With 100 on debit account 4111 and credit account
      // 2221 two entries follow, one with 100 in duguje and one with 100 in potrazuje; a blank
      // account makes none.
      if (!has_amount) continue;
      if (!racund.empty()) entries_.push_back({racund, soje, poz, l.iznos, {}});
      if (!racunp.empty()) entries_.push_back({racunp, soje, poz, {}, l.iznos});
    }
    first_ += k.svotaufa;
    page_.row({html_cell(std::to_string(k.brojkur)), html_cell(k.brojufa), html_cell(k.skom),
               html_cell(imena_.komitent(k.skom)), html_cell::amount(app::zarez(k.svotaufa)),
               html_cell(units.f), html_cell(debits.f), html_cell(credits.f),
               html_cell(positions.f), html_cell(amounts.f).aligned(cell_align::right)});
  }

  void totals() {
    // 4 + 1 + 4 + 1 cells match the ten columns, so the totals stand under the invoice amount and
    // the line amounts.
    page_.total_row({html_cell().span(4), html_cell::amount(app::zarez(first_)),
                     html_cell().span(4), html_cell::amount(app::zarez(second_))});
  }

  void by_units() {
    page_.heading("Rekapitulacija po jedinicama", 2);
    page_.open_table(platform::table_rules::grid);
    std::map<std::string, po_racunima> units;
    // Entries without a unit are left out here, so this grand total can differ from the sum of all
    // entries.
    for (const stavka& s : entries_)
      if (!s.soje.empty()) units[s.soje][s.racun].add(s);
    zbroj all;
    for (const std::string& unit : in_numeric_order(units)) {
      const std::string& name = imena_.jedinica(unit);
      page_.header_row(
          {html_cell("jedinica").span(2), html_cell("račun").span(2), "duguje", "potražuje"});
      zbroj of_unit, of_class;
      const po_racunima& accounts = units[unit];
      for (auto it = accounts.begin(); it != accounts.end(); ++it) {
        const auto& [racun, z] = *it;
        page_.row(slanted({unit, name, racun, imena_.racun(racun)}, z));
        of_class.add(z);
        auto next = std::next(it);
        // Accounts come in text order, so those with the same first character are neighbours. With
        // 3211, 3221 and 4111 the class row for 3 follows 3221 and the one for 4 follows 4111. The
        // end test must come first, since next can't be read there.
        if (next == accounts.end() || next->first.substr(0, 1) != racun.substr(0, 1)) {
          const std::string klasa = racun.substr(0, 1);
          std::vector<html_cell> row{html_cell(unit),
                                     html_cell(name),
                                     html_cell(klasa),
                                     html_cell(imena_.racun(klasa)),
                                     html_cell::amount(app::zarez(of_class.duguje)),
                                     html_cell::amount(app::zarez(of_class.potrazuje))};
          for (html_cell& c : row) c.background = std::string(platform::html_header_color);
          page_.row(row);
          // The unit's sum is built from class sums alone, so the last account must close its
          // class too. The reset keeps the sums of class 3 out of class 4.
          of_unit.add(of_class);
          of_class = {};
        }
      }
      page_.total_row({html_cell(unit), html_cell(name), html_cell().span(2),
                       html_cell::amount(app::zarez(of_unit.duguje)),
                       html_cell::amount(app::zarez(of_unit.potrazuje))});
      all.add(of_unit);
    }
    if (!units.empty()) grand_total(all);
    page_.close_table();
  }

  void by_positions() {
    page_.heading("Rekapitulacija po pozicijama", 2);
    page_.open_table(platform::table_rules::grid);
    std::map<std::string, po_racunima> positions;
    for (const stavka& s : entries_)
      if (!s.pozicija.empty()) positions[s.pozicija][s.racun].add(s);
    // One heading serves the whole table, unlike by_units(), which repeats it for each unit; with
    // no positions the table stays empty.
    if (!positions.empty())
      page_.header_row(
          {html_cell("pozicija").span(2), html_cell("račun").span(2), "duguje", "potražuje"});
    zbroj all;
    for (const std::string& poz : in_numeric_order(positions)) {
      const std::string& name = imena_.pozicija(poz);
      zbroj of_position;
      for (const auto& [racun, z] : positions[poz]) {
        page_.row(slanted({poz, name, racun, imena_.racun(racun)}, z));
        of_position.add(z);
      }
      page_.total_row({html_cell(poz), html_cell(name), html_cell().span(2),
                       html_cell::amount(app::zarez(of_position.duguje)),
                       html_cell::amount(app::zarez(of_position.potrazuje))});
      all.add(of_position);
    }
    if (!positions.empty()) grand_total(all);
    page_.close_table();
  }

 private:
  static std::vector<html_cell> slanted(std::vector<std::string> texts, const zbroj& z) {
    std::vector<html_cell> row;
    for (std::string& t : texts) row.push_back(html_cell(std::move(t)).slanted());
    row.push_back(html_cell::amount(app::zarez(z.duguje)).slanted());
    row.push_back(html_cell::amount(app::zarez(z.potrazuje)).slanted());
    return row;
  }

  void grand_total(const zbroj& all) {
    page_.row({html_cell("SVEUKUPNO").span(4).strong().slanted(),
               html_cell::amount(app::zarez(all.duguje)).strong().slanted(),
               html_cell::amount(app::zarez(all.potrazuje)).strong().slanted()});
  }

  // The page and the choices are held by reference, so both must outlive this object.
  platform::html_page& page_;
  const izbor_ispisa& iz_;
  ledger::imena_registara imena_;
  std::vector<stavka> entries_;
  // first_ sums whole invoices, second_ the lines on selected units.
  decimal first_, second_;
};

}  // namespace

result<std::string> ispis_kontiranja(app::workspace& ws, const izbor_ispisa& iz,
                                     const rekapitulacije& r) {
  app::breadcrumb mrvica(ws, "KUR.ispisoje.");
  auto page = zapocni_ispis(ws, ime_kontiranja_kur, "knjiga ulaznih računa", iz.korcrte);
  if (!page) return page.error();
  // The empty options leave out the choice by booking date that the book's print asks for.
  auto chosen = odaberi_racune(ws, iz, {});
  if (!chosen) return chosen.error();
  glava_knjige(*page, ws, "ulazni računi");
  opis_izbora(*page, iz, {.stanje = stanje_izbora(iz)});
  page->open_table();
  page->header_row({"broj knjige", "broj računa", "", "dobavljač", "iznos", "jedinica", "dugovni",
                    "potražni", "pozicija", "iznos"});
  kontiranje k(ws, *page, iz);
  for (const kur& racun : chosen->racuni) k.invoice(racun);
  k.totals();
  page->close_table();
  page->line_break();
  page->line_break();
  if (r.po_jedinicama) k.by_units();
  if (r.po_pozicijama) k.by_positions();
  return zavrsi_ispis(ws, *page, ime_kontiranja_kur);
}

}  // namespace invoices
