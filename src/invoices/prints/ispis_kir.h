// The three prints of the book of outgoing invoices, started from its print
// dialog "IZLAZNI RAČUNI":
// - "ispis knjige", the statutory book of issued invoices with the VAT
//   base and tax by rate, "knjiga_izlaznih_racuna.html";
// - "ispis sa stanjem", what was paid of each invoice, split into base and
//   VAT, with the payments, "knjiga_izlaznih_racuna_sa_stanjem.html";
// - "ispis kontiranja", the posting lines of each invoice,
//   "knjiga_izlaznih_racunaoje.html".
//
// Which invoices: those of the book shown, in the book's order, that pass
// the basis (`korpobrdat`: 1 the book numbers, 2 the invoice date, 3 the
// date paid: `placdat` with the paid state kept by hand, the date of the
// last payment `plado` with the state from the ledger), the customer and
// the paid state ("samo nezatvoreni računi" for the first two prints; the
// third takes `kornepl123`, the choice of the incoming book's dialog).
//
// The statutory book on basis 3 with the state from the ledger lists the
// invoices the customers paid in the period instead: every number that a
// credit on a customers' account (`korkontokupci` and longer) in the
// period names, in ascending order, a number the book does not hold being
// an invoice of last year (the number less (year − 2001) × 10000 in last
// year's book, `korputlane`).
//
// Only postings of the book shown count, book 1 with those of book 0: the
// paid column, the list of the period, the payments of an invoice. A
// posting of another book pays an invoice of that book.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/ispis.h"
#include "invoices/books/kir.h"
#include "invoices/books/stavke_fakture.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

inline constexpr const char* ime_knjige_kir = "knjiga_izlaznih_racuna.html";
inline constexpr const char* ime_knjige_kir_sa_stanjem = "knjiga_izlaznih_racuna_sa_stanjem.html";
inline constexpr const char* ime_kontiranja_kir = "knjiga_izlaznih_racunaoje.html";

// `korpobrdat` 3 of the outgoing book: by the date paid.
inline constexpr int64_t po_datumu_placanja = 3;

// The choices of the print dialog, gathered once per print.
struct izbor_ispisa_kir {
  int64_t knjiga = 1;   // the book shown, 1 to 4
  int64_t poredak = 1;  // `korporkir`
  int64_t korpobrdat = po_brojevima;
  int64_t brojod = 1, brojdo = 0;
  platform::date datod, datdo;
  bool kornepl = false;                // "samo nezatvoreni računi"
  int64_t kornepl123 = svi_racuni;     // of the incoming book's dialog
  std::string korskom;                 // the whole entry of the customer list
  bool korbeznapomene = false;         // "bez napomene"
  int korcrte = 2;
  int64_t korsaldokir = 2;
  std::string korkontokupci = "1200";
  std::string korracpdv = "2400", korracobavezapdv = "23921";
  std::string korputlane;
  int64_t godina = 2019;  // `korgodina`
};

// The choices as the workspace holds them: the settings and the period,
// with the print dialog's book numbers `brojod`, `brojdo`.
izbor_ispisa_kir izbor_kir_iz(const app::workspace& ws, int64_t brojod, int64_t brojdo);

// The VAT split of one invoice: the amount not taxed and the base and tax
// at 5, 13 and 25 %.
struct rerad_pdv {
  platform::decimal neoporezivo;
  std::array<platform::decimal, 3> osnovica, porez;
};
// From the header: category 2 the 13 % columns, 3 the 25 % columns, each
// the gross less the VAT and the VAT; any other category leaves the gross
// less the VAT untaxed. An invoice above zero with an item line whose total
// is not zero is split by its lines instead: the untaxed amount the totals
// at rate 0, per rate the base the sum of quantity × price rounded to the
// cent line by line and the tax the totals less those bases. A line at
// another rate counts in no column. A credit note always takes the header.
rerad_pdv rerad_kir(const platform::decimal& svotaifa, int64_t pdv,
                    const platform::decimal& porez23, const std::vector<iznosi_stavke>& stavke);

// The base and VAT of the paid amount `placeno` of an invoice of gross
// `svotaifa` with VAT `porez23`: paid less than the gross, the VAT share
// `porez23` × paid ÷ gross rounded to the cent (0 for a zero gross) and
// the rest base; otherwise the gross less the VAT and the VAT.
struct placeni_dio {
  platform::decimal osnovica, pdv;
};
placeni_dio placeni_dio_kir(const platform::decimal& svotaifa, const platform::decimal& porez23,
                            const platform::decimal& placeno);

// Each writes its page in the program folder and names it in `korexcel`;
// the page's path. Nothing of the book is written. Errors of the tables
// and of the page's folder as they come, the earlier page then staying;
// last year's folder missing or unreadable only leaves last year's rows
// without an invoice.
platform::result<std::string> ispis_knjige_kir(app::workspace& ws, const izbor_ispisa_kir& iz);
platform::result<std::string> ispis_sa_stanjem_kir(app::workspace& ws,
                                                   const izbor_ispisa_kir& iz);
platform::result<std::string> ispis_kontiranja_kir(app::workspace& ws,
                                                   const izbor_ispisa_kir& iz);

}  // namespace invoices
