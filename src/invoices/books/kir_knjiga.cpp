/*
 * Fits the outgoing invoices to the shared book functions and to the grid that shows them. One
 * static description supplies the table, field and order names those functions work with, and a
 * static column table supplies the rule numbers the colour function branches on. Cell texts, ticks
 * and colours are worked out from a record and the `okolnosti_kir` passed in, with nothing cached
 * here between calls. A new invoice passes through two locks in turn, the code's and then the
 * book's, and is logged before it is inserted.
 */
#include "invoices/books/kir_knjiga.h"

#include <algorithm>

#include "app/activity_log.h"
#include "data/mirror.h"
#include "platform/text.h"
#include "registers/kom.h"

namespace invoices {

using platform::decimal;

// An order's place in the list is the setting's value: 1 selects `brojkird`, 3 selects `brojkir`.
// Moving an entry therefore changes what an existing setting shows. Being static, the description
// outlives the reference that `brojevi_pod_bravom` keeps to it.
const opis_knjige& knjiga_kir() {
  static const opis_knjige o{
      "kir",
      "codekir",
      "vrstakir",
      "brojkir",
      "datumifa",
      {
          {"1.redoslijed po broju knjige naopačke", "brojkird"},
          {"2.redoslijed po datumu računa", "datumifa"},
          {"3.redoslijed po broju knjige", "brojkir"},
          {"4.redoslijed po datumu računa naopačke", "datumifad"},
          {"5.redoslijed po datumu plaćanja", "plado"},
          {"6.redoslijed po datumu plaćanja naopačke", "pladod"},
      },
      "KIR.trazi1.",
      "svotaifa",
      "brojifa",
      "ifaufa",
  };
  return o;
}

std::vector<std::string> arporkir() { return naslovi_poredaka(knjiga_kir()); }

const std::array<opis_stupca_kir, broj_stupaca_kir>& stupci_kir() {
  // The array's size is fixed, so a row left out here would still compile and leave the last entry
  // with a null caption.
  static const std::array<opis_stupca_kir, broj_stupaca_kir> c = {{
      {stupac_kir::brojkir, "br.knj.", 1, true},
      {stupac_kir::skom, "šifra kupca", 2, false},
      {stupac_kir::kupac, "kupac", 1, false},
      {stupac_kir::brojifa, "broj računa", 2, false},
      {stupac_kir::datumifa, "datum rač.", 1, false},
      {stupac_kir::svotaifa, "iznos", 2, true},
      {stupac_kir::placeno, "plaćeno", 5, true},
      {stupac_kir::saldo, "saldo", 2, true},
      {stupac_kir::ozn, "ozn.", 1, false},
      {stupac_kir::placeno1, "plaćeno", 2, false},
      {stupac_kir::datum_placanja, "dat.plać.", 1, false},
      {stupac_kir::valuta, "rok plaćanja", 2, false},
  }};
  return c;
}

std::string celija_kir(const kir& k, stupac_kir c, const okolnosti_kir& o,
                       ledger::imena_registara& imena) {
  switch (c) {
    case stupac_kir::brojkir:
      return std::to_string(k.brojkir);
    case stupac_kir::skom:
      return k.skom;
    case stupac_kir::kupac:
      // A code the register lacks shows no name, and no purpose either.
      return imena.ima_komitenta(k.skom)
                 ? imena.komitent(k.skom) + registers::svrha_uz_ime(k.svrha2)
                 : std::string();
    case stupac_kir::brojifa:
      return k.brojifa;
    case stupac_kir::datumifa:
      return k.datumifa.to_string();
    case stupac_kir::svotaifa:
      return app::zarez(k.svotaifa);
    // Paid amount, balance and payment date come from the same call with the same arguments, which
    // keeps the three cells of a row in agreement.
    case stupac_kir::placeno:
      return app::zarez(stanje_za_prikaz(k, o.izvor, o.placeno, o.knjiga).placeno);
    case stupac_kir::saldo:
      return app::zarez(stanje_za_prikaz(k, o.izvor, o.placeno, o.knjiga).saldo);
    case stupac_kir::datum_placanja:
      return stanje_za_prikaz(k, o.izvor, o.placeno, o.knjiga).datum.to_string();
    case stupac_kir::valuta:
      return k.valuta.to_string();
    case stupac_kir::ozn:
    case stupac_kir::placeno1:
      return {};
  }
  return {};
}

bool kvacica_kir(const kir& k, stupac_kir c) {
  return c == stupac_kir::ozn ? k.selekt : c == stupac_kir::placeno1 ? k.placeno1 : false;
}

app::rgb boja_kir(const kir& k, const opis_stupca_kir& c, const okolnosti_kir& o,
                  const settings::record& s, const decimal& boja4) {
  // Rule 5 looks at the payment state and needs the settings; the other rules go by the deletion
  // mark and the e-invoice status found under the invoice's code.
  if (c.boja == 5) return boja_stanja(k, s, o.placeno, o.knjiga);
  app::dynbc_row r;
  r.deleted = k.deleted;
  r.kojistaterac = o.eracuni.kojistaterac(k.codekir);
  app::dynbc_settings d;
  d.boja4 = boja4;
  return app::dynbc(c.boja, r, d);
}

platform::result<brojevi_ispisa> raspon_ispisa(const app::workspace& ws, int64_t knjiga) {
  auto numbers = brojevi_knjige(ws, knjiga_kir(), knjiga);
  if (!numbers) return numbers.error();
  // A book numbered -2 to 12 gives 1 to 12. An empty one, reported as 0 and 0, gives 1 to 0, a
  // range that holds no number.
  return brojevi_ispisa{std::max<int64_t>(numbers->najmanji, 1), numbers->najveci};
}

std::string naslov_prometa(const kir& k) { return "izlazni račun " + std::to_string(k.brojkir); }

std::string linija_dnevnika_kir(const char* akcija, const kir& k, int64_t knjiga) {
  // An empty part still adds its blank, so a missing note shows as two blanks in a row when the
  // book follows.
  std::string line = akcija;
  for (const std::string& part :
       {k.codekir, std::to_string(k.brojkir), k.skom,
        std::string(platform::trim(k.komitent, platform::white_space)),
        std::string(platform::trim(k.brojifa, platform::white_space)), k.datumifa.to_string(),
        k.valuta.to_string(), k.svotaifa.to_string(2),
        std::string(platform::trim(k.napomena, platform::white_space))})
    line += " " + part;
  if (knjiga != 0) line += " " + std::to_string(knjiga);
  return line;
}

platform::status upisi_novi_kir(app::workspace& ws, kir& k, int64_t knjiga, size_t duljina,
                                const char* akcija, std::vector<std::string>& poruke) {
  data::mirrored_table& books = ws.tables.kir();
  // `held` is declared outside the lambda so that it lasts until the function returns, past the
  // insert.
  auto held = books.held_new_code(duljina);
  if (!held) return held.error();
  k.codekir = held->code;
  platform::status st =
      uz_bravu_knjige(ws, knjiga_kir(), [&](const brojevi_pod_bravom& brojevi) -> platform::status {
        auto broj = brojevi.sljedeci(knjiga);
        if (!broj) return broj.error();
        // With 41 as the highest number in either copy, `brojkir` becomes 42 and `brojifa` "42".
        // The caller's `k` keeps these values even when a later step fails.
        k.brojkir = *broj;
        k.brojifa = std::to_string(*broj);
        // Logged after the number is known, since the line contains it, and before the insert: a
        // failure to log stops the write.
        if (auto s = app::log_action(ws, linija_dnevnika_kir(akcija, k, knjiga)); !s.ok()) return s;
        platform::dbf::record rec = books.table()->blank();
        if (auto s = upisi_kir(k, rec); !s.ok()) return s;
        auto added = books.insert(rec, novi_u_dijeljenu);
        return added ? platform::status() : added.error();
      });
  // Collected whether or not the write succeeded, so the caller also gets the messages of a failed
  // one.
  for (std::string& m : books.take_messages()) poruke.push_back(std::move(m));
  return st;
}

platform::status zapisi_pregled_prometa(const app::workspace& ws, const kir& k, int64_t knjiga) {
  return app::log_action(ws, linija_dnevnika_kir("KIR.PROMET", k, knjiga));
}

}  // namespace invoices
