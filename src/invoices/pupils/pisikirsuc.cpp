/*
 * Finds the invoices that carry a bill run's code and turns them into an HTML list or into a batch
 * of payment orders. Both outputs start from the same search, which hands over record numbers, and
 * read each invoice again from the book by its number. The list adds the run's heading data from
 * the pupils' tables, while the orders add the pupil's address and class. Neither changes the
 * invoices themselves; the list leaves its path in the settings, and the orders go into `vrk` and
 * `virman`.
 */
#include "invoices/pupils/pisikirsuc.h"

#include <map>

#include "app/errors.h"
#include "app/texts.h"
#include "data/codes.h"
#include "data/open_set.h"
#include "data/sibling.h"
#include "invoices/prints/ispis_racuna.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/poziv_na_broj.h"
#include "platform/dbf/named_fields.h"
#include "platform/dbf/table.h"
#include "platform/html.h"
#include "platform/text.h"
#include "registers/kom.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

// The fraction is dropped, so 1.9 counts as 1; a setting that does not convert to a whole number
// counts as 2.
int korcrte(const app::workspace& ws) {
  return static_cast<int>(ws.settings.korcrte.truncated(0).to_int64().value_or(2));
}

// A column the table does not have is passed over as success, and longer text is cut to the
// column's width, so neither stops an order from being written.
status set_cut(dbf::record& r, const char* field, std::string_view text) {
  const int f = r.fields().find(field);
  if (f < 0) return {};
  return r.set_text(f, app::cut(text, static_cast<size_t>(r.fields()[f].width)));
}

// A pupil as the payment orders read it.
struct ucenik {
  std::string adresa, zip, posta, oib, razred;
};

result<std::map<std::string, ucenik, std::less<>>> ucenici(suc& s) {
  std::map<std::string, ucenik, std::less<>> out;
  data::sibling_table* t = s.tablice.get(suc_ljudi);
  // Without the pupils' table the map is empty and no error arises; the orders are then written
  // without address, OIB and class.
  if (!t) return out;
  auto st = t->each([&](const dbf::record_view& r) {
    dbf::named_fields f(r);
    // The first record of a code wins; a later duplicate changes nothing.
    out.try_emplace(platform::trimmed(f.text("sifracov")),
                    ucenik{platform::trimmed(f.text("adresa")), platform::trimmed(f.text("zip")),
                           platform::trimmed(f.text("posta")), platform::trimmed(f.text("oib")),
                           platform::trimmed(f.text("razred"))});
  });
  if (!st.ok()) return st;
  return out;
}

}  // namespace

result<std::vector<uint32_t>> racuni_prijenosa(app::workspace& ws, std::string_view codedok) {
  const std::string code = platform::trimmed(codedok);
  // Needed because an empty code would equal the blank `codesuc` of invoices that name no run, and
  // would pick them all.
  if (code.empty()) return std::vector<uint32_t>{};
  data::mirrored_table& books = ws.tables.kir();
  if (!books.is_open()) return data::not_open("kir");
  const int codesuc = books.table()->fields().find("codesuc");
  if (codesuc < 0) return std::vector<uint32_t>{};
  return redovi_knjige(ws, knjiga_kir(), prikazana_knjiga(ws.settings.korvrstakir),
                       ws.settings.korporkir.truncated(0).to_int64().value_or(1),
                       [&](const dbf::record_view& r) {
                         return platform::trimmed(r.text(codesuc)) == code;
                       });
}

result<std::string> popis_prijenosa(app::workspace& ws, suc& s, std::string_view codedok) {
  const std::string code = platform::trimmed(codedok);
  int64_t brojrac = 0;
  platform::date datrac;
  std::string sifratec;
  if (data::sibling_table* t = s.tablice.get(suc_racun)) {
    bool found = false;
    auto st = t->each([&](const dbf::record_view& r) {
      dbf::named_fields f(r);
      // The scan goes on to the end of the table, so `found` keeps a second record with the same
      // code from replacing the first.
      if (found || platform::trimmed(f.text("codedok")) != code) return;
      found = true;
      brojrac = f.number("brojrac").truncated(0).to_int64().value_or(0);
      datrac = f.day("datrac");
      sifratec = platform::trimmed(f.text("sifratec"));
    });
    if (!st.ok()) return st;
  }
  std::string imetec;
  // The services are read only when there is a code to look up and their table is there; otherwise
  // the heading shows the code alone.
  if (!sifratec.empty() && s.tablice.get(suc_tecaj)) {
    auto u = usluge(s);
    if (!u) return u.error();
    if (auto it = u->find(sifratec); it != u->end()) imetec = it->second.imetec;
  }
  // Searched before the page is begun, so a failed search returns without starting the file.
  auto racuni = racuni_prijenosa(ws, code);
  if (!racuni) return racuni.error();

  platform::html_options o;
  o.title = "knjiga izlaznih računa";
  o.rules = platform::table_rules_of(korcrte(ws));
  const std::string path = platform::join_path(ws.program_dir(), ime_popisa_prijenosa);
  auto begun = platform::html_page::begin(ws.env(), path, o);
  if (!begun) return begun.error();
  platform::html_page& page = *begun;
  page.heading(ws.settings.korime1, 3);
  page.heading(platform::joined_by_blank(ws.settings.korime2a, ws.settings.korime2b), 2);
  page.heading("izlazni računi prebačeni iz SUC po broju obračuna " + std::to_string(brojrac), 2);
  page.heading_part("datum obračuna: ", 2, false);
  page.heading(datrac.to_string(), 2);
  page.heading_part("usluga: ", 2, false);
  page.heading(platform::joined_by_blank(sifratec, imetec), 2);
  page.line_break();
  page.open_table();
  page.header_row({"redni broj", "broj", "nadnevak izdavanja", "kupac", "OIB", "iznos", "napomena"});
  data::mirrored_table& books = ws.tables.kir();
  decimal ukupno;
  for (uint32_t recno : *racuni) {
    auto k = procitaj_kir(*books.table(), recno);
    if (!k) return k.error();
    // Adds the same amount the row shows, so the total agrees with the rows: 40.00 and 25.50 end
    // in 65.50.
    ukupno = ukupno + k->svotaifa;
    page.row({std::to_string(k->brojkir), platform::trimmed(k->brojifa), k->datumifa.to_string(),
              platform::trimmed(k->komitent), registers::kojioib(ws, k->skom),
              platform::html_cell::amount(app::zarez(k->svotaifa)),
              platform::trimmed(k->napomena)});
  }
  page.total_row({"", "", "", "", "", platform::html_cell::amount(app::zarez(ukupno)).strong(), ""});
  page.close_table();
  if (auto st = page.finish(); !st.ok()) return st;
  // Set only after the page is finished, so a failed list leaves the earlier path in the setting.
  ws.settings.korexcel = path;
  return path;
}

result<virmani_prijenosa_ishod> virmani_prijenosa(app::workspace& ws, suc& s,
                                                  std::string_view codedok, virmani_iz kako) {
  auto vrk = ws.tables.require("vrk");
  if (!vrk) return vrk.error();
  auto virman = ws.tables.require("virman");
  if (!virman) return virman.error();
  auto racuni = racuni_prijenosa(ws, codedok);
  if (!racuni) return racuni.error();
  auto djaci = ucenici(s);
  if (!djaci) return djaci.error();

  virmani_prijenosa_ishod out;
  const std::string name = data::new_unique_name(ws.env());
  // Takes the last eight characters: a name ending in "12345678" gives "12345678su". The name must
  // have at least eight, since the unsigned subtraction would otherwise wrap and `substr` would
  // throw.
  out.tip = name.substr(name.size() - 8) + "su";
  {
    // The batch goes in before its orders, so a run without invoices still leaves a batch, with
    // `virmana` 0. An error further on returns without removing what was already appended.
    dbf::record r = (*vrk)->blank();
    if (auto st = set_cut(r, "tip", out.tip); !st.ok()) return st;
    auto added = (*vrk)->append(r);
    if (!added) return added.error();
  }

  const settings::record& c = ws.settings;
  data::mirrored_table& books = ws.tables.kir();
  for (uint32_t recno : *racuni) {
    auto k = procitaj_kir(*books.table(), recno);
    if (!k) return k.error();
    // Only an exact zero is passed over; a negative amount still gets an order.
    if (k->svotaifa.is_zero()) continue;
    // Points into `djaci`, which must stay unchanged while the loop runs. It stays null when the
    // invoice names no pupil or an unknown one, and the pupil's texts are then blank.
    const ucenik* u = nullptr;
    if (const std::string sifra = platform::trimmed(k->sifracov); !sifra.empty())
      if (auto it = djaci->find(sifra); it != djaci->end()) u = &it->second;
    std::string nalnaz2, nalnaz3, razred;
    if (u) {
      // "Ulica 1", "10000" and "Zagreb" give "Ulica 1, 10000 Zagreb"; without a postal code the
      // comma goes too, giving "Ulica 1 Zagreb".
      nalnaz2 = u->adresa;
      if (!u->zip.empty()) nalnaz2 += ", " + u->zip;
      nalnaz2 += " " + u->posta;
      nalnaz3 = u->oib.empty() ? std::string() : "OIB: " + u->oib;
      razred = u->razred;
    }
    poziv_na_broj payee;
    // The double click builds the reference from the invoice and settings alone. The other entry
    // first looks up the buyer, whose OIB and presence in the register go into the reference, and
    // a failed lookup stops the batch.
    if (kako == virmani_iz::dvoklik) {
      payee = poziv(ulaz_za_racun(*k, c), varijanta::prijenos_ucenik);
    } else {
      auto kupac = kupac_za_racun(ws, k->skom);
      if (!kupac) return kupac.error();
      payee = poziv_racuna(*k, c, kupac->oib, kupac->u_registru);
    }
    dbf::record r = (*virman)->blank();
    // Pairs of column and text, all written through `set_cut`. The payer's side comes from the
    // invoice and pupil, the payee's from the settings. `tip` must equal the key of the `vrk`
    // record, as it ties the order to its batch.
    const std::pair<const char*, std::string> texts[] = {
        {"codevir", std::to_string(recno)},
        {"tip", out.tip},
        {"nalnaz1", platform::trimmed(k->komitent)},
        {"nalnaz2", nalnaz2},
        {"nalnaz3", nalnaz3},
        {"razred", razred},
        {"svrha1", platform::trimmed(k->napomena) + " " + k->napomena1},
        {"svrha2", k->svrha2},
        {"ugovor", k->ugovor},
        {"primaoc1", c.korime1},
        {"primaoc2", platform::joined_by_blank(c.korime2a, c.korime2b)},
        {"primaoc3", c.kormjesto},
        {"par_ziro", c.korziro},
        {"par_iban", c.koriban},
        {"pnbz1", "00"},
        {"pnbz2", platform::trimmed(k->brojifa)},
        {"pnbo1", payee.model},
        {"pnbo2", payee.broj},
        {"brojifa", k->brojifa},
    };
    for (const auto& [field, text] : texts)
      if (auto st = set_cut(r, field, text); !st.ok()) return st;
    const auto& f = r.fields();
    // All the setters run while the list is built, and their results are checked afterwards, still
    // before the append. The invoice date fills two columns and the due date up to two; `valuta`
    // is looked up first, so a table without it still takes the order.
    for (auto st : {r.set_flag("printaj", true), r.set_number("iznos", k->svotaifa),
                    r.set_date("datum", k->datumifa), r.set_date("datum1", k->valuta),
                    r.set_date("datumifa", k->datumifa),
                    f.find("valuta") >= 0 ? r.set_date("valuta", k->valuta) : status{}})
      if (!st.ok()) return st;
    auto added = (*virman)->append(r);
    if (!added) return added.error();
    ++out.virmana;
  }
  return out;
}

}  // namespace invoices
