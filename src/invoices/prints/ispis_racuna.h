// What the invoice prints compute before a layout draws: one invoice from
// its lines window ("piši" and the print with the payment slip) and a range
// of the book's invoices ("piši" as one RTF document, the two slip prints
// as one PDF document).
//
// Each print fills one `podaci_fakture` per invoice from the invoice, its
// customer, its lines and the settings: the VAT bases and amounts by rate,
// the amount to pay, the customer's debt and its sentence, the payment
// reference and, for the slips, the HUB-3 payload. The writes a print makes
// on the invoice (the debt, the payload and its picture, the marks of a
// range) go through the book's mirror like every other write to the book.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/fakture.h"
#include "invoices/books/kir.h"
#include "invoices/prints/podaci_fakture.h"
#include "platform/hub3.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

// Reads invoice `recno` of the book, lets `f` change it and writes it back
// through the book's mirror (data/mirror.h), quietly: the writes the prints
// and the mailings make on an invoice.
platform::status promijeni_kir(app::workspace& ws, uint32_t recno,
                               const std::function<void(kir&)>& f);

// The VAT values and the lines' total of `stavke` into `v`: with q the
// quantity, or 1 at quantity 0, a line's base is cijenabp × q to the cent
// and its VAT its total less that base; the bases at 0, 5, 13, 25 % and any
// other rate, the VAT at 5, 13, 25 % and any other rate but 0.
// `zanaplatu` and `zaplatiti` become the sum of the lines' totals.
void pdv_vrijednosti(const std::vector<stavka_fakture>& stavke, podaci_fakture& v);

// Which print the debt is for: the one invoice of the lines window (the
// debt at the invoice date), or the range's "piši" and slip buttons (the
// balance before the invoice date, the invoice itself not counted).
// The invoices of a pupils' bill run print the debt stored on them:
// `prijenos_pisi` the plain invoice, `prijenos_uplatnica` the slip layouts,
// whose sentence says "(ne uključujući ovaj račun)" of a debt.
enum class ispis_duga { racun, raspon_pisi, raspon_uplatnica, prijenos_pisi, prijenos_uplatnica };

// "Prema našoj računovodstvenoj evidenciji na dan " + the date + the tail
// for a debt (above 0), none (0) or an overpayment (below 0, with its
// minus); the slips of a range say "(ne uključujući ovaj račun)". The
// prints of a bill run address the customer as "Vaš" and their slips
// leave the invoice out of a debt only.
std::string recenica_duga(const platform::decimal& dug, const platform::date& datum,
                          ispis_duga i);

// The debt `dug` applied to `v` (whose `zaplatiti` holds the lines' total)
// by the print's rule; `uvecaj` is `koruvecajukupniiznos`, `upisi` the
// range's "upiši iznos dugovanja / preplate" (`korupizdug`, read by the
// range's "piši" only):
// - racun: with `uvecaj` a debt above 0 is added and labelled "iznos
//   dugovanja", anything else labelled "iznos preplate"; without it the
//   sentence is printed instead;
// - prijenos_pisi, prijenos_uplatnica: as racun, with their sentence;
// - raspon_pisi: a balance above 0 is added with `uvecaj`; the label is
//   "iznos dugovanja" above 0, else "iznos preplate"; the sentence and the
//   debt only with `upisi`;
// - raspon_uplatnica: as raspon_pisi, but a balance of 0 counts as a debt
//   and the sentence is always printed.
void primijeni_dug(podaci_fakture& v, const platform::decimal& dug, ispis_duga i, bool uvecaj,
                   bool upisi = true);

// The payment purpose as the one-invoice print shows it: every "()"
// removed, then every occurrence of the customer's second name line when
// the payer's OIB is empty, or of the payer's first name line otherwise
// (both trimmed first; an empty one removes nothing).
std::string ocisti_svrhu(std::string_view svrha2, std::string_view komitent1,
                         std::string_view platitelj1, std::string_view pl_oib);

// The customer of an invoice as the prints read it from the register;
// empty texts and `u_registru` false when no partner has the code.
struct kupac_racuna {
  bool u_registru = false;
  std::string komitent, komitent1, komitent2, adresa, kbr, zip, mjesto, oib, platitelj1, pl_oib,
      napomena;
};
platform::result<kupac_racuna> kupac_za_racun(const app::workspace& ws, std::string_view skom);

// The payer's street line of the slip: the customer's street and house
// number (once).
std::string ulica_platitelja(const podaci_fakture& v);

// The HUB-3 data of invoice `v`: the customer pays the firm `k` (the
// settings, or the letterhead the print read of them, `firma_fakture`)
// the amount to pay (none when it is negative) with the invoice's model
// and reference and the description `opis`, in the currency of the
// business year. Each party's street stands on its own line and its postal
// code with its place on the next (adresa.h), so that no line is cut in
// the middle of an address.
template <class Firma>
platform::hub3_podaci hub3_racuna(const podaci_fakture& v, const Firma& k, std::string_view opis);
extern template platform::hub3_podaci hub3_racuna(const podaci_fakture&, const settings::record&,
                                                  std::string_view);
extern template platform::hub3_podaci hub3_racuna(const podaci_fakture&, const firma_fakture&,
                                                  std::string_view);

// The output files in `folder`: "racun" + the printed number made safe for
// a file name + a new unique name + ".pdf"; "racuni" + a new unique name +
// ".rtf".
std::string ime_pdf_racuna(platform::env& e, const std::string& folder, std::string_view brojifa);
std::string ime_rtf_raspona(platform::env& e, const std::string& folder);

// One invoice of the lines window, `codekir` of the book shown.
enum class ispis_jednog { pisi, uplatnica };
struct racun_za_ispis {
  podaci_fakture v;
  // The invoice has no lines: "Račun nema stavaka." is shown and nothing is
  // drawn, neither the invoice nor its slip (whose barcode is not made).
  bool bez_stavki = false;
  // The customer's e-mail address (the mail of "pošalji na e-mail kupca").
  std::string mail;
  // The barcode picture of the slip print (`alink`); empty: none.
  std::string slika_barkoda;
};
inline constexpr std::string_view nema_stavki = "Račun nema stavaka.";

// Prepares invoice `codekir` for print `i`; `naslov` is the title of the
// lines window (`m.imedok`, the subject of the mail). "piši" computes the
// debt at the invoice date and stores it in `iznosdug`; the slip print
// reads the stored debt, turns `korbarcode` on and stores the HUB-3
// payload in `datafield` and the path of its picture (written into the
// program folder) in `alink`. not_found when the book shown has no such
// invoice.
platform::result<racun_za_ispis> pripremi_racun(app::workspace& ws, std::string_view codekir,
                                                ispis_jednog i);

// "vrijeme:" or "šifra operatera:" left changed: the invoice's `vrifi` or
// `soper`. False (nothing said) when the book shown has no such invoice.
platform::result<bool> upisi_zig(app::workspace& ws, std::string_view codekir, bool vrijeme,
                                 std::string_view tekst);

// The range print: the invoices of the book shown whose book number lies
// in `od` .. `do_` (both included), in the list order `korporkir`.
platform::result<std::vector<uint32_t>> racuni_raspona(app::workspace& ws, int64_t od,
                                                       int64_t do_);

enum class ispis_raspona { pisi, uplatnica };

// What a range prints: its invoices with lines, in list order, and the book
// numbers of those left out because they have none.
struct raspon_za_ispis {
  std::vector<podaci_fakture> racuni;
  std::vector<int64_t> bez_stavki;
};

// What the window tells of the invoices left out: "Račun 3 nema stavaka.",
// "Računi 3, 7 nemaju stavaka i nisu ispisani."; empty when none was.
std::string poruka_bez_stavaka(const std::vector<int64_t>& brojevi);

// The marking pass and the preparation of every invoice of the range, in
// list order. An invoice without lines loses its mark `selekt` and is not
// printed (no amount of 0,00, no slip carrying only the debt): neither its
// debt nor a barcode is stored for it. "piši" gives an invoice without a
// code a new 8-character one and stores the balance in `iznosdug` only with
// `korupizdug`, the slips always store it and, with `korbarcode`, the
// payload and its picture. `napredak` is told each invoice's caption
// ("Ispisujem 12 pripremam...") before it is prepared.
platform::result<raspon_za_ispis> pripremi_raspon(
    app::workspace& ws, const std::vector<uint32_t>& racuni, ispis_raspona i,
    const std::function<void(const std::string&)>& napredak = {});

// The prints of the invoices of a pupils' bill run ("piši izlazni
// račun"): the plain invoice `faktura1` or one of the four layouts with the
// payment slip.
enum class ispis_prijenosa { faktura1, uplatnica };

// Prepares invoices `racuni` (record numbers of the book shown, in the
// order they print) for print `i`, in that order. An invoice without a code
// is given a new 8-character one first. Each gets the stored debt
// (`iznosdug`) with its sentence or label, the payment reference every
// print of the invoice carries, and, with `korbarcode`, the HUB-3 payload:
// the plain invoice one per line (the line's name and the purpose as its
// description, the picture "bar417.png" rewritten for every line), the
// slips one on the invoice (the first line's name and the purpose; the
// payload in `datafield`, the picture "c_bar" + code + ".png" in `alink`).
// `korprintsvrha2` is switched off. `napredak` is told each invoice's
// `imedok` before it is prepared.
platform::result<std::vector<podaci_fakture>> pripremi_prijenos(
    app::workspace& ws, const std::vector<uint32_t>& racuni, ispis_prijenosa i,
    const std::function<void(const std::string&)>& napredak = {});

// The e-mail of invoice `recno` of a pupils' bill run, rendered by
// `faktura2`: its own reference, no debt added to the amount to pay, the
// debt refreshed at the invoice date (postings linked to invoices due later
// left out), stored in `iznosdug` and told in its sentence; with
// `korbarcode` the payload on the invoice (the note as its description)
// and its picture. An invoice without lines is only marked so: neither its
// debt nor a barcode is stored. `printaj6` is cleared.
struct racun_za_slanje {
  podaci_fakture v;
  bool bez_stavki = false;
  std::string slika_barkoda;  // the picture's path; empty: none made
};
platform::result<racun_za_slanje> pripremi_za_slanje(app::workspace& ws, uint32_t recno);

// "izlazni račun " + book number + "(" + the gross amount right-aligned in
// 15 characters with two decimals + ")kn" (the year's currency sign).
std::string imedok_prijenosa(const kir& k);

}  // namespace invoices
