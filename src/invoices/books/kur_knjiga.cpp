/*
 * Supplies what the window of incoming invoices shows and logs: the book's description with its
 * orders, the grid's columns, the content of each cell and the log line for a look at the
 * postings. For the grid, `redak_popisa` turns a table record into a partly filled `kur`, from
 * which `celija_kur` gives the text and `kvacica_kur` the tick. The balance and the payment date
 * come from outside the record, in `prikaz_stanja`. The two descriptions are built on first use
 * and then shared by reference.
 */
#include "invoices/books/kur_knjiga.h"

#include "app/activity_log.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;

const opis_knjige& knjiga_kur() {
  // The position in the list is the order's number less one, and the captions repeat that number
  // in their text: order 7 is the entry at index 6, by `brojkur`. Moving an entry means
  // renumbering the captions and changes what a given order number selects.
  static const opis_knjige o{
      "kur",
      "codekur",
      "vrstakur",
      "brojkur",
      "datumufa",
      {
          {"1.redoslijed po broju knjige naopačke", "brojkurd"},
          {"2.redoslijed po datumu računa", "datumkur"},
          {"3.redoslijed po datumu valute", "valuta"},
          {"4.redoslijed po šifri dobavljača", "skom"},
          {"5.redoslijed po nazivu dobavljača", "komitent"},
          {"6.redoslijed po datumu plaćanja", "plado"},
          {"7.redoslijed po broju knjige", "brojkur"},
          {"8.redoslijed po datumu računa naopačke", "datumkurd"},
          {"9.redoslijed po datumu valute naopačke", "valutad"},
          {"10.redoslijed po šifri dobavljača naopačke", "skomd"},
          {"11.redoslijed po nazivu dobavljača naopačke", "komitentd"},
          {"12.redoslijed po datumu plaćanja naopačke", "pladod"},
      },
      "KUR.trazi.",
      "svotaufa",
      "brojufa",
      "ufaifa",
  };
  return o;
}

std::vector<std::string> arporkur() { return naslovi_poredaka(knjiga_kur()); }

const std::array<opis_stupca_kur, broj_stupaca_kur>& stupci_kur() {
  // The array's size is fixed by `broj_stupaca_kur`, so a new column needs that constant raised
  // too. With too few entries the code would still compile, leaving the last element with a null
  // caption.
  static const std::array<opis_stupca_kur, broj_stupaca_kur> c = {{
      {stupac_kur::brojkur, "br.knj.", false, true},
      {stupac_kur::skom, "šifra dobav.", true, false},
      {stupac_kur::dobavljac, "dobavljač", false, false},
      {stupac_kur::brojufa, "broj računa", true, false},
      {stupac_kur::datumufa, "datum rač.", false, false},
      {stupac_kur::valuta, "dospijeće", true, false},
      {stupac_kur::svotaufa, "iznos", false, true},
      {stupac_kur::saldo, "saldo", true, true},
      {stupac_kur::ozn, "ozn.", false, false},
      {stupac_kur::placeno1, "plaćeno", true, false},
      {stupac_kur::datum_placanja, "datum plać.", false, false},
      {stupac_kur::napomena1, "napomena", true, false},
      {stupac_kur::ugovor, "ugovor/narudžbenica", false, false},
  }};
  return c;
}

// Fields outside this list keep their defaults, among them the cost lines, `codedok` and
// `procitan`, so the result serves for display and not for saving back.
kur redak_popisa(const kur_polja& f, const dbf::record_view& r) {
  kur k;
  k.recno = r.recno();
  k.deleted = r.deleted();
  // These four guard against a position of -1, which the record must not be asked for; the value
  // then is blank, zero or false.
  auto text = [&](int i) { return i < 0 ? std::string() : r.text(i); };
  auto number = [&](int i) { return i < 0 ? platform::decimal() : r.number(i); };
  auto day = [&](int i) { return i < 0 ? platform::date() : r.day(i); };
  auto flag = [&](int i) { return i >= 0 && r.flag(i); };
  k.codekur = text(f.codekur);
  k.brojkur = f.brojkur < 0 ? 0 : r.whole(f.brojkur);
  // Only a missing field gives book 1; a stored 0 is passed on as 0.
  k.vrstakur = f.vrstakur < 0 ? 1 : r.whole(f.vrstakur);
  k.skom = text(f.skom);
  k.komitent = text(f.komitent);
  k.brojufa = text(f.brojufa);
  k.datumufa = day(f.datumufa);
  k.datumkur = day(f.datumkur);
  k.valuta = day(f.valuta);
  k.svotaufa = number(f.svotaufa);
  k.placeno = number(f.placeno);
  k.placdat = day(f.placdat);
  k.aldo = number(f.aldo);
  k.plado = day(f.plado);
  k.napomena1 = text(f.napomena1);
  k.napomena2 = text(f.napomena2);
  k.codeugo = text(f.codeugo);
  k.ugovor = text(f.ugovor);
  k.placeno1 = flag(f.placeno1);
  k.predujam = flag(f.predujam);
  k.selekt = flag(f.selekt);
  return k;
}

std::string celija_kur(const kur& k, stupac_kur c, const prikaz_stanja& p,
                       ledger::imena_registara& imena) {
  switch (c) {
    case stupac_kur::brojkur:
      return std::to_string(k.brojkur);
    case stupac_kur::skom:
      return k.skom;
    case stupac_kur::dobavljac:
      // The name is looked up by code in the register, so it can differ from the `komitent` stored
      // in the invoice.
      return imena.komitent(k.skom);
    case stupac_kur::brojufa:
      return k.brojufa;
    case stupac_kur::datumufa:
      return k.datumufa.to_string();
    case stupac_kur::valuta:
      return k.valuta.to_string();
    case stupac_kur::svotaufa:
      return app::zarez(k.svotaufa);
    case stupac_kur::saldo:
      // Without a balance the cell stays blank, which keeps "not known" apart from a balance of
      // zero.
      return p.saldo ? app::zarez(*p.saldo) : std::string();
    case stupac_kur::datum_placanja:
      return p.datum.to_string();
    case stupac_kur::napomena1:
      return k.napomena1;
    case stupac_kur::ugovor:
      return k.ugovor;
    case stupac_kur::ozn:
    case stupac_kur::placeno1:
      return {};
  }
  // Reached only by a value outside the enumeration, as every column returns within the switch.
  return {};
}

bool kvacica_kur(const kur& k, stupac_kur c) {
  return c == stupac_kur::ozn ? k.selekt : c == stupac_kur::placeno1 ? k.placeno1 : false;
}

std::string naslov_prometa(const kur& k) { return "ulazni račun " + std::to_string(k.brojkur); }

// The book is the caller's `knjiga`, not `k.vrstakur`. For code "AB", number 17 and book 2 the
// line is "KUR.Pregled prometa ulazni račun 17 AB 17 2"; an empty code is skipped without leaving
// a double space.
platform::status zapisi_pregled_prometa(const app::workspace& ws, const kur& k, int64_t knjiga) {
  std::string line = "KUR.Pregled prometa " + naslov_prometa(k);
  for (const std::string& part :
       {std::string(platform::trim(k.codedok)), std::to_string(k.brojkur), std::to_string(knjiga)})
    if (!part.empty()) line += " " + part;
  return app::log_action(ws, line);
}

}  // namespace invoices
