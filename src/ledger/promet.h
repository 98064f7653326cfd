// The postings (`promet`) of the journal as the ledger reads and writes them.
//
// Reading. A voucher's lines are found through an order the ledger keeps
// over the posting table, `voucher_lines_tag` (the voucher code and the
// deletion mark), which the table engine keeps in step with every write of
// this program, whoever makes it. The count and the totals of every voucher
// come from one pass over the table, kept per open table and in step with
// the writes made through the functions below; any other change to the
// table makes the next use pass over it again (about half a second for a
// million postings).
//
// Writing. Every posting write goes through `ws.tables.promet()`, the
// mirrored table, so that in network mode the shared table in the data
// folder gets the same change with the same line code. A new line code is
// drawn under the table's code guard (data/codes.h) and checked against the
// table, so two programs adding lines to one data folder at once never
// give two lines one code.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/workspace.h"
#include "data/codes.h"
#include "data/mirror.h"
#include "platform/date.h"
#include "platform/dbf/record.h"
#include "platform/dbf/structure.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"

namespace ledger {

// One posting as read from `promet` (texts without trailing blanks).
// What a window over the postings tells, once, when a stored amount of
// `n` of them is not a number: the first such record, counted as 0 there.
inline std::string iznos_nije_broj(uint32_t recno, size_t n) {
  std::string t = "Iznos knjiženja u promet.dbf, zapis " + std::to_string(recno) +
                  ", nije ispravan broj; ovdje se računa kao 0.";
  if (n > 1) t += " Takvih zapisa ima " + std::to_string(n) + ".";
  return t;
}

struct promet {
  uint32_t recno = 0;
  bool deleted = false;
  std::string codepro, codedok;
  int64_t rb = 0;
  platform::decimal erbe;
  platform::date datum;
  std::string racun, imerac, soje, poje, skom, komitent, pozicija, naziv, napomena;
  platform::decimal duguje, potrazuje;
  int64_t vrstakur = 0, ufaifa = 0, ifaufa = 0;
  std::string codekur, codekir, brfakture, codebl, veza;
};

// Field positions of an open posting table, found once for loops.
class promet_fields {
 public:
  explicit promet_fields(const platform::dbf::layout& l);
  promet read(const platform::dbf::record_view& r) const;

 private:
  int codepro, codedok, rb, erbe, datum, racun, imerac, soje, poje, skom, komitent, pozicija, naziv,
      napomena, duguje, potrazuje, vrstakur, ufaifa, ifaufa, codekur, codekir, brfakture, codebl,
      veza;
};

inline constexpr const char* voucher_lines_tag = "temstavke";
// Adds the order to the open posting table when it lacks it.
platform::status ensure_promet_tags(const app::workspace& ws);

// Count and totals of a voucher's undeleted postings.
struct zbroj {
  int64_t stavki = 0;
  platform::decimal duguje, potrazuje;
  platform::decimal saldo() const { return duguje - potrazuje; }
};

// Record numbers of the postings that carry `codedok` (trailing blanks
// ignored), in record order; deleted ones only with `deleted_too`.
platform::result<std::vector<uint32_t>> voucher_lines(const app::workspace& ws,
                                                      const std::string& codedok,
                                                      bool deleted_too = false);
// The voucher's postings, read, in record order.
platform::result<std::vector<promet>> read_voucher(const app::workspace& ws,
                                                   const std::string& codedok,
                                                   bool deleted_too = false);
// Count and totals of one voucher.
platform::result<zbroj> voucher_totals(const app::workspace& ws, const std::string& codedok);
// Count and totals of each voucher code of `codes` (trailing blanks
// ignored), in their order: the counts of a list of vouchers, from one pass
// over the postings. A code no undeleted posting carries has none.
platform::result<std::vector<zbroj>> voucher_totals(const app::workspace& ws,
                                                    const std::vector<std::string_view>& codes);
// Makes the counts and totals of every voucher ready (the pass over the
// postings when they are not ready yet), for a later voucher_totals to take
// at once. Touches nothing but the postings and their counts: it may run
// on a thread of its own while another reads other tables.
platform::status prepare_voucher_totals(const app::workspace& ws);
// What the voucher list tells once when the pass behind the totals counted
// a stored amount that is not a number as 0 (iznos_nije_broj); empty when
// none was.
platform::result<std::string> voucher_totals_warning(const app::workspace& ws);

// Takes the code guard of the posting table `t` and gives `r` a new line
// code of ten characters, checked against the table. The guard is held
// until `r` is written, so no other program gives the code meanwhile.
platform::result<std::unique_ptr<data::code_guard>> new_line_code(app::workspace& ws,
                                                                  platform::dbf::table& t,
                                                                  platform::dbf::record& r);

// Appends posting `r` through the mirror. An empty `codepro` gets a new
// line code of ten characters first, drawn under the code guard. Returns
// the record number in the table readers use.
platform::result<uint32_t> insert_posting(app::workspace& ws, platform::dbf::record& r,
                                          const data::mirror_texts& texts = data::mirror_insert);
// Appends the postings `rows` in their order, each as insert_posting does,
// a part at a time (dbf::table::append_part): the new line codes of a part
// (for rows whose `codepro` is empty) drawn under one hold of the code
// guard, and its records written together. In network mode each posting
// goes in alone as insert_posting writes it: the shared table takes them
// one by one through the mirror, and a code drawn for a posting it does not
// hold yet would look free there to another workstation drawing meanwhile.
// `ahead`, when given, is told the
// number of each row before it is written: before its part, with every
// posting of the parts before it written (in network mode before the row
// itself, with every row before it written). Stops at the first posting
// that cannot be written; those before it stay, and `written` tells how
// many they are. `sufiksi`, when given, holds a text for each row, put
// after the new line code drawn for it (the invoice vouchers mark their VAT
// lines with "01").
platform::status append_postings(app::workspace& ws, std::span<platform::dbf::record> rows,
                                 size_t& written, const std::function<void(size_t)>& ahead = {},
                                 const data::mirror_texts& texts = data::mirror_insert,
                                 std::span<const std::string> sufiksi = {});
// Appends the postings `rows` in their order, as append_postings does,
// or none of them, as one whole write (data/whole_write.h) that the user
// knows as `what` ("stavke temeljnice „<codedok>“" when empty): when one
// cannot be written the ones before it are taken back, and after a crash
// the next opening takes them back. Returns how many were written.
platform::result<size_t> insert_postings(app::workspace& ws,
                                         std::vector<platform::dbf::record>& rows,
                                         std::string what = {});
// Writes the changed fields of `r` through the mirror.
platform::status write_posting(app::workspace& ws, platform::dbf::record& r,
                               const data::mirror_texts& texts = data::mirror_change);
// Stamps `r` (a posting) as deleted for `razlog`: the date and time
// (`datdel`, `timdel`), the reason (`stodel`) and the user (`tkodel`),
// and sets its deletion mark; the caller writes it (write_posting). The
// restore window lists it like any deleted posting of its voucher.
platform::status zigosaj_brisanje(const app::workspace& ws, platform::dbf::record& r,
                                  std::string_view razlog);
// Sets the deletion mark of a posting (no deletion stamp) through the mirror.
platform::status remove_posting(app::workspace& ws, uint32_t recno,
                                const data::mirror_texts& texts = data::mirror_delete);

// What the mirror has to say since the last call ("Greška 8." ...): the
// messages the window shows, with the stop icon, until the user closes them.
std::vector<std::string> mirror_messages(app::workspace& ws);

// Network mode: applies `change` to every undeleted line of voucher
// `codedok` in the shared posting table itself, the lines other
// workstations added since this copy was made included (the mirror reaches
// only the lines this copy has). Nothing without network mode, for an empty
// code, or when the shared file is missing (the mirror has said so).
platform::status sweep_shared(
    app::workspace& ws, const std::string& codedok,
    const std::function<platform::status(platform::dbf::record&)>& change);

}  // namespace ledger
