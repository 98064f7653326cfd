// The voucher header (`tem`) and the voucher kinds.
//
// A journal voucher is one record of `tem`; its postings are the records of
// `promet` that carry the same voucher code `codedok`. The user knows a
// voucher by its number, date, description and kind; the program joins
// everything by the code. Numbers are not unique, and the three closing
// codes ("klase 3-8", "zaključak", "rezultat") are shared by every voucher of
// their closing, so a lookup by code answers for the first such voucher in
// the voucher table's order.
//
// Twenty kinds, named in the settings (`kortt01`..., `kortt01skr`...), each
// with one of eleven behaviours (`korttv01`...) that decides how a new
// voucher of the kind is built and what deleting it undoes.
//
// The voucher table is the data folder's own, also in network mode, so its
// writes have no mirror. Lookups by code go through an order on `codedok`
// that the ledger adds to the open table (`tem_code_tag`).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/dbf/structure.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace ledger {

// One voucher header as read from `tem`.
struct tem {
  uint32_t recno = 0;
  std::string codedok;  // trailing blanks removed
  int64_t brojtem = 0;
  platform::date datumtem;
  std::string imetem;  // as stored, trailing blanks removed
  int64_t vrstatem = 0;
  platform::decimal tduguje, tpotrazuje;
  bool lokot = false;
  bool ps = false;
};

// The fields of the voucher table, found once for reading many headers (a
// field the table lacks reads as empty).
struct tem_fields {
  explicit tem_fields(const platform::dbf::layout& l);
  tem read(const platform::dbf::record_view& r) const;

  int codedok, brojtem, datumtem, imetem, vrstatem, tduguje, tpotrazuje, lokot, ps;
};

// The header of record `recno` of `tem`.
platform::result<tem> read_tem(const app::workspace& ws, uint32_t recno);

// The order the ledger keeps over `tem` by code (key `codedok`).
inline constexpr const char* tem_code_tag = "codedok";
// Adds the order to the open voucher table when it lacks it (after every
// opening of the data set the table is a new one).
platform::status ensure_tem_tags(const app::workspace& ws);

// Inserts header `h` into `tem` (lock and print marks false, the
// opening-balance mark as `h.ps`). An empty code gets a new eight-character
// voucher code, drawn under the voucher table's code guard so that two
// programs making vouchers at once never give two of them one code; with
// `novi_ako_zauzet` so does a code drawn earlier that another header has
// taken since (a new voucher's code is drawn when the dialog opens; a
// ten-character code is replaced by a new one of ten). Returns the header as
// written.
platform::result<tem> upisi_zaglavlje(app::workspace& ws, tem h, bool novi_ako_zauzet = false);

// The undeleted headers whose code is `codedok` (trailing blanks ignored), in
// the voucher table's order (`ws.tables.default_order("tem")`, the number
// descending as the start-up opens it). Empty when none; an empty code names
// no voucher.
platform::result<std::vector<tem>> tem_by_code(const app::workspace& ws,
                                               const std::string& codedok);

// Behaviours of the kinds (`arkortt` positions) that the ledger names: 1
// the header dialog of a plain voucher, 2 and 3 the cash-box runs (whose
// documents a deletion frees); 4 and 9 to 11 the outgoing books 1 to 4, 5 to
// 8 the incoming books 1 to 4.
inline constexpr int ponasanje_obicna = 1;
inline constexpr int ponasanje_blagajna1 = 2;
inline constexpr int ponasanje_blagajna2 = 3;

struct vrsta {
  int broj = 0;
  std::string naziv;     // `korttNN`, trimmed
  std::string skraceno;  // `korttNNskr`, trimmed
  int ponasanje = ponasanje_obicna;
};

// Kind `k` (1 to 20) as the settings name it. A kind outside 1 to 20, or a
// behaviour outside 1 to 11, behaves as behaviour 1.
vrsta vrsta_temeljnice(const settings::record& s, int64_t k);
int ponasanje_vrste(const settings::record& s, int64_t k);

// The word of `kortemnal`: true for "nalog" (2), false for "temeljnica".
bool nalog(const settings::record& s);
// "Temeljnica je zaključana" or "Nalog je zaključan".
std::string poruka_zakljucana(const settings::record& s);
// "Temeljnica 12" or "Nalog 12": the heading of an open voucher (`m.imedok`).
std::string imedok(const settings::record& s, int64_t brojtem);

// The seven lookups. Each reads the tables as they are, leaves every view
// as it was, never counts deleted postings, and matches codes exactly with
// trailing blanks ignored; the postings are counted over the whole posting
// table.
//
// "tem.ura br. 12" / "nalog ura br. 12": the prefix by `kortemnal`, the
// trimmed short name of kinds 1 to 10, " br. " and the number. 100 blanks
// for an empty code and for a code of no voucher.
std::string kojitem(const app::workspace& ws, const std::string& codedok);
// The fixed kind text and the number right-aligned in 10 ("izvod - žiro" +
// "         5"); 100 blanks for an empty code and for a code of no voucher.
std::string kojitem1(const app::workspace& ws, const std::string& codedok);
// The voucher's opening-balance mark; false for no voucher.
bool dalips(const app::workspace& ws, const std::string& codedok);
// How many postings carry the code; -1 without counting when counts are off
// (see counts_made).
int64_t temstavki(const app::workspace& ws, const std::string& codedok);
platform::decimal temduguje(const app::workspace& ws, const std::string& codedok);
platform::decimal tempotrazuje(const app::workspace& ws, const std::string& codedok);
// Debit minus credit; 0 for an empty code; -1 when counts are off.
platform::decimal saldotem(const app::workspace& ws, const std::string& codedok);

// Whether `temstavki` and `saldotem` count. They are turned off only for a
// program run from a network drive with `kormreza` on; this program has no
// drives, runs from its own folder and counts through an order kept in
// memory, so they always count.
bool counts_made(const app::workspace& ws);

}  // namespace ledger
