// The VAT return written into the workbook of the statutory form: a copy
// of the template "obrasci/PDV18.xlsx" of the program folder, named
// "PDV_" + the year and the month (no leading zero) of `kordatdo` +
// ".xlsx", in the program folder, filled on its first sheet from the
// record as it stands (nothing is recomputed) and the settings.
//
// The heading cells are always written: the firm (A3, A4, A7), the tax
// representative (H3, H4, H7), the tax office (M3, M4), the period (M7),
// the payment basis "da"/"ne" (P74) and the compiler (B79). The line
// cells are written only where the line is not 0, so a zero leaves what
// the template holds: section I in O11 to O20, the bases and taxes of II
// in O22 to P36 and of III in O38 to P51, III.15 in P52, line V (from the
// setting `korporkr`) in P54, VII in O56 and section VIII in O61 to P73.
// A line VI below zero, an amount to be refunded, marks F76 with "x" and
// writes its amount in H76. The totals are the template's own formulas;
// the workbook is marked to recalculate them when it is opened.
//
// The template itself is ours (pisi_predlozak_pdv): the form's lines with
// the cells of that map and formulas for the total lines.
#pragma once

#include <string>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/env.h"
#include "platform/status.h"
#include "tax/obrazac_pdv.h"

namespace tax {

inline constexpr const char* predlozak_pdv = "obrasci/PDV18.xlsx";

// "PDV_2019_3.xlsx" for a period ending in March 2019.
std::string ime_radne_knjige(platform::date kordatdo);

// Writes the filled copy of `o`, replacing one of that name (the copy is
// written whole before it takes the old one's place), and returns its
// path. not_found "Nema obrasca obrasci/PDV18.xlsx." when the template is
// missing; refused when the copy is open in the office suite; the
// workbook layer's failures otherwise. Nothing is left half written.
platform::result<std::string> pisi_radnu_knjigu(const app::workspace& ws, const obrazac_pdv& o);

// Writes our template of the form as `path`.
platform::status pisi_predlozak_pdv(platform::env& e, const std::string& path);

}  // namespace tax
