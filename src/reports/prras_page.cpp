/*
 * Builds a section's page as one string in memory, then writes it to disk in a single step.
 * write_prras_page cuts the section's rows out of its table and passes them, with the computed
 * values and the env's clock, to prras_page_bytes. That function touches neither the workspace nor
 * the disk, so the same arguments give the same bytes. The AOP number links the two inputs: it
 * finds the label in the rows and the amounts in the values.
 */
#include "reports/prras_page.h"

#include <cstdio>

#include "app/texts.h"
#include "app/workspace.h"
#include "platform/env.h"
#include "platform/html.h"

namespace reports {

namespace {

constexpr std::string_view crlf = "\r\n";

// The stamp of the CREATED tag: the date and the time with nothing between.
std::string stamp(const platform::date_time& at) {
  // 5 March 2024 at 14:07:09 gives "05.03.202414:07:09", 18 characters, so the buffer has room to
  // spare.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d%02d:%02d:%02d", at.day.day(), at.day.month(),
                at.day.year(), at.time.hour, at.time.minute, at.time.second);
  return buf;
}

std::string aop_text(int aop) {
  // Pads to three digits, so AOP 28 prints as "028" and 250 stays "250".
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", aop);
  return buf;
}

}  // namespace

std::string prras_page_bytes(const prras_section& s, const row_table& rows,
                             const statement_values& v, const platform::date_time& created) {
  using platform::html_escape;
  std::string out;
  // Appends the bytes unchanged, with no conversion, so every text passed in must already be in
  // the page's charset.
  auto line = [&](std::string_view cp1250) {
    out.append(cp1250);
    out.append(crlf);
  };
  line("<HTML>");
  line("<HEAD>");
  line("<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; charset=windows-1250\">");
  line("<TITLE>" + html_escape(s.title) + "</TITLE>");
  line("<META NAME=\"GENERATOR\" CONTENT=\"RUZUVIVA\">");
  // The CONTENT value is written without quotes, which works because the stamp contains no space;
  // a space would end the attribute early.
  line("<META NAME=\"CREATED\" CONTENT=" + stamp(created) + ">");
  line("<link rel=\"stylesheet\" href=\"stil.css\" type=\"text/css\">");
  line("</HEAD>");
  line("<BODY>");
  line(
      "<TABLE WIDTH=\"97%\" BORDER=\"1\" BORDERCOLOR=\"#000000\" CELLPADDING=\"2\" "
      "CELLSPACING=\"0\" FRAME=\"BOX\" RULES=\"ALL\">");
  line("<TR VALIGN=\"CENTER\">");
  auto head = [&](std::string_view text) {
    line("<TD BGCOLOR=\"#99ccff\" ALIGN=\"CENTER\"><B>" + html_escape(text) + "</B></TD>");
  };
  for (std::string_view h : s.head) head(h);
  line("</TR>");
  auto right = [](const std::string& text) { return "<td align=\"right\">" + text + "</td>"; };
  for (int aop = s.first; aop <= s.last; ++aop) {
    // The loop runs over the AOP numbers, not the labels. A number without a label still gets its
    // row, with empty account and name cells, so 864 to 899 is 36 rows either way.
    const row_label* l = rows.label(aop);
    std::string row = "<tr><td>";
    if (l) row += html_escape(l->account);
    row += "</td><td>";
    if (l) row += html_escape(l->text);
    row += "</td><td align=\"center\">" + aop_text(aop) + "</td>";
    if (s.comparative) {
      row += right(app::zarez0(v.get(aop, 1)));
      row += right(app::zarez0(v.get(aop, 2)));
      row += right(app::zarez1(v.get(aop, 3)));
    } else {
      row += right(app::zarez0(v.get(aop, 2)));
    }
    row += "</tr>";
    line(row);
  }
  line("</table>");
  line("</BODY>");
  line("</HTML>");
  return out;
}

platform::result<std::string> write_prras_page(const app::workspace& ws, const prras_section& s,
                                               const statement_values& v) {
  if (!s.crumb.empty()) app::breadcrumb::postavi(ws, std::string(s.crumb));
  const row_table rows = section_of(*s.table, s.first, s.last);
  const std::string path = platform::join_path(ws.program_dir(), std::string(s.file));
  // The clock is read here, after the values were computed, so the stamp is the time of writing.
  platform::status st =
      ws.env().write_file_atomic(path, prras_page_bytes(s, rows, v, ws.env().now()));
  if (!st.ok()) return st;
  return path;
}

}  // namespace reports
