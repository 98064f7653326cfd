// Invoices summed per bill run: one outgoing invoice of the book shown for
// each ticked bill run of a pupils' data set (suc.h), for the sum of all
// its charges, addressed to the partner of the setting `korsucskom` or,
// without one, to the service by its name; the invoice has no item lines.
// Each is numbered and appended under the book's lock, so two ticked runs
// get consecutive numbers in the order of the rows.
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "invoices/pupils/novikirsuc.h"
#include "invoices/pupils/suc.h"
#include "platform/status.h"

namespace invoices {

struct ishod_novikirsuc1 {
  size_t racuna = 0;
  std::vector<std::string> poruke;  // the mirror's, for the stop icon
};

// "upiši" of `novikirsuc1` over the rows of the selection (obracuni_za_
// zbrojno), the ticked ones in their order; the data set's bill runs,
// charges and services open. Logs "KIR.NOVIKIRSUC1" for each invoice.
platform::result<ishod_novikirsuc1> novikirsuc1(app::workspace& ws, suc& s,
                                                const std::vector<obracun_suc>& redovi,
                                                const napredak_suc& napredak = {});

}  // namespace invoices
