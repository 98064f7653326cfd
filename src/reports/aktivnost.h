// The statements window's activity table for the county ("tablica za
// SDŽ"): the expense postings (accounts of class 3) of the ticked units and
// positions within the statement period, written into a copy of the
// program's template "obrasci/aktivnost.xlsx" left on the desktop as
// "aktivnost" + today as YYYYMMDD + ".xlsx".
//
// The postings come in groups by the first four characters of the account
// (a shorter account is a group of its own), groups in ascending order,
// within a group by date and then as stored. Each posting row names its
// position, account and account name, the supplier and the incoming
// invoice it is linked to, the invoice date, the description and debit
// minus credit; each group ends with its total row and the table with the
// grand total, both bold on the palette's grey, and the table from row 13
// to the total is drawn with thin lines. Every voucher counts, the closing
// ones too. The head names the organisation, today and the period.
//
// The selection stays in this program's memory: nothing is marked in the
// postings table.
#pragma once

#include <string>

#include "app/report_output.h"
#include "app/workspace.h"

namespace reports {

// What the run asks of the statements window.
class aktivnost_ui {
 public:
  virtual ~aktivnost_ui() = default;
  // A message with the stop icon that waits for the user.
  virtual void stop(const std::string& text) = 0;
  // A message with the information icon, closing by itself after 1.5 s.
  virtual void passing(const std::string& text) = 0;
};

struct aktivnost_tools {
  aktivnost_ui* ui = nullptr;
  // Shows the failures of the run.
  app::opener* desktop = nullptr;
  // Where the table is saved; empty: the user's desktop folder.
  std::string desktop_dir;
};

enum class aktivnost_kraj {
  no_template,  // "Nema datoteke " and the template's path
  no_copy,      // "datoteka ne postoji": the copy is not there
  failed,       // a message told why
  saved,        // "otvorite ... na radnoj površini"
};

struct aktivnost_ishod {
  aktivnost_kraj kraj = aktivnost_kraj::failed;
  std::string spremljeno;  // the table on the desktop
  int postings = 0;        // posting rows written
};

// The template under the program folder.
std::string aktivnost_template(const app::workspace& ws);

aktivnost_ishod aktivnost(app::workspace& ws, const aktivnost_tools& tools);

}  // namespace reports
