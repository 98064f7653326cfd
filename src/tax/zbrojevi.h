// `zbrojevi`: the total lines of the VAT return from its other lines.
//
// I is the sum of I.1 to I.10; II of II.1 to II.15 (base and tax apart);
// III of III.1 to III.14, its tax with III.15 added and then scaled by the
// deductible share of input VAT `korpostoodbi` (a share of 0 is taken as
// 100 and written back into the settings, where it is also the share new
// incoming invoice lines start with); I + II of the bases; VIII.1 of
// VIII.1.1 to VIII.1.5; line V is the setting `korporkr`.
//
// Line IV is the VAT of the period, II tax less III tax: below zero when
// the input VAT is larger, an amount to be refunded, as the tax
// authority's form carries it; line VI is IV + V, below zero for a refund.
// (Taking IV as III − II with its sign dropped would send a refund out as
// an amount payable.)
#pragma once

#include "settings_record/record.h"
#include "tax/obrazac_pdv.h"

namespace tax {

void zbrojevi(obrazac_pdv& o, settings::record& s);

}  // namespace tax
