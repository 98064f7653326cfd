/*
 * Lists the invoiced, paid and open amounts of pupils by class as one HTML page. The pupils' file
 * is read first, then the live invoices of all books are loaded into memory, and the classes of
 * the book shown are corrected both in the table and in that copy. The copy then yields two maps:
 * amounts by pupil, from the book shown only, and pupils by class, from every book. The page is
 * printed from these maps, so the class correction has to come before they are filled.
 */
#include "invoices/pupils/salda_razredi.h"

#include <map>
#include <set>
#include <unordered_map>

#include "app/activity_log.h"
#include "app/texts.h"
#include "data/sibling.h"
#include "invoices/books/kir.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/placanja.h"
#include "invoices/books/stanjeifa.h"
#include "invoices/pupils/suc.h"
#include "invoices/books/veza.h"
#include "platform/dbf/live.h"
#include "platform/dbf/named_fields.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::html_cell;
using platform::result;
using platform::status;

namespace {

struct ucenik {
  std::string razred, ime;
};

// Keeps the record number beside the invoice's values, so the class can be written back once the
// scan is over.
struct racun {
  uint32_t recno = 0;
  kir k;
};

}  // namespace

result<std::string> salda_razredi(app::workspace& ws, int skup) {
  // Logged before any check, so a listing that later fails is in the log too; if the log refuses,
  // nothing else is done.
  if (auto st = app::log_action(ws, "KIR.POPIS SALDA PO RAZREDIMA"); !st.ok()) return st;
  app::breadcrumb mrvica(ws, "KIR.saldarazredi.start.");
  platform::env& e = ws.env();
  const std::string mapa = mapa_suc(ws, skup);
  const std::string path = data::sibling_table_path(e, mapa, "ljudi");
  if (path.empty())
    return status(error_kind::not_found,
                  "Nema datoteke učenika ljudi.dbf u mapi SUC (" + std::to_string(skup) + ")" +
                      (mapa.empty() ? std::string(", mapa nije upisana.") : ": " + mapa + "."),
                  mapa);
  auto ljudi = data::sibling_table::open(e, path, true);
  if (!ljudi) return ljudi.error();
  std::unordered_map<std::string, ucenik> ucenici;
  auto st = (*ljudi)->each([&](const dbf::record_view& r) {
    dbf::named_fields f(r);
    // The key is trimmed on the right only, as in the later lookups by `sifracov`; these must stay
    // alike or pupils would not be found. Of duplicate codes the first record counts.
    ucenici.try_emplace(platform::trimmed_right(f.text("sifracov")),
                        ucenik{platform::trimmed(f.text("razred")),
                               platform::joined_by_blank(f.text("ime"), f.text("prezime"))});
  });
  if (!st.ok()) return st;

  data::mirrored_table& books = ws.tables.kir();
  if (!books.is_open()) return data::not_open("kir");
  auto t = books.table();
  const int64_t book = prikazana_knjiga(ws.settings.korvrstakir);
  const kir_polja polja(t->fields());
  std::vector<racun> svi;
  // Only collects: the updates come after the scan, so no record is changed while the table is
  // being walked.
  st = dbf::for_each_live(*t, [&](const dbf::record_view& r) {
    svi.push_back({r.recno(), polja.procitaj(r)});
  });
  if (!st.ok()) return st;
  // The class each pupil has now, in the book shown's invoices (this copy).
  for (racun& r : svi) {
    if (!pripada_knjizi(book, r.k.vrstakir) || platform::trimmed(r.k.sifracov).empty()) continue;
    auto u = ucenici.find(platform::trimmed_right(r.k.sifracov));
    // An unknown pupil or one without a class leaves the invoice's class as it was, and an equal
    // class saves a write. An invoice with "4a" whose pupil is now in "5a" is changed to "5a".
    if (u == ucenici.end() || u->second.razred.empty() ||
        u->second.razred == platform::trimmed(r.k.razred))
      continue;
    if (auto s = t->update(
            r.recno, [&](dbf::record& rec) { return rec.set_text("razred", u->second.razred); });
        !s.ok())
      return s;
    // The copy must follow the table, because the grouping below reads the copy and would
    // otherwise list the pupil under the old class.
    r.k.razred = u->second.razred;
  }

  // What was paid on each invoice of the book shown, kept here.
  const bool iz_knjizenja = ws.settings.korsaldokir.truncated(0).to_int64().value_or(2) == 1;
  // Left empty unless the payments come from the ledger; the summing below takes this emptiness as
  // the sign to use each invoice's own paid amount.
  std::optional<placanja> placeno;
  if (iz_knjizenja) {
    auto p = zbroji_placanja(ws, placanja_izlaznih(ws.settings.korracpretporez));
    if (!p) return p.error();
    placeno = std::move(*p);
  }
  struct iznosi {
    decimal obracunato, placeno;
  };
  std::map<std::string, iznosi> po_uceniku;              // the book shown's invoices
  std::map<std::string, std::set<std::string>> razredi;  // every book's
  for (const racun& r : svi) {
    const std::string razred = platform::trimmed(r.k.razred);
    const std::string sifra = platform::trimmed_right(r.k.sifracov);
    // Stands before the book check on purpose of the result: an invoice of another book still puts
    // its pupil into the class, though its amounts are not counted. The set lists a pupil once per
    // class, in order of code.
    if (!razred.empty()) razredi[razred].insert(sifra);
    if (!pripada_knjizi(book, r.k.vrstakir) || sifra.empty()) continue;
    iznosi& i = po_uceniku[sifra];
    // Summed over all the pupil's invoices in the book shown: 100.00 and 50.00 give 150.00.
    i.obracunato = i.obracunato + r.k.svotaifa;
    if (!razred.empty())
      i.placeno = i.placeno + (placeno ? placenoifa(*placeno, r.k, book) : r.k.placeno);
  }
  mrvica("KIR.saldarazredi.1.");
  // Checked before the page is begun, so an earlier list is not touched when there is nothing to
  // show.
  if (razredi.empty()) return status(error_kind::invalid_input, nema_razreda);

  const std::string out = platform::join_path(ws.program_dir(), ime_salda_razredi);
  auto begun = platform::html_page::begin(
      e, out, "salda izlaznih računa po razredima",
      platform::table_rules_of(
          static_cast<int>(ws.settings.korcrte.truncated(0).to_int64().value_or(1))));
  if (!begun) return begun.error();
  platform::html_page& page = *begun;
  bool first = true;
  for (const auto& [razred, sifre] : razredi) {
    mrvica("KIR.saldarazredi.2.");
    // The break comes before each class except the first, so the list neither starts nor ends with
    // a blank page.
    if (!first) page.page_break();
    first = false;
    page.heading("salda " + razred, 3);
    page.open_table();
    page.header_row({"redni broj", "šifra", "ime i prezime", "obračunato", "plaćeno", "saldo"});
    decimal s1, s2;
    int rb = 0;
    mrvica("KIR.saldarazredi.2.1.");
    for (const std::string& sifra : sifre) {
      mrvica("KIR.saldarazredi.2.2.");
      iznosi i;
      // A pupil with invoices only in other books has no entry here and is shown with zeros.
      if (auto it = po_uceniku.find(sifra); it != po_uceniku.end()) i = it->second;
      // A code missing from the pupils' file keeps its row and amounts, with the name left blank.
      auto u = ucenici.find(sifra);
      page.row({html_cell(std::to_string(++rb)).aligned(platform::cell_align::center).on("#ffffff"),
                html_cell(sifra).on("#ffffff"),
                html_cell(u == ucenici.end() ? std::string() : u->second.ime).on("#ffffff"),
                html_cell::amount(app::zarez(i.obracunato)).on("#ffffff"),
                html_cell::amount(app::zarez(i.placeno)).on("#ffffff"),
                html_cell::amount(app::zarez(i.obracunato - i.placeno)).on("#ffffff")});
      // The totals start anew for each class. Pupils with 150.00 and 50.00 invoiced and 120.00 and
      // 50.00 paid give 200.00, 170.00 and a balance of 30.00.
      s1 = s1 + i.obracunato;
      s2 = s2 + i.placeno;
    }
    mrvica("KIR.saldarazredi.2.3.");
    page.total_row({"", "", "", html_cell::amount(app::zarez(s1)).strong(),
                    html_cell::amount(app::zarez(s2)).strong(),
                    html_cell::amount(app::zarez(s1 - s2)).strong()});
    page.close_table();
    page.line_break();
    const platform::date_time now = e.now();
    page.text(now.day.to_string() + " @ " + now.time.to_string());
  }
  if (auto s = page.finish(); !s.ok()) return s;
  mrvica.ostavi("KIR.saldarazredi.end.");
  return out;
}

}  // namespace invoices
