/*
 * Lists the partners that have rows in a period and a choice of account classes, and prints the
 * ticked ones either as a card each or as one page of balances. dalje() comes first: it copies the
 * period and classes from the settings into a popis, for open items runs otv() and keeps its
 * working table there, and fills and orders the rows. pisi() and rekapitulacija() then read the
 * rows anew through citaj_izvor(), going by the period and classes in the popis, not by the
 * settings. On success each of the two leaves its page's name in the settings and returns the
 * page's path.
 */
#include "ledger/karticedobavljaca.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "app/activity_log.h"
#include "app/brojevi_faktura.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "ledger/ispis_temeljnice.h"
#include "ledger/kartice_ispis.h"
#include "ledger/otv.h"
#include "ledger/tem.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/named_fields.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"

namespace ledger::karticedobavljaca {

namespace dbf = platform::dbf;
using platform::cell_align;
using platform::decimal;
using platform::error_kind;
using platform::escape_markup;
using platform::html_cell;
using platform::result;
using platform::status;

// Tells by the first non-blank character of the account whether it belongs to the classes `kork3`
// chooses. Account "1201" passes for 1, 3 and 4 but not for 2 or 5. A blank account is in no
// class, not even under 4, which takes all others. Any number without a case of its own, such as 0
// or 2, means class 2; the `klase` titles in rekapitulacija() follow the same numbering and must
// change together with it.
bool u_klasama(int kork3, std::string_view racun) {
  const std::string r = platform::trimmed(racun, platform::spaces_and_tabs);
  const char k = r.empty() ? '\0' : r[0];
  switch (kork3) {
    case 1:
      return k == '1' || k == '2';
    case 3:
      return k == '1';
    case 4:
      return k != '\0';
    case 5:
      return k == '6';
    default:
      return k == '2';
  }
}

namespace {

// What the partner register says of a partner.
struct komitent {
  // All three are kept without blanks at either end, so the prints can test them with empty():
  // `komitent1` is printed between slashes and `kontakt` on a line of its own when there is one.
  std::string naziv, komitent1, kontakt;
};

// Reads the register into a map by trimmed code. When a code stands on several records the first
// one in the table's order wins, as try_emplace leaves an existing entry alone. Deleted records
// and records with a blank code are passed over; a read error is returned in place of the map.
result<std::unordered_map<std::string, komitent>> citaj_komitente(const app::workspace& ws) {
  auto t = ws.tables.require("kom");
  if (!t) return t.error();
  std::unordered_map<std::string, komitent> out;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    // True asks the scan for the next record, so a skipped record must give true as well; false
    // would end the reading early.
    if (r.deleted()) return true;
    platform::dbf::named_fields f(r);
    const std::string kod = platform::trimmed(f.text("skom"), platform::spaces_and_tabs);
    if (!kod.empty())
      out.try_emplace(kod,
                      komitent{platform::trimmed(f.text("komitent"), platform::spaces_and_tabs),
                               platform::trimmed(f.text("komitent1"), platform::spaces_and_tabs),
                               platform::trimmed(f.text("kontakt"), platform::spaces_and_tabs)});
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

// One row of a card as the source holds it.
struct stavka {
  // The table's own number of the record.
  uint32_t recno = 0;
  platform::date datum;
  std::string racun, codedok, naziv, napomena, pozicija;
  int64_t ufaifa = 0, ifaufa = 0, vrstakur = 0;
  decimal duguje, potrazuje;
};

// The rows of the source in the period and classes, by partner code, each
// partner's in date order (one day's in the table's order). `uzmi` picks
// the partners.
struct izvor {
  // Keyed by the trimmed `skom`. A partner without a row that passed has no entry at all, so
  // readers use find() and must expect end().
  std::unordered_map<std::string, std::vector<stavka>> po_komitentu;
};

// Collects the rows from the working table of open items (`iz_radne`, amounts in `dugotv` and
// `pototv`) or from the postings (`duguje` and `potrazuje`); apart from those two names both
// sources are read alike. A row is tested for date, class, partner and `uzmi`, in that order, and
// its amounts are read last. So `uzmi` hears just of partners with a row in the period and
// classes, once per row, and a bad amount of a partner it refuses does not fail the call.
result<izvor> citaj_izvor(const app::workspace& ws, const popis& p, bool iz_radne,
                          const std::function<bool(const std::string&)>& uzmi) {
  std::shared_ptr<dbf::table> t = iz_radne ? p.radna : nullptr;
  if (!iz_radne) {
    auto promet = ws.tables.require("promet");
    if (!promet) return promet.error();
    t = *promet;
  }
  // Null here means that open items were asked for with a popis whose `radna` was not set; dalje()
  // sets it when `samo_otvorene` is on.
  if (!t) return data::not_open("traziotv1");
  const dbf::layout& l = t->fields();
  const int racun = l.find("racun"), skom = l.find("skom"), datum = l.find("datum"),
            duguje = l.find(iz_radne ? "dugotv" : "duguje"),
            potrazuje = l.find(iz_radne ? "pototv" : "potrazuje");
  // The five fields read by place must exist before the scan starts, since find() gives a negative
  // place for a missing one. The other fields are fetched by name inside the scan.
  for (int f : {racun, skom, datum, duguje, potrazuje})
    if (f < 0)
      return status(error_kind::invalid_input, "Tablici knjiženja nedostaje polje kartica.",
                    t->path());
  izvor out;
  uint32_t los = 0;
  auto st = t->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    const platform::date d = r.day(datum);
    // Both ends of the period belong to it. A row without a date is in no period and is left out.
    if (d.empty() || d < p.od || d > p.do_) return true;
    if (!u_klasama(p.kork3, r.raw_text(racun))) return true;
    const std::string kod = platform::trimmed(r.text(skom), platform::spaces_and_tabs);
    if (kod.empty() || !uzmi(kod)) return true;
    bool ok = true;
    stavka s;
    s.duguje = r.number(duguje, &ok);
    if (ok) s.potrazuje = r.number(potrazuje, &ok);
    if (!ok) {
      // Keeps the first bad record for the message. Records count from 1 in a DBF table, so 0 can
      // stand for "none so far".
      if (los == 0) los = r.recno();
      return true;
    }
    platform::dbf::named_fields f(r);
    s.recno = r.recno();
    s.datum = d;
    s.racun = platform::trimmed(r.text(racun), platform::spaces_and_tabs);
    // Blanks are cut on the right alone: leading ones stay part of the voucher code, which pisi()
    // hands to kojitem() and uses as the key of its labels.
    s.codedok = platform::trimmed_right(f.text("codedok"), platform::spaces_and_tabs);
    s.naziv = platform::trimmed(f.text("naziv"), platform::spaces_and_tabs);
    s.napomena = platform::trimmed(f.text("napomena"), platform::spaces_and_tabs);
    s.pozicija = platform::trimmed(f.text("pozicija"), platform::spaces_and_tabs);
    s.ufaifa = platform::whole_part(f.number("ufaifa"));
    s.ifaufa = platform::whole_part(f.number("ifaufa"));
    s.vrstakur = platform::whole_part(f.number("vrstakur"));
    out.po_komitentu[kod].push_back(std::move(s));
    return true;
  });
  // A failed read is reported before a bad amount, because after it the scan may not have seen
  // every record.
  if (!st.ok()) return st;
  if (los != 0)
    return status(error_kind::damaged,
                  "Iznos knjiženja nije broj (zapis " + std::to_string(los) + ").", t->path());
  // The sort has to be stable: rows of one day keep the order in which the scan met them, and the
  // running balance printed beside each row depends on that order.
  for (auto& [kod, v] : out.po_komitentu)
    std::stable_sort(v.begin(), v.end(),
                     [](const stavka& a, const stavka& b) { return a.datum < b.datum; });
  return out;
}

// The key by which a ticked row is matched with the source. It is a reference into the row, so it
// lives no longer than the row does.
const std::string& kod_retka(const redak& r) { return r.skom; }

// Begins the page of either print in the program's folder, with the table lines taken from the
// `korcrte` setting, so both prints share one look.
result<platform::html_page> pocni(const app::workspace& ws, const char* ime) {
  platform::html_options o;
  o.title = "komitenti";
  o.generator = false;
  o.border_color = "#BBBBBB";
  o.rules = platform::table_rules_of(static_cast<int>(platform::whole_part(ws.settings.korcrte)));
  return platform::html_page::begin(ws.env(), platform::join_path(ws.program_dir(), ime), o);
}

std::string adresa_firme(const settings::record& s) {
  return platform::trimmed(s.korime2a, platform::spaces_and_tabs) + " " +
         platform::trimmed(s.korime2b, platform::spaces_and_tabs);
}

// A label in plain and its value in bold on a line of size 2.
void oznaka(platform::html_page& page, std::string_view label, std::string_view value) {
  page.heading_part(label, 2, false);
  page.heading_part(value, 2, true);
  page.line_break();
}

// The heading is written again above each partner's card, so that a card can stand on a sheet of
// its own. The print of open items also carries the firm's place, IBAN, OIB and contacts; the
// plain card stops after the period.
void zaglavlje_kartice(platform::html_page& page, const settings::record& s, const popis& p) {
  page.heading(platform::trimmed(s.korime1, platform::spaces_and_tabs), 3);
  page.heading(adresa_firme(s), 2);
  if (!p.samo_otvorene) {
    page.heading("Kartica komitenta " + razdoblje_kartica(p.od, p.do_), 2);
    page.line_break();
    return;
  }
  page.heading(platform::trimmed(s.kormjesto, platform::spaces_and_tabs), 2);
  oznaka(page, "IBAN: ", platform::trimmed(s.koriban, platform::spaces_and_tabs));
  oznaka(page, "OIB: ", platform::trimmed(s.koroib, platform::spaces_and_tabs));
  oznaka(page, "telefon: ", platform::trimmed(s.kortel, platform::spaces_and_tabs));
  oznaka(page, "e-mail: ", platform::trimmed(s.kormail, platform::spaces_and_tabs));
  page.line_break();
  page.heading("ISPIS OTVORENIH STAVKI " + razdoblje_kartica(p.od, p.do_), 2);
}

// The closing lines of an open-items card: place and today's date, then two signature cells with
// an empty one between them (33 + 34 + 33 percent).
void potpisi(platform::html_page& page, const app::workspace& ws) {
  const settings::record& s = ws.settings;
  page.line_break();
  page.heading_part(platform::trimmed(s.kormjesto, platform::spaces_and_tabs) + ", " +
                        datum_ispisa(ws.env().now().day),
                    2, false);
  page.line_break();
  page.line_break();
  std::string desno;
  // Chooses the title over the right-hand signature. With any value but 1, 2 or 3 the title stays
  // empty, and `celija` then leaves out the name as well.
  switch (platform::whole_part(s.korpotfakoo)) {
    case 1:
      desno = "odgovorna osoba:";
      break;
    case 2:
      desno = "ravnatelj:";
      break;
    case 3:
      desno = "ravnateljica:";
      break;
    default:
      break;
  }
  // The cell goes to the page as ready markup through line(), so title and name must be escaped
  // here; a "&" in a name would otherwise be read as markup.
  auto celija = [](const char* sirina, const std::string& naslov, const std::string& ime) {
    std::string c = std::string("<TD WIDTH=\"") + sirina + "\" ALIGN=CENTER><FONT SIZE=\"2\">";
    if (!naslov.empty()) c += escape_markup(naslov) + "<BR><BR><BR>" + escape_markup(ime);
    return c + "</FONT></TD>";
  };
  page.line(
      "<TABLE WIDTH=\"97%\" BORDER=0 CELLPADDING=0 CELLSPACING=0><TR>" +
      celija("33%", "računovođa:", platform::trimmed(s.korfakturirao, platform::spaces_and_tabs)) +
      celija("34%", "", "") +
      celija("33%", desno, platform::trimmed(s.kordisa, platform::spaces_and_tabs)) +
      "</TR></TABLE>");
}

// The pupil's text of a partner: `svrha2` of its first outgoing invoice
// made from the pupils' sub-ledger that has one.
result<std::unordered_map<std::string, std::string>> ucenici(const app::workspace& ws) {
  std::unordered_map<std::string, std::string> out;
  // Uses get() and a null test where the other readers use require(): without this table the
  // prints go on with no pupil texts instead of failing.
  auto t = ws.tables.get("kir");
  if (!t) return out;
  auto st = t->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    platform::dbf::named_fields f(r);
    if (platform::trimmed(f.text("codesuc"), platform::spaces_and_tabs).empty()) return true;
    const std::string svrha = platform::trimmed(f.text("svrha2"), platform::spaces_and_tabs);
    if (!svrha.empty())
      out.try_emplace(platform::trimmed(f.text("skom"), platform::spaces_and_tabs), svrha);
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

}  // namespace

// Orders the rows by code as a number (2), by name (3) or, for any other value, by code as text.
// As numbers 9 comes before 10, as text "10" comes before "9". Texts are compared by Croatian
// collation keys, which are made from cp1250, hence the conversion from UTF-8 first.
void poredaj(popis& p, int korpork3) {
  const platform::codepage& page = platform::codepage::cp1250();
  const platform::collation& yu = platform::collation::croatian();
  auto key = [&](const std::string& s) { return yu.key(page.from_utf8_lossy(s)); };
  auto& v = p.redovi;
  if (korpork3 == 2) {
    std::stable_sort(v.begin(), v.end(), [](const redak& a, const redak& b) {
      return app::numeric_value(a.skom) < app::numeric_value(b.skom);
    });
  } else if (korpork3 == 3) {
    std::stable_sort(v.begin(), v.end(),
                     [&](const redak& a, const redak& b) { return key(a.naziv) < key(b.naziv); });
  } else {
    std::stable_sort(v.begin(), v.end(),
                     [&](const redak& a, const redak& b) { return key(a.skom) < key(b.skom); });
  }
}

// Prepares the list for the window. It also changes state outside the result: for open items
// `kordatdo` in the settings is overwritten with the end of this period, and otv() is run up to
// that date. The returned popis shares ownership of the working table, so pisi() can read the same
// open items later without another run.
result<popis> dalje(app::workspace& ws) {
  settings::record& s = ws.settings;
  app::breadcrumb mrvica(ws, "kartice komitenata.start.");
  popis p;
  p.od = s.korkomidatod;
  p.do_ = s.korkomidatdo;
  p.kork3 = static_cast<int>(platform::whole_part(s.kork3));
  p.samo_otvorene = s.korkomikartsamootv;
  if (p.samo_otvorene) {
    s.kordatdo = s.korkomidatdo;
    mrvica("kartice komitenata.1.");
    otv_ulaz u;
    u.kordatdo = s.kordatdo;
    u.disablegrid = false;
    auto run = otv(ws, u);
    if (!run) return run.error();
    p.radna = run->tablica;
    mrvica("kartice komitenata.2.");
  }
  auto kom = citaj_komitente(ws);
  if (!kom) return kom.error();
  mrvica("kartice komitenata.2e.");
  std::unordered_set<std::string> vidjeni;
  // The reader is used here for its tests alone. The lambda notes each partner the register knows
  // and refuses every row, so no amounts are read and the returned map stays empty; just its error
  // matters.
  auto rows = citaj_izvor(ws, p, p.samo_otvorene, [&](const std::string& kod) {
    if (!kom->count(kod)) return false;
    vidjeni.insert(kod);
    return false;  // only which partners have rows
  });
  if (!rows) return rows.error();
  // The set yields the codes in no useful order; poredaj() below gives the list its order. at()
  // cannot fail, since a code enters the set only after it was found in `kom`.
  for (const std::string& kod : vidjeni) {
    const komitent& k = kom->at(kod);
    redak r;
    r.skom = kod;
    r.naziv = k.naziv;
    // The code in its field's ten characters, as the prints read it back.
    const std::string deset = std::string(platform::first_chars(kod, 10));
    // Padding counts characters, not bytes, because a letter such as "Š" takes two bytes in UTF-8.
    // Code "123" gets seven blanks before the name, and the prints get "123" back by taking ten
    // characters and trimming them.
    r.ime =
        deset + std::string(10 - std::min<size_t>(10, platform::char_count(deset)), ' ') + k.naziv;
    p.redovi.push_back(std::move(r));
  }
  mrvica("kartice komitenata.3.");
  poredaj(p, static_cast<int>(platform::whole_part(s.korpork3)));
  mrvica.ostavi("kartice komitenata.end.");
  return p;
}

// Writes the cards of the ticked rows one after another on a single page, in the order of the
// list. All reading that can fail for the whole print is done before the first card; after that
// the rows come from memory.
result<std::string> pisi(app::workspace& ws, const popis& p) {
  const settings::record& s = ws.settings;
  app::breadcrumb mrvica(ws, "KARTICEDOBAVLJACA.ispis.start.");
  auto page = pocni(ws, ime_kartica);
  if (!page) return page.error();
  std::unordered_set<std::string> oznaceni;
  for (const redak& r : p.redovi)
    if (r.dali) oznaceni.insert(kod_retka(r));
  mrvica("KARTICEDOBAVLJACA.ispis.1.");
  auto izv = citaj_izvor(ws, p, p.samo_otvorene,
                         [&](const std::string& kod) { return oznaceni.count(kod) > 0; });
  if (!izv) return izv.error();
  auto kom = citaj_komitente(ws);
  if (!kom) return kom.error();
  auto djeca = ucenici(ws);
  if (!djeca) return djeca.error();
  auto brojevi = app::brojevi_faktura::ucitaj(ws);
  if (!brojevi) return brojevi.error();
  // Voucher labels by code, kept across all cards of the print so that kojitem() is called once
  // for each code.
  std::unordered_map<std::string, std::string> temeljnice;
  const bool nalog = platform::whole_part(s.kortemnal) != 1;
  mrvica("KARTICEDOBAVLJACA.ispis.2.");

  // Counts the cards still to come, so that a page break stands between cards and not after the
  // last: with three ticked partners it falls to 2, 1 and 0, and the third card gets no break.
  size_t ostalo = oznaceni.size();
  for (const redak& r : p.redovi) {
    if (!r.dali) continue;
    mrvica("KARTICEDOBAVLJACA.ispis.3.");
    zaglavlje_kartice(*page, s, p);
    const std::string kod =
        platform::trimmed(std::string(platform::first_chars(r.ime, 10)), platform::spaces_and_tabs);
    auto k = kom->find(kod);
    const komitent prazan;
    // A partner gone from the register since the list was made is printed with its code and an
    // empty name. `prazan` must outlive `ko`, which may refer to it.
    const komitent& ko = k == kom->end() ? prazan : k->second;
    auto dijete = djeca->find(kod);
    const std::string ucenik = dijete == djeca->end() ? std::string() : dijete->second;
    std::string linija = kod + " - " + ko.naziv;
    if (!ko.komitent1.empty()) linija += " /" + ko.komitent1 + "/";
    // The separators are added whether or not a pupil follows, and the trim below removes what is
    // left over: code 12 named ABC gives "12 - ABC / Ana" with the pupil Ana and "12 - ABC"
    // without.
    linija += " ";
    if (!ucenik.empty()) linija += "/";
    linija += " " + ucenik;
    page->heading(platform::trimmed_right(linija, platform::spaces_and_tabs), 2);
    if (p.samo_otvorene && !ko.kontakt.empty()) page->heading(ko.kontakt, 3);

    page->open_table();
    page->header_row({"redni broj", "datum", "konto", nalog ? "nalog" : "temeljnica",
                      "broj fakture", "r/b knjige", "knjiga", "naziv", "duguje", "potražuje",
                      "saldo", "napomena", "pozicija"});
    // Declared inside the loop so that each card starts from zero. A debit of 100, a credit of 40
    // and a debit of 10 show balances of 100, 60 and 70, and the footer repeats 70 beside totals
    // of 110 and 40.
    decimal duguje, potrazuje, saldo;
    int64_t rb = 0;
    auto stavke = izv->po_komitentu.find(kod);
    // A ticked partner without rows still gets its card, with a header and zero totals.
    if (stavke != izv->po_komitentu.end()) {
      for (const stavka& x : stavke->second) {
        auto t = temeljnice.find(x.codedok);
        if (t == temeljnice.end())
          t = temeljnice
                  .emplace(x.codedok,
                           platform::trimmed(kojitem(ws, x.codedok), platform::spaces_and_tabs))
                  .first;
        // Postings with no book number belong to book 1.
        const int64_t knjiga = x.vrstakur < 1 ? 1 : x.vrstakur;
        std::string broj;
        if (x.ufaifa > 0)
          broj = brojevi->ufa(knjiga, x.ufaifa);
        else if (x.ifaufa > 0)
          broj = brojevi->ifa(knjiga, x.ifaufa);
        const int64_t veza = x.ifaufa > 0 ? x.ifaufa : x.ufaifa > 0 ? x.ufaifa : 0;
        // Negative links count as zero before adding, so that they cannot cancel a real one: -1
        // and 1 give 0 + 1, and the book number is shown.
        const bool u_knjizi = std::max<int64_t>(x.ufaifa, 0) + std::max<int64_t>(x.ifaufa, 0) >= 1;
        duguje += x.duguje;
        potrazuje += x.potrazuje;
        saldo += x.duguje - x.potrazuje;
        page->row({html_cell(std::to_string(++rb)).aligned(cell_align::center),
                   html_cell(datum_ispisa(x.datum)), html_cell(x.racun), html_cell(t->second),
                   html_cell(broj), html_cell(veza > 0 ? std::to_string(veza) : std::string()),
                   html_cell(u_knjizi ? std::to_string(knjiga) : std::string())
                       .aligned(cell_align::center),
                   html_cell(x.naziv), iznos_kartice(x.duguje), iznos_kartice(x.potrazuje),
                   iznos_kartice(saldo), html_cell(x.napomena), html_cell(x.pozicija)});
      }
    }
    // The spans must add up to the header's thirteen columns: 8 before the amounts, 3 amounts and
    // 2 after them.
    page->total_row({html_cell("").span(8), iznos_kartice(duguje).strong(),
                     iznos_kartice(potrazuje).strong(), iznos_kartice(saldo).strong(),
                     html_cell("").span(2)});
    page->close_table();
    if (p.samo_otvorene) potpisi(*page, ws);
    if (--ostalo > 0 && s.korkominovastranica) page->page_break();
  }
  mrvica("KARTICEDOBAVLJACA.ispis.4.");
  if (auto st = page->finish(); !st.ok()) return st;
  // Set after finish() has succeeded, so a print that failed leaves the earlier name in the
  // settings.
  ws.settings.korexcel = ime_kartica;
  mrvica.ostavi("KARTICEDOBAVLJACA.ispis.end.");
  return page->path();
}

// One row per ticked partner with its debit less credit over the period, and the sum of these
// balances in the footer. A partner without postings is listed with zero.
result<std::string> rekapitulacija(app::workspace& ws, const popis& p) {
  const settings::record& s = ws.settings;
  app::breadcrumb mrvica(ws, "KARTICEDOBAVLJACA.ispis.start.");
  auto page = pocni(ws, ime_rekapitulacije);
  if (!page) return page.error();
  page->heading(platform::trimmed(s.korime1, platform::spaces_and_tabs), 3);
  page->heading(adresa_firme(s), 2);
  page->heading("Salda komitenta " + razdoblje_kartica(p.od, p.do_), 2);
  static const char* const klase[] = {"Klasa 2", "Klase 1 i 2", "Klasa 2",
                                      "Klasa 1", "sve klase",   "Klasa 6"};
  // Numbers outside 1 to 5 fall back to place 0, "Klasa 2", which is the class u_klasama() takes
  // for them.
  page->heading(klase[p.kork3 >= 1 && p.kork3 <= 5 ? p.kork3 : 0], 2);
  page->line_break();
  mrvica("KARTICEDOBAVLJACA.ispis.1.");
  std::unordered_set<std::string> oznaceni;
  for (const redak& r : p.redovi)
    if (r.dali) oznaceni.insert(kod_retka(r));
  // Always the postings, also when the cards show only open items.
  auto izv =
      citaj_izvor(ws, p, false, [&](const std::string& kod) { return oznaceni.count(kod) > 0; });
  if (!izv) return izv.error();
  auto kom = citaj_komitente(ws);
  if (!kom) return kom.error();
  page->open_table();
  page->header_row({"redni broj", "šifra", "komitent", "saldo"});
  decimal ukupno;
  int64_t rb = 0;
  for (const redak& r : p.redovi) {
    if (!r.dali) continue;
    // Takes the code back out of the padded start of `ime`; it has to equal the trimmed code the
    // source map is keyed by, or the balance would stay zero.
    const std::string kod =
        platform::trimmed(std::string(platform::first_chars(r.ime, 10)), platform::spaces_and_tabs);
    decimal saldo;
    if (auto it = izv->po_komitentu.find(kod); it != izv->po_komitentu.end())
      for (const stavka& x : it->second) saldo += x.duguje - x.potrazuje;
    ukupno += saldo;
    auto k = kom->find(kod);
    std::string ime = k == kom->end() ? std::string() : k->second.naziv;
    if (k != kom->end() && !k->second.komitent1.empty()) ime += " /" + k->second.komitent1 + "/";
    page->row({html_cell(std::to_string(++rb)).aligned(cell_align::center), html_cell(kod),
               html_cell(ime), iznos_kartice(saldo)});
  }
  page->total_row({html_cell("").span(3), iznos_kartice(ukupno).strong()});
  page->close_table();
  if (auto st = page->finish(); !st.ok()) return st;
  ws.settings.korexcel = ime_rekapitulacije;
  mrvica.ostavi("KARTICEDOBAVLJACA.ispis.end.");
  return page->path();
}

}  // namespace ledger::karticedobavljaca
