// Outgoing invoices from the rows of a student-service contract file or of
// an invoicing file (usdatoteka.h), reviewed in the windows "upis" and
// "upis izlaznih računa iz datoteke fakturiranja".
//
// The rows of a file read are this process's own: they live in memory
// until the review closes, so two users reading files at once neither empty
// nor write each other's rows.
//
// Each row's employer or buyer is matched to a partner of the register by
// OIB; a missing partner is made at once with the next free code (the file
// import takes the file's own code when no partner has it), so a later row
// of the same OIB finds it. The register is read once for a whole file.
//
// "upiši" writes one invoice of the book shown per ticked row, in row
// order, each numbered and written under the book's lock (the mirror takes
// it to the shared book in network mode). Invoices of the book without a
// number are removed first.
// - A contract becomes a new invoice with consecutive numbers and five
//   posting lines: the total (net pay, both contributions and the
//   commission) on the debit account, the net pay and the two
//   contributions on their liability accounts, the commission on its
//   class-9 and revenue accounts; due 15 days after the invoice date.
// - An invoice of the invoicing file keeps its key, book number, printed
//   number and dates; one of the book with that key is written over,
//   otherwise it is added. A number that another invoice of the book holds
//   is refused ("Broj knjige već postoji.") and that row is not written;
//   so is a key that an invoice of another book holds.
//   Its lines go into the lines table while the file is read, each
//   updating the line of the same invoice with the same line key.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/kir.h"
#include "invoices/bulk/usdatoteka.h"
#include "platform/status.h"

namespace invoices {

// Matches the partner of every row that asks for one (sets its `skom`),
// making the partners the register lacks; `sifra_iz_datoteke`: a new
// partner takes the file's code when no partner holds it (the invoicing
// file). Returns the number of partners made.
platform::result<size_t> upari_komitente(const app::workspace& ws,
                                         std::vector<procitani_red>& redovi,
                                         bool sifra_iz_datoteke);

// The lines of an invoicing file into `fakture`: a line of the same invoice
// key and line key is written over, any other appended. Lines without an
// invoice key (above the file's first invoice) are left out. Returns the
// number of lines written.
platform::result<size_t> upisi_stavke_datoteke(const app::workspace& ws,
                                               const std::vector<stavka_datoteke>& stavke);

// The invoice a contract row makes, without its key and number.
kir racun_ugovora(const app::workspace& ws, const red_pogodius& r);
// The invoice a row of the invoicing file makes over `k` (a blank invoice,
// or the book's invoice with its key).
void racun_iz_datoteke(const app::workspace& ws, const red_pogodius& r, kir& k);

struct ishod_pogodius {
  size_t racuna = 0;                 // invoices written
  std::vector<std::string> poruke;   // the mirror's, for the stop icon
  std::vector<std::string> odbijeno; // rows refused, each a sentence
};

using napredak_pogodius = std::function<void(size_t gotovo, size_t ukupno)>;

// "upiši" of the contract rows (log "KIR.POGODIUS").
platform::result<ishod_pogodius> upisi_ugovore(app::workspace& ws,
                                               const std::vector<red_pogodius>& redovi,
                                               const napredak_pogodius& napredak = {});
// "upiši" of the invoicing file's rows (log "KIR.POGODIUS1").
platform::result<ishod_pogodius> upisi_racune_datoteke(app::workspace& ws,
                                                       const std::vector<red_pogodius>& redovi,
                                                       const napredak_pogodius& napredak = {});

}  // namespace invoices
