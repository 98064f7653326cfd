// Invoices per pupil charge: every charge of one bill run of the pupils'
// ledger (suc.h) becomes an outgoing invoice of the book shown, addressed
// to the pupil or to the pupil's payer, whose partner record is made or
// brought up to date; the charge is linked to its invoice by `codekir`.
//
// The whole run is worked out before anything is written: a pupil whose
// partner code would not fit the ten characters of a partner code stops
// the transfer with a message naming the pupil, and nothing is written.
// Then charge by charge: the charge gets the new invoice's code, the
// pupil's partner code is written back when the pupil had none, the
// partner is made or updated, and the invoice is written whole with its
// lines (upisikir). A failure there gives the charge its earlier code back
// and stops the run: the invoices written before it stay, each whole.
//
// The double click of the run list makes the run's invoices by a plainer
// rule (`dvoklik`): the printed number always from the number, month and
// year, zero charges never, today as the book date, no subsidy line, an
// existing partner left as it is, accounts the service leaves empty taken
// from the settings, and the invoice written without lines, log line or
// debt.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "invoices/pupils/suc.h"
#include "platform/status.h"

namespace invoices {

struct opcije_novikirsuc {
  bool brojifa_je_brpr = true;  // `korbrojifajebrpr`
  bool prebaci_nulte = true;    // `korprebifa100postopop`
  int kompldi = 1;              // `korkompldi`: 1 the payer, 2 the pupil
  bool dvoklik = false;         // the plainer transfer of the double click
};
opcije_novikirsuc opcije_novikirsuc_iz(const settings::record& s);

// The printed number without the charge's own: the number, "-", the run's
// month as two digits and the last two digits of its year ("15-0921").
std::string brojifa_iz_broja(int64_t broj, int64_t mjesec, int64_t godina);

struct ishod_novikirsuc {
  size_t obracuna = 0;              // charges of the run
  size_t racuna = 0;                // invoices written
  std::vector<std::string> poruke;  // the mirror's, for the stop icon
};

// Called after each charge with the charges done and their number.
using napredak_suc = std::function<void(size_t gotovo, size_t ukupno)>;

// The transfer of the run `codedok` of data set `s` (its six tables open).
// invalid_input naming the pupil whose partner code would be too long
// (nothing written); what a write refused.
platform::result<ishod_novikirsuc> novikirsuc(app::workspace& ws, suc& s,
                                              const std::string& codedok,
                                              const opcije_novikirsuc& o,
                                              const napredak_suc& napredak = {});

}  // namespace invoices
