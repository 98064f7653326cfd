/*
 * Builds a working table of open invoices from either the incoming book `kur` or the outgoing book
 * `kir`, lets rows be ordered, ticked and given amounts, and turns the ticked rows into payments
 * and voucher postings. Both books share one path: `polja` supplies the field names, `lista` fills
 * the table, and `upisi_placanja` walks the chosen rows, raises the paid amount on the invoice and
 * hands the posting work to a callback. Every posting split rests on `udio_placanja`, which
 * consumes a running remainder line by line, so line order decides who gets what. The running line
 * number and order key live in `tijek_upisa` and carry on from one invoice to the next. A separate
 * path, `plati_jedan`, changes one invoice and its row in an in-memory pick list without any
 * posting.
 */
#include "invoices/paying/placanje_ufa.h"

#include <algorithm>
#include <map>
#include <utility>

#include "app/activity_log.h"
#include "app/errors.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "data/codes.h"
#include "data/mirror.h"
#include "invoices/paying/za_placanje.h"
#include "ledger/imena_registara.h"
#include "ledger/ispis_temeljnice.h"
#include "ledger/pometi.h"
#include "ledger/promet.h"
#include "ledger/radna_tablica.h"
#include "ledger/report_page.h"
#include "ledger/upis.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"
#include "registers/kom.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

// --- The list ----------------------------------------------------------------

namespace {

// The field names of the list, by book: the invoice book's own.
struct polja_liste {
  // Doubles as the alias the working table is opened under and the name put in its definition.
  const char* alias;
  const char* tablica;
  const char* broj;
  const char* brojracuna;
  const char* datum;
  const char* vrsta;
};

// The returned reference points to a function-local static, so callers may hold it for as long as
// they like. Anything other than the incoming book gets the outgoing names.
const polja_liste& polja(knjiga_racuna k) {
  static const polja_liste ulazna{alias_traziufa1, "kur",      "brojkur",
                                  "brojufa",       "datumkur", "vrstakur"};
  static const polja_liste izlazna{alias_traziifa1, "kir",      "brojkir",
                                   "brojifa",       "datumifa", "vrstakir"};
  return k == knjiga_racuna::ulazna ? ulazna : izlazna;
}

// The number, invoice number, date and book columns keep the book's own field names, so later code
// can address the list and the book with the same `polja_liste`. The other columns are named alike
// for both books, which lets ticking and amount entry work without knowing the book.
dbf::table_def struktura_liste(const dbf::table& knjiga, const polja_liste& p) {
  dbf::table_def d;
  d.name = p.alias;
  const int f = knjiga.fields().find(p.brojracuna);
  // The column takes the width the invoice number has in the book, so the number is not shortened
  // on its way into the list. 30 applies only when the book has no such field.
  const int brojracuna = f < 0 ? 30 : knjiga.fields()[f].width;
  d.fields = {dbf::logical("dali"),
              dbf::character("codeg", 10),
              dbf::character("napomena", 120),
              dbf::character("skom", 10),
              dbf::numeric(p.broj, 10),
              dbf::character(p.brojracuna, brojracuna),
              dbf::numeric("saldo", 15, 2),
              dbf::date_field(p.datum),
              dbf::character("komitent", 80),
              dbf::date_field("valuta"),
              dbf::numeric("placeno", 15, 2),
              dbf::numeric(p.vrsta, 2)};
  return d;
}

// The book number field of a list of either book.
int polje_broja(const dbf::layout& l) {
  // A list holds one of the two names, so probing for them tells the books apart and `poredak_ufa`
  // needs no book argument.
  const int f = l.find("brojkur");
  return f >= 0 ? f : l.find("brojkir");
}

// Sets a text field, cut to its width in characters.
status set_cut(dbf::record& r, const char* field, std::string_view text) {
  const int f = r.fields().find(field);
  // A missing field counts as success: a table without the column just goes without the text, and
  // the setters that follow still run.
  if (f < 0) return {};
  return r.set_text(f, app::cut(text, static_cast<size_t>(r.fields()[f].width)));
}

}  // namespace

namespace {

// The previous list is closed before anything is read, and the new one is registered under the
// alias only when every row is in. A failure in between therefore leaves no half-filled list for
// the window to pick up.
result<std::shared_ptr<dbf::table>> lista(app::workspace& ws, knjiga_racuna k) {
  const polja_liste& p = polja(k);
  ledger::zatvori_radnu_tablicu(ws, p.alias);
  auto knjiga = ws.tables.require(p.tablica);
  if (!knjiga) return knjiga.error();
  auto rows = racuni_za_placanje(ws, k);
  if (!rows) return rows.error();
  std::string fajl;
  auto t = ledger::nova_radna_tablica(ws, struktura_liste(**knjiga, p), fajl, "neplaćenih računa");
  if (!t) return t.error();
  for (const racun_za_placanje& v : *rows) {
    dbf::record r = (*t)->blank();
    // The braces build the whole list of statuses first, so all the setters run before the first
    // status is examined. On an error the record is dropped without being appended.
    for (auto st : {r.set_flag("dali", false), r.set_text("codeg", v.codeg),
                    set_cut(r, "napomena", v.napomena), set_cut(r, "skom", v.skom),
                    r.set_number(p.broj, decimal(v.broj)), set_cut(r, p.brojracuna, v.brojracuna),
                    r.set_number("saldo", v.saldo), r.set_date(p.datum, v.datum),
                    set_cut(r, "komitent", v.komitent), r.set_date("valuta", v.valuta),
                    r.set_number("placeno", decimal()), r.set_number(p.vrsta, decimal(v.knjiga))})
      if (!st.ok()) return st;
    // `placeno` starts at zero and `dali` unticked, so a fresh list pays nothing until the user
    // acts.
    auto n = (*t)->append(r);
    if (!n) return n.error();
  }
  ws.tables.put(p.alias, *t);
  return *t;
}

}  // namespace

result<std::shared_ptr<dbf::table>> traziufa1(app::workspace& ws) {
  app::breadcrumb mrvica(ws, "TRAZIUFA1.start.");
  auto t = lista(ws, knjiga_racuna::ulazna);
  // Left whether or not the list was built; the error, if there is one, travels in `t`.
  mrvica.ostavi("TRAZIUFA1.end.");
  return t;
}

result<std::shared_ptr<dbf::table>> traziifa1(app::workspace& ws) {
  app::breadcrumb mrvica(ws, "TRAZIIFA1.start.");
  auto t = lista(ws, knjiga_racuna::izlazna);
  mrvica.ostavi("TRAZIIFA1.end.");
  return t;
}

const std::vector<std::string>& arporkur1() {
  static const std::vector<std::string> texts = {"1.redoslijed po broju knjige ufa",
                                                 "2.redoslijed po nazivu dobavljača"};
  return texts;
}

const std::vector<std::string>& arporkir1() {
  static const std::vector<std::string> texts = {"1.redoslijed po broju knjige ifa",
                                                 "2.redoslijed po nazivu kupca"};
  return texts;
}

// Returns record numbers and leaves the table itself unsorted. The result is the row order that
// the other functions accept as `redovi`.
result<std::vector<uint32_t>> poredak_ufa(dbf::table& radna, int64_t korporkur1) {
  struct red {
    uint32_t recno;
    int64_t broj;
    // Stays empty when ordering by number, which saves computing keys nobody compares.
    std::string kljuc;
  };
  std::vector<red> redovi;
  const dbf::layout& l = radna.fields();
  const int f_broj = polje_broja(l), f_ime = l.find("komitent");
  const bool po_imenu = korporkur1 == 2;
  const auto& hr = platform::collation::croatian();
  // The Croatian sort key is worked out once per row during the scan, so the sort compares plain
  // strings instead of collating names on every comparison.
  auto st = platform::dbf::for_each_live(radna, [&](const dbf::record_view& r) {
    red x{r.recno(), r.whole(f_broj), {}};
    if (po_imenu)
      x.kljuc = hr.key(platform::trimmed_right(r.raw(f_ime), platform::spaces_and_tabs));
    redovi.push_back(std::move(x));
  });
  if (!st.ok()) return st;
  // Both sorts are stable: rows with the same name or the same number keep the order in which the
  // scan met them.
  if (po_imenu)
    std::stable_sort(redovi.begin(), redovi.end(),
                     [](const red& a, const red& b) { return a.kljuc < b.kljuc; });
  else
    std::stable_sort(redovi.begin(), redovi.end(),
                     [](const red& a, const red& b) { return a.broj > b.broj; });
  std::vector<uint32_t> out;
  out.reserve(redovi.size());
  for (const red& x : redovi) out.push_back(x.recno);
  return out;
}

// Tick and amount change in one record update. Ticking again overwrites a part amount typed
// earlier, so a part payment has to be typed after the tick.
status oznaci_ufa(dbf::table& radna, uint32_t recno, bool dali) {
  return radna.update(recno, [dali](dbf::record& r) -> status {
    if (auto st = r.set_flag("dali", dali); !st.ok()) return st;
    return r.set_number("placeno", dali ? r.number("saldo") : decimal());
  });
}

// Stops at the first failing row, and the rows before it keep their new tick. Unticking leaves an
// old amount behind, which does no harm because `upisi_placanja` tests the tick before the amount.
status oznaci_sve_ufa(dbf::table& radna, const std::vector<uint32_t>& redovi, bool dali) {
  for (uint32_t recno : redovi)
    if (auto st = radna.update(recno, [dali](dbf::record& r) { return r.set_flag("dali", dali); });
        !st.ok())
      return st;
  return {};
}

// Changes the amount only. A row that is not ticked stays out of the payment even with an amount
// typed in.
status promijeni_placeno_ufa(dbf::table& radna, uint32_t recno, const std::string& tekst) {
  auto v = ledger::iznos_upisa(tekst);
  if (!v) return v.error();
  // The limit is tested on the whole part alone: 9999999.99 truncates to 9999999 and passes, while
  // 10000000.00 is refused. The same bound holds below zero.
  if (v->truncated(0) > decimal(9999999) || v->truncated(0) < decimal(-9999999))
    return status(error_kind::invalid_input, "Upišite iznos do 9.999.999,99.");
  return radna.update(recno, [&](dbf::record& r) { return r.set_number("placeno", *v); });
}

// --- The spread --------------------------------------------------------------

decimal udio_placanja(const decimal& iznos, decimal& ostatak) {
  // With 120 to share over lines of 100 and 50, the first call returns 100 and leaves 20, and the
  // second returns 20 and leaves 0. When the two are equal the other branch runs, with the same
  // outcome: the line is filled and nothing is left.
  if (ostatak > iznos) {
    ostatak = ostatak - iznos;
    return iznos;
  }
  const decimal sve = ostatak;
  ostatak = decimal();
  return sve;
}

// Works on its own copy of the amount, so whatever the lines cannot absorb is dropped here. A
// payment of 200 over lines of 100 and 50 gives shares of 100 and 50, and the remaining 50 gets no
// share.
std::vector<udio_linije> udjeli_placanja(const kur& k, const decimal& a) {
  std::vector<udio_linije> out;
  decimal ostalo = a;
  for (size_t i = 0; i < k.linije.size(); ++i) {
    const kur_linija& l = k.linije[i];
    const std::string_view racun = platform::trim(l.racunp);
    // A skipped line consumes none of the payment. Because of such gaps each share records the
    // original line index, which `stavka_placanja` uses to find the line again.
    if (racun.empty() || racun.front() != '2') continue;
    // The supplier was credited the line's amount with its VAT (net and VAT
    // as the entry window keeps them): a payment settles up to that.
    out.push_back({i, udio_placanja(sa_pdv(l), ostalo)});
  }
  return out;
}

std::vector<udio_linije> raspodjela_placanja(const kur& k, const decimal& a) {
  std::vector<udio_linije> out = udjeli_placanja(k, a);
  // Empty shares are removed after the spread, so the other shares are unaffected. Paying 100 over
  // lines of 100 and 50 leaves one share, and so one posting and one line number.
  std::erase_if(out, [](const udio_linije& d) { return d.iznos.is_zero(); });
  return out;
}

// The account the invoice credited is the one debited here, which is how the payment closes the
// liability. Codes are set as they are, while names and descriptions are cut to the field, so a
// long text does not hinder the posting.
status stavka_placanja(dbf::record& r, const kur& k, const udio_linije& d, int64_t rb,
                       const decimal& erbe, const placanje_kur& p, const std::string& komitent,
                       ledger::imena_registara& imena) {
  const kur_linija& l = k.linije[d.linija];
  const std::string racun = platform::trimmed(l.racunp, platform::spaces_and_tabs),
                    soje = platform::trimmed(l.soje, platform::spaces_and_tabs);
  for (auto st : {r.set_text("codedok", p.codedok), r.set_number("rb", decimal(rb)),
                  r.set_number("erbe", erbe), r.set_text("racun", racun),
                  set_cut(r, "imerac", imena.racun(racun)), r.set_text("soje", soje),
                  set_cut(r, "poje", imena.jedinica(soje)), r.set_text("skom", k.skom),
                  set_cut(r, "komitent", komitent), r.set_number("duguje", d.iznos),
                  r.set_number("potrazuje", decimal()), r.set_date("datum", p.datum),
                  set_cut(r, "naziv", p.naziv), set_cut(r, "napomena", p.napomena),
                  r.set_number("ufaifa", decimal(p.ufaifa)),
                  r.set_number("vrstakur", decimal(k.vrstakur)), r.set_text("codekur", k.codekur)})
    if (!st.ok()) return st;
  // The two switches let a caller leave the budget position or the invoice's own number blank;
  // `upisi_ufa` keeps both at their default of true.
  if (p.pozicija)
    if (auto st = r.set_text("pozicija", platform::trimmed(l.poz, platform::spaces_and_tabs));
        !st.ok())
      return st;
  if (p.brfakture)
    if (auto st = set_cut(r, "brfakture", platform::trimmed(k.brojufa, platform::spaces_and_tabs));
        !st.ok())
      return st;
  return {};
}

// --- Writing -----------------------------------------------------------------

namespace {

constexpr const char* akcija = "TEMELJNICA.Upiši UFA";

// The invoices of the four books by book as stored and number: the first
// undeleted one of each.
result<std::map<std::pair<int64_t, int64_t>, uint32_t>> mjesta_racuna(dbf::table& knjiga,
                                                                      knjiga_racuna kn) {
  std::map<std::pair<int64_t, int64_t>, uint32_t> out;
  const polja_liste& p = polja(kn);
  // Checked before the scan because the callback reads both fields by index, and a negative index
  // names no field.
  const int b = knjiga.fields().find(p.broj), v = knjiga.fields().find(p.vrsta);
  if (b < 0 || v < 0)
    return status(error_kind::invalid_input,
                  std::string("Knjizi računa nedostaje polje ") + p.broj + ".", p.tablica);
  auto st = platform::dbf::for_each_live(knjiga, [&](const dbf::record_view& r) {
    // `try_emplace` keeps the entry already there, so of two live records with the same book and
    // number the earlier one in the scan receives the payments.
    out.try_emplace({r.whole(v), r.whole(b)}, r.recno());
  });
  if (!st.ok()) return st;
  return out;
}

}  // namespace

namespace {

// The highest line number of the voucher's postings.
result<int64_t> najvisi_rb(const app::workspace& ws, const std::string& codedok) {
  auto lines = ledger::read_voucher(ws, codedok);
  if (!lines) return lines.error();
  // A voucher without postings yields 0, so its first new posting gets line number 1.
  int64_t rb = 0;
  for (const auto& l : *lines) rb = std::max(rb, l.rb);
  return rb;
}

// A payment on an invoice of either book: it raises the paid amount and
// names its date and document, whatever the invoice's first line holds.
status zapisi_placanje(dbf::table& knjiga, uint32_t recno, const decimal& a, const upis_ufa& u) {
  return knjiga.update(recno, [&](dbf::record& r) -> status {
    for (auto st : {r.set_number("placeno", r.number("placeno") + a),
                    r.set_date("placdat", u.datum), set_cut(r, "placdok", u.naziv)})
      if (!st.ok()) return st;
    return {};
  });
}

}  // namespace

namespace {

// These two overloads let the `upisi_placanja` template read either invoice type, chosen by the
// type of the field map it was given.
result<kur> procitaj(dbf::table& t, const kur_polja& f, uint32_t recno) {
  return procitaj_kur(t, f, recno);
}
result<kir> procitaj(dbf::table& t, const kir_polja& f, uint32_t recno) {
  return procitaj_kir(t, f, recno);
}

// Where the postings of one "upiši" stand: the voucher, its running line
// number and order key, and what has been written so far.
struct tijek_upisa {
  app::workspace& ws;
  const upis_ufa& u;
  dbf::table& promet;
  std::string codedok;
  int64_t rb = 0;
  decimal erbe;
  ledger::imena_registara imena;
  ishod_upisa_ufa out;

  // Writes posting `r` through the ledger's write path and counts it.
  status dodaj(dbf::record& r) {
    auto added = ledger::insert_posting(ws, r, data::mirror_insert);
    if (!added) return added.error();
    ++out.stavki;
    // Read after the insert because the callers never set `codepro` on the record they pass in. A
    // failed insert returns earlier and leaves both the count and this code as they were.
    out.zadnji_codepro = platform::trimmed_right(r.text("codepro"), platform::spaces_and_tabs);
    return {};
  }
};

// "upiši" of either list: for every ticked row with an amount whose invoice
// is still in the book, the activity-log line `dnevnik` gives, the payment
// on the invoice and the postings `knjizi` writes; then the voucher tidied.
// `oznaka` is "UFA" or "IFA", of the window's procedure names and of the
// tidying.
template <class Polja, class Dnevnik, class Knjizi>
result<ishod_upisa_ufa> upisi_placanja(app::workspace& ws, dbf::table& radna, const upis_ufa& u,
                                       knjiga_racuna kn, std::string_view oznaka, Dnevnik dnevnik,
                                       Knjizi knjizi) {
  const std::string prozor = "KTRAZI" + std::string(oznaka) + "1.upiši.";
  app::breadcrumb mrvica(ws, prozor + "start.");
  const polja_liste& p = polja(kn);
  auto knjiga_t = ws.tables.require(p.tablica);
  if (!knjiga_t) return knjiga_t.error();
  auto promet_t = ws.tables.require("promet");
  if (!promet_t) return promet_t.error();
  auto mjesta = mjesta_racuna(**knjiga_t, kn);
  if (!mjesta) return mjesta.error();
  const Polja polja_knjige((*knjiga_t)->fields());

  auto najvisi = najvisi_rb(ws, u.codedok);
  if (!najvisi) return najvisi.error();
  tijek_upisa t{ws,
                u,
                **promet_t,
                platform::trimmed_right(u.codedok, platform::spaces_and_tabs),
                *najvisi,
                u.erbe,
                ledger::imena_registara(ws),
                {}};

  for (uint32_t recno : u.redovi) {
    auto rv = radna.read(recno);
    if (!rv) return rv.error();
    if (rv->deleted() || !rv->flag("dali")) continue;
    const decimal a = rv->number("placeno");
    // A ticked row with nothing to pay (ticked by "označi sve" and never by
    // hand) is no payment: the invoice keeps its last payment.
    if (a.is_zero()) continue;
    // The list's book column was filled from the invoice when the list was built, so this pair
    // matches the key order used by `mjesta_racuna`: book first, then number.
    const int64_t broj = rv->whole(p.broj), knjiga = rv->whole(p.vrsta);
    auto it = mjesta->find({knjiga, broj});
    if (it == mjesta->end()) continue;
    // The invoice is read before its paid amount is raised, so the log line and the postings work
    // from its state before this payment.
    auto gotten = procitaj(**knjiga_t, polja_knjige, it->second);
    if (!gotten) return gotten.error();
    (void)app::log_action(ws, dnevnik(*gotten, broj, a));
    // A payment always raises the paid amount and names its date and
    // document, also on an invoice whose first line has no amount.
    if (auto st = zapisi_placanje(**knjiga_t, it->second, a, u); !st.ok()) return st;
    // Counted once the paid amount is written, so an invoice none of whose lines take a share
    // still counts as paid, with no postings.
    ++t.out.racuna;
    if (auto st = knjizi(*gotten, a, t); !st.ok()) return st;
  }

  // Runs once after the loop, even when every row was skipped, so the voucher is tidied in that
  // case as well.
  auto pometeno =
      ledger::pometi_temeljnicu(ws, u.codedok, std::string(oznaka) + ".duguje+potrazuje=0");
  if (!pometeno) return pometeno.error();
  t.out.prazna_dodana = *pometeno;
  t.out.poruke = platform::unique_texts(ledger::mirror_messages(ws));
  mrvica.ostavi(prozor + "end.");
  // `out` is a member of a local, which a plain return would copy; the explicit move avoids that.
  return std::move(t.out);
}

}  // namespace

result<ishod_upisa_ufa> upisi_ufa(app::workspace& ws, dbf::table& radna, const upis_ufa& u) {
  auto dnevnik = [](const kur&, int64_t broj, const decimal& a) {
    return std::string(akcija) + " " + std::to_string(broj) + " " + a.to_string(2);
  };
  auto knjizi = [](const kur& k, const decimal& a, tijek_upisa& t) -> status {
    // The partner is the same for every posting of the invoice, so the name is fetched once,
    // outside the loop.
    const std::string komitent = t.imena.komitent(k.skom);
    const placanje_kur p{t.codedok, t.u.datum, t.u.naziv, k.napomena, k.brojkur};
    for (const udio_linije& d : raspodjela_placanja(k, a)) {
      // Both counters go up before use: the first posting gets the highest existing line number
      // plus 1, and order key `u.erbe` plus 1.
      t.rb += 1;
      t.erbe = t.erbe + decimal(1);
      dbf::record r = t.promet.blank();
      if (auto st = stavka_placanja(r, k, d, t.rb, t.erbe, p, komitent, t.imena); !st.ok())
        return st;
      if (auto st = t.dodaj(r); !st.ok()) return st;
    }
    return {};
  };
  return upisi_placanja<kur_polja>(ws, radna, u, knjiga_racuna::ulazna, "UFA", dnevnik, knjizi);
}

// --- Receipts of outgoing invoices -----------------------------------------------

namespace {

// An empty account gives a null character, which matches none of the class digits compared against
// it.
char razred(std::string_view racun) {
  racun = platform::trim(racun);
  return racun.empty() ? '\0' : racun.front();
}

}  // namespace

// Only works out figures and writes nothing; the numbering reaches the caller through the two
// reference parameters. A qualifying line met after the receipt is used up has a share of 0 and
// still yields postings, unlike in `raspodjela_placanja`, and the voucher tidying later removes
// lines of nothing.
std::vector<stavka_primitka> stavke_primitka(const kir& k, const decimal& p, int64_t& rb,
                                             decimal& erbe) {
  std::vector<stavka_primitka> out;
  decimal V, N;
  // With `pdv` at 1 or below both sums stay zero, so no VAT is split off and revenue equals the
  // share.
  if (k.pdv > 1) {
    V = k.porez23;
    for (const kir_linija& l : k.linije)
      if (!l.pdv && (!platform::trim(l.racund).empty() || !platform::trim(l.racunp).empty() ||
                     !platform::trim(l.prihod).empty()))
        N += l.iznos;
  }
  auto dodaj = [&](size_t i, const std::string& racun, decimal duguje, decimal potrazuje,
                   bool kupac, bool imena) {
    // Captures `rb` and `erbe` by reference and stores their current values, so `sljedeci` has to
    // run before each call that needs a new number.
    out.push_back({i, rb, erbe, racun, duguje, potrazuje, kupac, imena});
  };
  auto sljedeci = [&] {
    rb += 1;
    erbe = erbe + decimal(1);
  };
  decimal R = p;
  for (size_t i = 0; i < k.linije.size(); ++i) {
    const kir_linija& l = k.linije[i];
    const char d = razred(l.racund), pr = razred(l.prihod);
    // A line of another class is passed over before the spread and takes nothing from the receipt,
    // leaving it for the lines after it.
    if (!(d == '1' || d == '6' || d == '9' || pr == '2' || pr == '6')) continue;
    const decimal S = udio_placanja(l.iznos, R);
    const std::string racund = platform::trimmed(l.racund, platform::spaces_and_tabs),
                      prihod = platform::trimmed(l.prihod, platform::spaces_and_tabs),
                      racunp = platform::trimmed(l.racunp, platform::spaces_and_tabs);
    // The share's part of the VAT, in proportion to the taxed part of the
    // invoice (its total less the untaxed lines); none on an untaxed line
    // or when nothing of the invoice is taxed.
    decimal udio;
    // Take a total of 225 made of a taxed line of 125, with 25 of VAT, and an untaxed line of 100:
    // `N` is 100 and the taxed part 125. A receipt of 50 falls on the first line, its VAT share is
    // 50 * 25 / 125 = 10, and 40 is posted as revenue.
    const decimal oporezivo = k.svotaifa - N;
    // The sign test keeps a zero or negative taxed part out of the division. Ten decimals are kept
    // in the quotient and rounding to cents comes last; if the division fails the VAT share stays
    // zero.
    if (!V.is_zero() && oporezivo.sign() > 0 && l.pdv)
      if (auto q = decimal::divide(S * V, oporezivo, 10)) udio = q->rounded(2);
    // Past the first line the VAT share is taken off only where the line can post revenue: a
    // revenue account is enough on the second and third, while later lines need a credit account
    // too.
    const bool umanji = i < 3 ? !prihod.empty() : !prihod.empty() && !racunp.empty();
    const decimal S2 = umanji ? S - udio : S;
    // Every line's revenue is its share net of its VAT: line 1 too, whose
    // untaxed neighbours post their own revenue.
    const decimal A = i == 0 ? S - udio : S2;

    // The number is taken before the debit account is tested, so a line without one leaves a gap
    // in the numbering.
    sljedeci();
    if (!racund.empty()) dodaj(i, racund, decimal(), S, true, true);
    if (i < 2) {
      if (!prihod.empty()) {
        // The number is also used up when the revenue account is of neither class. Starting from
        // 5, a line with debit account class 1 and revenue class 7 posts its claim as 6, writes
        // nothing for 7 and posts its credit account as 8.
        sljedeci();
        if (pr == '6')
          dodaj(i, prihod, decimal(), A, false, false);
        else if (pr == '2')
          dodaj(i, prihod, decimal(), i == 0 ? S : S2, true, false);
      }
      if (!racunp.empty()) {
        // Debits the same net amount that a class 6 revenue account was credited, so those two
        // postings balance each other.
        sljedeci();
        dodaj(i, racunp, A, decimal(), false, false);
      }
    } else {
      // The third line may post either side alone, and later lines post the pair or nothing. From
      // here on a number is taken only once the posting is certain, so these two steps leave no
      // gaps.
      const bool oba = i == 2 || !racunp.empty();
      if (!prihod.empty() && oba) {
        sljedeci();
        dodaj(i, prihod, decimal(), A, pr == '2', false);
      }
      if (!racunp.empty() && (i == 2 || !prihod.empty())) {
        sljedeci();
        dodaj(i, racunp, A, decimal(), false, false);
      }
    }
  }
  return out;
}

result<ishod_upisa_ufa> upisi_ifa(app::workspace& ws, dbf::table& radna, const upis_ufa& u) {
  // The amount parameter is unnamed because this log line carries the invoice code and the partner
  // instead.
  auto dnevnik = [](const kir& k, int64_t broj, const decimal&) {
    return std::string("TEMELJNICA.Upiši IFA") + " " + std::to_string(broj) + " " +
           platform::trimmed(k.codekir, platform::spaces_and_tabs) + " " +
           platform::trimmed(k.skom, platform::spaces_and_tabs);
  };
  auto knjizi = [&ws](const kir& k, const decimal& a, tijek_upisa& t) -> status {
    const std::string kupac(platform::trim(registers::kojikomitent(ws, k.skom, k.svrha2)));
    const std::string napomena = napomene_kir(k);
    // `t.rb` and `t.erbe` are advanced inside the call for the whole invoice, so the loop uses the
    // numbers stored in each item and must not raise them again.
    for (const stavka_primitka& x : stavke_primitka(k, a, t.rb, t.erbe)) {
      const kir_linija& l = k.linije[x.linija];
      const std::string soje = platform::trimmed(l.soje, platform::spaces_and_tabs);
      dbf::record r = t.promet.blank();
      for (auto st :
           {r.set_text("codedok", t.codedok), r.set_number("rb", decimal(x.rb)),
            r.set_number("erbe", x.erbe), r.set_text("racun", x.racun), r.set_text("soje", soje),
            r.set_text("pozicija", platform::trimmed(l.poz, platform::spaces_and_tabs)),
            r.set_number("duguje", x.duguje), r.set_number("potrazuje", x.potrazuje),
            r.set_date("datum", t.u.datum), set_cut(r, "naziv", t.u.naziv),
            set_cut(r, "napomena", napomena), r.set_number("ifaufa", decimal(k.brojkir)),
            r.set_number("vrstakur", decimal(k.vrstakir)),
            set_cut(r, "brfakture", platform::trimmed(k.brojifa, platform::spaces_and_tabs)),
            r.set_text("codekir", k.codekir)})
        if (!st.ok()) return st;
      // Account and unit names go only on the debit-account posting; the revenue and
      // credit-account postings carry the codes alone.
      if (x.imena)
        for (auto st : {set_cut(r, "imerac", t.imena.racun(x.racun)),
                        set_cut(r, "poje", t.imena.jedinica(soje))})
          if (!st.ok()) return st;
      // The partner is set on claim postings and on class 2 revenue, and stays blank on the
      // others.
      if (x.kupac)
        for (auto st : {r.set_text("skom", k.skom), set_cut(r, "komitent", kupac)})
          if (!st.ok()) return st;
      if (auto st = t.dodaj(r); !st.ok()) return st;
    }
    return {};
  };
  return upisi_placanja<kir_polja>(ws, radna, u, knjiga_racuna::izlazna, "IFA", dnevnik, knjizi);
}

// --- The print ---------------------------------------------------------------

namespace {

// Prints the rows in the order given. Everything that differs between the books is settled by the
// one flag and the field names from `polja`.
result<std::string> ispis_neplacenih(app::workspace& ws, dbf::table& radna,
                                     const std::vector<uint32_t>& redovi, knjiga_racuna k) {
  using platform::cell_align;
  using platform::html_cell;
  const bool ulazna = k == knjiga_racuna::ulazna;
  const polja_liste& p = polja(k);
  const std::string ime =
      std::string(ulazna ? "neplaceni_ulazni_racuni" : "neplaceni_izlazni_racuni") +
      data::new_unique_name(ws.env()) + ".html";
  auto page = ledger::begin_report(ws, ime, "knjiženje");
  if (!page) return page.error();
  page->heading(platform::trimmed(ws.settings.korime1, platform::spaces_and_tabs), 2);
  page->heading(platform::trimmed(ws.settings.korime2, platform::spaces_and_tabs), 2);
  page->heading(ulazna ? "neplaćeni ulazni računi" : "neplaćeni izlazni računi", 3);
  page->open_table();
  page->header_row({"Po.", "broj knjige", "komitent", "valuta", "broj računa", "saldo"});
  decimal ukupno;
  int n = 0;
  for (uint32_t recno : redovi) {
    auto r = radna.read(recno);
    if (!r) return r.error();
    // Skipped before the counter and the total are touched, so printed rows are numbered without
    // gaps and the total covers exactly the rows shown.
    if (r->deleted()) continue;
    const decimal saldo = r->number("saldo");
    ukupno += saldo;
    page->row({html_cell(std::to_string(++n)).aligned(cell_align::center),
               html_cell(std::to_string(r->whole(p.broj))),
               html_cell(platform::trimmed(r->text("skom"), platform::spaces_and_tabs) + " " +
                         platform::trimmed(r->text("komitent"), platform::spaces_and_tabs)),
               html_cell(ledger::datum_ispisa(r->day("valuta"))),
               html_cell(platform::trimmed(r->text(p.brojracuna), platform::spaces_and_tabs)),
               html_cell::amount(app::zarez(saldo))});
  }
  // The empty cell spans the five columns before `saldo`, which puts the total under the amounts.
  page->total_row({html_cell("").span(5), html_cell::amount(app::zarez(ukupno)).strong()});
  page->close_table();
  if (auto st = page->finish(); !st.ok()) return st;
  // Set only after the page has been finished, so a failed print leaves the previous file name in
  // the settings.
  ws.settings.korexcel = ime;
  return page->path();
}

}  // namespace

result<std::string> ispis_neplacenih_ufa(app::workspace& ws, dbf::table& radna,
                                         const std::vector<uint32_t>& redovi) {
  app::breadcrumb mrvica(ws, "KOTVKUR.ispis.");
  return ispis_neplacenih(ws, radna, redovi, knjiga_racuna::ulazna);
}

result<std::string> ispis_neplacenih_ifa(app::workspace& ws, dbf::table& radna,
                                         const std::vector<uint32_t>& redovi) {
  app::breadcrumb mrvica(ws, "KOTVKIR.ispis.");
  return ispis_neplacenih(ws, radna, redovi, knjiga_racuna::izlazna);
}

// --- One invoice from `arufa` -------------------------------------------------

namespace {

std::string iznos_retka(const decimal& v) {
  auto t = v.to_field(12, 2);
  // An amount that does not fit is shown as twelve asterisks, which keeps the column at its width;
  // the comma replacement does not affect them.
  std::string s = t ? *t : std::string(12, '*');
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// The one place that decides whether a row is chosen: a missing list, an empty list or an index
// past the end all give null, and each caller handles that.
const app::pick_row* izabrani(const placanje_jednog& p) {
  if (!p.popis || p.izabran >= p.popis->size()) return nullptr;
  return &(*p.popis)[p.izabran];
}

std::string natpis_placanja(const placanje_jednog& p) {
  return p.izlazni ? "Plaćen izlazni račun br." : "Plati ulazni račun br.";
}

std::string broj_izabranog(const placanje_jednog& p) {
  const app::pick_row* r = izabrani(p);
  return r ? platform::trimmed(r->code, platform::spaces_and_tabs) : std::string();
}

}  // namespace

placanje_jednog otvori_placanje_jednog(app::pick_list& arufa, const decimal& a, std::string naziv,
                                       platform::date datum, bool izlazni) {
  placanje_jednog p;
  // Keeps a pointer to the caller's list, which has to stay alive while the payment is open,
  // because `plati_jedan` writes through it.
  p.popis = &arufa;
  p.izlazni = izlazni;
  p.ostatak = a;
  p.naziv = std::move(naziv);
  p.datum = datum;
  // Only an exactly equal amount is preselected. Without a match the index stays 0, which on an
  // empty list `izabrani` treats as nothing chosen.
  for (size_t i = 0; i < arufa.size(); ++i)
    if (arufa[i].amount == a) {
      p.izabran = i;
      break;
    }
  return p;
}

std::string natpis_punog(const placanje_jednog& p) {
  return natpis_placanja(p) + broj_izabranog(p) + " sa " +
         app::iznos_s_valutom(p.ostatak, "", p.datum);
}

std::string natpis_djelomicnog(const placanje_jednog& p) {
  return natpis_placanja(p) + broj_izabranog(p) + " dijelom od " +
         app::iznos_s_valutom(p.ostatak, "", p.datum);
}

// The new amount is rounded to whole units in the wording only: 60.40 is asked about as 60kn,
// while `plati_jedan` records 60.40.
std::string pitanje_zamjene(const decimal& p, const decimal& a) {
  const std::string cijeli = a.rounded(0).to_string(0);
  return "upisan je plaćeni iznos od " + p.to_string(2) + " kn." +
         " Želite li taj iznos zamijeniti sa " + cijeli + "kn ili želite " + cijeli +
         "kn nadodati na " + p.to_string(2) + " kn?";
}

// With 60 left and 45 open on the row it proposes 45. With no row chosen it proposes everything
// left.
decimal prijedlog_dijela(const placanje_jednog& p) {
  const app::pick_row* r = izabrani(p);
  return r ? std::min(p.ostatak, r->amount) : p.ostatak;
}

// Finds the invoice, asks if needed, writes the book and only then changes the list row and the
// amount left. A refusal or a failed write therefore leaves the list and `p` as they were.
result<bool> plati_jedan(const app::workspace& ws, placanje_jednog& p, const decimal& iznos,
                         bool dio, app::confirmer& c) {
  if (!izabrani(p)) return false;
  app::pick_row& row = (*p.popis)[p.izabran];
  auto kur_t = ws.tables.require(p.izlazni ? "kir" : "kur");
  if (!kur_t) return kur_t.error();
  const int64_t broj = std::atoll(platform::trimmed(row.code, platform::spaces_and_tabs).c_str());
  const int b = (*kur_t)->fields().find(p.izlazni ? "brojkir" : "brojkur"),
            v = (*kur_t)->fields().find(p.izlazni ? "vrstakir" : "vrstakur");
  // Zero can stand for "not found" because DBF record numbers start at 1.
  uint32_t recno = 0;
  auto st = platform::dbf::for_each_live(**kur_t, [&](const dbf::record_view& r) {
    // The first live match wins. A row whose book is 0 is matched by number alone, in whichever
    // book it is found.
    if (recno == 0 && r.whole(b) == broj && (row.book == 0 || r.whole(v) == row.book))
      recno = r.recno();
  });
  if (!st.ok()) return st;
  if (recno == 0) return false;
  auto rec = (*kur_t)->read(recno);
  if (!rec) return rec.error();
  const decimal placeno = rec->number("placeno");
  bool zamijeni = true;
  if (!placeno.is_zero()) {
    // Asked only when something has already been paid; a first payment goes straight through as a
    // replacement of zero.
    const std::string odgovor = c.stopu1(pitanje_zamjene(placeno, iznos));
    if (odgovor == app::pot_nadodaj)
      zamijeni = false;
    else if (odgovor != app::pot_zamijeni)
      return false;
  }
  // With 20 paid and 50 entered, replacing stores 50 and adding stores 70.
  const decimal novo = zamijeni ? iznos : placeno + iznos;
  if (auto w = (*kur_t)->update(recno,
                                [&](dbf::record& r) -> status {
                                  for (auto s : {r.set_number("placeno", novo),
                                                 set_cut(r, "placdok", p.naziv),
                                                 r.set_date("placdat", p.datum)})
                                    if (!s.ok()) return s;
                                  return {};
                                });
      !w.ok())
    return w;
  // Replacing first gives back the old payment. With 80 open and 20 paid, entering 50 leaves 80 +
  // 20 - 50 = 50 open when replaced, and 80 - 50 = 30 when added.
  row.amount = zamijeni ? row.amount + placeno - iznos : row.amount - iznos;
  // The first 42 characters of the row text are kept and the amount is written anew after them, so
  // the fixed width from `iznos_retka` keeps the rows aligned.
  row.text = std::string(platform::first_chars(row.text, 42)) + iznos_retka(row.amount);
  p.ostatak = dio ? p.ostatak - iznos : decimal();
  return true;
}

}  // namespace invoices
