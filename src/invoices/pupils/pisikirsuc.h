// The invoices made from one bill run of the pupils' ledger, as the window
// "piši izlazni račun" works on them: which they are, their list
// "knjiga_izlaznih_racuna.html" and the batch of payment orders made of
// them. Their prints are prepared by pripremi_prijenos (ispis_racuna.h).
//
// The invoices of a run are those of the book shown (`korvrstakir`) whose
// `codesuc` names the run, in the order the book window set
// (`korporkir`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/kir.h"
#include "invoices/pupils/suc.h"
#include "platform/status.h"

namespace invoices {

// The record numbers of the invoices of run `codedok` in the book shown,
// in the book's order; none for an empty code.
platform::result<std::vector<uint32_t>> racuni_prijenosa(app::workspace& ws,
                                                         std::string_view codedok);

inline constexpr const char* ime_popisa_prijenosa = "knjiga_izlaznih_racuna.html";

// "popis": writes "knjiga_izlaznih_racuna.html" into the program folder,
// the run's number, date and service from the data set's bill runs and
// services (number 0, no date and no service when the run is not there),
// one row per invoice of the run and the total of their gross amounts.
// Returns its path.
platform::result<std::string> popis_prijenosa(app::workspace& ws, suc& s,
                                              std::string_view codedok);

// Which entry made the payment orders: "uplatnice" (the payee's model of
// `koruismodel` and the invoice's reference) or the double click on the run
// list (model "00" and the pupil's code with the printed number).
enum class virmani_iz { uplatnice, dvoklik };

struct virmani_prijenosa_ishod {
  std::string tip;     // the new batch's key: eight characters and "su"
  size_t virmana = 0;  // the orders written
};

// A new batch of `vrk` with no date, value date or description, and one
// order of `virman` for every invoice of run `codedok` in the book shown
// whose gross amount is not 0: the buyer pays the firm, the payer's
// address, OIB and class from the pupil in the data set's pupils (LJUDI)
// when the invoice names one. The orders' keys are provisional (the
// invoice's record number); opening the batch numbers them. not_found when
// `vrk` or `virman` is not open.
platform::result<virmani_prijenosa_ishod> virmani_prijenosa(app::workspace& ws, suc& s,
                                                           std::string_view codedok,
                                                           virmani_iz kako);

}  // namespace invoices
