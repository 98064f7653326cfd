// The working state of one running program.
//
// Everything the windows and steps share lives here, created once at start
// and kept to the end: the env through which the program reaches the
// system, the settings, the open tables, the breadcrumb of the current step,
// the values of the run, the report periods and the pick lists. Windows
// hand their answers to the window that opened them, not through here.
// There is one workspace per program; tests make their own on a temporary
// folder.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/errors.h"
#include "app/obaze.h"
#include "app/obrazac_pdv.h"
#include "app/selections.h"
#include "app/windows.h"
#include "data/open_set.h"
#include "platform/env.h"
#include "platform/secret.h"
#include "settings_record/files.h"
#include "settings_record/record.h"

namespace app {

// A pick list: what a list shows and the code behind it.
struct pick_row {
  std::string text;
  std::string code;
  // The invoice lists also carry the open amount and the book.
  platform::decimal amount;
  int book = 0;
};
using pick_list = std::vector<pick_row>;

// The report periods and years, with the start values of the run.
struct periods {
  platform::date datod, datdo, datisp;     // working period of lists and reports
  platform::date datodp, datdop, datdopp;  // period of the budget statements
  int gg = 0;                              // year the tools propose
  int godina = 0;                          // budget year of the plan windows

  // During January the previous year, otherwise this year up to today.
  static periods at_start(platform::date today);
};

// What the e-invoice window "e-računi" holds for the next e-invoice: the
// message (the first line of the document's note) and the paths of up to
// three attachments (an empty path is none). Empty at start; the window
// empties it again when it closes, so a later send from the invoice lines
// window embeds nothing picked for another invoice.
struct poruka_eracuna {
  std::string tekstmemo;
  std::array<std::string, 3> attac;

  void clear() { *this = {}; }
};

class workspace;

// The first steps of every print over the report period: the period is
// copied into `kordatod` and `kordatdo` as typed, then an empty start
// becomes 1 January 1001 and an empty end 31 December 9009 in the period
// itself, which keeps them after the print.
void prepare_report_period(workspace& ws);

class workspace {
 public:
  // `program_dir` is the folder the program runs in (settings, error log,
  // reports); `key` opens the passwords of the settings file.
  workspace(platform::env& e, std::string program_dir, platform::secret_key key);

  platform::env& env() const { return *env_; }
  const std::string& program_dir() const { return program_dir_; }

  // The breadcrumb: a short text naming the step being run ("TEM.otvori.3.").
  std::string procedura;
  // The step of the scope a breadcrumb guard closed last, until a step is
  // named again: a failure that scope handed back is logged under it.
  std::string procedura_izlaza;
  // The step a failure shown now is logged under.
  const std::string& korak_kvara() const {
    return procedura_izlaza.empty() ? procedura : procedura_izlaza;
  }

  settings::record settings;
  settings::boje boje;
  const settings::store& settings_files() const { return store_; }
  // Saves the settings record (the login, the settings window, closing).
  platform::status save_settings() const { return store_.save(settings); }

  data::open_set tables;

  // The program's windows by name, as every domain declares them at start.
  window_registry windows;

  // Values of the run.
  std::string lcthishex;  // the machine's network address for the log lines
  std::string para1, para2;
  int parametara = 0;
  std::string ime_;       // the user logged in
  std::string yu;         // the collation table of nsl2mjv.mem, as delivered
  std::string ha;         // its password translation table (windows-1250); empty: the default
  std::string local_dir;  // network mode: this program's local copies
  // Workers of the passes over the postings (data/block_pass.h); 0: as many
  // as pay off for the table's size. Tests share small tables out with it.
  int pass_threads = 0;
  std::string oldddefault;

  periods period;
  // The unit range of the account cards, unit codes as typed; empty at
  // start, an empty end is open. Kept until the program ends.
  std::string sojeod, sojedo;

  // The label of a voucher by its code ("tem.žiro račun br. 12"), which the
  // ledger gives; the start-up's warnings name vouchers with it.
  std::function<std::string(const std::string& codedok)> voucher_label;

  std::vector<login_row> arvod;
  size_t inn = 0;

  // The report selections the main-menu buttons build (units, positions,
  // accounts), kept in memory for this program only.
  selection iis, iis1, iis2;

  // The range of book numbers the outgoing book hands to its print, invoice
  // print and e-invoice dialogs (`brojod`, `brojdo`): 0 to 0 at start, set
  // by the book print and the e-invoice button, kept for the run.
  int64_t brojod = 0, brojdo = 0;

  // The message and attachments of the window "e-računi" (`tekstmemo`,
  // `attac1` to `attac3`), which every e-invoice written takes.
  poruka_eracuna finaxml;

  // The VAT return record (the `podatak*` values): all zero at start, set
  // to zero again and computed each time the VAT return window opens.
  obrazac_pdv pdv;

  // The level the plan dialogs propose (`m.razina`): 3 at start, then the
  // level of the plan last opened or last typed into a plan dialog.
  int razina_plana = 3;

  // The row chosen in the run lists of the bulk invoicing from the pupils'
  // ledger (`ii_n`, from 1): each of its windows opens on the row last
  // chosen in any of them. 1 at start.
  int ii_n = 1;

  // The position on the sheet of the first payment form of a single print
  // (`virpoz`, 1 to 3): 1 at start, then the last one chosen, for the run.
  int virpoz = 1;

  // The date the statements of open items print beside the firm's place
  // (`datumios`): the day the program started, until the user types
  // another; not saved.
  platform::date datumios;

  // The pick lists the windows fill and the universal picker shows.
  pick_list arkpl, ardob, aroje, arpoz, arvrk, arufa, arifa, arprog, arfpl;
  // The partner picker of the invoice windows ends each row with the OIB
  // (1) or the IBAN (2): the option "naziv+oib" / "naziv+iban".
  int komizboroibiban = 1;

  // Reports a failure: the error log gets its line and the message to show
  // comes back.
  shown_message report(const platform::status& st, const failure_place& place = {});

 private:
  platform::env* env_;
  std::string program_dir_;
  settings::store store_;
};

// The breadcrumb of a scope: it names the step while the scope runs and puts
// the step before it back when it goes.
//
//   app::breadcrumb mrvica(ws, "TEM.otvori.start.");
//   ...
//   mrvica("TEM.otvori.2.");      // a later step of the same scope
//   ...
//   mrvica.ostavi("TEM.otvori.end.");  // the step left shown after it
class breadcrumb {
 public:
  breadcrumb(workspace& ws, std::string step)
      : ws_(ws), previous_(std::exchange(ws.procedura, std::move(step))) {
    ws.procedura_izlaza.clear();
  }
  // Names no step of its own until told; puts back the step shown now.
  explicit breadcrumb(workspace& ws) : ws_(ws), previous_(ws.procedura) {}
  breadcrumb(const breadcrumb&) = delete;
  breadcrumb& operator=(const breadcrumb&) = delete;
  ~breadcrumb() {
    if (kept_) return;
    ws_.procedura_izlaza = std::exchange(ws_.procedura, std::move(previous_));
  }

  // The step the scope has come to.
  void operator()(std::string step) { postavi(ws_, std::move(step)); }
  // The step the scope ends on, left shown when it goes (the step a caller
  // or Ctrl+F11 reads after it).
  void ostavi(std::string step) {
    postavi(ws_, std::move(step));
    kept_ = true;
  }
  // Names the step for what follows, outside any scope of its own.
  static void postavi(workspace& ws, std::string step) {
    ws.procedura = std::move(step);
    ws.procedura_izlaza.clear();
  }

 private:
  workspace& ws_;
  std::string previous_;
  bool kept_ = false;
};

}  // namespace app
