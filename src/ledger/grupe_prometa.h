// Debits and credits of postings summed by group in one pass.
//
// The opening-balance and closing vouchers are built from balances: of an
// account, of an account and partner, of an account, unit and position, of
// one invoice on one account. Each build reads its posting table once,
// block by block; the kind's grouping names the group every live posting
// counts in (or none), and the rows of the voucher are written from the
// sums of the groups, never from a selection of the postings per group. So
// each posting counts in exactly one group, and a million postings cost one
// read of the table whatever the number of groups.
//
// Codes are compared as the table stores them (trailing blanks removed);
// the groups come back in ascending order of account, then partner, unit,
// invoice number, position and book, as stored bytes compare, which is the
// order of the posting table's account order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/structure.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace ledger {

// The voucher code of the card closing ("zatvaranje kartica"), whose
// postings the opening balances leave out; the other two closing codes.
inline constexpr const char* kod_zakljucak = "zaključak";
inline constexpr const char* kod_klase_3_8 = "klase 3-8";
inline constexpr const char* kod_rezultat = "rezultat";

// A partner code that begins with this is a payroll code: the opening
// balances by partner and the card closing put its postings with those
// without a partner.
inline constexpr const char* prefiks_place = "plaće";

class citac_grupa;

// One live posting as a grouping sees it: the stored codes (trailing blanks
// removed, in the table's code page) and the invoice link. A field the
// table lacks reads empty or 0.
class stavka_grupe {
 public:
  std::string_view racun() const { return text(f_racun_); }
  std::string_view skom() const { return text(f_skom_); }
  std::string_view soje() const { return text(f_soje_); }
  std::string_view pozicija() const { return text(f_pozicija_); }
  int64_t vrstakur() const { return whole(f_vrstakur_); }
  int64_t ufaifa() const { return whole(f_ufaifa_); }
  int64_t ifaufa() const { return whole(f_ifaufa_); }
  // The posting belongs to the card closing ("zaključak").
  bool zakljucak() const;
  // The partner code is a payroll code ("plaće...").
  bool placa() const;

 private:
  friend class citac_grupa;
  std::string_view text(int f) const { return f < 0 ? std::string_view() : r_.raw_text(f); }
  int64_t whole(int f) const;

  platform::dbf::record_view r_;
  int f_codedok_ = -1, f_racun_ = -1, f_skom_ = -1, f_soje_ = -1, f_pozicija_ = -1,
      f_vrstakur_ = -1, f_ufaifa_ = -1, f_ifaufa_ = -1;
  std::string_view zakljucak_, place_;
};

// The group a posting counts in: the codes it is grouped by (the others
// left empty) and, where the kind groups by invoice, the invoice number and
// book. The views may point into the posting.
struct kljuc_grupe {
  std::string_view racun, skom, soje, pozicija;
  int64_t broj = 0, knjiga = 0;
};

// Fills `k` for posting `s` and says whether it counts at all. The pass
// shares the table among a few threads, so a grouping is called from
// several at once: it reads the posting and what it was made with, and
// writes nothing but `k`.
using grupiranje = std::function<bool(const stavka_grupe& s, kljuc_grupe& k)>;

// A group with its sums; codes in UTF-8.
struct grupa {
  std::string racun, skom, soje, pozicija;
  int64_t broj = 0, knjiga = 0;
  platform::decimal duguje, potrazuje;
  platform::decimal saldo() const { return duguje - potrazuje; }
};

// Which groups come back: every group a posting counted in, or only those
// whose debits and credits differ (the rows of a voucher built from
// balances).
enum class koje_grupe { sve, sa_saldom };

// One pass over the live postings of `t` with grouping `g`. invalid_input
// naming the table when it lacks `racun`, `duguje` or `potrazuje`; damaged
// naming the record when an amount cannot be read (nothing is summed then;
// the first such record of the table). `threads` > 0 asks for that many
// workers, for the tests.
platform::result<std::vector<grupa>> zbroji_po_grupama(platform::dbf::table& t, const grupiranje& g,
                                                       koje_grupe koje = koje_grupe::sve,
                                                       int threads = 0);

}  // namespace ledger
