/*
 * Deletes a voucher from the outside in: cash-box documents first, then the posted marks of
 * invoices, then the postings, and the header last. `brisi` reads the header and lines up front,
 * because the codes and record numbers they hold steer the later steps. Trouble with the cash-box
 * tables becomes a notice and the deletion goes on, while an error in the program's own tables
 * ends it at once. Steps already done are not undone.
 */
#include "ledger/brisi.h"

#include <algorithm>

#include "app/activity_log.h"
#include "app/workspace.h"
#include "data/dataset.h"
#include "data/sibling.h"
#include "ledger/popis.h"
#include "ledger/promet.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

std::string pitanje_brisanja(const settings::record& s, const tem& t) {
  return std::string(nalog(s) ? "Zaista želite poništiti nalog "
                              : "Zaista želite poništiti temeljnicu ") +
         std::to_string(t.brojtem) + " ?";
}

std::string mapa_blagajne(app::workspace& ws, int ponasanje) {
  // Every behaviour other than `ponasanje_blagajna2` gets the folder of the first cash desk.
  return data::sibling_folder(ponasanje == ponasanje_blagajna2 ? ws.settings.korputbl1
                                                               : ws.settings.korputbl);
}

namespace {

// Sets `knjizeno` false on the documents of one cash-box table whose code
// field holds one of `codes`. A table that is missing or cannot be read is
// told in `notes` and skipped.
size_t unmark_documents(const app::workspace& ws, const std::string& dir, const std::string& name,
                        const std::string& code_field, const std::vector<std::string>& codes,
                        std::vector<std::string>& notes) {
  platform::env& e = ws.env();
  const std::string path = data::sibling_table_path(e, dir, name);
  if (path.empty()) {
    notes.push_back(platform::join_path(dir, name + ".dbf") + " ne postoji.");
    return 0;
  }
  auto t = data::sibling_table::open(e, path);
  if (!t) {
    notes.push_back(path + ": " + t.error().message());
    return 0;
  }
  const auto& l = (*t)->table().fields();
  int code = l.find(code_field), mark = l.find("knjizeno");
  if (code < 0 || mark < 0) {
    notes.push_back(path + ": tablica nema polja " + code_field + " i knjizeno.");
    return 0;
  }
  // Record numbers are collected first and marked after the pass, so the table is not changed
  // while it is being read.
  std::vector<uint32_t> hits;
  auto st = (*t)->each([&](const dbf::record_view& r) {
    // Documents without the mark are passed over, so the count returned is of marks really taken
    // off.
    if (!r.flag(mark)) return;
    std::string c = platform::trimmed_right(r.text(code), platform::spaces_and_tabs);
    if (std::find(codes.begin(), codes.end(), c) != codes.end()) hits.push_back(r.recno());
  });
  if (!st.ok()) {
    notes.push_back(path + ": " + st.message());
    return 0;
  }
  size_t done = 0;
  for (uint32_t n : hits) {
    auto w = (*t)->mark(n, [](dbf::record& r) { return r.set_flag("knjizeno", false); });
    if (!w.ok()) {
      notes.push_back(path + ": " + w.message());
      // A record that cannot be written is noted and the rest are still tried.
      continue;
    }
    ++done;
  }
  return done;
}

// Blanks `codedok` of the invoices posted in the voucher, through the
// book's mirror.
result<size_t> unmark_invoices(data::mirrored_table& book, const std::string& code) {
  // A book that is not open, lacks the field or cannot express the code in its code page has
  // nothing to unmark; that counts as 0, not as an error.
  if (!book.is_open()) return size_t{0};
  auto t = book.table();
  const int f = t->fields().find("codedok");
  if (f < 0) return size_t{0};
  auto bytes = t->fields().page().from_utf8(code);
  if (!bytes) return size_t{0};
  size_t n = 0;
  auto st = book.update_where([&](const dbf::record_view& r) { return r.raw_text(f) == *bytes; },
                              [&](dbf::record& r) {
                                ++n;
                                return r.set_text("codedok", "");
                              },
                              data::mirror_quiet_change);
  if (!st.ok()) return st;
  return n;
}

}  // namespace

result<brisanje> brisi(app::workspace& ws, uint32_t recno) {
  app::breadcrumb mrvica(ws, "TEM.brisi.1.");
  auto h = read_tem(ws, recno);
  if (!h) return h.error();
  brisanje out;
  const std::string code = platform::trimmed_right(h->codedok, platform::spaces_and_tabs);
  // With an empty code there is nothing to tell this voucher's records from those that carry no
  // voucher code at all, such as unposted invoices. Everything that searches by code therefore
  // stays inside this test.
  if (!platform::trimmed(code, platform::spaces_and_tabs).empty()) {
    mrvica("TEM.brisi.3.");
    auto lines = read_voucher(ws, code);
    if (!lines) return lines.error();
    const int behaviour = ponasanje_vrste(ws.settings, h->vrstatem);
    if (behaviour == ponasanje_blagajna1 || behaviour == ponasanje_blagajna2) {
      std::vector<std::string> codes;
      for (const auto& l : *lines) {
        std::string c = platform::trimmed_right(l.codebl, platform::spaces_and_tabs);
        // Several postings can come from one document, so each code is kept once: lines with codes
        // A, A, blank and B give A and B.
        if (!platform::trimmed(c, platform::spaces_and_tabs).empty() &&
            std::find(codes.begin(), codes.end(), c) == codes.end())
          codes.push_back(c);
      }
      if (!codes.empty()) {
        std::string dir = mapa_blagajne(ws, behaviour);
        // A posting does not say whether its document was a pay-in or a pay-out, so both tables
        // are searched for the same codes.
        out.dokumenti += unmark_documents(ws, dir, "kur", "codekur", codes, out.obavijesti);
        out.dokumenti += unmark_documents(ws, dir, "kir", "codekir", codes, out.obavijesti);
      }
    }

    mrvica("TEM.brisi.4.");
    for (auto* book : {&ws.tables.kur(), &ws.tables.kir()}) {
      auto n = unmark_invoices(*book, code);
      if (!n) return n.error();
      out.racuni += *n;
      // Messages are taken from each book right after its update and join those of the postings
      // below.
      for (auto& m : book->take_messages()) out.poruke.push_back(std::move(m));
    }

    mrvica("TEM.brisi.5.");
    // Lines another copy is missing are not worth a message: the deletion
    // goes by voucher code there too.
    const data::mirror_texts texts{8, 0, false};
    for (const auto& l : *lines) {
      // An error here leaves the earlier lines deleted. The header still stands at that point,
      // since it is removed after all the lines.
      if (auto st = remove_posting(ws, l.recno, texts); !st.ok()) return st;
      ++out.stavki;
    }
    mrvica("TEM.brisi.6.");
    if (auto st = sweep_shared(ws, code,
                               [](dbf::record& r) {
                                 r.set_deleted(true);
                                 return status();
                               });
        !st.ok())
      return st;
  }

  // The log entry comes before the removal, so it is there even when removing the header fails.
  mrvica("TEM.brisi.7.");
  (void)app::log_action(ws, "BRIŠEM temeljnicu " + opis_za_dnevnik(*h));
  auto t = ws.tables.require("tem");
  if (!t) return t.error();
  if (auto st = (*t)->remove(recno); !st.ok()) return st;
  for (auto& m : mirror_messages(ws)) out.poruke.push_back(std::move(m));
  // Many lines can raise the same message; the user is shown it once.
  out.poruke = platform::unique_texts(std::move(out.poruke));
  return out;
}

}  // namespace ledger
