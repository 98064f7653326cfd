/*
 * Appends one outgoing invoice with its item lines from prepared values. `kir_stavke_upisa` works
 * out the items without touching a table; `upisikir` calls it first, then fills the invoice, adds
 * the customer's overdue debt, settles the code, logs the action and inserts the invoice before
 * its items. The items are tied to the invoice by the settled code, so that order matters.
 */
#include "invoices/upisikir.h"

namespace invoices {

using platform::decimal;

platform::result<std::vector<kir_stavka_upisa>> kir_stavke_upisa(const decimal& iznosmje,
                                                                 const decimal& iznossub,
                                                                 const std::string& imesub,
                                                                 const std::string& napomena1,
                                                                 const decimal& kol) {
  // Checked ahead of the division below, so the caller gets a message naming the quantity.
  if (kol.is_zero())
    return platform::status(platform::error_kind::invalid_input,
                            "Količina stavke računa ne smije biti 0.");
  const decimal za_naplatu = iznosmje - iznossub;
  auto cijena = decimal::divide(za_naplatu, kol, 2);
  if (!cijena) return cijena.error();
  std::vector<kir_stavka_upisa> out;
  // The line's total is the undivided amount, not price times quantity: a charge of 100 with a
  // subsidy of 30 for 3 pieces gives a price of 23.33 and a total of 70, where 3 times 23.33 would
  // be 69.99.
  out.push_back({1, napomena1, "kom", kol, *cijena, *cijena, za_naplatu});
  // With this line the totals add up to the full charge again, 70 and 30 in that example.
  if (!iznossub.is_zero())
    out.push_back({2, imesub.empty() ? "subvencija" : imesub, "kom", decimal(1), iznossub, iznossub,
                   iznossub});
  return out;
}

}  // namespace invoices

#include <cstdio>

#include "app/activity_log.h"
#include "app/workspace.h"
#include "data/codes.h"
#include "data/mirror.h"
#include "invoices/kir_knjiga.h"
#include "invoices/knjiga.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::result;
using platform::status;

result<uint32_t> upisikir(app::workspace& ws, const upis_kir& u) {
  // A failure further down returns with this text still set; only a complete run reaches the "end"
  // text.
  ws.procedura = "KIR.UPISIKIR.start.";
  const int64_t book = prikazana_knjiga(ws.settings.korvrstakir);
  // Worked out before the tables are used, so a quantity of 0 is refused with nothing written.
  auto stavke = kir_stavke_upisa(u.iznosmje, u.iznossub, u.imesub, u.napomena1, u.kol);
  if (!stavke) return stavke.error();
  data::mirrored_table& books = ws.tables.kir();
  if (!books.is_open()) return data::not_open("kir");
  auto lines = ws.tables.require("fakture");
  if (!lines) return lines.error();

  kir k;
  k.codekir = u.codekir;
  k.brojkir = u.brojkir;
  k.vrstakir = book;
  k.brojifa = u.brojifa;
  k.datumifa = u.datumifa;
  k.datumkir = u.datumkir;
  k.valuta = u.valuta;
  k.skom = u.skom;
  k.komitent = u.komitent;
  k.napomena = u.napomena;
  k.napomena1 = u.napomena1;
  // The invoice amount and its first posting line both carry the full charge, subsidy included;
  // only the items split it.
  k.svotaifa = u.iznosmje;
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
  const platform::date_time now = ws.env().now();
  char t[16];
  std::snprintf(t, sizeof t, "%02d:%02d:%02d", now.time.hour, now.time.minute, now.time.second);
  k.vrifi = t;
  k.soper = ws.settings.korsoper;
  k.natemelju = ws.settings.kornatemelju;
  k.nacinpl = ws.settings.kornacinpl;

  // Asked before the invoice is inserted, so its number and due date are handed over separately.
  auto dug = dug_kupca(ws, u.skom, u.datumifa, book, vrsta_duga::dospjeli,
                       novi_racun_duga{u.brojkir, u.valuta});
  if (!dug) return dug.error();
  k.iznosdug = *dug;
  // The code is checked again under the code lock, held until the invoice
  // is in: in network mode another workstation may have drawn it too.
  auto held = books.held_new_code(8, u.codekir);
  if (!held) return held.error();
  // The settled code may differ from `u.codekir`, so the record, the log and the items below must
  // all use `k.codekir`.
  k.codekir = held->code;
  dbf::record rec = books.table()->blank();
  if (auto st = upisi_kir(k, rec); !st.ok()) return st;

  // Logged ahead of the insert: if the log cannot be written, no invoice is added.
  if (auto st = app::log_action(ws, linija_dnevnika_kir("KIR.NOVIKIRSUC", k, book)); !st.ok())
    return st;
  auto recno = books.insert(rec, novi_u_dijeljenu);
  if (!recno) return recno.error();

  for (const kir_stavka_upisa& s : *stavke) {
    auto code = data::new_code(ws.env(), **lines, "codefak", 10);
    if (!code) return code.error();
    dbf::record r = (*lines)->blank();
    // The braces run all the setters before the loop looks at the first status, and a failed one
    // returns before the line is appended.
    for (status st : {r.set_text("codefak", *code), r.set_text("codekir", k.codekir),
                      r.set_number("rb", decimal(s.rb)), r.set_text("naziv", s.naziv),
                      r.set_text("jmj", s.jmj), r.set_number("kol", s.kol),
                      r.set_number("cijenabp", s.cijenabp), r.set_number("cijena", s.cijena),
                      r.set_number("zanaplatu", s.zanaplatu)})
      if (!st.ok()) return st;
    if (auto added = (*lines)->append(r); !added) return added.error();
  }
  ws.procedura = "KIR.UPISIKIR.end.";
  // The answer is the invoice's record number, not that of an item line.
  return *recno;
}

}  // namespace invoices
