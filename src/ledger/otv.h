// The open-items engine `otv`: which partner items are still open on a
// cut-off date, left one row per open item in the work table `traziotv1`.
//
// An item is an invoice of either book, or another partner posting, on an
// account of class 1 (receivables: opened by a debit, closed by credits),
// class 2 (liabilities: opened by a credit) or class 9 (as class 2). The
// engine takes the partner postings of those classes dated up to the
// cut-off, pairs invoices with their payments by the invoice links, by
// exact amounts, by running balances and by equal and opposite pairs, and
// keeps what is not settled (otv_prolazi.h holds the passes).
//
// The postings are read as the program holds them open (the local copy in
// network mode): the rows, the ledger sums and the searches for payments
// all come from that one pass over them. The engine writes nothing into the
// postings; which postings a run consumed is kept in memory for the run.
//
// The work table has every field of `promet` but the two amounts, which
// become the open debit `dugotv` and the open credit `pototv` (N(15,2)),
// and `promet`'s index orders but the two on the amounts. Each run makes a
// new one under a fresh unique name in this program's own working folder,
// opens it exclusively and leaves it open under the alias "traziotv1"; the
// table of the run before is closed and its file removed. Its rows are the
// open items in the order they were found; no order is set.
//
// Callers: the posting window's "otvorene stavke" (then the closing window,
// ktraziotv.h), the partner cards with only open items, the statements of
// open items and the reminders (one partner each), and the OPZ-STAT-1 fill.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace ledger {

class otv_priprema;

struct otv_ulaz {
  // One partner's code (`korsamojedanskom`); empty for all partners.
  std::string korsamojedanskom;
  // The cut-off (`kordatdo`): only postings dated on or before it count. An
  // empty date takes every posting. A posting without a date counts as
  // dated before any cut-off.
  platform::date kordatdo;
  // `disablegrid`: for a run over all partners the open posting window's
  // grid is disabled first, through `onemoguci_mrezu` (the caller enables
  // it again).
  bool disablegrid = false;
  std::function<void()> onemoguci_mrezu;
  // Postings and books read once for many runs of one partner each (see
  // pripremi_otv); null: the run reads them itself.
  std::shared_ptr<const otv_priprema> priprema;
};

// What a run of one partner reads, read once for the runs of a print that
// writes a letter per partner: the partner postings of classes 1, 2 and 9
// of the partners named, copied in the fields the engine reads, and the
// invoice books. A run given it reads neither the postings nor the books;
// it stands for the tables as they were when it was made, so it lives no
// longer than the print (which writes none of them).
class otv_priprema {
 public:
  ~otv_priprema();
  otv_priprema(const otv_priprema&) = delete;
  otv_priprema& operator=(const otv_priprema&) = delete;

 private:
  friend platform::result<std::shared_ptr<const otv_priprema>> pripremi_otv(
      app::workspace&, const std::vector<std::string>&);
  friend struct otv_pristup;
  otv_priprema();
  struct podaci;
  std::unique_ptr<podaci> p_;
};

// Reads the postings of the partners `komitenti` (codes as UTF-8; blanks
// at the ends do not count) and the books, for runs with
// `korsamojedanskom` one of them. A run for another partner reads the
// postings as usual. Errors: those of the postings and the books.
platform::result<std::shared_ptr<const otv_priprema>> pripremi_otv(
    app::workspace& ws, const std::vector<std::string>& komitenti);

// `korsamojedanskom` and `kordatdo` of the settings.
otv_ulaz otv_iz_postavki(const app::workspace& ws);

// One row of the work table (texts UTF-8 without trailing blanks).
struct otvorena_stavka {
  uint32_t recno = 0;  // in the work table
  std::string codepro, codedok;
  platform::date datum;
  std::string racun, skom, komitent, soje, pozicija, naziv, napomena;
  std::string codekur, codekir, brfakture;
  int64_t vrstakur = 0, ufaifa = 0, ifaufa = 0;
  platform::decimal dugotv, pototv;
  bool printaj1 = false;
};

struct otv_rezultat {
  std::string fajl;     // the work table's file name with its extension
  std::string putanja;  // and its full path
  std::shared_ptr<platform::dbf::table> tablica;
  std::vector<otvorena_stavka> stavke;  // the rows, in the table's order
  // What the windows tell once: a posting whose amount is not a number
  // (iznos_nije_broj), counted as 0.
  std::vector<std::string> poruke;
};

// Runs the engine. Besides the work table it trims `korracobavezapdv` and
// `korracpretporez` in the settings and leaves `korputlane` trimmed and
// ending in a folder separator. Last year's invoice books (`korputlane`)
// and those of the year before (`korputpredlane`) give the numbers of
// carried-over invoices when both of a year's books are there.
// Errors: the postings or a book that cannot be read, a work table that
// cannot be made or written; the breadcrumb names the pass.
platform::result<otv_rezultat> otv(app::workspace& ws, const otv_ulaz& u);

// The rows of a work table, deleted ones left out, in record order.
platform::result<std::vector<otvorena_stavka>> otvorene_stavke(platform::dbf::table& t);
// One row of it.
otvorena_stavka otvorena_stavka_iz(const platform::dbf::record_view& r);

}  // namespace ledger
