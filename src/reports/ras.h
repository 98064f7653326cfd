// The statements window's budget fill, "Proračun": the balance sheet and
// PR-RAS of a budget user written into the statement workbook the user
// picks, saved on the desktop and opened.
//
// One run: the template is chosen and opened (a legacy .xls converted
// first), the sheets it needs checked before anything is written, the two
// statements computed for the statement period over this year's postings
// and for the same days a year earlier over last year's (one pass over each
// year's postings serves both statements), the balance sheet written into
// sheet 5 (unless `kornebil`) and PR-RAS into sheet 4 from the row table
// aopprras992: column D the prior year (unless `kornelani`), column E the
// period, rounded to cents. The workbook's own formulas make the totals.
// The result is saved on the desktop as "FINA_obrazac" + the period's end
// as YYYYMMDD + ".xlsx", a file already there replaced only when the user
// says so, and opened with the desktop's program for it.
//
// The selection of units and positions stays in this program's memory
// (nothing is marked in the postings tables), the chosen template is only
// read, and the program's current folder is never changed.
#pragma once

#include <optional>
#include <string>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/workspace.h"
#include "platform/date.h"
#include "platform/process.h"
#include "reports/row_table.h"

namespace reports {

// The row table of the PR-RAS sheet.
const row_table& aopprras992();

// What the run asks of the statements window.
class ras_ui {
 public:
  virtual ~ras_ui() = default;
  // The status label (`Label6`): the progress of the run.
  virtual void status(const std::string& text) = 0;
  // The template chooser, opening in `start` (empty: the current folder),
  // offering `odabir_obrasca`; nothing when it is closed without a file.
  virtual std::optional<std::string> choose_template(const std::string& start) = 0;
  // A refusal shown with the stop icon, closing by itself after 1.5 s.
  virtual void refuse(const std::string& text) = 0;
};

struct proracun_tools {
  ras_ui* ui = nullptr;
  // Asks before a desktop file of the same name is replaced.
  app::confirmer* confirm = nullptr;
  // Opens the saved workbook; shows the messages of the run.
  app::opener* desktop = nullptr;
  // Finds LibreOffice for a legacy .xls template.
  platform::programs* programs = nullptr;
  // Where the workbook is saved; empty: the user's desktop folder.
  std::string desktop_dir;
  int threads = 0;
};

// How a run ended.
enum class proracun_kraj {
  refused,    // the desktop file is open in the office suite: nothing done
  cancelled,  // no template chosen: "-"
  failed,     // a message told why; nothing saved
  declined,   // the user kept the desktop file there: nothing saved
  saved,      // saved (and handed to the desktop to open)
};

struct proracun_ishod {
  proracun_kraj kraj = proracun_kraj::failed;
  std::string spremljeno;  // the saved workbook
};

// The desktop file of a period ending on `datdop`.
std::string fina_obrazac(const std::string& desktop, const platform::date& datdop);

// The run of "Proračun" over the statement period `ws.period.datodp` to
// `datdop` and the selections `ws.iis` and `ws.iis1`. Sets `kordirproracxls`
// to the chosen template's folder and, once saved, to the desktop; leaves
// `korputlane` trimmed and ending in a separator. Every failure is logged
// and shown through `tools.desktop`; the status then reads "nije
// spremljeno". Postings of either year without a date are in no cell: a
// message names how many were left out and their sums. `tools.ui`,
// `tools.confirm`, `tools.desktop` and `tools.programs` must be set.
proracun_ishod proracun(app::workspace& ws, const proracun_tools& tools);

}  // namespace reports
