/*
 * Gives the shared save templates of spremanje.h what is particular to the incoming book. One
 * description, built on first use, carries the field copying, the duplicate check and the messages
 * into the templates, which do the locking and writing. Around them the functions here add the VAT
 * defaults of the lines and the remembered notes: a stored new invoice leaves its notes behind,
 * and the next one starts with them when kornapnovaufa is set.
 */
#include "invoices/entry/spremi_kur.h"

#include "app/workspace.h"
#include "invoices/books/kur_knjiga.h"
#include "invoices/entry/predlosci.h"
#include "invoices/entry/spremanje.h"
#include "platform/dbf/live.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

// What the entry windows type, copied onto a record: the fields of the
// record description that say so.
void prenesi_unos(const kur& m, kur& k) { prenesi_polja(opis_kur(), spremanje_polja::unos, m, k); }

const opis_spremanja<kur>& spremanje() {
  // The lambdas capture nothing, so they convert to the description's plain function pointers;
  // whatever they need has to arrive as an argument.
  static const opis_spremanja<kur> o{
      .knjiga = knjiga_kur(),
      .clanovi = clanovi_kur,
      .duljina_koda = 10,
      .naslov = naslov_knjige_kur,
      .procitaj = [](dbf::table& t, uint32_t recno) { return procitaj_kur(t, recno); },
      .upisi = &upisi_kur,
      .prenesi_unos = &prenesi_unos,
      // The balance of a new invoice is its gross, paid on the payment
      // date, until the book works it out from the postings.
      .uz_novi =
          [](const kur&, kur& k) {
            // Reads the record, not the working copy: spremi_novi_racun calls prenesi_unos first.
            // A gross of 125.00 gives a balance of 125.00.
            k.aldo = k.svotaufa;
            k.plado = k.placdat;
          },
      .zapreka_novom = [](const app::workspace& ws, const kur& k,
                          int64_t book) -> result<std::optional<poruka_spremanja>> {
        auto same = ista_faktura(ws, book, k.skom, k.brojufa);
        if (!same) return same.error();
        // An empty optional lets the insert go on; a message in it ends the save with nothing
        // stored.
        if (!*same) return std::optional<poruka_spremanja>();
        // With no partner code what is missing is the supplier.
        const bool bez_dobavljaca = platform::trim(k.skom).empty();
        return std::optional<poruka_spremanja>(
            {true, bez_dobavljaca ? nema_dobavljaca : ista_faktura_dobavljaca, ""});
      },
      .upisi_predlozak = [](app::workspace& ws, const kur& m) -> result<bool> {
        return upisi_predlozak(ws, m.skom, predlozak_racuna(m));
      },
      .predlozak_nije = "Račun je spremljen, ali predlošci knjiženja komitenta nisu (",
      .javi_nestali = true,
  };
  return o;
}

}  // namespace

result<bool> ista_faktura(const app::workspace& ws, int64_t book, std::string_view skom,
                          std::string_view brojufa) {
  auto t = ws.tables.require("kur");
  if (!t) return t.error();
  const kur_polja f((*t)->fields());
  // Without one of the three columns there is nothing to compare, so the answer is that no such
  // invoice exists.
  if (f.skom < 0 || f.brojufa < 0 || f.vrstakur < 0) return false;
  skom = platform::trim(skom, platform::field_padding);
  brojufa = platform::trim(brojufa, platform::field_padding);
  bool found = false;
  auto st = platform::dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    // The callback cannot stop the walk, so once a match is found the later records are passed
    // over; otherwise the next one would overwrite the result. Only the record's book goes through
    // knjiga(), so the caller must pass `book` already normalised, as spremi_novi_racun does.
    if (found || knjiga(r.whole(f.vrstakur)) != book) return;
    // Blank equals blank: two invoices without a partner code and both numbered 17 match.
    found = platform::trim(r.text(f.skom), platform::field_padding) == skom &&
            platform::trim(r.text(f.brojufa), platform::field_padding) == brojufa;
  });
  if (!st.ok()) return st;
  return found;
}

result<kur> pripremi_novi_kur(app::workspace& ws, int64_t book, const zapamcene_napomene& n) {
  app::breadcrumb mrvica(ws, "KUR.novi.");
  auto m = pripremi_novi_racun(ws, spremanje(), book);
  if (!m) return m;
  const bool obveznik = ws.settings.korobveznikpdv;
  for (kur_linija& l : m->linije) {
    l.postopdv = obveznik ? ws.settings.korpostopdv : decimal();
    l.postoodbi = obveznik ? ws.settings.korpostoodbi : decimal();
  }
  if (ws.settings.kornapnovaufa) {
    m->napomena = n.oldnapomena;
    m->napomena1 = n.oldnapomena1;
    m->napomena2 = n.oldnapomena2;
  }
  return m;
}

result<ishod_spremanja> spremi_novi_kur(app::workspace& ws, const kur& m, int64_t book,
                                        zapamcene_napomene& n) {
  // A number of 0 does nothing, not even the breadcrumb.
  if (m.brojkur == 0) return ishod_spremanja{};
  app::breadcrumb mrvica(ws, "NOVIKUR.Command1.Click.");
  // Set before the save, so it stays 1 even when the invoice is refused.
  if (ws.settings.korvrstakur.is_zero()) ws.settings.korvrstakur = decimal(1);
  auto out = spremi_novi_racun(ws, spremanje(), m, book);
  // A refused save keeps the earlier notes. A template that could not be written still closes the
  // window, so the notes are taken then too.
  if (out && out->zatvori) {
    n.oldnapomena = m.napomena;
    n.oldnapomena2 = m.napomena2;
  }
  return out;
}

result<ishod_spremanja> okeditkur(app::workspace& ws, const kur& m, int64_t book) {
  app::breadcrumb mrvica(ws, "EDITKUR.Command1.Click.");
  // The description has no uz_izmjenu, so nothing resets the balance and payment date the way
  // uz_novi does for a new invoice.
  return spremi_izmjenu_racuna(ws, spremanje(), m, book);
}

}  // namespace invoices
