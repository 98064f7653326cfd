#include "invoices/upisikir.h"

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

bool kir_konto_duga(std::string_view konto) {
  return konto.starts_with('1') && !konto.starts_with("129");
}

decimal kir_dospjeli_dug(std::span<const kir_stavka_duga> stavke, const platform::date& datum) {
  decimal dug;
  for (const kir_stavka_duga& s : stavke) {
    if (!kir_konto_duga(s.konto) || s.datum > datum) continue;
    if (!s.valuta.empty() && s.valuta > datum) continue;
    dug += s.duguje - s.potrazuje;
  }
  return dug;
}

}  // namespace invoices

#include <cstdio>

#include "app/activity_log.h"
#include "data/codes.h"
#include "data/mirror.h"
#include "invoices/kir_knjiga.h"
#include "invoices/knjiga.h"
#include "platform/dbf/view.h"
#include "registers/detail.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::result;
using platform::status;

namespace {

// The due date of the invoice of `book` numbered `broj`, found through the
// number order; empty when none is.
result<platform::date> valuta_racuna(dbf::view& books, const kir_polja& f, int64_t book,
                                     int64_t broj) {
  auto found = books.seek(decimal(broj));
  if (!found) return found.error();
  for (; *found && !books.eof();) {
    const dbf::record_view r = books.current().view();
    if (r.whole(f.brojkir) != broj) break;
    if (knjiga(r.whole(f.vrstakir)) == book) return r.day(f.valuta);
    if (auto st = books.next(); !st.ok()) return st;
  }
  return platform::date();
}

// The customer's overdue debt on the invoice date, the postings' due dates
// set on the way.
result<decimal> dug_kupca(app::workspace& ws, const upis_kir& u, int64_t book) {
  auto promet = registers::detail::open_table(ws, "promet");
  if (!promet) return promet.error();
  auto books = registers::detail::open_table(ws, "kir");
  if (!books) return books.error();
  const dbf::layout& l = (*promet)->fields();
  const int skom = l.find("skom"), racun = l.find("racun"), datum = l.find("datum"),
            valuta = l.find("valuta"), ifaufa = l.find("ifaufa"), duguje = l.find("duguje"),
            potrazuje = l.find("potrazuje");
  if (skom < 0 || racun < 0 || datum < 0 || ifaufa < 0 || duguje < 0 || potrazuje < 0)
    return status(platform::error_kind::invalid_input,
                  "Tablici promet nedostaju polja za dug kupca.", "promet");
  const kir_polja f((*books)->fields());
  dbf::view by_number(*books);
  if (auto st = by_number.set_order("brojkir"); !st.ok()) return st;

  const std::string_view want = registers::detail::trim(u.skom);
  decimal dug;
  if (want.empty()) return dug;
  dbf::view mine(*promet);
  if (auto st = mine.set_order("skomc"); !st.ok()) return st;
  auto found = mine.seek(want, true);
  if (!found) return found.error();
  std::vector<std::pair<uint32_t, platform::date>> changed;
  for (; *found && !mine.eof();) {
    const dbf::record_view r = mine.current().view();
    if (registers::detail::trim(r.text(skom)) != want) break;
    const std::string konto(registers::detail::trim(r.text(racun)));
    if (kir_konto_duga(konto)) {
      const int64_t broj = r.whole(ifaufa);
      platform::date due;
      if (broj == u.brojkir && broj != 0) {
        due = u.valuta;
      } else if (broj != 0) {
        auto v = valuta_racuna(by_number, f, book, broj);
        if (!v) return v.error();
        due = *v;
      }
      if (valuta >= 0 && r.day(valuta) != due) changed.push_back({r.recno(), due});
      bool ok_d = true, ok_p = true;
      const decimal d = r.number(duguje, &ok_d);
      const decimal p = r.number(potrazuje, &ok_p);
      if (!ok_d || !ok_p)
        return status(platform::error_kind::invalid_input, "Neispravan iznos u tablici promet.",
                      "promet, zapis " + std::to_string(r.recno()));
      const kir_stavka_duga s{konto, r.day(datum), due, d, p};
      dug += kir_dospjeli_dug({&s, 1}, u.datumifa);
    }
    if (auto st = mine.next(); !st.ok()) return st;
  }
  for (const auto& [recno, due] : changed)
    if (auto st = (*promet)->update(recno, [&](dbf::record& r) { return r.set_date("valuta", due); });
        !st.ok())
      return st;
  return dug;
}

}  // namespace

result<uint32_t> upisikir(app::workspace& ws, const upis_kir& u) {
  ws.procedura = "KIR.UPISIKIR.start.";
  const int64_t book = prikazana_knjiga(ws.settings.korvrstakir);
  auto stavke = kir_stavke_upisa(u.iznosmje, u.iznossub, u.imesub, u.napomena1, u.kol);
  if (!stavke) return stavke.error();
  data::mirrored_table& books = ws.tables.kir();
  if (!books.is_open())
    return status(platform::error_kind::not_found, "Tablica kir nije otvorena.", "kir");
  auto lines = registers::detail::open_table(ws, "fakture");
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

  auto dug = dug_kupca(ws, u, book);
  if (!dug) return dug.error();
  k.iznosdug = *dug;
  dbf::record rec = books.table()->blank();
  if (auto st = upisi_kir(k, rec); !st.ok()) return st;

  if (auto st = app::log_action(ws, linija_dnevnika_kir("KIR.NOVIKIRSUC", k, book)); !st.ok())
    return st;
  auto recno = books.insert(rec, novi_u_dijeljenu);
  if (!recno) return recno.error();

  for (const kir_stavka_upisa& s : *stavke) {
    auto code = data::new_code(ws.env(), **lines, "codefak", 10);
    if (!code) return code.error();
    dbf::record r = (*lines)->blank();
    for (status st : {r.set_text("codefak", *code), r.set_text("codekir", k.codekir),
                      r.set_number("rb", decimal(s.rb)), r.set_text("naziv", s.naziv),
                      r.set_text("jmj", s.jmj), r.set_number("kol", s.kol),
                      r.set_number("cijenabp", s.cijenabp), r.set_number("cijena", s.cijena),
                      r.set_number("zanaplatu", s.zanaplatu)})
      if (!st.ok()) return st;
    if (auto added = (*lines)->append(r); !added) return added.error();
  }
  ws.procedura = "KIR.UPISIKIR.end.";
  return *recno;
}

}  // namespace invoices
