// The invoicing file: the invoices of a range of book numbers of the book
// shown, each followed by its lines, as semicolon-closed text records in
// windows-1250 that another installation takes in (pogodius.h), written
// into the program folder as "KIR_" lowest "_" highest ".txt" and mailed to
// the recipient `kordatotekamail`.
//
// Every record begins with CR LF (so the file begins with an empty line and
// ends without one): an invoice record "S" of 33 fields, then a line record
// "F" of 11 fields for each of its lines whose quantity plus amount to pay
// is not zero, in the lines table's order. An invoice whose total plus
// amount without VAT is zero is left out with its lines. docs/formats/
// invoicing_file.md gives the fields.
//
// A ";" inside a text is written as "," and a line break as a blank, so
// that every reader keeps the fields and the records; an amount wider than
// its ten characters is written whole.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/workspace.h"
#include "platform/mail.h"
#include "platform/status.h"

namespace invoices {

// "KIR_1_25.txt".
std::string ime_datoteke_fakturiranja(int64_t od, int64_t do_);

// The file's text (UTF-8) for the invoices of book `knjiga` numbered `od`
// to `do_`, both included; empty when none is.
platform::result<std::string> sadrzaj_datoteke_fakturiranja(const app::workspace& ws,
                                                           int64_t knjiga, int64_t od,
                                                           int64_t do_);

// Writes the file of the book shown for the range `korbrojkirod` to
// `korbrojkirdo` into the program folder, replacing one of the same name;
// returns its path.
platform::result<std::string> pisi_datoteku_fakturiranja(const app::workspace& ws);

// Mails the file at `path` to `kordatotekamail` (trimmed and stored back)
// through `server` (the invoice mailbox, posluzitelj_racuna of
// slanje_racuna.h):
// subject and text the file's name, from `korsmtpime`, replies to
// `kormail`. Nothing is sent to an empty recipient. `naslov` gets the
// progress ("Šaljem (1/2)" and the name, "Šaljem (2/2)" and the name,
// "Poslano " and the name). The answer is the message for the user when
// the mail could not be built ("(1): ") or sent ("(2): "), followed by the
// last 450 characters of the error; nothing when sent or not to be sent.
std::optional<std::string> posalji_datoteku_fakturiranja(
    app::workspace& ws, const std::string& path, const platform::mail_server& server,
    const std::function<void(const std::string&)>& naslov = {});

}  // namespace invoices
