// The pages of the PR-RAS and S-PR-RAS sections ("obrazac250.html" ...
// "obrazac899.html", "obrazac028.html" ... "obrazac126.html"):
// one row per AOP of the section with its account column, its name, its AOP
// number and its values, written byte for byte in the pages' own form
// (docs/formats/prras-pages.md): windows-1250, CR LF, one element a line,
// every table rule drawn whatever `korcrte` says.
//
// A comparative page prints the prior-year and current amounts in whole
// units (`zarez0`) and the index with one decimal (`zarez1`); the page of
// the additional data prints the current amount alone. A page computes
// nothing: totals and rows kept at 0 show what the section left in them.
#pragma once

#include <string>

#include "platform/date.h"
#include "platform/status.h"
#include "reports/prras.h"

namespace reports {

// The bytes of the page of section `s` over its rows `rows` (section_of),
// stamped `created`.
std::string prras_page_bytes(const prras_section& s, const row_table& rows,
                             const statement_values& v, const platform::date_time& created);

// Writes the page of section `s` into the program folder, stamped with the
// env's clock, and returns its path. The page replaces an earlier one only
// once it is complete: a failed write leaves no half page. A section with
// a breadcrumb sets it while it writes.
platform::result<std::string> write_prras_page(const app::workspace& ws, const prras_section& s,
                                               const statement_values& v);

}  // namespace reports
