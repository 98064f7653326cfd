#include "ledger/kartice_ispis.h"

#include "app/texts.h"
#include "ledger/ispis_temeljnice.h"
#include "ledger/support.h"
#include "ledger/tem.h"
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

tekstovi_kartice::tekstovi_kartice(app::workspace& ws, const app::brojevi_faktura* brojevi)
    : ws_(ws), imena_(ws), brojevi_(brojevi) {}

std::string tekstovi_kartice::jedinica(const stavka_kartice& s, bool bez_naziva) {
  return bez_naziva ? s.soje : joined(s.soje, imena_.jedinica(s.soje));
}

std::string tekstovi_kartice::komitent(const stavka_kartice& s, bool pohranjeni) {
  return pohranjeni ? s.komitent : joined(s.skom, imena_.komitent(s.skom));
}

const std::string& tekstovi_kartice::dokument(const std::string& codedok) {
  auto it = dokumenti_.find(codedok);
  if (it == dokumenti_.end())
    it = dokumenti_.emplace(codedok, detail::trim(kojitem(ws_, codedok))).first;
  return it->second;
}

std::string tekstovi_kartice::pozicija(const stavka_kartice& s, bool bez_naziva) {
  return bez_naziva ? s.pozicija : joined(s.pozicija, imena_.pozicija(s.pozicija));
}

std::string tekstovi_kartice::broj_fakture(const stavka_kartice& s) const {
  if (!brojevi_) return {};
  if (s.ifaufa != 0) {
    const std::string& ifa = brojevi_->ifa(s.vrstakur, s.ifaufa);
    if (!ifa.empty()) return ifa;
  }
  return broj_ufe(s);
}

std::string tekstovi_kartice::broj_ufe(const stavka_kartice& s) const {
  if (!brojevi_ || s.ufaifa == 0) return {};
  return brojevi_->ufa(s.vrstakur, s.ufaifa);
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

platform::html_cell iznos_kartice(const platform::decimal& d) {
  return platform::html_cell::amount(app::zarez(d));
}

}  // namespace ledger
