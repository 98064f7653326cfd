/*
 * Builds the voucher list and carries out its edits on the header table and, for a re-dating or a
 * copy, on the postings as well. One rule, prikazan, decides what the restriction shows, and the
 * list view, the numbering, the number check and the mass locking all go through it, so they agree
 * on which vouchers are meant. Changes to an existing header go through the table's update with a
 * small callback, while postings are written through the mirror functions, whose messages are
 * gathered at the end.
 */
#include "ledger/popis.h"

#include <algorithm>
#include <thread>

#include "app/activity_log.h"
#include "app/workspace.h"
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

// The restriction is one higher than the kind it shows: 4 shows kind 3 and 21 shows kind 20, while
// 0, 1 and 22 show everything.
bool prikazan(int64_t korvrstatem, int64_t vrstatem) {
  if (korvrstatem < 2 || korvrstatem > 21) return true;
  return vrstatem == korvrstatem - 1;
}

const std::vector<std::string>& arportem() {
  static const std::vector<std::string> texts = {
      "1.redoslijed po broju naopačke",  "2.redoslijed po broju",
      "3.redoslijed po datumu naopačke", "4.redoslijed po datumu",
      "5.redoslijed po nazivu",          "6.redoslijed po nazivu naopačke"};
  return texts;
}

// The tags stand in the same order as the texts of arportem, so both lists must change together.
// The range test also keeps the array index within 0 to 5.
std::string tag_porekta(int64_t korportem) {
  static const char* const tags[] = {"brojtemd", "brojtem", "datumtemd",
                                     "datumtem", "imetem",  "imetemd"};
  return korportem >= 1 && korportem <= 6 ? tags[korportem - 1] : "";
}

std::string naslov_popisa(const settings::record& s) { return nalog(s) ? "nalozi" : "temeljnice"; }

std::string natpis_ispisa_oddo(const settings::record& s) {
  return nalog(s) ? "ispis naloga od...do" : "ispis temeljnica od...do";
}

// Numbers outside 1 to 20 return before the kind settings are asked, so vrsta_temeljnice gets only
// a kind in that range.
std::string natpis_vrste(const settings::record& s, int k) {
  if (k < 1 || k > 20) return "sve";
  return std::to_string(k) + " - " + vrsta_temeljnice(s, k).skraceno;
}

namespace {

int64_t restriction(const app::workspace& ws) {
  return platform::whole_part(ws.settings.korvrstatem);
}

// The column is looked up once and captured by value, since the filter outlives this call. Without
// the column each voucher counts as kind 0, which no restriction from 2 to 21 shows.
std::function<bool(const dbf::record_view&)> kind_filter(const dbf::table& t, int64_t korvrstatem) {
  int f = t.fields().find("vrstatem");
  return [f, korvrstatem](const dbf::record_view& r) {
    return prikazan(korvrstatem, f < 0 ? 0 : r.whole(f));
  };
}

status update_tem(const app::workspace& ws, uint32_t recno,
                  const std::function<status(dbf::record&)>& change) {
  auto t = ws.tables.require("tem");
  if (!t) return t.error();
  return (*t)->update(recno, change);
}

}  // namespace

status postavi_pogled(const app::workspace& ws, dbf::view& v) {
  if (auto st = v.set_order(tag_porekta(platform::whole_part(ws.settings.korportem))); !st.ok())
    return st;
  int64_t k = restriction(ws);
  // Kind -1 serves as a probe: a restriction from 2 to 21 shows only kinds 1 to 20, so -1 passes
  // exactly when the list is unrestricted and needs no filter.
  if (prikazan(k, -1))
    v.clear_filter();
  else
    v.set_filter(kind_filter(v.source(), k));
  return {};
}

// Reads the headers in list order while a second thread prepares the totals, then joins that
// thread and fills in the totals by position.
result<std::vector<redak_popisa>> popis(const app::workspace& ws) {
  auto t = ws.tables.require("tem");
  if (!t) return t.error();
  // The counts come from the one pass over the postings, made on a thread
  // of its own while the headers are read (when no thread can be had, by
  // voucher_totals below).
  std::thread pass;
  // Starting a thread can throw; the exception is swallowed and `pass` stays without a thread,
  // which the joinable tests below allow for.
  try {
    pass = std::thread([&ws] { (void)prepare_voucher_totals(ws); });
  } catch (...) {
  }
  // Destroying a std::thread that is still joinable ends the program, so this guard joins it on
  // every early return. It is declared after `pass` and therefore destroyed before it.
  struct joined {
    std::thread& t;
    ~joined() {
      if (t.joinable()) t.join();
    }
  } join_pass{pass};
  dbf::view v(*t);
  if (auto st = postavi_pogled(ws, v); !st.ok()) return st;
  const bool counted = counts_made(ws);
  const tem_fields fields((*t)->fields());
  std::vector<redak_popisa> out;
  out.reserve((*t)->count());
  auto st = v.for_each([&](const dbf::record_view& r) {
    redak_popisa p;
    p.temeljnica = fields.read(r);
    out.push_back(std::move(p));
    return true;
  });
  if (!st.ok()) return st;
  // The pass must be finished before the totals are asked for; after this join the guard finds
  // nothing left to do.
  if (pass.joinable()) pass.join();
  // The codes are views into the strings held by `out`, so `out` must not grow or be reordered
  // until the totals have been fetched.
  std::vector<std::string_view> codes;
  codes.reserve(out.size());
  for (const auto& p : out) codes.push_back(p.temeljnica.codedok);
  auto totals = voucher_totals(ws, codes);
  if (!totals) return totals.error();
  for (size_t i = 0; i < out.size(); ++i) {
    redak_popisa& p = out[i];
    const zbroj& z = (*totals)[i];
    p.stavki = z.stavki;
    p.duguje = z.duguje;
    p.potrazuje = z.potrazuje;
    p.saldo = z.saldo();
    // With counts off, the number of lines and the balance both become -1, while debit and credit
    // keep what the totals gave. A voucher with a blank code gets a zero balance but keeps its
    // count and both sides.
    if (!counted) {
      p.stavki = -1;
      p.saldo = decimal(-1);
    } else if (platform::trimmed(p.temeljnica.codedok, platform::spaces_and_tabs).empty()) {
      p.saldo = decimal();
    }
  }
  return out;
}

// Restriction 1 lets each kind through, which is how the setting widens the search to all
// vouchers. Numbers 3, 7 and 5 give 8: gaps are not filled.
result<int64_t> sljedeci_broj(const app::workspace& ws) {
  auto t = ws.tables.require("tem");
  if (!t) return t.error();
  const int64_t k = ws.settings.kornovitemsve ? 1 : restriction(ws);
  const auto& l = (*t)->fields();
  const int broj = l.find("brojtem"), vrsta = l.find("vrstatem");
  // Kept apart from `highest` so that the first voucher sets the maximum even when its number is
  // zero or negative.
  bool any = false;
  int64_t highest = 0;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (r.deleted() || !prikazan(k, vrsta < 0 ? 0 : r.whole(vrsta))) return true;
    int64_t n = r.whole(broj);
    if (!any || n > highest) highest = n;
    any = true;
    return true;
  });
  if (!st.ok()) return st;
  return any ? highest + 1 : int64_t{1};
}

result<bool> broj_u_popisu(const app::workspace& ws, int64_t broj) {
  auto t = ws.tables.require("tem");
  if (!t) return t.error();
  const int64_t k = restriction(ws);
  const auto& l = (*t)->fields();
  const int b = l.find("brojtem"), vrsta = l.find("vrstatem");
  bool found = false;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (r.deleted() || !prikazan(k, vrsta < 0 ? 0 : r.whole(vrsta))) return true;
    // The callback's result tells the scan whether to go on, so the first match ends it; deleted
    // and hidden vouchers return true to be passed over.
    found = r.whole(b) == broj;
    return !found;
  });
  if (!st.ok()) return st;
  return found;
}

status upisi_broj(const app::workspace& ws, uint32_t recno, int64_t brojtem) {
  return update_tem(ws, recno,
                    [&](dbf::record& r) { return r.set_number("brojtem", decimal(brojtem)); });
}

status upisi_opis(const app::workspace& ws, uint32_t recno, const std::string& imetem) {
  return update_tem(ws, recno, [&](dbf::record& r) { return r.set_text("imetem", imetem); });
}

status upisi_vrstu(const app::workspace& ws, uint32_t recno, int64_t vrstatem) {
  return update_tem(ws, recno,
                    [&](dbf::record& r) { return r.set_number("vrstatem", decimal(vrstatem)); });
}

status upisi_lokot(const app::workspace& ws, uint32_t recno, bool lokot) {
  return update_tem(ws, recno, [&](dbf::record& r) { return r.set_flag("lokot", lokot); });
}

status upisi_ps(const app::workspace& ws, uint32_t recno, bool ps) {
  return update_tem(ws, recno, [&](dbf::record& r) { return r.set_flag("ps", ps); });
}

// The empty text is the signal that nothing needs asking, so callers must test for it before
// showing the question.
std::string pitanje_datuma(const tem& t, platform::date novi) {
  if (novi == t.datumtem) return {};
  return "Da li želite zamijeniti sve datume u temeljnici " +
         platform::trimmed(t.imetem, platform::spaces_and_tabs) + " na " + novi.to_string() + "?";
}

// Writes the header first, then this copy's postings one by one, then the shared table. An error
// returns at once, and nothing here takes back the writes already made.
result<std::vector<std::string>> promijeni_datum(app::workspace& ws, uint32_t recno,
                                                 platform::date novi, bool i_stavke) {
  auto h = read_tem(ws, recno);
  if (!h) return h.error();
  if (auto st = update_tem(ws, recno, [&](dbf::record& r) { return r.set_date("datumtem", novi); });
      !st.ok())
    return st;
  std::vector<std::string> poruke;
  // A blank code does not identify a voucher's postings, so in that case only the header gets the
  // new date.
  if (!i_stavke || platform::trimmed(h->codedok, platform::spaces_and_tabs).empty()) return poruke;
  auto lines = voucher_lines(ws, h->codedok);
  if (!lines) return lines.error();
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  // A cell change of the list: "Greška 5." when the shared table is missing.
  const data::mirror_texts texts{5, 0, false};
  for (uint32_t n : *lines) {
    auto r = (*t)->read(n);
    if (!r) return r.error();
    if (auto st = r->set_date("datum", novi); !st.ok()) return st;
    if (auto st = write_posting(ws, *r, texts); !st.ok()) return st;
  }
  if (auto st =
          sweep_shared(ws, h->codedok, [&](dbf::record& r) { return r.set_date("datum", novi); });
      !st.ok())
    return st;
  // Many postings can raise the same mirror message; the user gets each text once.
  return platform::unique_texts(mirror_messages(ws));
}

status zakljucaj_sve(const app::workspace& ws, bool lokot) {
  auto t = ws.tables.require("tem");
  if (!t) return t.error();
  const int64_t k = restriction(ws);
  const auto& l = (*t)->fields();
  const int vrsta = l.find("vrstatem"), lock = l.find("lokot");
  // Record numbers are collected first and written afterwards, so the table is not changed in the
  // middle of its own scan. Vouchers already in the wanted state are left out and not rewritten.
  std::vector<uint32_t> hits;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (!r.deleted() && prikazan(k, vrsta < 0 ? 0 : r.whole(vrsta)) && r.flag(lock) != lokot)
      hits.push_back(r.recno());
    return true;
  });
  if (!st.ok()) return st;
  for (uint32_t n : hits)
    if (auto w = (*t)->update(n, [&](dbf::record& r) { return r.set_flag("lokot", lokot); });
        !w.ok())
      return w;
  return {};
}

std::string pitanje_kopije(const tem& t) {
  return "Da li želite napraviti kopiju temeljnice " +
         platform::trimmed(t.imetem, platform::spaces_and_tabs) + "?";
}

std::string opis_za_dnevnik(const tem& t) {
  return t.codedok + " " + std::to_string(t.brojtem) + " " +
         platform::trimmed(t.imetem, platform::spaces_and_tabs);
}

// Everything that can be looked up beforehand is checked before the header is written. The header
// comes first because the copied lines need its new code and date.
result<kopija> kopiraj(app::workspace& ws, uint32_t recno) {
  auto src = read_tem(ws, recno);
  if (!src) return src.error();
  // The copy is a header with the postings: none without the postings table.
  if (auto p = ws.tables.require("promet"); !p) return p.error();
  auto number = sljedeci_broj(ws);
  if (!number) return number.error();
  auto t = ws.tables.require("tem");
  if (!t) return t.error();
  const auto& tl = (*t)->fields();
  // The description is cut to the column width with the suffix included: at width 40, a
  // 36-character text keeps only the first 4 of the suffix's 9 characters.
  size_t width = static_cast<size_t>(tl[tl.find("imetem")].width);

  tem h;
  h.brojtem = *number;
  h.datumtem = ws.env().now().day;
  h.imetem = std::string(platform::first_chars(
      platform::trimmed(src->imetem, platform::spaces_and_tabs) + " (kopija)", width));
  h.vrstatem = src->vrstatem == 0 ? 1 : src->vrstatem;
  auto made = upisi_zaglavlje(ws, h);
  if (!made) return made.error();

  kopija out;
  out.temeljnica = *made;
  // A source with a blank code is copied as a header alone, with zero lines counted.
  if (!platform::trimmed(src->codedok, platform::spaces_and_tabs).empty()) {
    auto lines = voucher_lines(ws, src->codedok);
    if (!lines) return lines.error();
    auto p = ws.tables.require("promet");
    if (!p) return p.error();
    for (uint32_t n : *lines) {
      auto old = (*p)->read(n);
      if (!old) return old.error();
      // Every field as it is, the deletion mark cleared; the line gets its
      // own code and the new voucher's code and date.
      dbf::record r((*p)->layout_ptr(), old->bytes(), 0);
      r.set_deleted(false);
      // All three calls run while the list is being built; the loop then returns the first
      // failure, before the line is inserted.
      for (auto st : {r.set_text("codepro", ""), r.set_text("codedok", made->codedok),
                      r.set_date("datum", made->datumtem)})
        if (!st.ok()) return st;
      auto added = insert_posting(ws, r);
      if (!added) return added.error();
      ++out.stavki;
    }
  }
  out.poruke = platform::unique_texts(mirror_messages(ws));
  (void)app::log_action(ws, "kopirana temeljnica " +
                                platform::trimmed(made->imetem, platform::spaces_and_tabs) + " " +
                                src->codedok + " u novu " + made->codedok);
  return out;
}

// The header is read again on each call, so the logged text shows what is stored at that moment
// and not what the grid displays.
status zapisi_grid(const app::workspace& ws, uint32_t recno, bool before) {
  auto h = read_tem(ws, recno);
  if (!h) return h.error();
  return app::log_action(
      ws, std::string(before ? "grid BEFORE " : "grid AFTER ") + opis_za_dnevnik(*h));
}

}  // namespace ledger
