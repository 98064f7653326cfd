/*
 * Renders one table row per chosen incoming invoice, with its amount, what was paid and what is
 * left, and closes with a row of totals. The invoices are chosen first; in ledger mode one lookup
 * then fetches the postings for their book numbers, and both the payment listing and the sums by
 * unit are served from that result. Otherwise the payment fields stored on the invoice are used
 * and no postings are looked up. An error from starting the page, choosing the invoices or finding
 * the postings is returned before the first row is written.
 */
#include "invoices/prints/ispis_stanja.h"

#include <map>
#include <unordered_set>

#include "app/texts.h"
#include "invoices/books/knjizenja_racuna.h"
#include "invoices/books/stanje.h"
#include "ledger/imena_registara.h"
#include "ledger/tem.h"
#include "platform/text.h"

namespace invoices {

using platform::cell_align;
using platform::decimal;
using platform::html_cell;
using platform::html_fragment;
using platform::result;

namespace {

constexpr const char* white = "#FFFFFF";

// The result points into `s.rows`, so the selection must outlive it and keep its rows unchanged.
std::vector<const app::selection_row*> ticked_rows(const app::selection& s) {
  std::vector<const app::selection_row*> out;
  for (const auto& r : s.rows)
    if (r.dali) out.push_back(&r);
  return out;
}

// The part of the invoice on the ticked units that the supplier is owed.
decimal amount_on_units(const kur& k, const std::vector<const app::selection_row*>& units,
                        std::string_view obaveza_pdv) {
  // With `obaveza_pdv` "2400", a line of 100,00 on account 2200 counts, while 25,00 on 2400 and
  // 80,00 on 4000 do not, which gives 100,00. A blank `obaveza_pdv` excludes nothing, because an
  // account beginning with 2 cannot equal it.
  decimal out;
  for (const app::selection_row* u : units)
    for (const kur_linija& l : k.linije) {
      const std::string_view racunp = platform::trim(l.racunp);
      if (na_jedinici(*u, l.soje) && racunp.starts_with('2') && racunp != obaveza_pdv)
        out += l.iznos;
    }
  return out;
}

// What the ledger lists under "plaćeno" and pays, unit by unit.
class ledger_payments {
 public:
  // Holds references only: the workspace and the postings map must outlive this object.
  ledger_payments(app::workspace& ws, const knjizenja_po_broju& postings)
      : ws_(ws), postings_(postings) {}

  // An invoice with book number 0 or without postings gets one shared empty list, so callers can
  // loop over the result without a check.
  const std::vector<knjizenje_racuna>& of(const kur& k) const {
    static const std::vector<knjizenje_racuna> none;
    if (k.brojkur == 0) return none;
    auto it = postings_.find(k.brojkur);
    return it == postings_.end() ? none : it->second;
  }

  // Sums the debits on accounts that `placanja_ulaznih` assigns a kind (not negative). The listing
  // in `cell` tests accounts by their first digit instead, so its rows need not add up to this
  // sum.
  decimal paid_on_units(const kur& k, const std::vector<const app::selection_row*>& units) const {
    decimal out;
    for (const app::selection_row* u : units)
      for (const knjizenje_racuna& p : of(k))
        if (na_jedinici(*u, p.soje) && placanja_ulaznih().vrsta(p.racun) >= 0) out += p.duguje;
    return out;
  }

  // The rows of the cell: the debits on accounts of classes 1 and 2, grouped
  // by unit in the order of the unit table when the units are restricted.
  html_fragment cell(const kur& k, const std::vector<const app::selection_row*>* units) {
    std::vector<std::vector<html_cell>> rows;
    auto add = [&](const knjizenje_racuna& p) {
      // Only a debit of exactly zero is dropped, which leaves out pure credit postings; a negative
      // debit is still listed.
      if (p.duguje.is_zero() || !(p.racun.starts_with('1') || p.racun.starts_with('2'))) return;
      std::string text = p.soje + " " + p.racun + " " + app::zarez(p.duguje) + " " + p.naziv + " " +
                         p.napomena + " " + label(p.codedok);
      rows.push_back({html_cell("").span(1), html_cell(app::datum_ispisa(p.datum)),
                      html_cell(std::string(platform::trim(text))).aligned(cell_align::right)});
    };
    // The outer loop over the units is what groups the rows; within a unit the postings keep their
    // stored order.
    if (units) {
      for (const app::selection_row* u : *units)
        for (const knjizenje_racuna& p : of(k))
          if (na_jedinici(*u, p.soje)) add(p);
    } else {
      for (const knjizenje_racuna& p : of(k)) add(p);
    }
    html_fragment f;
    if (!rows.empty()) f.table(rows, "100%");
    return f;
  }

 private:
  // `kojitem1`, once a voucher.
  const std::string& label(const std::string& codedok) {
    auto it = labels_.find(codedok);
    if (it == labels_.end())
      it = labels_.emplace(codedok, std::string(platform::trim(ledger::kojitem1(ws_, codedok))))
               .first;
    return it->second;
  }

  app::workspace& ws_;
  const knjizenja_po_broju& postings_;
  std::map<std::string, std::string> labels_;
};

}  // namespace

result<std::string> ispis_sa_stanjem(app::workspace& ws, const izbor_ispisa& iz) {
  app::breadcrumb mrvica(ws, "KUR.ispissastanjem.");
  auto page = zapocni_ispis(ws, ime_knjige_sa_stanjem, "knjiga ulaznih računa", iz.korcrte);
  if (!page) return page.error();
  mrvica("KUR.ispis.1.");
  const bool from_ledger = iz.korsaldokur == 1;
  // `uplate` is dereferenced below only in the ledger branch, so the payments are requested under
  // the same condition.
  auto chosen = odaberi_racune(ws, iz, {.s_placanjima = from_ledger});
  if (!chosen) return chosen.error();
  knjizenja_po_broju postings;
  if (from_ledger) {
    std::unordered_set<int64_t> numbers;
    // Invoices without a book number are kept out of the lookup, matching `of`, which gives them
    // no postings.
    for (const kur& k : chosen->racuni)
      if (k.brojkur != 0) numbers.insert(k.brojkur);
    auto found = knjizenja_racuna(ws, "ufaifa", iz.knjiga, numbers);
    if (!found) return found.error();
    postings = std::move(*found);
  }
  mrvica("KUR.ispis.4.");
  glava_knjige(*page, ws, "knjiga ulaznih računa");
  opis_izbora(*page, iz, {.stanje = stanje_izbora(iz)});
  page->open_table();
  page->header_row({"redni broj", "broj računa", "datum računa", "datum dospijeća", "šif.dob.",
                    "naziv dobavljača", "napomena", "iznos računa", "plaćeno", "stanje"});

  // One flag decides the amount, the paid sum and the listing together, so that all three cover
  // the same units in ledger mode.
  const bool restricted = !sve_jedinice(iz.jedinice);
  const auto units = ticked_rows(iz.jedinice);
  const std::string obaveza_pdv(platform::trim(iz.korracobavezapdv));
  ledger::imena_registara imena(ws);
  ledger_payments ledger(ws, postings);
  decimal amounts, paid_total;
  for (const kur& k : chosen->racuni) {
    const decimal amount = restricted ? amount_on_units(k, units, obaveza_pdv) : k.svotaufa;
    std::vector<html_cell> cells{
        html_cell(broj_u_knjizi(k.brojkur, k.vrstakur)).aligned(cell_align::center),
        html_cell(k.brojufa),
        html_cell(app::datum_ispisa(k.datumufa)).aligned(cell_align::center),
        html_cell(app::datum_ispisa(k.valuta)).aligned(cell_align::center),
        html_cell(k.skom),
        html_cell(imena.naziv_komitenta(k.skom)),
        html_cell(napomene(k)),
        html_cell::amount(app::zarez(amount)),
    };
    for (html_cell& c : cells) c.background = white;
    decimal paid;
    mrvica("KUR.ispis.41.");
    if (from_ledger) {
      // An advance or an invoice marked as paid counts as settled in full, whatever its postings
      // say: its open amount is 0 even when the listing is empty.
      if (k.predujam || k.placeno1)
        paid = amount;
      else if (restricted)
        paid = ledger.paid_on_units(k, units);
      else
        paid = placenoufa(*chosen->uplate, k, iz.knjiga);
      cells.emplace_back(ledger.cell(k, restricted ? &units : nullptr));
      // For example, an amount of 125,00 with 50,00 paid leaves 75,00 open.
      cells.push_back(html_cell::amount((amount - paid).rounded(2).format(2, ',', 0)).strong());
    } else {
      paid = k.placeno;
      html_fragment f;
      f.table({{html_cell::amount(app::zarez(k.placeno)),
                html_cell(k.placdok).aligned(cell_align::right),
                html_cell(app::datum_ispisa(k.placdat)).aligned(cell_align::right)}},
              "100%");
      cells.emplace_back(f);
      cells.push_back(html_cell::amount(app::zarez(k.svotaufa - k.placeno)).strong());
    }
    mrvica("KUR.ispis.42.");
    // The loop above ran before this cell was added, so its background is set separately.
    cells.back().background = white;
    amounts += amount;
    paid_total += paid;
    page->row(cells);
  }
  // The empty cell spans the seven columns before the amount, which puts the three totals under
  // the amount, paid and open columns.
  page->total_row({html_cell().span(7), html_cell::amount(app::zarez(amounts)),
                   html_cell::amount(app::zarez(paid_total)),
                   html_cell::amount(app::zarez(amounts - paid_total))});
  page->close_table();
  return zavrsi_ispis(ws, *page, ime_knjige_sa_stanjem);
}

}  // namespace invoices
