// The frame of a statement fill into a workbook the user picks, saved beside
// the chosen blank form under a name of its own (or, for the consolidated
// statements, a template of the program's own on the desktop) and opened.
// The chosen file is never written.
//
// One run: an empty statement period is told and nothing is asked; the
// chooser opens in `kordirproracxls` (trimmed; the current folder when it
// names no folder) and a closed chooser shows "-"; a chosen form or a
// filled copy the office suite holds open is refused with obrazac_otvoren before anything
// is done; a legacy .xls is converted into a scratch folder first. Then
// "radim...", `kordirproracxls` set to the chosen file's folder, the fill,
// the save beside the chosen file (filled_beside) after asking before a
// file of that name there is replaced, the saved file handed to the desktop and the status cleared. A failure of the fill
// or of the save is logged and shown through `tools.desktop`, the status
// reads "nije spremljeno" and nothing is opened. The program's current
// folder is never changed.
#pragma once

#include <functional>
#include <string>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/status.h"
#include "platform/xlsx.h"
#include "reports/ras.h"

namespace reports {

// Writes the statement into the opened workbook; a failure stops the run
// before the save.
using chosen_fill = std::function<platform::status(platform::xlsx::workbook&)>;

// Where a filled copy of the blank form `chosen` goes: its folder, its name
// without the extension followed by "_" and the period's end (yyyymmdd),
// ".xlsx" ("Neprofitne.xls" of 31.12.2024: "Neprofitne_20241231.xlsx").
std::string filled_beside(const std::string& chosen, const platform::date& datdop);

// The program's own template folder: "obrasci" in the program folder.
std::string own_templates(const app::workspace& ws);

// `tools.ui`, `tools.desktop` and `tools.programs` must be set. With a
// `desktop_name`, a template chosen in the program's own template folder is
// not written over: the filled workbook is saved on the desktop
// (`tools.desktop_dir`, else the user's) under that name, after
// `tools.confirm` agreed to replace a file of that name there, and
// `kordirproracxls` then names the desktop; one chosen anywhere else is
// saved beside itself, as without it.
proracun_ishod fill_chosen_workbook(app::workspace& ws, const proracun_tools& tools,
                                    const chosen_fill& fill, const char* desktop_name = nullptr);

}  // namespace reports
