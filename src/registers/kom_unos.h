// Adding a partner (the dialog `novikom`), editing one (`editkom`) and the
// cells the partners list edits in place.
//
// Both dialogs test the partner's OIB and the payer's OIB by their check
// digit and refuse an IBAN whose check digits do not hold; a partner whose
// OIB another partner already has is stored all the same (one firm may
// stand in the register more than once) and the user is warned. The code of
// an existing partner is never changed here: that is the code change of
// kom_zamjena.h, which rewrites every reference.
//
// Codes are unique among all partners, deleted ones included: a deleted
// partner's invoices, contracts and offers still name its code, and a new
// partner under that code would take them over. A new partner's proposed
// code therefore passes over the codes deleted partners hold, and a typed
// one that a deleted partner holds is refused with a message that says so.
//
// Refusals come back as statuses whose message the window shows as it is
// (invalid_input, duplicate_key, not_found); any other kind is a failure for
// the error handler (ws.report).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "data/as_read.h"
#include "platform/status.h"

namespace registers::kom {

// The working copies of a partner's fields that the dialogs edit (`m.skom`,
// `m.komitent` ...). `ziro` and `sifracov` are read for the edit dialog and
// never written by it.
struct komitent {
  std::string skom;
  std::string komitent, komitent1, komitent2;
  std::string adresa, mjesto, pdvbroj;
  std::string tel, fax, mob, mail, www;
  std::string kontakt, zakonski, napomena;
  std::string oib, iban;
  bool jn = false;  // "obveznik javne nabave"
  std::string napomenaku;
  std::string platitelj, platitelj1, platitelj2;
  std::string pl_adresa, pl_mjesto, pl_oib, pl_tel, pl_mob, pl_mail, pl_napo;
  std::string ziro;
  std::string sifracov;
  // The record as `otvori` read it: the edit is saved only over that.
  data::as_read procitan;
};

// The message of a code that a live partner already has (the window titles
// it "komitenti").
inline constexpr const char* sifra_postoji = "Šifra već postoji.";

// The next free code: the highest numeric value of the live partners'
// codes plus one ("1" when none has a numeric code), and past it while a
// deleted partner holds the code.
platform::result<std::string> sljedeca_sifra(const app::workspace& ws);

// `novi` of the partners window: the working copies of a new partner, the
// code proposed by `sljedeca_sifra` and the note of the first partner, in
// the order of `korporkom`, whose code has the highest numeric value; every
// other field empty.
platform::result<komitent> novi(const app::workspace& ws);

// The messages of the OIB tests of `m`, in the order the user reads them:
// for the partner's OIB the message of `kboib` when its length or digits
// are wrong and then "Neispravan OIB."; for the payer's the same with
// "Neispravan OIB platitelja.". An empty OIB is not tested. Empty when both
// pass.
std::vector<std::string> provjeri_oib(const komitent& m);

// The IBAN in the form it is stored: blanks removed, letters in capitals.
std::string iban_oblik(std::string_view iban);

// The IBAN derived from an account in the older national form (bank code,
// a hyphen, account number): "HR", the two check digits and the account's
// digits. Empty when `ziro` is empty or gives no valid IBAN.
std::string iban_iz_ziro(std::string_view ziro);

// What a stored partner left for the user to read besides success.
struct spremljeno {
  uint32_t recno = 0;
  // "OIB ... već ima komitent ...", and the note when an IBAN could not be
  // derived from the stored account.
  std::vector<std::string> upozorenja;
};

// "OK" of `novikom` (`oknovikom`). Stores the partner with the code (blanks
// around it removed), the three name lines, address, place, tax number,
// telephone, fax, mobile, e-mail, web address, contact person, legal
// representative, note, OIB, IBAN (in its stored form), the public
// procurement mark, the incoming-invoice note, the ten payer fields and
// `dzp` now; postal code, older account, registration number, pupil code
// and templates stay empty. Then appends "KOM.NOVI" with the new values.
// Refusals, after which nothing is written:
// - an empty code: invalid_input with an empty message (nothing to show);
// - a live partner's code, compared trimmed and in capitals:
//   duplicate_key `sifra_postoji`;
// - a deleted partner's code: duplicate_key naming it and the next free
//   code;
// - an OIB or an IBAN that fails its test: invalid_input with every
//   message of `provjeri_oib` and the IBAN's, one a line;
// - a text a field cannot hold: invalid_input naming the field.
platform::result<spremljeno> oknovikom(const app::workspace& ws, const komitent& m);

// `otvori`: the working copies of the live partner `skom` (long texts
// included); not_found when there is none.
platform::result<komitent> otvori(const app::workspace& ws, std::string_view skom);

// "OK" of `editkom` (`okeditkom`). Saves the fields of `m` into the live
// partner whose code is `m.skom`, `dzp` now; the code, postal code, older
// account, registration number, pupil code and templates are not touched.
// An empty IBAN is derived from the stored older account (`iban_iz_ziro`).
// Appends "KOM.PROMJENI(prije)" with the stored values and
// "KOM.PROMJENI(poslije)" with the new ones. Refusals as for `oknovikom`
// (OIB, IBAN, field widths), after which nothing is written; not_found
// when no live partner has the code; locked when the partner's record is no
// longer as `otvori` read it (`m.procitan`: another user or program changed
// it meanwhile), nothing written.
platform::result<spremljeno> okeditkom(const app::workspace& ws, const komitent& m);

// The cells the partners list edits in place; what is not set stays.
struct izmjena {
  std::optional<std::string> komitent;
  std::optional<std::string> oib;
  std::optional<bool> jn;
};

// Writes `m` into the live partner `skom` at once. A name or an OIB that
// differs from the stored one (letter case counts) also sets `dzp` now; the
// same text typed again changes nothing. The OIB is stored as typed: a
// wrong check digit and an OIB another partner has come back as warnings
// to show, not as refusals. not_found when no live partner has the code;
// invalid_input for a text the field cannot hold (nothing written).
platform::result<std::vector<std::string>> uredi(const app::workspace& ws, std::string_view skom,
                                                 const izmjena& m);

}  // namespace registers::kom
