/*
 * Computes an invoice and its item lines from one charge and appends them to the book. The first
 * two functions only calculate; upisikir() checks its input and tables, fills in the rest from the
 * settings and the clock, and then writes in two stages. The invoice goes in first, under the code
 * lock and the book's lock, and the item lines follow, tied to it by codekir. When a line fails,
 * what was already written is removed again.
 */
#include "invoices/pupils/upisikir.h"

namespace invoices {

using platform::decimal;

platform::result<std::vector<kir_stavka_upisa>> kir_stavke_upisa(const decimal& iznosmje,
                                                                 const decimal& iznossub,
                                                                 const std::string& imesub,
                                                                 const std::string& napomena1,
                                                                 const decimal& kol) {
  if (kol.is_zero())
    return platform::status(platform::error_kind::invalid_input,
                            "Količina stavke računa ne smije biti 0.");
  // For a charge of 100, a subsidy of 30 and 3 pieces, za_naplatu is 70 and the price 23.33. The
  // line keeps 70 as its amount, not 3 x 23.33 = 69.99, so with the subsidy line of 30 the amounts
  // still add up to 100.
  const decimal za_naplatu = iznosmje - iznossub;
  auto cijena = decimal::divide(za_naplatu, kol, 2);
  if (!cijena) return cijena.error();
  std::vector<kir_stavka_upisa> out;
  out.push_back({1, napomena1, "kom", kol, *cijena, *cijena, za_naplatu});
  if (!iznossub.is_zero())
    out.push_back({2, imesub.empty() ? "subvencija" : imesub, "kom", decimal(1), iznossub, iznossub,
                   iznossub});
  return out;
}

// Copies the request into a book record. The number, the time, the operator and the debt are left
// for upisikir() to fill in.
kir kir_iz_upisa(const upis_kir& u, int64_t knjiga) {
  kir k;
  k.codekir = u.codekir;
  k.vrstakir = knjiga;
  k.brojifa = u.brojifa;
  k.datumifa = u.datumifa;
  k.datumkir = u.datumkir;
  k.valuta = u.valuta;
  k.skom = u.skom;
  k.komitent = u.komitent;
  k.napomena = u.napomena;
  k.napomena1 = u.napomena1;
  k.svotaifa = u.iznosmje;
  // The first accounting line carries the whole charge, equal to svotaifa; the subsidy is split
  // off only in the item lines.
  kir_linija& l = k.linije[0];
  l.iznos = u.iznosmje;
  l.racund = u.racund1;
  l.racunp = u.racunp1;
  l.prihod = u.racun;
  l.soje = u.soje;
  l.poz = u.pozicija;
  k.codesuc = u.codesuc;
  k.sifracov = u.sifracov;
  k.razred = u.razred;
  k.ugovor = u.ugovor;
  k.svrha2 = u.svrha2;
  k.mjesec = u.mjesec;
  k.godina = u.godina;
  return k;
}

}  // namespace invoices

#include <cstdio>

#include "app/activity_log.h"
#include "app/workspace.h"
#include "data/codes.h"
#include "data/mirror.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::result;
using platform::status;

result<upisani_kir> upisikir(app::workspace& ws, const upis_kir& u) {
  app::breadcrumb mrvica(ws, "KIR.UPISIKIR.start.");
  const int64_t book = prikazana_knjiga(ws.settings.korvrstakir);
  // Calculated before any lock is taken or record written, so a bad quantity ends here with
  // nothing to undo.
  auto stavke = kir_stavke_upisa(u.iznosmje, u.iznossub, u.imesub, u.napomena1, u.kol);
  if (!stavke) return stavke.error();
  data::mirrored_table& books = ws.tables.kir();
  if (!books.is_open()) return data::not_open("kir");
  auto lines = ws.tables.require("fakture");
  if (!lines) return lines.error();

  kir k = kir_iz_upisa(u, book);
  const platform::date_time now = ws.env().now();
  char t[16];
  // Padded to two digits: five past nine and seven seconds gives "09:05:07".
  std::snprintf(t, sizeof t, "%02d:%02d:%02d", now.time.hour, now.time.minute, now.time.second);
  k.vrifi = t;
  k.soper = ws.settings.korsoper;
  k.natemelju = ws.settings.kornatemelju;
  k.nacinpl = ws.settings.kornacinpl;

  // The code is checked again under the code lock, held until the invoice
  // is in: in network mode another workstation may have drawn it too. The
  // code lock comes before the book's, as every writer of the book takes
  // them.
  auto held = books.held_new_code(8, u.codekir);
  if (!held) return held.error();
  // The code may differ from the one asked for, so the item lines and the result must use
  // k.codekir from here on, not u.codekir.
  k.codekir = held->code;
  upisani_kir out;
  // Everything up to the insert runs under the book's lock. Each step that fails returns before
  // the insert, so no invoice is added then.
  status st = uz_bravu_knjige(ws, knjiga_kir(), [&](const brojevi_pod_bravom& brojevi) -> status {
    k.brojkir = u.brojkir;
    if (k.brojkir == 0) {
      auto broj = brojevi.sljedeci(book);
      if (!broj) return broj.error();
      k.brojkir = *broj;
    }
    // The printed number can be made only now that the book number is settled; it replaces the
    // brojifa given in `u`.
    if (u.brojifa_od_broja) k.brojifa = u.brojifa_od_broja(k.brojkir);
    // Worked out while the new invoice is not yet in the book, so its number and due date are
    // passed along separately.
    auto dug = dug_kupca(ws, u.skom, u.datumifa, book, vrsta_duga::dospjeli,
                         novi_racun_duga{k.brojkir, u.valuta});
    if (!dug) return dug.error();
    k.iznosdug = *dug;
    dbf::record rec = books.table()->blank();
    if (auto s = upisi_kir(k, rec); !s.ok()) return s;
    // The log entry comes before the insert: if it cannot be written, the invoice is not added.
    if (auto s = app::log_action(ws, linija_dnevnika_kir("KIR.NOVIKIRSUC", k, book)); !s.ok())
      return s;
    auto recno = books.insert(rec, novi_u_dijeljenu);
    if (!recno) return recno.error();
    out = {*recno, k.brojkir, k.codekir};
    return {};
  });
  if (!st.ok()) return st;

  // The lines; a line that cannot be written takes the invoice with it.
  std::vector<uint32_t> written;
  // Writes one item line under a fresh code of its own and notes its record number only once it is
  // appended, so `written` holds just the lines that must be removed on a failure.
  auto line = [&](const kir_stavka_upisa& s) -> status {
    auto code = data::new_code(ws.env(), **lines, "codefak", 10);
    if (!code) return code.error();
    dbf::record r = (*lines)->blank();
    // The list sets all the fields before the loop looks at the results; the first failure returns
    // before the append.
    for (status f :
         {r.set_text("codefak", *code), r.set_text("codekir", k.codekir),
          r.set_number("rb", decimal(s.rb)), r.set_text("naziv", s.naziv), r.set_text("jmj", s.jmj),
          r.set_number("kol", s.kol), r.set_number("cijenabp", s.cijenabp),
          r.set_number("cijena", s.cijena), r.set_number("zanaplatu", s.zanaplatu)})
      if (!f.ok()) return f;
    auto added = (*lines)->append(r);
    if (!added) return added.error();
    written.push_back(*added);
    return {};
  };
  for (const kir_stavka_upisa& s : *stavke) {
    if (st = line(s); st.ok()) continue;
    for (uint32_t n : written) (void)(*lines)->remove(n);
    (void)books.remove(out.recno, data::mirror_texts{5, 0});
    return st;
  }
  mrvica.ostavi("KIR.UPISIKIR.end.");
  return out;
}

}  // namespace invoices
