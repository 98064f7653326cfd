// The code change of a partner: a new code for a partner, carried into
// every table that holds the old one.
//
// A partner code is copied, not referenced: postings, the invoices of all
// four books, offers, contracts and purchase orders, the rows of an import
// being turned into invoices and of the OPZ-STAT-1 reports each hold the
// code itself (see `mjesta_komitenta`), and so does the pupils' table
// `ljudi.dbf` of the pupils' program in the folder `korputsuc`. A new code
// rewrites, in every non-deleted record, each of those fields that holds
// exactly the old code; records marked deleted keep theirs. The pupils'
// table is opened shared and its records locked like the tables of this
// program, and a pupil given the new code gets the time of the change in
// `dzp`. A missing pupils' table is passed over.
//
// The change is all or nothing, as detail.h describes: every table is
// checked and every record to change locked before the first write, and a
// write that fails half way is set back. The partner keeps its `dzp`; no
// activity-log line is written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/status.h"
#include "registers/code_change.h"
#include "registers/code_entry.h"

namespace registers::kom {

// Every table of the data set that holds partner codes, in the order the
// change writes them (the partner's own record comes first, the pupils'
// table last).
const std::vector<detail::mjesto>& mjesta_komitenta();

// The words of the change's messages.
const detail::rewrite_words& rijeci_komitenta();

// Gives the live partner at record `recno`, whose code is `stari`, the code
// `novi` (blanks around it removed) and rewrites every reference. The
// caller has asked `registers::pitanje_zamjene`. Refused, with nothing
// changed, with duplicate_key when another partner has the new code,
// compared trimmed and in capitals, deleted partners included (their
// invoices and contracts still name it); the other refusals and failures
// are those of `detail::change_code`. A partner without a code takes the
// new one alone.
platform::result<detail::zamjena_sifre> promijeni_sifru(app::workspace& ws, uint32_t recno,
                                                        std::string_view stari,
                                                        std::string_view novi);

}  // namespace registers::kom
