/*
 * Starts an HTML report page under the given name in the program directory, taking its options
 * from the caller and the workspace settings.
 */
#include "ledger/report_page.h"

#include "platform/decimal.h"

namespace ledger {

platform::result<platform::html_page> begin_report(const app::workspace& ws,
                                                   const std::string& name,
                                                   const std::string& title, bool generator) {
  platform::html_options opt;
  opt.title = title;
  opt.generator = generator;
  // Only the whole part of the setting selects the table rules, so 2.7 counts as 2.
  opt.rules = platform::table_rules_of(static_cast<int>(platform::whole_part(ws.settings.korcrte)));
  return platform::html_page::begin(ws.env(), platform::join_path(ws.program_dir(), name), opt);
}

}  // namespace ledger
