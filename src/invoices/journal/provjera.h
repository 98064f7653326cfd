// The checks of the invoice books against the general ledger.
//
// "provjera" of either book finds the invoices of the book shown, dated in
// a period, whose postings lack what the voucher from invoices writes for
// their lines (noviizkur.h, noviizkir.h): the expected amount of a line's
// side is exactly the amount the voucher's row for it carries, so an
// incoming invoice's supplier line expects the net with the invoice's VAT,
// and an outgoing invoice's revenue line its net after its share of the
// VAT. Postings are those linked to the invoice by number and book
// (knjizenja_racuna.h), gathered for the whole period in one pass.
//
// - Incoming book: a side is tested when its account is at least as long as
//   the voucher's minimum (`korminnivo`) and begins with "1" or "2". It is
//   in order when the sum of the linked postings on its account and unit
//   equals the expected amount, or one single such posting does (so an
//   invoice posted twice passes). The partner is not compared.
// - Outgoing book: a side is tested when its account is longer than three
//   characters. It is in order when one linked posting has its account,
//   the expected amount on its side, the line's unit (unless "bez provjere
//   jedinica") and, where the voucher writes the customer (class 1, class 2
//   with `kork2ufif`), the invoice's partner.
//
// An invoice with an amount that no posting links at all is wrong in either
// book: no voucher posted it, whatever its lines hold.
//
// The invoices found wrong go into "greske.html", each once in the order
// found, with their lines and every posting linked to them (the outgoing
// book: every posting carrying the invoice's key, its VAT posting too);
// with none, the page says "sve je uredno prebačeno". The list of wrong
// invoices is kept in memory.
//
// "provjeri jedinice (zaduženje - plaćanje)" (`provjerioj`) compares, for
// every paid incoming invoice of the book shown (`placenoufa`), each line
// with an amount and a unit with the debits linked to the invoice on the
// line's credit account under that unit, and lists the lines that differ in
// "greskeoj.html". Like is compared with like: the line's charge with its
// VAT (kur.h `sa_pdv`), which is what a payment of the invoice from a
// voucher settles on the line, against those gross payments; the item's
// " d:" is that charge.
//
// Amounts are compared exactly; accounts and units without their blanks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/status.h"

namespace invoices {

inline constexpr const char* ime_greske = "greske.html";
inline constexpr const char* ime_greskeoj = "greskeoj.html";

// What the book window's status line reads while a check examines invoice
// `broj` ("Provjeravam fakturu " and the number right-aligned in ten), and
// once it is done.
std::string poruka_provjere(int64_t broj);
inline constexpr const char* provjera_zavrsena = "Provjera završena.";

// The choices of the dialog "provjera" and the book window's state.
struct izbor_provjere {
  int64_t knjiga = 1;   // the book shown
  int64_t poredak = 1;  // the book's order
  platform::date datod, datdo;  // the period, both days included
  platform::date datisp;        // the date at the page's foot
  int korcrte = 2;
  bool bez_jedinica = false;  // outgoing: `korprobezoj`
};

// The choices as the workspace holds them for the incoming or the outgoing
// book.
izbor_provjere izbor_provjere_kur(const app::workspace& ws);
izbor_provjere izbor_provjere_kir(const app::workspace& ws);

// Called with the number of each invoice as it is examined.
using tijek_provjere = std::function<void(int64_t broj)>;

struct ishod_provjere {
  std::string put;                  // the page written
  std::vector<std::string> greske;  // the keys of the invoices found wrong
};

// The checks: write the page in the program folder and name it in
// `korexcel`. Errors of the tables and of the page's folder as they come
// (the earlier page then stays); a damaged amount names its record.
platform::result<ishod_provjere> provjeri_kur(app::workspace& ws, const izbor_provjere& iz,
                                              const tijek_provjere& tijek = {});
platform::result<ishod_provjere> provjeri_kir(app::workspace& ws, const izbor_provjere& iz,
                                              const tijek_provjere& tijek = {});

// One item of the unit check's list.
struct greska_jedinice {
  int64_t brojkur = 0;
  std::string soje, skom, racun;
  platform::decimal iznos, placeno;
  platform::date datumufa;
};
struct ishod_provjere_jedinica {
  std::string put;
  std::vector<greska_jedinice> stavke;
};

// `provjerioj` over the whole of book `knjiga` in order `poredak`.
platform::result<ishod_provjere_jedinica> provjerioj(app::workspace& ws, int64_t knjiga,
                                                     int64_t poredak,
                                                     const tijek_provjere& tijek = {});

}  // namespace invoices
