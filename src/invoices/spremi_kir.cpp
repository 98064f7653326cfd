#include "invoices/spremi_kir.h"

#include "app/activity_log.h"
#include "data/codes.h"
#include "data/mirror.h"
#include "invoices/kir_knjiga.h"
#include "invoices/knjiga.h"
#include "invoices/predlosci_kir.h"
#include "registers/detail.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

// What both windows type and both saves store.
void prenesi_unos(const kir& m, kir& k) {
  k.skom = m.skom;
  k.komitent = m.komitent;
  k.brojifa = m.brojifa;
  k.datumifa = m.datumifa;
  k.valuta = m.valuta;
  k.svotaifa = m.svotaifa;
  k.bezporifa = m.bezporifa;
  k.pretporifa = m.pretporifa;
  k.placeno = m.placeno;
  k.placdok = m.placdok;
  k.placdat = m.placdat;
  k.razdod = m.razdod;
  k.razddo = m.razddo;
  k.datispo = m.datispo;
  k.napomena = m.napomena;
  k.napomena1 = m.napomena1;
  k.pdv = m.pdv;
  k.porez23 = m.porez23.rounded(2);
  k.pnbmodel = m.pnbmodel;
  k.pnb = m.pnb;
  k.podatak103 = m.podatak103;
  k.linije = m.linije;
}

// The template after the invoice is stored: a failure there does not undo
// the invoice, the user is told.
void spremi_predlozak(app::workspace& ws, const kir& m, ishod_spremanja& out) {
  auto w = upisi_predlozak(ws, m.skom, predlozak_racuna(m));
  if (!w)
    out.poruke.push_back(
        {true, "Račun je spremljen, ali predložak knjiženja kupca nije (" + w.error().message() + ").",
         ""});
}

poruka_spremanja broj_postoji() { return {false, broj_knjige_postoji, naslov_knjige_kir}; }

}  // namespace

result<kir> pripremi_novi_kir(app::workspace& ws, int64_t book, int64_t poredak,
                              const kir& prethodni) {
  ws.procedura = "KIR.novi.";
  book = knjiga(book);
  kir m;
  auto broj = sljedeci_broj(ws, knjiga_kir(), book);
  if (!broj) return broj.error();
  data::mirrored_table& books = ws.tables.kir();
  if (!books.is_open()) return data::not_open("kir");
  auto code = data::new_code(ws.env(), *books.table(), "codekir", 8);
  if (!code) return code.error();
  m.codekir = *code;
  m.brojkir = *broj;
  m.vrstakir = book;
  m.datumkir = ws.env().now().day;
  m.natemelju = ws.settings.kornatemelju;
  m.nacinpl = ws.settings.kornacinpl;
  m.napopdv = ws.settings.kornepdv;
  for (kir_linija& l : m.linije) l.pdv = ws.settings.korobveznikpdv;
  m.datispo = prethodni.datispo;
  m.razdod = prethodni.razdod;
  m.razddo = prethodni.razddo;
  m.pnbmodel = prethodni.pnbmodel;
  m.pnb = prethodni.pnb;
  m.postotak = prethodni.postotak;
  if (ws.settings.kornapnovaifa) {
    auto rows = redovi_knjige(ws, knjiga_kir(), book, poredak);
    if (!rows) return rows.error();
    if (!rows->empty()) {
      auto first = procitaj_kir(*books.table(), rows->front());
      if (!first) return first.error();
      m.napomena = first->napomena;
    }
  }
  return m;
}

result<ishod_spremanja> oknovikir(app::workspace& ws, const kir& m, int64_t book) {
  ishod_spremanja out;
  ws.procedura = "NOVIKIR.Command1.Click.";
  if (m.brojkir == 0) return out;
  book = knjiga(book);
  data::mirrored_table& books = ws.tables.kir();
  if (!books.is_open()) return data::not_open("kir");
  kir k;
  prenesi_unos(m, k);
  k.codekir = m.codekir;
  k.brojkir = m.brojkir;
  k.vrstakir = book;
  k.datumkir = m.datumkir;
  k.postotak = m.postotak;
  k.codesuc = m.codesuc;
  dbf::record rec = books.table()->blank();
  if (auto st = upisi_kir(k, rec); !st.ok()) return st;

  auto stored = upisi_uz_slobodan_broj(ws, knjiga_kir(), book, k.brojkir, k.codekir, [&]() -> status {
    if (auto st = app::log_action(ws, linija_dnevnika_kir("KIR.NOVI", k, book)); !st.ok()) return st;
    auto recno = books.insert(rec, novi_u_dijeljenu);
    if (!recno) return recno.error();
    out.recno = *recno;
    return {};
  });
  if (!stored) return stored.error();
  if (!*stored) {
    out.poruke.push_back(broj_postoji());
    return out;
  }
  spremi_predlozak(ws, m, out);
  out.zatvori = true;
  return out;
}

result<ishod_spremanja> okeditkir(app::workspace& ws, const kir& m, int64_t book) {
  ws.procedura = "EDITKIR.Command1.Click.";
  ishod_spremanja out;
  book = knjiga(book);
  // By the code, never by the number: the number is unique only within a
  // book, and the edit must not land on another invoice.
  auto recno = zapis_s_kodom(ws, knjiga_kir(), book, m.codekir);
  if (!recno) return recno.error();
  if (*recno == 0) {
    out.zatvori = true;
    return out;
  }
  data::mirrored_table& books = ws.tables.kir();
  auto stored = procitaj_kir(*books.table(), *recno);
  if (!stored) return stored.error();
  kir k = *stored;
  prenesi_unos(m, k);
  k.svrha2 = m.svrha2;
  k.vrstakir = knjiga(m.vrstakir);
  auto rec = books.table()->read(*recno);
  if (!rec) return rec.error();
  if (auto st = upisi_kir(k, *rec); !st.ok()) return st;

  auto write = [&]() -> status {
    if (auto st = app::log_action(ws, linija_dnevnika_kir("KIR.PROMJENI", k, 0)); !st.ok()) return st;
    return books.write(*rec, izmjena_u_dijeljenoj);
  };
  if (k.vrstakir != book) {
    auto written = upisi_uz_slobodan_broj(ws, knjiga_kir(), k.vrstakir, k.brojkir, k.codekir, write);
    if (!written) return written.error();
    if (!*written) {
      out.poruke.push_back(broj_postoji());
      return out;
    }
  } else if (auto st = write(); !st.ok()) {
    return st;
  }
  spremi_predlozak(ws, m, out);
  out.recno = k.vrstakir == book ? *recno : 0;
  out.zatvori = true;
  return out;
}

}  // namespace invoices
