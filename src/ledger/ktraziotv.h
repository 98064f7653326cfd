// Closing open items from an open voucher: what the window "otvorene
// stavke" shows of the engine's work table and what its "upiši" writes.
//
// The window lists the rows of the work table (otv.h) that pass its
// filters (the account class `korfilterotv`, a partner text and a position
// text), in one of the seven orders of `arporotv`, lets the user mark rows
// (`printaj1`) and correct their open amounts and a few codes, and writes
// into the open voucher, for every marked row shown and in the order shown,
// the lines that close the item:
//
//   closing   the item's account, the open amounts swapped (D to the
//             credit, P to the debit), the row's partner, links and book;
//   counter   for an item of an outgoing invoice, the class 9 account of the
//             invoice's line on the item's account, D to the debit, P to
//             the credit (the partner only with `kork2ufif` or on class 1
//             or 2); not with `korne96negosamo1`;
//   revenue   that line's revenue account, D to the credit (no partner, no
//             book); not with `korne96negosamo1`;
//   VAT       on the customers' account `korkontokupci`, the VAT not yet due
//             of the item's document moved to the VAT due; on the
//             suppliers' account `korkontodobavljaci`, the input VAT not yet
//             deductible moved to the deductible.
//
// The VAT moved is the amount of the first VAT line of the document, but at
// most what still stands for the document on the not-yet-due account, so a
// second partial closing of a document does not move its VAT again.
//
// Marks and edits live in the work table only; the engine's next run makes
// a new one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace ledger {

// The orders of the window's list (`arporotv`), 1 to 7.
const std::vector<std::string>& arporotv();

// What starts a re-filter, each with its rules.
enum class okidac_otv {
  aktivacija,  // the window opens or is active again: class only
  klasa,       // a class is chosen
  poredak,     // an order is chosen: class only
  komitent,    // a key in the partner box
  pozicija,    // a key in the position box
};

struct filter_otv {
  int64_t klasa = 2;               // `korfilterotv`: 1 "1", 2 "2", 3 "9", 4 every class
  int64_t poredak = 1;             // `korporotv`, or the order just chosen
  std::string komitent, pozicija;  // the two "filter:" texts
};

// The rows shown and the order they are in (a tag of the work table).
struct prikaz_otv {
  std::vector<uint32_t> redovi;
  std::string poredak;
};

// The re-filter after `o`, the order in force being `na_snazi` (kept by
// the order choices 6 and 7 on a key in a filter box).
platform::result<prikaz_otv> prikaz_otvorenih(const std::shared_ptr<platform::dbf::table>& t,
                                              const filter_otv& f, okidac_otv o,
                                              const std::string& na_snazi);

// The mark of a row; of every row shown.
platform::status oznaci_otvorenu(platform::dbf::table& t, uint32_t recno, bool oznacena);
platform::status oznaci_sve_otvorene(platform::dbf::table& t, const std::vector<uint32_t>& redovi,
                                     bool oznacene);

// The columns of the window's grid the user may change.
enum class polje_otv { racun, ifaufa, dugotv, pototv, vrstakur, brfakture, soje, pozicija };

// A typed cell into the work table. invalid_input, the row left as it was,
// for an account or unit the registers lack, an amount that is no amount or
// has more than seven whole digits, a link or book that is no whole number.
platform::status promijeni_otvorenu(const app::workspace& ws, platform::dbf::table& t,
                                    uint32_t recno, polje_otv polje, const std::string& tekst);

// "upiši".
struct upis_otvorenih {
  std::string codedok;  // the open voucher (`old__codedok`)
  int64_t brojtem = 0;
  std::string imetem;
  platform::date datumold;       // "datum:", the date of every line
  std::string nazivold;          // "po dokumentu:", the document of the closing lines
  platform::decimal erbe;        // `m.erbe`: the voucher's highest order key + 1
  std::vector<uint32_t> redovi;  // the rows shown, in the order shown
};

struct ishod_upisa_otvorenih {
  size_t stavki = 0;                // lines written
  std::string zadnji_codepro;       // the code of the last line written (empty: none)
  bool prazna_dodana = false;       // the voucher was left empty and got its blank line
  std::vector<std::string> poruke;  // the mirror's ("Greška 8.")
};

// Writes the lines of the marked rows shown, each through the posting
// mirror and with its activity-log line ("TEMELJNICA.Upiši otvorene
// stavke"); then deletes the voucher's lines with nothing on either side
// ("OTV.duguje+potrazuje=0", stamped), the same in the shared table in
// network mode, and gives a voucher left without lines one blank line. It
// trims `korputlane` and `korputpredlane` and leaves them ending in a folder
// separator. Errors: the tables cannot be read or written.
platform::result<ishod_upisa_otvorenih> upisi_otvorene(app::workspace& ws,
                                                       platform::dbf::table& radna,
                                                       const upis_otvorenih& u);

}  // namespace ledger
