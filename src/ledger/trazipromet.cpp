/*
 * Searches a window's posting rows for the next one that fits two texts. The texts are first
 * normalised in place to trimmed capitals, then converted to the table's code page, so the loop
 * compares stored bytes without turning each posting into UTF-8. Record number 0 stands for no
 * match.
 */
#include "ledger/trazipromet.h"

#include <algorithm>

#include "app/workspace.h"
#include "platform/codepage.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace ledger {

using platform::result;

namespace {

// Capitals the Croatian way, through the posting table's code page.
std::string upper_utf8(const platform::codepage& page, std::string_view utf8) {
  return page.to_utf8(page.upper(page.from_utf8_lossy(utf8)));
}

}  // namespace

void pripremi_trazenje(trazenje_prometa& t) {
  const auto& page = platform::codepage::cp1250();
  t.trazi01 = upper_utf8(page, platform::trimmed(t.trazi01, platform::spaces_and_tabs));
  t.trazi02 = upper_utf8(page, platform::trimmed(t.trazi02, platform::spaces_and_tabs));
}

result<uint32_t> trazi_promet(const app::workspace& ws, const std::vector<uint32_t>& redovi,
                              uint32_t tekuci, trazenje_prometa& t) {
  pripremi_trazenje(t);
  // Leaving here when there are no rows also keeps the modulo below from dividing by zero.
  if ((t.trazi01.empty() && t.trazi02.empty()) || redovi.empty()) return uint32_t{0};
  auto table = ws.tables.require("promet");
  if (!table) return table.error();
  const auto& l = (*table)->fields();
  const auto& page = l.page();
  const int racun = l.find("racun"), naziv = l.find("naziv"), napomena = l.find("napomena");
  auto account = page.from_utf8(t.trazi01), name = page.from_utf8(t.trazi02);
  // A text the table cannot hold is in no posting.
  if (!account || !name || racun < 0 || naziv < 0 || napomena < 0) return uint32_t{0};
  auto at = std::find(redovi.begin(), redovi.end(), tekuci);
  // For rows {5, 8, 9} and tekuci 8, start is 2 and the loop visits 9, 5, 8: the current posting
  // comes last and is found again if it alone matches. A tekuci that is not among the rows starts
  // at the top.
  const size_t start = at == redovi.end() ? 0 : static_cast<size_t>(at - redovi.begin()) + 1;
  for (size_t k = 0; k < redovi.size(); ++k) {
    const uint32_t n = redovi[(start + k) % redovi.size()];
    auto r = (*table)->peek(n);
    if (!r) return r.error();
    if (r->deleted()) continue;
    if (!account->empty() && page.upper(r->raw_text(racun)).find(*account) == std::string::npos)
      continue;
    // The name text rules a posting out only when both fields lack it.
    if (!name->empty() && page.upper(r->raw_text(naziv)).find(*name) == std::string::npos &&
        page.upper(r->raw_text(napomena)).find(*name) == std::string::npos)
      continue;
    return n;
  }
  return uint32_t{0};
}

}  // namespace ledger
