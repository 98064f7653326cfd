// The book window of the incoming invoices, "ulazni računi", as logic: the
// book's description for the shared machinery (knjiga.h) with its twelve
// orders, the thirteen columns of its grid and what each cell shows, and
// the line of the activity log and the postings set of "promet".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/texts.h"
#include "app/workspace.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/kur.h"
#include "invoices/books/stanje.h"
#include "ledger/imena_registara.h"
#include "platform/status.h"

namespace invoices {

// `kur` for knjiga.h: the orders of `korporkur` 1 to 12, whose captions are
// the list `arporkur`.
const opis_knjige& knjiga_kur();
std::vector<std::string> arporkur();

// The grid's columns, left to right.
enum class stupac_kur {
  brojkur,         // "br.knj."
  skom,            // "šifra dobav."
  dobavljac,       // "dobavljač": the partner register's name of the supplier code
  brojufa,         // "broj računa"
  datumufa,        // "datum rač."
  valuta,          // "dospijeće"
  svotaufa,        // "iznos"
  saldo,           // by `korsaldokur` (stanje.h)
  ozn,             // tick of `selekt`
  placeno1,        // "plaćeno", tick of `placeno1`
  datum_placanja,  // "datum plać."
  napomena1,       // "napomena", typed in place
  ugovor,          // "ugovor/narudžbenica"
};
inline constexpr size_t broj_stupaca_kur = 13;

struct opis_stupca_kur {
  stupac_kur stupac;
  const char* naslov;
  // The column's colour: `boja4` of the settings, else the state colour.
  bool boja4;
  bool desno;  // right-aligned (numbers and amounts)
};
const std::array<opis_stupca_kur, broj_stupaca_kur>& stupci_kur();

// The fields of a record the grid reads (kur_polja::procitaj reads all of
// them but the memos; this reads only these, for a cell at a time).
kur redak_popisa(const kur_polja& f, const platform::dbf::record_view& r);

// The text of a cell; the two tick columns give an empty text (the grid
// shows a tick box). Amounts as "1.234,56", dates as "07.03.2019".
std::string celija_kur(const kur& k, stupac_kur c, const prikaz_stanja& p,
                       ledger::imena_registara& imena);

// The tick of a tick column; false for the others.
bool kvacica_kur(const kur& k, stupac_kur c);

// "promet": the heading "ulazni račun 17" of the invoice's postings window
// and the activity-log line "KUR.Pregled prometa" with the heading, the
// invoice's voucher code, its number and the book shown.
std::string naslov_prometa(const kur& k);
platform::status zapisi_pregled_prometa(const app::workspace& ws, const kur& k, int64_t knjiga);

}  // namespace invoices
