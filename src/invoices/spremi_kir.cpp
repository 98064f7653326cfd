/*
 * Ties the outgoing-invoice record to the shared saving routines through one descriptor of field
 * pointers and lambdas. Preparing a new invoice, storing it and storing an edit all pass that same
 * descriptor, so the list of typed fields exists once for both saves. Preparation then lays
 * defaults from the settings and from an invoice the caller hands in over what the shared routine
 * returned.
 */
#include "invoices/spremi_kir.h"

#include "invoices/kir_knjiga.h"
#include "invoices/predlosci_kir.h"
#include "invoices/spremanje.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::result;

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
  // Rounded on the way in, unlike the plain copies around it: a typed 12.344 reaches the record as
  // 12.34.
  k.porez23 = m.porez23.rounded(2);
  k.pnbmodel = m.pnbmodel;
  k.pnb = m.pnb;
  k.podatak103 = m.podatak103;
  // The lines are assigned as one whole, so after an edit nothing of the record's earlier lines
  // remains in `k`.
  k.linije = m.linije;
}

// Built at the first call and then handed out by reference, which stays valid for the rest of the
// run.
const opis_spremanja<kir>& spremanje() {
  static const opis_spremanja<kir> o{
      .knjiga = knjiga_kir(),
      .kod = &kir::codekir,
      .broj = &kir::brojkir,
      .vrsta = &kir::vrstakir,
      .datum_upisa = &kir::datumkir,
      .duljina_koda = 8,
      .naslov = naslov_knjige_kir,
      .procitaj = [](dbf::table& t, uint32_t recno) { return procitaj_kir(t, recno); },
      .upisi = &upisi_kir,
      .prenesi_unos = &prenesi_unos,
      // A new invoice stores the percentage; an edit keeps the stored one
      // and takes the payment purpose typed in its window.
      .uz_novi =
          [](const kir& m, kir& k) {
            // Neither `prenesi_unos` nor `uz_izmjenu` copies these three, so a change to the date
            // or to `codesuc` in an edit does not reach the record through this descriptor.
            k.datumkir = m.datumkir;
            k.postotak = m.postotak;
            k.codesuc = m.codesuc;
          },
      .uz_izmjenu = [](const kir& m, kir& k) { k.svrha2 = m.svrha2; },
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
  // Taken over unconditionally: an empty `prethodni` leaves these six fields empty, whatever the
  // shared preparation put there.
  m->datispo = prethodni.datispo;
  m->razdod = prethodni.razdod;
  m->razddo = prethodni.razddo;
  m->pnbmodel = prethodni.pnbmodel;
  m->pnb = prethodni.pnb;
  m->postotak = prethodni.postotak;
  // The note comes from the first row that `redovi_knjige` gives for `poredak`, so another order
  // can bring another note. An empty book leaves the note as prepared, while a row that cannot be
  // read fails the whole preparation.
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
