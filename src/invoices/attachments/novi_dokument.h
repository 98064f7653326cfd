// New documents attached to an incoming invoice: a letter or a workbook
// made from the program's blank templates, headed with the firm's data,
// attached and handed to the desktop for the user to write in.
//
// The templates lie in the folder "obrasci" of the program folder:
// "prazno.docx" for a letter, "prazno.xlsx" for a workbook. The new file is
// the attachments folder + "doc" (letter) or "tab" (workbook) + a fresh key
// + the template's extension. The heading comes from the settings, each
// value trimmed:
//   letter:   `korime1`, `korime2a` + a blank + `korime2b` and `kormjesto`
//             as three paragraphs in Tahoma 12 bold without space before or
//             after; three empty paragraphs not bold; a table of one row
//             and two columns of 240 points without borders in 9 points,
//             its right cell "Ravnatelj:", three line breaks, a line of 23
//             underscores, a line break and "/    " + `kordisa` + "    /";
//             and a last paragraph centred with 6 points after it.
//   workbook: the first sheet's A1 `korime1`, A2 `korime2a` + a blank +
//             `korime2b`, A3 `kormjesto`; the cursor on A4.
#pragma once

#include <string>
#include <string_view>

#include "app/report_output.h"
#include "app/workspace.h"
#include "platform/status.h"

namespace invoices {

enum class vrsta_dokumenta {
  word,   // "novi word dokument"
  excel,  // "novi excel dokument"
};

// The template of the kind: "obrasci/prazno.docx" or "obrasci/prazno.xlsx"
// under the program folder.
std::string prazni_obrazac(const app::workspace& ws, vrsta_dokumenta v);

// "novi word dokument" / "novi excel dokument" for invoice `codekur`: the
// template copied into the attachments folder (made when missing), the
// copy headed, attached (log line and record, as every new file), and
// opened on `desktop`. Returns the new file's path.
//
// A missing template is not_found with a message naming it, and nothing is
// made or recorded; so is a copy that fails. A template the heading cannot
// be written into (no document, no workbook) leaves the blank copy, which
// is still attached and opened, and its error comes back; so does the
// desktop's, when it cannot open the file (the file stays attached).
platform::result<std::string> novi_dokument(app::workspace& ws, std::string_view codekur,
                                            vrsta_dokumenta v, app::opener& desktop);

}  // namespace invoices
