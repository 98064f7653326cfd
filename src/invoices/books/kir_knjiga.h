// The book window of the outgoing invoices, "izlazni računi", as logic: the
// book's description for the shared machinery (knjiga.h) with its six
// orders, the twelve columns of its grid with what each cell shows and its
// colour, the range the book print starts from, and the activity-log line
// and the heading of "promet".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/texts.h"
#include "app/workspace.h"
#include "invoices/books/eracun.h"
#include "invoices/books/ispis.h"
#include "invoices/books/kir.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/placanja.h"
#include "invoices/books/stanjeifa.h"
#include "ledger/imena_registara.h"
#include "platform/status.h"

namespace invoices {

// `kir` for knjiga.h: the orders of `korporkir` 1 to 6, whose captions are
// the list `arporkir`.
const opis_knjige& knjiga_kir();
std::vector<std::string> arporkir();

// The grid's columns, left to right.
enum class stupac_kir {
  brojkir,         // "br.knj."
  skom,            // "šifra kupca"
  kupac,           // "kupac": the partner's display name with the invoice's purpose
  brojifa,         // "broj računa"
  datumifa,        // "datum rač."
  svotaifa,        // "iznos"
  placeno,         // "plaćeno", by the source of the payment state
  saldo,           // "saldo", likewise
  ozn,             // "ozn.", tick of `selekt`
  placeno1,        // "plaćeno", tick of `placeno1`
  datum_placanja,  // "dat.plać.", by the source of the payment state
  valuta,          // "rok plaćanja"
};
inline constexpr size_t broj_stupaca_kir = 12;

struct opis_stupca_kir {
  stupac_kir stupac;
  const char* naslov;
  int boja;    // the colour rule (`dynbc`): 1, 2 or 5
  bool desno;  // right-aligned (numbers and amounts)
};
const std::array<opis_stupca_kir, broj_stupaca_kir>& stupci_kir();

// What the cells of a row depend on beyond the row, settled when the window
// opens and kept in step with the writes made from it.
struct okolnosti_kir {
  izvor_stanja izvor = izvor_stanja::rucno;
  int64_t knjiga = 1;  // the book shown
  placanja placeno;    // of all invoices, from one pass (used with korsaldokir 1)
  statusi_eracuna eracuni;
};

// The text of a cell; the two tick columns give an empty text (the grid
// shows a tick box). Amounts as "1.234,56", dates as "07.03.2019".
std::string celija_kir(const kir& k, stupac_kir c, const okolnosti_kir& o,
                       ledger::imena_registara& imena);
// The tick of a tick column; false for the others.
bool kvacica_kir(const kir& k, stupac_kir c);
// The cell's background by its column's colour rule: rules 1 and 2 red for
// an invoice whose e-invoice was rejected, else white (1) or `boja4` (2);
// rule 5 grey for a settled invoice; black for a deleted record.
app::rgb boja_kir(const kir& k, const opis_stupca_kir& c, const okolnosti_kir& o,
                  const settings::record& s, const platform::decimal& boja4);

// The range the book print proposes (`brojod`, `brojdo`): the lowest number
// of the book shown, raised to 1, and its highest; 1 to 0 for an empty book.
platform::result<brojevi_ispisa> raspon_ispisa(const app::workspace& ws, int64_t knjiga);

// "promet": the heading "izlazni račun 17" of the invoice's postings and
// the activity-log line "KIR.PROMET" with the invoice's key, number,
// customer code and name, printed number, invoice and due dates, total,
// note and the book shown.
std::string naslov_prometa(const kir& k);
platform::status zapisi_pregled_prometa(const app::workspace& ws, const kir& k, int64_t knjiga);

// The activity-log line of an invoice: `akcija` ("KIR.NOVI", "KIR.PROMJENI",
// "KIR.PROMET", "KIR.NOVIKIRSUC") followed by the invoice's code, number,
// customer code, name and printed number trimmed, invoice and due dates,
// total and trimmed note, and the book when `knjiga` is not 0.
std::string linija_dnevnika_kir(const char* akcija, const kir& k, int64_t knjiga);

// Writes `k` as a new invoice of book `knjiga`, as a bulk transfer makes
// one: its code drawn under the code lock (`duljina` characters), held until
// the record is in, so that no other workstation draws it meanwhile; its
// number the book's next under the book's lock, in `brojkir` and as text in
// `brojifa`; the activity-log line `akcija`; then the record, in network
// mode in the shared book too. The shared book's messages go to `poruke`.
platform::status upisi_novi_kir(app::workspace& ws, kir& k, int64_t knjiga, size_t duljina,
                                const char* akcija, std::vector<std::string>& poruke);

}  // namespace invoices
