// A student-service contract file taken in strictly: the reading of the
// two buttons "novi iz učeničkog servisa (1)" and "(2)" before any partner
// is matched or made.
//
// The rows are those `redovi_usluga` finds (usdatoteka.h); what goes into
// the books from them is checked first, so that a file another program
// wrote wrongly is refused whole rather than read as zeros, empty dates
// and partners under an OIB that is none:
//   - the file is at most `platform::largest_outside_file` bytes
//     (platform/outside_file.h), and every
//     byte is defined in windows-1250 (the page the service writes);
//   - it has at least one row, and no row is cut short: a row of layout 1
//     has at least 23 semicolon-closed fields (through the employer's OIB;
//     the partner's details after it may be left off), one of layout 2
//     reaches column 94 (through the net pay);
//   - the invoice date is a day that exists (layout 1: fields 3 to 5,
//     year, month, day; layout 2: columns 67-68, 70-71 and 73-74, the year
//     as two digits); the contract date of layout 1 (fields 6 to 8) may be
//     empty and is otherwise such a day;
//   - the five amounts (gross and net pay, the two contributions, the
//     commission) are plain numbers with a decimal comma that fit the
//     invoice's amount fields, empty ones 0; so does their invoice total;
// A refusal names the file, the row's line, and the field.
//
// The employer's OIB (layout 1: field 23 when it is not empty; layout 2:
// columns 37 to 47) must be eleven digits with a check digit that holds.
// One that is not is refused for its row alone: no partner is looked up or
// made under it, the row stays for the review, where the user picks its
// partner, and the refusal names the row.
#pragma once

#include <string>
#include <vector>

#include "invoices/bulk/usdatoteka.h"
#include "platform/env.h"
#include "platform/status.h"

namespace invoices {

// Checks the lines of a file of layout `izgled` (1 or 2) as above;
// invalid_input naming the first field refused, with its line.
platform::status provjeri_usluge(const std::vector<std::string>& linije, int izgled);

struct usluge_datoteke {
  std::vector<procitani_red> redovi;
  // One sentence per row whose OIB was refused (its `komitent.trazi` off).
  std::vector<std::string> odbijeni_oibi;
};

// The rows of the file at `path`: read within its bound, checked, then
// read by `redovi_usluga` (with `citanje` called for each line), their
// OIBs checked. invalid_input "Datoteka <name> nije učitana: ..." when the
// file is refused (nothing is read or written); a read's own error as it
// comes.
platform::result<usluge_datoteke> ucitaj_usluge(platform::env& e, const std::string& path,
                                                int izgled, const citanje_linije& citanje = {});

}  // namespace invoices
