#include "ledger/kartice_ispis.h"

#include "app/texts.h"
#include "app/workspace.h"
#include "ledger/ispis_temeljnice.h"
#include "ledger/tem.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"

namespace ledger {

namespace {

// "code name", or the code alone when there is no name.
std::string joined(const std::string& code, const std::string& name) {
  if (name.empty()) return code;
  if (code.empty()) return name;
  return code + " " + name;
}

}  // namespace

tekstovi_kartice::tekstovi_kartice(app::workspace& ws, app::brojevi_faktura brojevi)
    : ws_(ws), imena_(ws), brojevi_(std::move(brojevi)) {}

platform::result<tekstovi_kartice> tekstovi_kartice::ucitaj(app::workspace& ws) {
  auto b = app::brojevi_faktura::ucitaj(ws);
  if (!b) return b.error();
  return tekstovi_kartice(ws, std::move(*b));
}

const std::string& tekstovi_kartice::jedinica(const stavka_kartice& s, bool bez_naziva) {
  if (bez_naziva) return s.soje;
  return jedinice_.get(s.soje_id, [&] { return joined(s.soje, imena_.jedinica(s.soje)); });
}

const std::string& tekstovi_kartice::komitent(const stavka_kartice& s, bool pohranjeni) {
  if (pohranjeni) return s.komitent;
  return komitenti_.get(s.skom_id, [&] { return joined(s.skom, imena_.komitent(s.skom)); });
}

const std::string& tekstovi_kartice::dokument(const stavka_kartice& s) {
  return dokumenti_.get(s.codedok_id, [&] {
    return platform::trimmed(kojitem(ws_, s.codedok), platform::spaces_and_tabs);
  });
}

const std::string& tekstovi_kartice::pozicija(const stavka_kartice& s, bool bez_naziva) {
  if (bez_naziva) return s.pozicija;
  return pozicije_.get(s.pozicija_id,
                       [&] { return joined(s.pozicija, imena_.pozicija(s.pozicija)); });
}

std::string tekstovi_kartice::broj_fakture(const stavka_kartice& s) const {
  if (s.ifaufa != 0) {
    const std::string& ifa = brojevi_.ifa(s.vrstakur, s.ifaufa);
    if (!ifa.empty()) return ifa;
  }
  return broj_ufe(s);
}

std::string tekstovi_kartice::broj_ufe(const stavka_kartice& s) const {
  if (s.ufaifa == 0) return {};
  return brojevi_.ufa(s.vrstakur, s.ufaifa);
}

void tablica_kartice::napisi(platform::html_page& page, const kartice& k, const kartica& c) {
  page.open_table();
  page.header_row(zaglavlje());
  if (cells_.empty()) {
    cells_.resize(zaglavlje().size());
    oblik(cells_);
  }
  platform::decimal saldo;
  int64_t rb = 0;
  for (uint32_t n = 0; n < c.broj; ++n) {
    k.stavka(k.redoslijed()[c.prva + n], s_);
    saldo += s_.duguje - s_.potrazuje;
    redak(cells_, ++rb, saldo);
    page.row(cells_);
  }
  page.total_row(podnozje(c));
  page.close_table();
  page.line_break();
}

size_t tablica_kartice::pocetak(std::vector<platform::html_cell>& cells, int64_t rb,
                                bool bez_naziva_jedinice, bool pohranjeni_komitent,
                                bool bez_dokumenta) {
  size_t k = 0;
  cells[k++].text = std::to_string(rb);
  if (s_.datum != day_) {
    day_ = s_.datum;
    day_text_ = datum_ispisa(day_);
  }
  cells[k++].text = day_text_;
  cells[k++].text = t_.jedinica(s_, bez_naziva_jedinice);
  cells[k++].text = t_.komitent(s_, pohranjeni_komitent);
  if (!bez_dokumenta) cells[k++].text = t_.dokument(s_);
  cells[k++].text.swap(s_.naziv);
  return k;
}

std::string razdoblje_kartica(platform::date od, platform::date do_) {
  return datum_ispisa(od) + " - " + datum_ispisa(do_);
}

std::string broj_veze(int64_t n) { return n == 0 ? " " : std::to_string(n); }

imena_stranica::imena_stranica(std::initializer_list<std::string_view> zauzeta) {
  for (std::string_view z : zauzeta) used_.insert(platform::ascii_lower(z));
}

std::string imena_stranica::ime(std::string_view tekst) {
  const std::string base = platform::safe_file_name(tekst);
  std::string name = base;
  // Names are compared without letter case: a folder on another system may
  // not tell "A1" from "a1".
  for (int n = 2; !used_.insert(platform::ascii_lower(name)).second; ++n)
    name = base + "_" + std::to_string(n);
  return name + ".html";
}

void bez_datuma(platform::html_page& page, const kartice& k) {
  const zbroj& z = k.bez_datuma();
  if (z.stavki) page.paragraph(app::izostavljeno_bez_datuma(z.stavki, z.duguje, z.potrazuje));
}

platform::html_cell iznos_kartice(const platform::decimal& d) {
  return platform::html_cell::amount(app::zarez(d));
}

}  // namespace ledger
