// The payment reference ("poziv na broj") of an outgoing invoice: the
// payee's model and reference number that invoices, payment slips, payment
// orders, offers and e-mailed invoices carry so that the firm can match a
// customer's payment to what it charged.
//
// The setting `korpnbo` (1 to 8) picks the scheme; each caller has its own
// small differences (whether the month is part of a scheme, which model it
// writes, which schemes it leaves unset), so the schemes stand in one table
// per caller, written as a row of pieces:
//   P    the partner code read as a whole number (0012 gives 12; a code that
//        does not begin with a digit gives 0)
//   PR   the same, but 0 when the partner is not in the register
//   MM   the month of the invoice date, two digits
//   YY   the last two digits of its year;  Y  its last digit
//   B    the book number `brojkir` (an offer's running number)
//   N    the printed number `brojifa`;  N2  its text up to and including its
//        second "-"
//   E    "-" and the first line's account when that is set, else nothing
//   OIB, RKP (`korrkp`), K (`korkonto`), POZ (`korpnbpozicija`),
//   FIX (`koruispnb`)
//   U    the pupil's code `sifracov`;  NX  the printed number without its
//        dashes (both without any blank)
// and literals made of digits and dashes. Every piece is trimmed of blanks
// and the pieces are joined with nothing between them. The scheme "broj
// fakture - šifra kupca" (4) looks at the dashes in N and has one row for two
// or more, one for exactly one and one for none.
//
// One invoice carries one reference: its print, its slip, its e-invoice and
// the payment orders made from it write it by the print's rules
// (poziv_racuna), the model always the setting `koruismodel`; an offer
// writes schemes 1 and 5 by them too. Schemes 2 and 3 take the account and
// the position from the settings for every caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "invoices/books/kir.h"
#include "platform/date.h"
#include "settings_record/record.h"

namespace invoices {

// Who asks: each caller writes the reference by its own rules.
enum class varijanta {
  ispis_fakture,             // one invoice's print, plain and with the slip
  ispis_raspona,             // a range of invoices, "piši" and the slip buttons
  e_racun,                   // the e-invoice document: as the print
  prijenos_ispis,            // transferred invoices, "ispis faktura"
  prijenos_ispis_uplatnica,  // transferred invoices, the slip layouts
  prijenos_uplatnice,        // transferred invoices, the payment orders "uplatnice"
  prijenos_mail,             // transferred invoices, the e-mail; these four write
                             // what the invoice's own print writes, cut to 22
  prijenos_ucenik,           // transferred invoices, the orders of one bill run's
                             // row (a double click): by the pupil, whatever `korpnbo` says
  ponuda,                    // an offer's print and e-mail
  izlazni_virman,            // payment orders from the book of outgoing invoices: as the print
  ulazni_virman,             // payer's reference of payment orders from incoming
                             // invoices: one scheme, whatever `korpnbo` says
};

// What a reference is made of.
struct ulaz_poziva {
  int korpnbo = 1;
  std::string sifra;       // the partner code `skom`
  bool u_registru = true;  // the partner is in the register
  platform::date datum;    // the invoice (offer) date
  int64_t broj = 0;        // `brojkir`
  std::string brojifa;     // the printed number
  std::string konto;       // the first line's account (`racund1`)
  std::string oib;         // the OIB the caller names (the partner's or the payer's)
  std::string sifracov;    // the pupil's code of an invoice made for a pupil
  std::string korrkp, korkonto, korpnbpozicija, koruismodel, koruispnb;
};

// The settings' part of the input: `korpnbo` (read as a whole number) and
// the five texts.
ulaz_poziva ulaz_iz_postavki(const settings::record& s);
// The settings' part and invoice `k`'s code, date, numbers, first debit
// account and pupil; the OIB is left to the caller.
ulaz_poziva ulaz_za_racun(const kir& k, const settings::record& s);

struct poziv_na_broj {
  std::string model;  // two digits, or what the setting `koruismodel` holds
  std::string broj;   // the reference number, whole (the table's field cuts it)
  // False where the caller's rules set nothing for the scheme (an offer
  // under 6, 7 and 8; a scheme outside 1 to 8): both texts are empty.
  bool postavljen = true;
};

// The payee's model and reference of `u` by `u.korpnbo` as `v` writes them.
// The prints of transferred invoices cut the number to 22 characters; the
// other callers get it whole.
poziv_na_broj poziv(const ulaz_poziva& u, varijanta v);

// The reference invoice `k` carries wherever it is written whole (its print
// and slip, its e-invoice, the payment orders made from it): the print's
// rules over the invoice and the settings `s`, with the partner's own OIB
// `oib` and whether the register holds the partner; the number cut to the
// 22 characters a slip and an order hold, so that all of them say the same.
poziv_na_broj poziv_racuna(const kir& k, const settings::record& s, std::string_view oib,
                           bool u_registru);

// A reference as one text, the e-invoice's payment identifier: "HR", the
// model ("00" when it has none), a blank and the number; "HR99" (payment
// without a reference) when nothing is set.
std::string oznaka_placanja(const poziv_na_broj& p);

}  // namespace invoices
