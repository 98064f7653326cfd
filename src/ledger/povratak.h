// Restoring deleted postings of the open voucher ("povratak brisanih").
//
// The restore window lists the voucher's postings that carry the deletion
// mark, whatever deleted them, and clears the mark of the one chosen. The
// restored posting's invoice gets its paid state worked out again from the
// live postings (brisipromet.h), so restoring one payment of an invoice paid
// several times adds exactly that payment back; its cash-box document is
// marked taken over again. A locked voucher restores nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "ledger/otvori.h"
#include "platform/status.h"

namespace ledger {

inline constexpr const char* nema_pobrisanih = "Nema pobrisanih.";

// The deleted postings of voucher `codedok` in record order.
platform::result<std::vector<uint32_t>> pobrisane_stavke(const app::workspace& ws,
                                                         const std::string& codedok);

// What opening the restore window gives: a message instead of the window
// (the lock message, `nema_pobrisanih`), or the rows it lists.
struct otvaranje_povratka {
  std::string poruka;
  std::vector<uint32_t> stavke;
};
// `povratakbrisanih` for the open voucher `o`.
platform::result<otvaranje_povratka> povratakbrisanih(const app::workspace& ws,
                                                      const otvorena_temeljnica& o);

struct ishod_povratka {
  std::string poruka;  // the lock message: nothing was restored
  bool vraceno = false;
  std::vector<uint32_t> stavke;     // the deleted postings left to list
  std::vector<std::string> poruke;  // the mirror's, for the stop icon
};
// `povratakbrisanih1`: restores the deleted posting `recno` of the open
// voucher (mirrored), logs "POVRATAK BRISANIH.", and brings its invoice and
// cash-box document in line. A posting that is not a deleted posting of
// the voucher is refused (invalid_input).
platform::result<ishod_povratka> povratakbrisanih1(app::workspace& ws, const otvorena_temeljnica& o,
                                                   uint32_t recno);

}  // namespace ledger
