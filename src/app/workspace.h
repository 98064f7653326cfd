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
  // Like a logger's context it is diagnostic only: it tells where the user
  // is to the error log, the trace lines and Ctrl+F11, and no step decides
  // anything by it. So it is mutable and the breadcrumb guard names steps
  // through a const workspace: a step that otherwise only reads the
  // workspace takes it const.
  mutable std::string procedura;
  // The step of the scope a breadcrumb guard closed last, until a step is
  // named again: a failure that scope handed back is logged under it.
  mutable std::string procedura_izlaza;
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
  std::string para2;      // the second start argument: the voucher of "otpri"
  int parametara = 0;
  std::string ime_;  // the user logged in
  // The password translation table of nsl2mjv.mem (windows-1250); empty:
  // the default.
  std::string ha;
  std::string local_dir;  // network mode: this program's local copies
  // Workers of the passes over the postings (data/block_pass.h); 0: as many
  // as pay off for the table's size. Tests share small tables out with it.
  int pass_threads = 0;

  periods period;

  // The label of a voucher by its code ("tem.žiro račun br. 12"), which the
  // ledger gives; the start-up's warnings name vouchers with it.
  std::function<std::string(const std::string& codedok)> voucher_label;

  std::vector<login_row> arvod;
  size_t inn = 0;

  // The report selections the main-menu buttons build (units, positions,
  // accounts), kept in memory for this program only.
  selection iis, iis1;

  // The pick lists the windows fill and the universal picker shows.
  pick_list arkpl, ardob, aroje, arpoz, arvrk, arfpl;

  // Reports a failure: the error log gets its line and the message to show
  // comes back. It changes nothing of the workspace: the log is the env's.
  shown_message report(const platform::status& st, const failure_place& place = {}) const;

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
  breadcrumb(const workspace& ws, std::string step)
      : ws_(ws), previous_(std::exchange(ws.procedura, std::move(step))) {
    ws.procedura_izlaza.clear();
  }
  // Names no step of its own until told; puts back the step shown now.
  explicit breadcrumb(const workspace& ws) : ws_(ws), previous_(ws.procedura) {}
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
  static void postavi(const workspace& ws, std::string step) {
    ws.procedura = std::move(step);
    ws.procedura_izlaza.clear();
  }

 private:
  const workspace& ws_;
  std::string previous_;
  bool kept_ = false;
};

}  // namespace app
