// The prints of the postings a posting window shows: the voucher print
// "promet.html", with the columns the user ticks, a totals row and the
// balance, and the card-style print "promet1.html", a fixed table with a
// running balance. Both print the rows the calling window has, in its order
// (one voucher's lines, an invoice's, a position's, a card's); a row whose
// debit and credit are both zero is left out and takes no running number,
// while the totals cover every row.
//
// Each print is worked out first (what every cell says) and written after,
// so the figures can be checked without reading HTML. The page writer of
// the voucher print also serves the print of vouchers from-to
// (ispis_popisa.h), which puts several vouchers into one page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/status.h"

namespace ledger {

// Dates in the prints: app::datum_ispisa ("05.03.2019"); the empty date
// shows only its separators ("..").
std::string datum_ispisa(platform::date d);

// What the caller gives the voucher print's head (`m.imedok`, `m.vrstatem`,
// `m.datumtem`): the open voucher's, or the title a card window sets with
// the kind and date of the voucher opened last.
struct zaglavlje_ispisa {
  std::string imedok;
  int64_t vrstatem = 0;
  platform::date datumtem;
};

// The columns of the voucher print, in the order they are printed, each
// ticked by its `korprintpromet*` setting.
enum class stupac_ispisa {
  rb,
  racun,
  naziv_racuna,
  soje,
  poje,
  skom,
  komitent,
  naziv,
  datum,
  napomena,
  ufaifa,
  ifaufa,
  duguje,
  potrazuje,
  pozicija
};
inline constexpr int broj_stupaca_ispisa = 15;

struct stupac_kpromet {
  stupac_ispisa stupac;
  const char* kvacica;  // the tick of `kpromet` ("redni broj")
  const char* naslov;   // the column heading ("r/b")
  bool settings::record::*postavka;
};
const std::vector<stupac_kpromet>& stupci_kpromet();

// The voucher print worked out.
struct ispis_temeljnice {
  struct redak_zaglavlja {
    std::string tekst;
    int velicina = 3;
  };
  std::vector<redak_zaglavlja> zaglavlje;  // the head lines, bold (an empty date: an empty line)
  std::vector<stupac_ispisa> stupci;       // the chosen columns
  std::vector<std::string> naslovi;        // their headings
  std::vector<std::vector<std::string>> redovi;  // one text per chosen column
  platform::decimal duguje, potrazuje;           // of every row, zero ones included
  platform::decimal saldo() const { return duguje - potrazuje; }
};

// The voucher print of postings `recnos` (the caller's rows, in its order).
platform::result<ispis_temeljnice> izracunaj_ispis_temeljnice(const app::workspace& ws,
                                                              const std::vector<uint32_t>& recnos,
                                                              const zaglavlje_ispisa& z);

// `ispistemeljnice`: writes the print into an open page (heads, table,
// "SALDO: ").
void ispistemeljnice(platform::html_page& page, const ispis_temeljnice& i);

inline constexpr const char* ime_ispisa_promet = "promet.html";
inline constexpr const char* ime_ispisa_promet1 = "promet1.html";

// `ispis`: logs "TEMELJNICA.Ispis", writes "promet.html" into the program
// folder (the previous one stays when writing fails) and puts its name into
// `korexcel`. Returns the path; the window then opens it with
// `korpr_kpromet`.
platform::result<std::string> ispis_promet(app::workspace& ws, const std::vector<uint32_t>& recnos,
                                           const zaglavlje_ispisa& z);

// The card-style print worked out.
struct ispis_kartice {
  std::vector<std::string> naslovi;
  std::vector<std::vector<std::string>> redovi;
  int stupac_duguje = 0;  // where the debit, credit and balance columns stand
  platform::decimal duguje, potrazuje;
  platform::decimal saldo() const { return duguje - potrazuje; }
  std::vector<std::string> zaglavlje;  // firm, address, "Konto kartice 2019 - ..."
};

platform::result<ispis_kartice> izracunaj_ispis_kartice(app::workspace& ws,
                                                        const std::vector<uint32_t>& recnos,
                                                        const std::string& imedok);
// The footer amounts of the card print: two decimals after ",", no
// thousands separators ("1234,50").
std::string iznos_podnozja(const platform::decimal& d);

// `ispis1`: logs "TEMELJNICA.Ispis1", writes "promet1.html" and sets
// `korexcel`; the window opens it with `korpr_kpromet1`.
platform::result<std::string> ispis_promet1(app::workspace& ws, const std::vector<uint32_t>& recnos,
                                            const std::string& imedok);

// `kazi` (F2 of the posting grid): the record number of the current posting
// as `zarez` writes it (record 12 shows as "12,00").
std::string kazi(uint32_t recno);

}  // namespace ledger
