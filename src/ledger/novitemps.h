// The opening-balance and year-end closing vouchers that the settings window
// builds: the kinds of construction (`pstip`), what each button proposes,
// and the builder `oknovitemps` that writes the voucher.
//
// An opening balance (kinds 1, 2, 3, 4, 9 and 11) carries last year's
// balances of the balance-sheet classes from last year's data folder
// (`korputlane`) into the new year; a closing (kinds 5, 6, 7, 8, 10, 12,
// 13 and 15) works out the result of the year or closes accounts and cards
// over this year's postings, under one of the three codes that the
// balances and statements know ("klase 3-8", "zaključak", "rezultat").
//
// Every build first reads its postings once and works out all its rows;
// only then is anything written, so a missing or unreadable last year's
// table, or a closing whose code a voucher already holds, writes nothing.
// The header goes into `tem` with kind 6, the rows into `promet` through the
// ledger's one write path (mirrored to the shared table in network mode),
// numbered from `ibk` in the order they are written, all of them or none.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "ledger/izrada.h"
#include "ledger/tem.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace ledger {

// A kind of construction and what its button proposes.
struct vrsta_izrade {
  int pstip = 0;
  bool pocetno = false;   // an opening balance, read from last year's folder
  bool knjige = false;    // also reads last year's invoice books (kind 9)
  size_t duljina = 0;     // opening balances: 8 or 10 characters of a new code
  const char* kod = "";   // closings: the fixed code
  const char* opis = "";  // the description proposed
  bool ps = false;        // the header's opening-balance mark
};

// The kind of `pstip`; nullptr for a number that is no kind (14, 16 ...).
const vrsta_izrade* vrsta_izrade_za(int pstip);

// The working values of the dialog `novitemps` (`m.brojtem` ..., `pstip`,
// `ibk`): proposed by a button, the number, date and text edited by the
// user, read by the builder.
struct novitemps_ulaz {
  int pstip = 0;
  int64_t ibk = 1;
  std::string codedok;
  int64_t brojtem = 0;
  platform::date datumtem;
  std::string imetem;
  // Opening balances: last year's posting table (`fajl`).
  std::string fajl;
};

// What a button of the pages "početno stanje" and "zatvaranje godine"
// proposes for kind `pstip`. An opening balance first leaves `korputlane`
// trimmed and ending in a separator in the settings, and checks that last
// year's tables it reads are there and readable; it proposes number 1, 1
// January of `korgodina`, "Početno stanje" and a new code. A closing
// proposes the highest voucher number plus one, 31 December, its text and
// its fixed code, and is refused (duplicate_key, naming the voucher) when a
// voucher already holds that code. invalid_input when `korgodina` is not a
// year or `pstip` no kind.
platform::result<novitemps_ulaz> prijedlog_novitemps(app::workspace& ws, int pstip);

// The caption of the dialog: "NOVA TEMELJNICA", "NOVI NALOG" with
// `kortemnal` 2, and "nova temeljnica" for any other value.
std::string naslov_novitemps(const settings::record& s);

// What `oknovitemps` did.
struct ishod_novitemps {
  tem zaglavlje;      // the header written
  size_t stavki = 0;  // rows written
  // "Kreirana je temeljnica broj          7" (empty for a `kortemnal` that
  // names no word), shown with the information icon, title "knjiženje".
  std::string poruka;
  // Balances carried from a kuna year into a euro year: the rate and the
  // difference the rounding left between debit and credit. Empty otherwise.
  std::string preracun;
  // A voucher built out of balance (its rows as they came, nothing booked
  // to hide the difference): its debit, credit and difference, told in a
  // message that stays; empty for a balanced voucher or one whose
  // difference `preracun` already tells.
  std::string neravnoteza;
  // What the network mirror has to say, each text once.
  std::vector<std::string> poruke;
};

// Told the group being written (kind 9), and "" when the build is done.
using napredak_izrade = std::function<void(const std::string&)>;

// "OK" of `novitemps`: reads the postings the kind needs (last year's
// tables of an opening balance, opened read-only and closed again), works
// out the rows, then logs "nova temeljnica početnog stanja" with the code,
// the number as typed and the text, writes the header (number 9999 when it
// is 0) and the rows. Nothing is written when a table is missing or cannot
// be read, or a closing's code is already in use (the errors of
// prijedlog_novitemps). The header and the rows are one whole write
// (data/whole_write.h): a failure while writing takes back what was
// written, its message saying so, and after a crash the next opening of
// the data set takes it back.
platform::result<ishod_novitemps> oknovitemps(app::workspace& ws, const novitemps_ulaz& m,
                                              const napredak_izrade& napredak = {});

}  // namespace ledger
