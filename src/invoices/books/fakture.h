// The lines table `fakture` as the lines window works on it: the lines of
// one invoice in stored order, a template file saved from them or loaded
// into them, and the clean-up when the window closes. The table is shared
// in the data folder and written directly.
//
// The offers' lines `ponude` have the same fields for all of this, so every
// function that reads or writes lines takes the lines table's alias last
// (`tablica`, the invoices' by default).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/stavke_fakture.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/status.h"

namespace invoices {

// A stored line with its record number and keys.
struct linija_fakture {
  uint32_t recno = 0;
  std::string codefak;
  int64_t rb = 0;
  stavka_fakture stavka;
};

// The lines whose `codekir` is `codekir` (trailing blanks aside), in stored
// order, deleted lines hidden; texts as stored, trailing blanks included.
platform::result<std::vector<linija_fakture>> linije_racuna(const app::workspace& ws,
                                                            std::string_view codekir,
                                                            std::string_view tablica = "fakture");

// The amounts of the item lines of the invoices whose `codekir` (trimmed)
// is one of `codes`, from one pass over the lines table `t`, deleted lines
// left out; by trimmed `codekir`, each invoice's lines in stored order.
// invalid_input when the table lacks a field of the amounts.
using stavke_po_kodu = std::unordered_map<std::string, std::vector<iznosi_stavke>>;
platform::result<stavke_po_kodu> iznosi_stavki(platform::dbf::table& t,
                                               const std::unordered_set<std::string>& codes);
// The lines of invoice `codekir` among them; none when it has none.
const std::vector<iznosi_stavke>& stavke_racuna(const stavke_po_kodu& m, std::string_view codekir);

// The name a chosen template file gets: trimmed, ".pred" added unless it
// ends so already, in any case.
std::string ime_predloska(std::string_view izabrano);

// Writes the template file of the invoice's lines to `path` (replacing it).
platform::status spremi_predlozak(app::workspace& ws, std::string_view codekir,
                                  const std::string& path, std::string_view tablica = "fakture");

// Appends the lines of the template file `bajtovi` to the invoice, each
// with a new `codefak` and `rb` 0, the values as they stand; then marks
// deleted every line of the invoice without a name and with a total of 0
// (the empty line a new invoice starts with). Returns how many lines were
// added.
platform::result<size_t> ucitaj_predlozak(const app::workspace& ws, std::string_view codekir,
                                          std::string_view bajtovi,
                                          std::string_view tablica = "fakture");

// What closing the lines window leaves: every line of the invoice with a
// total of 0 marked deleted, whatever its name. Returns how many.
platform::result<size_t> ocisti_linije(const app::workspace& ws, std::string_view codekir,
                                       std::string_view tablica = "fakture");

// Every line of the invoice marked deleted, as the invoice is. Returns how
// many.
platform::result<size_t> obrisi_linije(const app::workspace& ws, std::string_view codekir,
                                       std::string_view tablica = "fakture");

// The lines of invoice `od` appended again for invoice `za`, each with a
// new `codefak` and every other value kept (the barcode picture, made
// again when printed, aside); with `storno` the quantity and the amount due
// `zanaplatu` are negated and the prices kept, so a line still reads
// quantity times price. Returns how many.
platform::result<size_t> kopiraj_linije(const app::workspace& ws, std::string_view od,
                                        std::string_view za, bool storno);

}  // namespace invoices

namespace invoices {

// The stamps of issue the lines window shows: date, time and operator.
struct zigovi_racuna {
  platform::date datfi;
  std::string vrifi, soper;
};

// The stamps as of now: today, the time to the second and the operator
// signed on.
zigovi_racuna zigovi_sada(const app::workspace& ws);

// What "piši" stores on the invoice coded `codekir` of the book shown.
struct pisi_racun_ulaz {
  std::string codekir, napomena, natemelju, nacinpl;
  bool upisi_dug = true;  // `korupizdug`
  std::string skom;
  platform::date datumifa;
};

// "piši" before the print window: the working stamps become today, the
// time now and `korsoper`; on the invoice the note and the two texts are
// stored where they differ, each stamp it lacks is set from the working
// one and each it has is copied back (so the first "piši" stamps the
// invoice for good); with `upisi_dug` the customer's debt (dug_kupca, rule
// `dospjeli`) is stored in `iznosdug`. Logs "FAKTURE.PIŠI". Returns the
// messages to show: "Greška 1." and, with the debt, "Greška 2." when the
// invoice is not in the book (nothing is written then).
platform::result<std::vector<std::string>> pisi_racun(app::workspace& ws, const pisi_racun_ulaz& u,
                                                      zigovi_racuna& m);

}  // namespace invoices

namespace invoices {

// The VAT exemption notes the lines window offers, in their order; the
// first (one blank) is no note.
const std::vector<std::string>& aroslpdv();

// An empty line of the invoice with a new `codefak`, stored after the
// others (the window adds it below the last line). Its record number.
platform::result<uint32_t> prazna_linija(const app::workspace& ws, std::string_view codekir,
                                         std::string_view tablica = "fakture");

// The lines of the invoice as the window opens on them: when it has none,
// an empty line with a new `codefak` is stored first.
platform::result<std::vector<linija_fakture>> otvori_linije(const app::workspace& ws,
                                                            std::string_view codekir,
                                                            std::string_view tablica = "fakture");

// Completes the line `recno` as it becomes current: an empty `codekir`
// becomes `codekir`, a zero `rb` the record number × 1000, an empty
// `codefak` a new code, an empty name `nazivold`. Writes only when one of
// them changed.
platform::status dopuni_liniju(const app::workspace& ws, uint32_t recno, std::string_view codekir,
                               std::string_view nazivold, std::string_view tablica = "fakture");

// Stores the amounts of line `recno`.
platform::status upisi_iznose_linije(const app::workspace& ws, uint32_t recno,
                                     const iznosi_stavke& s, std::string_view tablica = "fakture");
// Stores a typed text (`naziv` or `jmj`) of line `recno`.
platform::status upisi_tekst_linije(const app::workspace& ws, uint32_t recno,
                                    std::string_view polje, std::string_view tekst,
                                    std::string_view tablica = "fakture");

// "umetni red": a new line after all others with the invoice key, a new
// code, `rb` one more than the current line's and its name. Returns its
// record number.
platform::result<uint32_t> umetni_liniju(const app::workspace& ws, std::string_view codekir,
                                         uint32_t tekuca);

// The sum the buttons "umetni red" and "briši" show: `kol` × `cijena` of
// each line rounded to 2 decimals.
platform::decimal zbroj_kol_cijena(const std::vector<linija_fakture>& linije);
// The sum of `zanaplatu`.
platform::decimal zbroj_za_naplatu(const std::vector<linija_fakture>& linije);

// The log fields of a line: code, trimmed name and unit, the five numbers.
std::string opis_linije(const linija_fakture& l);

// One of the invoice's texts `natemelju`, `nacinpl` or `napopdv` stored as
// typed; false when the invoice is not in the book shown.
platform::result<bool> upisi_tekst_racuna(app::workspace& ws, std::string_view codekir,
                                          std::string_view polje, std::string_view tekst);

}  // namespace invoices
