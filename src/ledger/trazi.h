// Finding a voucher by number or by date, and the picker among several
// hits.
//
// A hit names its voucher by record and code, so the picker reaches the
// voucher chosen even when two vouchers share a number.
#pragma once

#include <string>
#include <vector>

#include "app/workspace.h"
#include "ledger/tem.h"

namespace ledger {

// What was searched last (`trazi03`, `trazi04`); the search window shows it
// again.
struct pretraga {
  int64_t trazi03 = 0;
  platform::date trazi04;
};

// One row of `artrazi`.
struct pogodak {
  std::string tekst;  // the number right-aligned in 10, a blank, the date
  int64_t brojtem = 0;
  uint32_t recno = 0;
  std::string codedok;
};

inline constexpr const char* nema_pronadjenih = "Nema pronađenih.";

// `trazi1`: among all vouchers, whatever kind the list shows, ordered by
// number: those numbered `trazi03` when it is not 0, else those dated
// `trazi04` when it is not empty, else those numbered 0. No hit: the window
// says `nema_pronadjenih`; one: it goes there (polozaj); several: the
// picker `trazi2tem` with the first row chosen.
platform::result<std::vector<pogodak>> trazi1(const app::workspace& ws, const pretraga& p);

// The record of `tem` the list moves to for a hit: the voucher itself when
// the list's restriction shows it, else the first voucher the list shows
// (0 when it shows none).
platform::result<uint32_t> polozaj(const app::workspace& ws, const pogodak& hit);

}  // namespace ledger
