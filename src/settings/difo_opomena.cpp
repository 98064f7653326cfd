/*
 * Reads and writes the reminder texts through the open table `opotxt`. Every write first calls
 * opomena to find the record and its present texts, then does nothing, appends a record or updates
 * the one found. Both public upisi_opomenu functions end in upisi and differ only in whether they
 * pass on the text the page showed.
 */
#include "settings/difo_opomena.h"

#include "data/as_read.h"

namespace settings {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::status;

// The result refers into `t`, so `t` must outlive it.
const std::string& opomena_text(const opomena_tekst& t, std::string_view field) {
  static const std::string none;
  return field == "hr" ? t.hr : field == "it" ? t.it : none;
}

platform::result<opomena_tekst> opomena(const app::workspace& ws) {
  auto t = ws.tables.get("opotxt");
  if (!t) return data::not_open("opotxt");
  opomena_tekst out;
  status st = t->scan([&](const dbf::record_view& r) {
    if (!r.deleted()) out.recno = r.recno();
    // Recno 0 means "none yet": with record 1 deleted and record 2 live, the scan stops at 2.
    return out.recno == 0;
  });
  if (!st.ok()) return st;
  if (out.recno == 0) return out;
  auto r = t->peek(out.recno);
  if (!r) return r.error();
  auto hr = t->text_memo(*r, "hr");
  if (!hr) return hr.error();
  // peek's bytes live until the next call on the table: read again.
  r = t->peek(out.recno);
  if (!r) return r.error();
  auto it = t->text_memo(*r, "it");
  if (!it) return it.error();
  out.hr = std::move(*hr);
  out.it = std::move(*it);
  return out;
}

namespace {

status upisi(const app::workspace& ws, std::string_view field, const std::string* was,
             std::string_view text) {
  app::breadcrumb mrvica(ws, "DIFO.opomena.");
  if (field != "hr" && field != "it")
    return {error_kind::invalid_input, "Nepoznato polje teksta opomene.", std::string(field)};
  auto current = opomena(ws);
  if (!current) return current.error();
  // This also covers an empty text while there is no record: nothing is appended.
  if (opomena_text(*current, field) == text) return status::success();
  auto t = ws.tables.get("opotxt");
  const std::string value(text);
  if (current->recno == 0) {
    // A new data set has no record of the texts: the first text typed makes it.
    auto r = t->blank();
    if (auto st = r.set_text(field, value); !st.ok()) return st;
    auto n = t->append(r);
    return n ? status::success() : n.error();
  }
  return t->update(current->recno, [&](dbf::record& r) -> status {
    if (was) {
      // The memo as the file holds it now, whatever block it stands in.
      auto now = t->text_memo(r.view(), field);
      if (!now) return now.error();
      // If the memo already holds the new text, the write counts as done, even when `was` differs.
      if (*now == value) return status::success();
      if (*now != *was) return data::changed_since_read("opotxt", current->recno);
    }
    return r.set_text(field, value);
  });
}

}  // namespace

status upisi_opomenu(const app::workspace& ws, std::string_view field, std::string_view text) {
  return upisi(ws, field, nullptr, text);
}

status upisi_opomenu(const app::workspace& ws, std::string_view field, std::string_view was,
                     std::string_view text) {
  // A named copy, because upisi takes a pointer that must stay valid through the update.
  const std::string shown(was);
  return upisi(ws, field, &shown, text);
}

}  // namespace settings
