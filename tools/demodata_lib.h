// The demo data set: a complete data folder of a Croatian primary school
// for one business year, for trying the program by hand and for
// benchmarks.
//
// The folder gets every table of a new data set, the school's registers
// (chart of accounts, units, budget positions, partners, users,
// counter-posting tables), a year of vouchers and postings, both invoice
// books, the settings file "KORISNIK.MEM" naming the school, the blank
// templates of new documents ("obrasci/prazno.docx", "obrasci/prazno.xlsx")
// and a workbook for every statement the program fills ("obrasci/Prorac.xlsx",
// "obrasci/aktivnost.xlsx" and the rest), made by tools/make_template.py,
// the year's budget, its financial plan and the plan's amendment with the
// rows of the execution report by activity (demodata_plan.h).
// The same seed gives the same data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/env.h"
#include "platform/status.h"

namespace demodata {

struct options {
  std::string out;           // the data folder; made when missing
  uint64_t postings = 3000;  // about this many postings
  int year = 2026;           // the working year
  uint64_t seed = 1;
  // Called now and then while the postings are written: done so far, target.
  std::function<void(uint64_t done, uint64_t target)> progress;
};

inline constexpr uint64_t max_postings = 20000000;

struct summary {
  uint64_t postings = 0, vouchers = 0;
  uint64_t incoming = 0, outgoing = 0;            // invoices in the two books
  uint64_t incoming_open = 0, outgoing_open = 0;  // of them unpaid at the year's end
  uint64_t accounts = 0, partners = 0;
  std::string settings_file;        // path of KORISNIK.MEM
  uint64_t last_year_postings = 0;  // in the folder of last year's books
};

// The subfolder of the data folder with last year's books of the same
// school, named by the setting `korputlane`.
inline constexpr std::string_view last_year_folder = "lani";

// The subfolder of the templates of new documents, "prazno.docx" and
// "prazno.xlsx", and of the statement workbooks; templates already there
// are kept.
inline constexpr std::string_view templates_folder = "obrasci";

// Writes the data set into o.out, and last year's books into its subfolder
// `last_year_folder`. Refuses, writing nothing, when the folder
// already holds a data set: "promet.dbf", any other table of a data set or
// a settings file (the demo must never mix into or overwrite real books).
// invalid_input for a year outside 2000 to 2099 or a postings count of 0 or
// above max_postings; errors of the file system and the tables as they come.
platform::result<summary> generate(platform::env& e, const options& o);

}  // namespace demodata
