/*
 * Turns stored payment orders into the rows a form layout draws. The common and the single print
 * share one path: they read the orders from `virman`, make a fresh working table, append one row a
 * form through `dodaj_redak` and end in `gotov`, which closes that table and reads it back. What
 * they return is therefore what the file holds. The pupils' invoices skip the working table and
 * build their rows straight from the orders. Errors travel up as results, and the first one ends
 * the print.
 */
#include "payments/ispis_naloga.h"

#include <algorithm>

#include "app/activity_log.h"
#include "app/currency.h"
#include "app/workspace.h"
#include "data/catalogue.h"
#include "data/codes.h"
#include "data/dataset.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"
#include "settings/difo_save.h"

namespace payments {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

result<std::shared_ptr<dbf::table>> nalozi(const app::workspace& ws) {
  return ws.tables.require("virman");
}

// Appends order `v` (nullptr: a blank filler row) to working table `t`,
// with the payload when barcodes are on.
status dodaj_redak(const app::workspace& ws, dbf::table& t, const virman* v) {
  // A filler row is this blank record appended untouched; its empty `tip` is what `retci_ispisa`
  // later knows it by.
  dbf::record r = t.blank();
  if (v) {
    if (auto st = postavi_virman(r, *v); !st.ok()) return st;
    // The payload is computed from `v` at print time, so it agrees with the values in the same
    // row.
    if (ws.settings.korbarcode)
      if (auto st = r.set_text("datafield", datafield_naloga(*v, valuta_naloga(ws))); !st.ok())
        return st;
  }
  auto added = t.append(r);
  return added ? status() : added.error();
}

// Reads the working table back, closes it and hands over what it holds.
result<ispis_naloga> gotov(const app::workspace& ws, std::shared_ptr<dbf::table> t) {
  ispis_naloga out;
  // The path is taken before `reset`, which leaves `t` null. The table was opened exclusively, so
  // this pointer must go before `retci_ispisa` opens the same file shared; that is why callers
  // move theirs in.
  out.tablica = t->path();
  t.reset();
  auto rows = retci_ispisa(ws, out.tablica);
  if (!rows) return rows.error();
  out.retci = std::move(*rows);
  return out;
}

}  // namespace

// The currency comes from the caller; the order's own `karensi` is not consulted.
platform::hub3_podaci podaci_naloga(const virman& v, std::string_view valuta) {
  platform::hub3_podaci p;
  p.valuta = std::string(valuta);
  p.iznos = v.iznos;
  p.nalnaz1 = v.nalnaz1;
  p.nalnaz2 = v.nalnaz2;
  p.nalnaz3 = v.nalnaz3;
  p.primaoc1 = v.primaoc1;
  p.primaoc2 = v.primaoc2;
  p.primaoc3 = v.primaoc3;
  p.par_iban = v.par_iban;
  p.pnbo1 = v.pnbo1;
  p.pnbo2 = v.pnbo2;
  p.svrha1 = v.svrha1;
  return p;
}

std::string datafield_naloga(const virman& v, std::string_view valuta) {
  return platform::hub3_datafield(podaci_naloga(v, valuta));
}

std::string valuta_naloga(const app::workspace& ws) {
  return std::string(
      app::valuta_godine(app::godina_valute(ws.settings.korgodina, ws.env().now().day)));
}

// The result refers into the constant table, so it stays valid for the whole run. A setting of 7
// gives "hub33"; 0, 11 or a value without a whole number falls through to index 1, "hub3_1".
const vrsta_obrasca& vrsta_obrasca_za(const platform::decimal& korvrsta) {
  const auto n = korvrsta.to_int64();
  for (const vrsta_obrasca& v : vrste_obrazaca)
    if (n && *n == v.korvrsta) return v;
  return vrste_obrazaca[1];
}

result<std::shared_ptr<dbf::table>> nova_tablica_ispisa(const app::workspace& ws,
                                                        std::string_view ime) {
  // Looked up before anything is removed, so a missing description leaves the previous working
  // table in place.
  const data::table_entry* virman_def = data::find_table("virman");
  if (!virman_def)
    return status(error_kind::damaged, "Nema opisa tablice virman.", std::string(ime));
  platform::env& e = ws.env();
  // The table of the print before, with its memo and any index file, in
  // whatever case they were written.
  const std::string found = data::table_path(e, ws.program_dir(), ime);
  // Cuts four characters, so it relies on the path ending in a dot and a three-letter extension.
  const std::string stem = found.substr(0, found.size() - 4);
  for (const char* ext : {".dbf", ".fpt", ".cdx", ".DBF", ".FPT", ".CDX"}) {
    const std::string old = stem + ext;
    // Names that do not exist are skipped. Where the file system ignores case, the upper-case
    // names are simply gone once the lower-case ones are removed.
    if (!e.exists(old)) continue;
    if (auto st = e.remove(old); !st.ok())
      return status(error_kind::io,
                    "Ne mogu obrisati radnu tablicu ispisa " + std::string(ime) +
                        ". Možda je netko drugi upravo ispisuje.",
                    old);
  }
  dbf::table_def def = virman_def->def;
  def.name = std::string(ime);
  // Rows are read back by record number, so the working table takes over none of the index tags of
  // `virman`.
  def.tags.clear();
  return dbf::table::create(e, platform::join_path(ws.program_dir(), std::string(ime) + ".dbf"),
                            def, {dbf::share_mode::exclusive});
}

result<std::vector<redak_ispisa>> retci_ispisa(const app::workspace& ws, const std::string& path) {
  auto t = dbf::table::open(ws.env(), path, {dbf::share_mode::shared});
  if (!t) return t.error();
  std::vector<redak_ispisa> out;
  // Record numbers start at 1, so the count itself is the last one read.
  for (uint32_t recno = 1; recno <= (*t)->count(); ++recno) {
    auto r = (*t)->read(recno);
    if (!r) return r.error();
    if (r->deleted()) continue;
    redak_ispisa row;
    auto v = procitaj_virman(**t, recno);
    if (!v) return v.error();
    row.v = std::move(*v);
    // Every order belongs to a batch; only a filler row has no key.
    row.prazan = platform::trim(row.v.tip).empty();
    auto memo = (*t)->text_memo(r->view(), "datafield");
    if (!memo) return memo.error();
    row.datafield = std::move(*memo);
    out.push_back(std::move(row));
  }
  return out;
}

result<ispis_naloga> printaj(const app::workspace& ws, const serija_naloga& s, int kop) {
  auto orders = nalozi(ws);
  if (!orders) return orders.error();
  auto marked = nalozi_serije(**orders, s.tip, true);
  if (!marked) return marked.error();
  // The orders are all in memory before the working table is replaced; a failed read leaves the
  // previous print's table untouched.
  std::vector<virman> stored;
  for (uint32_t recno : *marked) {
    auto v = procitaj_virman(**orders, recno);
    if (!v) return v.error();
    stored.push_back(std::move(*v));
  }
  auto t = nova_tablica_ispisa(ws, tablica_zajednickog);
  if (!t) return t.error();
  // Three marked orders with `kop` 2 give six rows, A B C A B C, which fill two sheets.
  for (int pass = 0; pass < broj_kopija(kop); ++pass)
    for (const virman& v : stored)
      if (auto st = dodaj_redak(ws, **t, &v); !st.ok()) return st;
  return gotov(ws, std::move(*t));
}

// 0 and -3 give 1, 4 stays 4; there is no upper limit.
int broj_kopija(int upisano) { return std::max(1, upisano); }

result<ispis_naloga> printajp(const app::workspace& ws, app::confirmer& c, uint32_t recno,
                              const virman& shown, int& kop, int& virpoz) {
  const app::stopukop_odgovor a = c.stopukop(kop, virpoz);
  // Both answers are written back before any table is opened, so they are kept even when the print
  // fails. A position of 0 becomes 1 and 5 becomes 3.
  kop = broj_kopija(a.kop);
  virpoz = std::clamp(a.virpoz, 1, obrazaca_na_listu);
  auto orders = nalozi(ws);
  if (!orders) return orders.error();
  if (kop == 1) {
    auto st = (*orders)->update(recno, [&](dbf::record& r) -> status {
      if (r.deleted())
        return status(error_kind::not_found, "Nalog je u međuvremenu pobrisan.",
                      "virman " + std::to_string(recno));
      // The shown values as save stores them; an order keeps its batch.
      virman v = shown;
      // An empty `tip` would take the order out of its batch, and `retci_ispisa` would then treat
      // its printed row as filler.
      if (platform::trim(v.tip).empty()) v.tip = platform::trim(r.text("tip"));
      return postavi_virman(r, v);
    });
    if (!st.ok()) return st;
  }
  // Read only after the update above, so a single copy prints the values just stored.
  auto stored = procitaj_virman(**orders, recno);
  if (!stored) return stored.error();
  auto t = nova_tablica_ispisa(ws, kop == 1 ? tablica_pojedinacnog : tablica_zajednickog);
  if (!t) return t.error();
  // With `virpoz` 3 and `kop` 2 the rows are blank, blank, order, order: the second copy starts
  // the next sheet.
  for (int i = 1; i < virpoz; ++i)
    if (auto st = dodaj_redak(ws, **t, nullptr); !st.ok()) return st;
  for (int i = 0; i < kop; ++i)
    if (auto st = dodaj_redak(ws, **t, &*stored); !st.ok()) return st;
  return gotov(ws, std::move(*t));
}

status zatvori_postavke(const app::workspace& ws) {
  if (!settings::difo_saves(ws.settings)) return {};
  const auto n = ws.settings.korvrsta.to_int64();
  (void)app::log_action(
      ws, "VIRMAN.POSTAVKE " + (n ? std::to_string(*n) : ws.settings.korvrsta.to_string(0)));
  return ws.save_settings();
}

result<std::vector<redak_ispisa>> racuni_suc(const app::workspace& ws,
                                             const std::vector<uint32_t>& pogled) {
  auto orders = nalozi(ws);
  if (!orders) return orders.error();
  const bool barkod = ws.settings.korbarcode;
  const std::string valuta = valuta_naloga(ws);
  std::vector<redak_ispisa> out;
  for (uint32_t recno : pogled) {
    auto v = procitaj_virman(**orders, recno);
    // An order another user deleted meanwhile is no longer in the view.
    if (!v && v.error().kind() == error_kind::not_found) continue;
    if (!v) return v.error();
    redak_ispisa row;
    // Done before the mark is checked, because unmarked orders of the view get their payload
    // stored too. With barcodes off the stored `datafield` is left alone and the row's stays
    // empty.
    if (barkod) {
      row.datafield = datafield_naloga(*v, valuta);
      auto st = (*orders)->update(
          recno, [&](dbf::record& r) { return r.set_text("datafield", row.datafield); });
      if (!st.ok()) return st;
    }
    if (!v->printaj) continue;
    row.v = std::move(*v);
    out.push_back(std::move(row));
  }
  return out;
}

// Only picks a name and creates no file; it draws new codes until one is free.
std::string ime_pdf_suc(const app::workspace& ws) {
  platform::env& e = ws.env();
  for (;;) {
    const std::string path =
        platform::join_path(ws.program_dir(), "hub3" + data::new_unique_name(e) + ".pdf");
    if (!e.exists(path)) return path;
  }
}

}  // namespace payments
