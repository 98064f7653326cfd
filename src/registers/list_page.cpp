/*
 * Brackets the writing of a register's HTML list: begin_list opens the named page in the program
 * folder, the caller fills it, and finish_list closes the table before finishing the page. The
 * name goes into korexcel only after the page was finished without an error.
 */
#include "registers/list_page.h"

namespace registers {

void heading_element(platform::html_page& page, int level, std::string_view text) {
  page.line("<H" + std::to_string(level) + ">");
  page.text(text);
  page.line("</H" + std::to_string(level) + ">");
}

platform::result<platform::html_page> begin_list(const app::workspace& ws, std::string_view name,
                                                 std::string_view title, int korcrte) {
  return platform::html_page::begin(ws.env(), platform::join_path(ws.program_dir(), name), title,
                                    platform::table_rules_of(korcrte));
}

platform::result<std::string> finish_list(app::workspace& ws, platform::html_page& page,
                                          std::string_view name) {
  page.close_table();
  if (auto st = page.finish(); !st.ok()) return st;
  ws.settings.korexcel = std::string(name);
  return page.path();
}

}  // namespace registers
