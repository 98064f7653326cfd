// The SEPA credit-transfer file of a batch's marked orders: its name and
// its number.
//
// The file is "UN", the firm's OIB, the execution date shown in the orders
// window (yyyymmdd), the file number as four digits, the kind and ".xml",
// written into the program folder. The summary order prints the same name
// without ".xml" as the message identifier the file carries, so both ask
// these functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/env.h"

namespace payments {

// Which button writes the file.
enum class sepa_gumb {
  datoteka,  // "datoteka": written and copied into a chosen folder
  cd,        // "snimanje na CD": written and burned
};

// The kind of the file: with "datoteka" "530" when the first payer line of
// the view's first order, in upper case, holds "MINISTARSTVO" or "MZOŠ",
// otherwise "701"; "snimanje na CD" always "701".
std::string_view sepa_vrsta(std::string_view nalnaz1, sepa_gumb gumb);

// The file number of setting `korsepadatotekabroj`: its whole part
// (negative numbers as their digits).
int64_t sepa_broj_datoteke(const platform::decimal& korsepadatotekabroj);

// The file's name: "UN", `koroib` trimmed, `datum` as yyyymmdd (nothing for
// an empty date), `broj` with leading zeros cut to its last four digits,
// `vrsta` and ".xml".
std::string sepa_ime(std::string_view koroib, platform::date datum, int64_t broj,
                     std::string_view vrsta);

// The message identifier of a file: its name without ".xml".
std::string sepa_oznaka_poruke(std::string_view ime);

// The message identifier the summary order prints: that of the file
// "datoteka" writes for the same values (`nalnaz1` the first payer line of
// the view's first order).
std::string sepa_oznaka_poruke(std::string_view koroib, platform::date datum, int64_t broj,
                               std::string_view nalnaz1);

// The number the writer takes: `broj` when its file does not exist in
// `folder` yet, else the next one whose file does not (of the ten thousand
// names, the number itself when all exist). The writer stores it back into
// the setting, so the summary printed afterwards names the file written.
int64_t sepa_slobodni_broj(platform::env& e, std::string_view folder, std::string_view koroib,
                           platform::date datum, int64_t broj, std::string_view vrsta);

}  // namespace payments
