// Batches of payment orders: the table `vrk` in the data folder, one row
// per batch, joined to its orders in `virman` (program folder) by the key
// `tip` alone.
//
// A key is eight characters made like a voucher code followed by where the
// batch came from: "ur" filled from the incoming book's marked invoices,
// "ir" from the outgoing book, "su" from the pupils' invoicing, nothing when
// made in the batch list. The suffix matters only while the batch is
// made. A batch is filled only when it is made; opening it renumbers its
// orders, restores the payment-order settings and gives an empty batch its
// blank first order, which the orders window then shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/confirm.h"
#include "app/workspace.h"
#include "payments/virman.h"
#include "platform/date.h"
#include "platform/process.h"
#include "platform/status.h"

namespace payments {

// The suffix of batches filled from the incoming book.
inline constexpr const char* iz_ulaznih = "ur";

// The batch being made (`m.datum`, `m.datumv`, `m.opis`, `m.tip`): the
// fields of the new-batch dialog and the key its caller chose.
struct nova_serija {
  platform::date datum;   // "datum:"
  platform::date datumv;  // "valuta:"
  std::string opis;       // "opis:"
  std::string tip;
};

// The presets of a new batch: today as both dates, no description, a fresh
// key of eight characters followed by `suffix`.
platform::result<nova_serija> pripremi_seriju(const app::workspace& ws,
                                              std::string_view suffix = "");

// The row of `vrk` of the batch with key `tip`; 0 when there is none.
platform::result<uint32_t> zapis_serije(const app::workspace& ws, std::string_view tip);

// The batches as the list shows them: every live row, newest date first
// (order `datumdesc`).
platform::result<std::vector<uint32_t>> serije(const app::workspace& ws);

// The list's columns that the user edits in place.
enum class stupac_serije { datum, datumv, opis };

// Writes a cell typed in the list into batch `recno` at once: a date
// (blank text empties it) or the description cut to its field.
// invalid_input "Neispravan datum." for a text that is no date.
platform::status uredi_seriju(const app::workspace& ws, uint32_t recno, stupac_serije stupac,
                              std::string_view text);

// What `oknovivrk` made.
struct napravljena_serija {
  uint32_t recno = 0;  // the new row of `vrk`
  size_t nalozi = 0;   // orders filled from the incoming book
};

// `oknovivrk`: inserts the batch of `m` (its key trimmed in `m` too); a key
// ending "ur" fills it with one order for each marked incoming invoice of
// the book shown that is still open (invoices/paying/ubacivir.h). The caller
// opens it next. A failed fill keeps the batch and the orders written.
platform::result<napravljena_serija> oknovivrk(const app::workspace& ws, nova_serija& m);

// The question of `brisi`: "Zaista želite poništiti virmane za ", the
// batch date as text (empty for none) and " ?".
std::string pitanje_brisanja_serije(platform::date datum);

// `brisi`: after "Da" to the question, every `vrk` row and every order
// (whatever the window shows) with the batch's key is deleted; nothing is
// logged. Returns whether it was deleted.
platform::result<bool> brisi_seriju(const app::workspace& ws, app::confirmer& c, uint32_t recno);

// The working values of an opened batch that the orders window starts
// from.
struct otvorena_serija {
  serija_naloga serija;
  // "izaberite razred" followed by the batch's classes in ascending
  // order; one empty entry when it has none.
  std::vector<std::string> arrazred;
  uint32_t prvi = 0;                        // the batch's first order, current in the window
  virman prikaz;                            // its fields as the window shows them
  int kop = 1;                              // copies of the common print
  std::vector<app::kontrola_row> kontrola;  // the search's list
  std::string trazi1;                       // the search's text
};

// The serial number of the SEPA file set at each opening, from the time of
// day: with s the seconds since midnight, s ÷ 60 rounded up multiplied by
// the remainder of s divided by 3 rounded up (0 to 4320).
int sepa_broj(const platform::time_of_day& t);

// `otvori`: opens batch `recno`. Its orders get their record numbers as
// codes; the working values of the orders window are set (`korvrsta` 1,
// `korsvrha1`, `kors1` to `kors3` empty, `kordatumd` and `kordatum1d` on),
// then those seven settings are read back from the settings file, whose
// saved values win (the other settings keep what they hold, saved or
// not); `korsepadatotekabroj` from the clock. An empty batch gets its
// blank first order: the firm as payer, the batch's dates, the year's
// currency. not_found for a row that is gone.
platform::result<otvorena_serija> otvori(app::workspace& ws, uint32_t recno);

// With `korwvirmani` the outside payment-order program `korputvirmani`
// takes the batch in place of the orders window: started with the key as
// its one argument, not waited for. Its error when it cannot be started.
platform::status pokreni_program_virmana(const app::workspace& ws, platform::programs& p,
                                         std::string_view tip);

// The batches the picker `trazi2vrk` offers: each with a date, as that
// date's text, a blank and the description, with its key; newest first.
// Without one the single row "nema upisanih" with an empty key.
platform::result<app::pick_list> trazi2vrk_redovi(const app::workspace& ws);

}  // namespace payments
