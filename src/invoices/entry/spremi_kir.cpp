#include "invoices/entry/spremi_kir.h"

#include "invoices/books/kir_knjiga.h"
#include "invoices/entry/predlosci_kir.h"
#include "invoices/entry/spremanje.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::result;

namespace {

// What both windows type and both saves store: the fields of the record
// description that say so, with the VAT at its cents (the window works it
// out to more).
void prenesi_unos(const kir& m, kir& k) {
  prenesi_polja(opis_kir(), spremanje_polja::unos, m, k);
  k.porez23 = m.porez23.rounded(2);
}

const opis_spremanja<kir>& spremanje() {
  static const opis_spremanja<kir> o{
      .knjiga = knjiga_kir(),
      .clanovi = clanovi_kir,
      .duljina_koda = 8,
      .naslov = naslov_knjige_kir,
      .procitaj = [](dbf::table& t, uint32_t recno) { return procitaj_kir(t, recno); },
      .upisi = &upisi_kir,
      .prenesi_unos = &prenesi_unos,
      // A new invoice stores its booking date, the percentage and the
      // pupils' run; an edit keeps those and takes the payment purpose typed
      // in its window.
      .uz_novi = [](const kir& m,
                    kir& k) { prenesi_polja(opis_kir(), spremanje_polja::novi, m, k); },
      .uz_izmjenu = [](const kir& m,
                       kir& k) { prenesi_polja(opis_kir(), spremanje_polja::izmjena, m, k); },
      .dnevnik_novog = [](const kir& k,
                          int64_t book) { return linija_dnevnika_kir("KIR.NOVI", k, book); },
      .dnevnik_izmjene = [](const kir& k) { return linija_dnevnika_kir("KIR.PROMJENI", k, 0); },
      // The template takes the window's percentage, the edit's too.
      .upisi_predlozak = [](app::workspace& ws, const kir& m) -> result<bool> {
        return upisi_predlozak(ws, m.skom, predlozak_racuna(m));
      },
      .predlozak_nije = "Račun je spremljen, ali predložak knjiženja kupca nije (",
  };
  return o;
}

}  // namespace

result<kir> pripremi_novi_kir(app::workspace& ws, int64_t book, int64_t poredak,
                              const kir& prethodni) {
  app::breadcrumb mrvica(ws, "KIR.novi.");
  book = knjiga(book);
  auto m = pripremi_novi_racun(ws, spremanje(), book);
  if (!m) return m;
  m->natemelju = ws.settings.kornatemelju;
  m->nacinpl = ws.settings.kornacinpl;
  m->napopdv = ws.settings.kornepdv;
  for (kir_linija& l : m->linije) l.pdv = ws.settings.korobveznikpdv;
  prenesi_polja(opis_kir(), spremanje_polja::prethodni, prethodni, *m);
  if (ws.settings.kornapnovaifa) {
    auto rows = redovi_knjige(ws, knjiga_kir(), book, poredak);
    if (!rows) return rows.error();
    if (!rows->empty()) {
      auto first = procitaj_kir(*ws.tables.kir().table(), rows->front());
      if (!first) return first.error();
      m->napomena = first->napomena;
    }
  }
  return m;
}

result<ishod_spremanja> oknovikir(app::workspace& ws, const kir& m, int64_t book) {
  app::breadcrumb mrvica(ws, "NOVIKIR.Command1.Click.");
  return spremi_novi_racun(ws, spremanje(), m, book);
}

result<ishod_spremanja> okeditkir(app::workspace& ws, const kir& m, int64_t book) {
  app::breadcrumb mrvica(ws, "EDITKIR.Command1.Click.");
  return spremi_izmjenu_racuna(ws, spremanje(), m, book);
}

}  // namespace invoices
