// The VAT return by invoices issued: the lines the books give for the
// period, when the firm is taxed on its invoices.
//
// Outgoing invoices of all four books dated (`datumifa`) in the period:
// - one marked `podatak103` (a supply of goods within the EU) adds its
//   gross amount to I.3 and nothing else;
// - any other is taken by its item lines, grouped by their VAT rate: the
//   gross of a group is the sum of its lines' `zanaplatu`; at 5, 13 and
//   25 % the VAT of a line is `zanaplatu` less `cijenabp` × quantity
//   rounded to the cent (a quantity of 0 counts as 1) and the base the
//   gross less the VAT. The 0 % gross goes to I.1 for book 2 when
//   `korira2prijenos` says book 2 holds domestic reverse-charge supplies,
//   to I.8 otherwise; 5, 13 and 25 % go to II.1, II.2 and II.3. Lines at
//   any other rate, and the invoice's header amounts, count nowhere: an
//   invoice without lines adds nothing.
// Incoming invoices of all four books dated (`datumufa`) in the period add
// their deductible base and VAT by rate (invoices/books/zbrojipdvkur.h) to
// III.5 to III.7 for book 2 when `korura2stjecanje` says it holds
// acquisitions within the EU, to III.1 to III.3 otherwise; III.5 to III.7
// are then copied into II.5 to II.7.
//
// Three checks compare each tax with its base at the rate (rounded to the
// cent): the outgoing invoices (II.2 and II.3 together), book 2 (III.5 to
// III.7) and the incoming invoices (III.1 to III.3). A difference of more
// than 1.00 either way is told.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/stavke_fakture.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"
#include "tax/obrazac_pdv.h"

namespace tax {

// The first and the last day of the period; both belong to it.
struct razdoblje {
  platform::date od, do_;
  bool sadrzi(platform::date d) const { return d >= od && d <= do_; }
};

// One rate's lines of an outgoing invoice.
struct stopa_stavki {
  platform::decimal bruto, pdv;
  platform::decimal osnovica() const { return bruto - pdv; }
};
// The rates the return takes lines at, in this order.
inline constexpr std::array<int, 4> stope_izlaznih = {0, 5, 13, 25};
// The lines of one invoice by those rates (the 0 % group has no VAT).
std::array<stopa_stavki, 4> stavke_po_stopama(const std::vector<invoices::iznosi_stavke>& s);

// Fills I.1, I.3, I.8, II.1 to II.3, II.5 to II.7 and adds to III.1 to
// III.3 and III.5 to III.7 of `o` (which the caller has cleared where the
// computation starts from zero). Returns the messages of the checks that
// failed, in order; a table that cannot be read fails the whole.
platform::result<std::vector<std::string>> po_izdanim(const app::workspace& ws, obrazac_pdv& o,
                                                      const razdoblje& r);

}  // namespace tax
