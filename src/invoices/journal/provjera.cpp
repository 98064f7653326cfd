/*
 * Compares the invoices of a book with the general ledger postings linked to them and writes the
 * differences as an HTML page. The two checks by period first read the invoices and collect their
 * numbers, then fetch all linked postings in one call, rebuild the voucher rows of each invoice
 * with the voucher's own row builder and look for those rows among the postings. Invoices that
 * fail are copied into a display form, from which one shared page writer serves both books. The
 * unit check instead sets line charges against linked debits and writes its own list. Each check
 * names its page in `korexcel` only once the page is finished.
 */
#include "invoices/journal/provjera.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "app/texts.h"
#include "app/workspace.h"
#include "invoices/books/ispis.h"
#include "invoices/books/kir.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/knjizenja_racuna.h"
#include "invoices/books/kur.h"
#include "invoices/books/kur_knjiga.h"
#include "invoices/journal/noviizkir.h"
#include "invoices/journal/noviizkur.h"
#include "invoices/books/stanje.h"
#include "invoices/books/veza.h"
#include "ledger/account_level.h"
#include "ledger/imena_registara.h"
#include "ledger/tem.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"
#include "registers/kom.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::cell_align;
using platform::decimal;
using platform::html_cell;
using platform::html_fragment;
using platform::result;
using platform::status;

namespace {

// Both ends belong to the period: with `datdo` on 31 January an invoice of that day is taken and
// one of 1 February is not. An empty date is outside whatever the period is.
bool u_razdoblju(platform::date d, const izbor_provjere& iz) {
  return !d.empty() && !(d < iz.datod) && !(iz.datdo < d);
}

// Used by the incoming check alone, which passes over a row on, say, "4000". The outgoing check
// goes by the length of the account instead.
bool bilancni(std::string_view racun) { return racun.starts_with("1") || racun.starts_with("2"); }

// One side of a line as the check looks for it.
struct strana {
  // Both are compared as they stand, so the callers trim the line's unit before filling it in.
  std::string racun, soje;
  decimal iznos;  // what the voucher posts
  bool duguje = true;
  // Set for the incoming book, where 60 and 40 together answer for an expected 100; the outgoing
  // book needs one posting of 100.
  bool zbroj = false;               // the sum of the matching postings may answer
  bool s_jedinicom = true;          // the unit must match
  std::optional<std::string> skom;  // the partner must match
};

// Account, unit and partner narrow the postings first, then the amount on the wanted side decides.
// One exact hit is enough, so 100 posted twice passes at the first posting, although the two add
// up to 200. Without postings the side fails, even for a zero amount.
bool u_redu(const strana& s, const std::vector<knjizenje_racuna>* postings) {
  if (!postings) return false;
  decimal sum;
  for (const knjizenje_racuna& p : *postings) {
    if (p.racun != s.racun) continue;
    if (s.s_jedinicom && p.soje != s.soje) continue;
    if (s.skom && p.skom != *s.skom) continue;
    const decimal& a = s.duguje ? p.duguje : p.potrazuje;
    if (a == s.iznos) return true;
    // The sum is judged only after the last posting: 60, 40 and 5 give 105 and do not answer for
    // 100, although the first two would.
    sum += a;
  }
  return s.zbroj && sum == s.iznos;
}

// An invoice with an amount that no posting links was never posted, even
// when none of its lines names an account the check could test.
bool neproknjizen(const decimal& iznos, const std::vector<knjizenje_racuna>* postings) {
  // The pointer is null when the invoice has number 0 or its number was not found among the linked
  // postings. An invoice with a zero amount is not reported here.
  return !iznos.is_zero() && (!postings || postings->empty());
}

// An invoice as the page shows it.
struct linija_ispisa {
  std::string soje, racund, racunp, poz;
  decimal iznos;
};
// Carries both key and number because the books find the postings for the page differently: the
// incoming one by number, the outgoing one by key.
struct racun_ispisa {
  std::string kljuc;
  int64_t broj = 0;
  std::string skom;
  platform::date datum;
  std::vector<linija_ispisa> linije;
};

// A template because the lines of the two books are different types that share these field names.
// The texts are trimmed here, so the page writer can test an account with `empty()`.
template <class L>
racun_ispisa za_ispis(const std::string& kljuc, int64_t broj, const std::string& skom,
                      platform::date datum, const L& linije) {
  racun_ispisa r{kljuc, broj, skom, datum, {}};
  for (const auto& l : linije)
    r.linije.push_back({platform::trimmed(l.soje), platform::trimmed(l.racund),
                        platform::trimmed(l.racunp), platform::trimmed(l.poz), l.iznos});
  return r;
}

// What the two books' pages differ in.
struct opis_stranice {
  const char* naslov;
  const char* razdoblje;
  const char* broj;  // the first words of an invoice's table
  bool s_datumom;    // " / datum upisa u knjigu: " and the date
};

// The period labels differ because the checks filter on different dates: the entry date `datumkur`
// here, the invoice date `datumifa` for the outgoing book.
const opis_stranice stranica_kur{
    "Provjera prebacivanja podataka iz knjige ulaznih računa u glavnu knjigu",
    "datumi upisa u knjigu ulaznih računa: ", "broj u knjizi ulaznih računa: ", true};
const opis_stranice stranica_kir{
    "Provjera prebacivanja podataka iz knjige izlaznih računa u glavnu knjigu",
    "datumi računa: ", "broj računa: ", false};

inline constexpr const char* bijela = "#ffffff";

// `knjizenja` finds the postings to show for an invoice; the pointer it returns must stay valid
// while that invoice is written, and null leaves the postings table with its head alone. The
// checks call this after all their own reading, so a failure there has not yet touched the page.
result<std::string> pisi_greske(
    app::workspace& ws, const opis_stranice& o, const izbor_provjere& iz,
    const std::vector<racun_ispisa>& pogresni,
    const std::function<const std::vector<knjizenje_racuna>*(const racun_ispisa&)>& knjizenja) {
  auto page =
      platform::html_page::begin(ws.env(), platform::join_path(ws.program_dir(), ime_greske),
                                 "verudidiv", platform::table_rules_of(iz.korcrte));
  if (!page) return page.error();
  // A voucher's label and a partner's name, looked up once each.
  std::unordered_map<std::string, std::string> temeljnice, komitenti;
  // Returning a reference is sound because elements of an `unordered_map` keep their place when
  // later entries are added. The return type is spelled out, since a deduced one would copy the
  // string.
  auto kojitem = [&](const std::string& codedok) -> const std::string& {
    auto it = temeljnice.find(codedok);
    if (it == temeljnice.end())
      it = temeljnice.emplace(codedok, platform::trimmed(ledger::kojitem(ws, codedok))).first;
    return it->second;
  };
  auto kojikomitent = [&](const std::string& skom) -> const std::string& {
    auto it = komitenti.find(skom);
    if (it == komitenti.end())
      it = komitenti.emplace(skom, platform::trimmed(registers::kojikomitent(ws, skom))).first;
    return it->second;
  };
  page->heading(ws.settings.korime1, 2);
  page->heading(o.naslov, 3);
  page->heading_part(o.razdoblje, 2, false);
  page->heading_part(app::datum_ispisa(iz.datod) + " - " + app::datum_ispisa(iz.datdo), 2);
  page->line_break();
  // The page is written even when nothing is wrong; the loop below then has nothing to do and this
  // sentence takes its place.
  if (pogresni.empty()) {
    page->line_break();
    page->heading("sve je uredno prebačeno", 3);
  }
  for (const racun_ispisa& r : pogresni) {
    page->line_break();
    page->open_table();
    html_fragment naslov;
    naslov.text(o.broj).text(std::to_string(r.broj), true).text(" / komitent: ").text(r.skom, true);
    naslov.text(" " + kojikomitent(r.skom));
    if (o.s_datumom)
      naslov.text(" / datum upisa u knjigu: ").text(app::datum_ispisa(r.datum), true);
    // Spans the five columns of the header row that follows.
    page->row({html_cell(naslov).span(5)});
    page->header_row({"jedinica", "duguje", "potražuje", "iznos", "pozicija"});
    for (const linija_ispisa& l : r.linije) {
      // Leaves out lines that have no account on either side or no amount. An invoice reported
      // only because nothing is posted for it can therefore show a table without lines.
      if ((l.racund.empty() && l.racunp.empty()) || l.iznos.is_zero()) continue;
      page->row({html_cell(l.soje).aligned(cell_align::center),
                 html_cell(l.racund).aligned(cell_align::center),
                 html_cell(l.racunp).aligned(cell_align::center),
                 html_cell::amount(app::zarez(l.iznos)),
                 html_cell(l.poz).aligned(cell_align::center)});
    }
    page->close_table();
    page->open_table();
    // The head of the postings: bold on the head colour, "šifra" and
    // "komitent" on the left (a head row would centre them).
    std::vector<html_cell> head;
    // These eleven headings must keep the order of the eleven cells built for each posting below;
    // the empty one stands over the voucher's label.
    for (const char* h : {"r/b", "", "račun", "jedinica", "šifra", "komitent", "datum", "napomena",
                          "duguje", "potražuje", "pozicija"})
      head.push_back(
          html_cell(h).aligned(std::string_view(h) == "šifra" || std::string_view(h) == "komitent"
                                   ? cell_align::left
                                   : cell_align::center));
    page->total_row(head);
    if (const std::vector<knjizenje_racuna>* postings = knjizenja(r)) {
      int n = 0;
      for (const knjizenje_racuna& p : *postings) {
        std::vector<html_cell> row{
            html_cell(std::to_string(++n)).aligned(cell_align::center),
            html_cell(kojitem(p.codedok)),
            html_cell(p.racun),
            html_cell(p.soje),
            html_cell(p.skom),
            html_cell(p.komitent),
            html_cell(app::datum_ispisa(p.datum)).aligned(cell_align::center),
            html_cell(p.napomena),
            html_cell::amount(app::zarez(p.duguje)),
            html_cell::amount(app::zarez(p.potrazuje)),
            html_cell(p.pozicija)};
        for (html_cell& c : row) c.background = bijela;
        page->row(row);
      }
    }
    page->close_table();
  }
  page->heading_part("datum ispisa: " + app::datum_ispisa(iz.datisp), 2, false);
  page->line_break();
  // Finishing comes before `korexcel` is set, so a page that could not be completed is not named
  // there.
  if (auto st = page->finish(); !st.ok()) return st;
  ws.settings.korexcel = ime_greske;
  return page->path();
}

}  // namespace

// The number 42 gets eight blanks in front. The size test also protects the subtraction, which is
// unsigned and would wrap to a huge count for a number longer than ten characters.
std::string poruka_provjere(int64_t broj) {
  std::string n = std::to_string(broj);
  if (n.size() < 10) n.insert(0, 10 - n.size(), ' ');
  return "Provjeravam fakturu " + n;
}

// Leaves `bez_jedinica` at false; the incoming check does not read it and always compares units.
izbor_provjere izbor_provjere_kur(const app::workspace& ws) {
  izbor_provjere iz;
  iz.knjiga = knjiga(platform::whole_part(ws.settings.korvrstakur));
  iz.poredak = platform::whole_part(ws.settings.korporkur);
  iz.datod = ws.period.datod;
  iz.datdo = ws.period.datdo;
  iz.datisp = ws.period.datisp;
  iz.korcrte = static_cast<int>(platform::whole_part(ws.settings.korcrte));
  return iz;
}

// Takes the period, the print date and the table rules from the incoming choices, then replaces
// what belongs to the outgoing book. A new field that differs between the books must be
// overwritten here as well.
izbor_provjere izbor_provjere_kir(const app::workspace& ws) {
  izbor_provjere iz = izbor_provjere_kur(ws);
  iz.knjiga = knjiga(platform::whole_part(ws.settings.korvrstakir));
  iz.poredak = platform::whole_part(ws.settings.korporkir);
  iz.bez_jedinica = ws.settings.korprobezoj;
  return iz;
}

// Expected amounts come from `retci_jednog_kur`, the function that also supplies the voucher's
// rows, so a change to how vouchers are built changes this check with it. Invoices stay in the
// order `redovi_knjige` gives, which is also the order of the page and of `greske`.
result<ishod_provjere> provjeri_kur(app::workspace& ws, const izbor_provjere& iz,
                                    const tijek_provjere& tijek) {
  app::breadcrumb mrvica(ws, "kur.provjeri.1.");
  const settings::record& s = ws.settings;
  auto t = ws.tables.require("kur");
  if (!t) return t.error();
  const kur_polja f((*t)->fields());
  auto rows =
      redovi_knjige(ws, knjiga_kur(), iz.knjiga, iz.poredak, [&](const dbf::record_view& r) {
        // A negative field index means there is no date to read, and then no invoice is taken.
        return f.datumkur >= 0 && u_razdoblju(r.day(f.datumkur), iz);
      });
  if (!rows) return rows.error();
  mrvica("kur.provjeri.2.");
  std::vector<kur> racuni;
  std::unordered_set<int64_t> brojevi;
  for (uint32_t recno : *rows) {
    auto r = (*t)->peek(recno);
    if (!r) return r.error();
    kur k = f.procitaj(*r);
    // Number 0 links nothing, so it is not looked up. Such an invoice goes through the check
    // without postings and is found wrong if it has an amount.
    if (k.brojkur != 0) brojevi.insert(k.brojkur);
    racuni.push_back(std::move(k));
  }
  auto linked = knjizenja_racuna(ws, "ufaifa", iz.knjiga, brojevi);
  if (!linked) return linked.error();

  mrvica("kur.provjeri.3.");
  const size_t najmanje = ledger::minimum_account_length(s);
  ledger::imena_registara imena(ws);
  ishod_provjere out;
  std::vector<racun_ispisa> pogresni;
  std::vector<ledger::redak_izrade> retci;
  std::vector<izvor_retka> izvori;
  for (const kur& k : racuni) {
    if (tijek) tijek(k.brojkur);
    // `retci` and `izvori` run in parallel, entry n of one describing entry n of the other, so
    // they must be cleared together. The line numbers counted in `rb` play no part in the
    // comparison.
    retci.clear();
    izvori.clear();
    int64_t rb = 100;
    (void)retci_jednog_kur(s, imena, k, iz.knjiga, najmanje, rb, retci, &izvori);
    auto found = linked->find(k.brojkur);
    const std::vector<knjizenje_racuna>* postings =
        k.brojkur != 0 && found != linked->end() ? &found->second : nullptr;
    bool wrong = false;
    for (size_t n = 0; n < retci.size() && !wrong; ++n) {
      // VAT rows carry -1 and belong to no line. They must be skipped before the index is used,
      // because the cast would turn -1 into a huge position in `k.linije`.
      if (izvori[n].linija < 0) continue;
      const ledger::redak_izrade& row = retci[n];
      if (!bilancni(row.racun)) continue;
      const kur_linija& l = k.linije[static_cast<size_t>(izvori[n].linija)];
      // The sum may answer, the unit must match and the partner is not asked for. With a net of
      // 100 and VAT of 25 the supplier's row expects 125, which one posting of 125 meets, and so
      // do 100 and 25 on the same account and unit.
      strana st{row.racun,
                platform::trimmed(l.soje),
                izvori[n].duguje ? row.duguje : row.potrazuje,
                izvori[n].duguje,
                true,
                true,
                std::nullopt};
      if (!u_redu(st, postings)) wrong = true;
    }
    // Needed for invoices whose rows were all skipped above: no side was tested, so nothing else
    // would show that they are not posted.
    if (!wrong && neproknjizen(k.svotaufa, postings)) wrong = true;
    if (!wrong) continue;
    out.greske.push_back(k.codekur);
    pogresni.push_back(za_ispis(k.codekur, k.brojkur, k.skom, k.datumkur, k.linije));
  }

  mrvica("kur.provjeri.13.");
  // The map is searched by number again, with the same exclusion of number 0 as in the loop, so
  // the page shows the very postings that were tested.
  auto put = pisi_greske(ws, stranica_kur, iz, pogresni, [&](const racun_ispisa& r) {
    auto it = linked->find(r.broj);
    return r.broj != 0 && it != linked->end() ? &it->second : nullptr;
  });
  if (!put) return put.error();
  out.put = std::move(*put);
  return out;
}

// Follows the same path as the incoming check, but filters by invoice date, wants a single posting
// for each side, and gathers the postings for the page by key in a second lookup.
result<ishod_provjere> provjeri_kir(app::workspace& ws, const izbor_provjere& iz,
                                    const tijek_provjere& tijek) {
  app::breadcrumb mrvica(ws, "kir.provjeri.1.");
  const settings::record& s = ws.settings;
  auto t = ws.tables.require("kir");
  if (!t) return t.error();
  const kir_polja f((*t)->fields());
  auto rows =
      redovi_knjige(ws, knjiga_kir(), iz.knjiga, iz.poredak, [&](const dbf::record_view& r) {
        return f.datumifa >= 0 && u_razdoblju(r.day(f.datumifa), iz);
      });
  if (!rows) return rows.error();
  std::vector<kir> racuni;
  std::unordered_set<int64_t> brojevi;
  for (uint32_t recno : *rows) {
    auto r = (*t)->peek(recno);
    if (!r) return r.error();
    kir k = f.procitaj(*r);
    // Records without a key are left out entirely; the page finds an invoice's postings by that
    // key.
    if (platform::trimmed(k.codekir).empty()) continue;
    if (k.brojkir != 0) brojevi.insert(k.brojkir);
    racuni.push_back(std::move(k));
  }
  auto linked = knjizenja_racuna(ws, "ifaufa", iz.knjiga, brojevi);
  if (!linked) return linked.error();

  // Accounts of four characters are tested whatever the voucher's minimum.
  const size_t najmanje = std::min<size_t>(ledger::minimum_account_length(s), 4);
  ishod_provjere out;
  std::vector<racun_ispisa> pogresni;
  std::vector<ledger::redak_izrade> retci;
  std::vector<izvor_retka> izvori;
  for (const kir& k : racuni) {
    if (tijek) tijek(k.brojkir);
    retci.clear();
    izvori.clear();
    int64_t rb = 100;
    // Unlike the incoming row builder this one can fail; the error ends the whole check before a
    // page is begun.
    auto z = retci_jednog_kir(s, k, iz.knjiga, najmanje, {}, {}, rb, retci, &izvori);
    if (!z) return z.error();
    auto found = linked->find(k.brojkir);
    const std::vector<knjizenje_racuna>* postings =
        k.brojkir != 0 && found != linked->end() ? &found->second : nullptr;
    bool wrong = false;
    for (size_t n = 0; n < retci.size() && !wrong; ++n) {
      if (izvori[n].linija < 0) continue;
      const ledger::redak_izrade& row = retci[n];
      // An account "1200" is tested and "120" is not, even where the voucher's minimum lets the
      // shorter one through.
      if (row.racun.size() <= 3) continue;
      const kir_linija& l = k.linije[static_cast<size_t>(izvori[n].linija)];
      // The partner is compared on class 1 in every case, on class 2 only while `kork2ufif` is
      // set, and on other accounts not at all.
      const bool s_kupcem =
          row.racun.starts_with("1") || (row.racun.starts_with("2") && s.kork2ufif);
      strana st{row.racun,
                platform::trimmed(l.soje),
                izvori[n].duguje ? row.duguje : row.potrazuje,
                izvori[n].duguje,
                false,
                !iz.bez_jedinica,
                s_kupcem ? std::optional<std::string>(platform::trimmed(k.skom)) : std::nullopt};
      if (!u_redu(st, postings)) wrong = true;
    }
    if (!wrong && neproknjizen(k.svotaifa, postings)) wrong = true;
    if (!wrong) continue;
    out.greske.push_back(k.codekir);
    pogresni.push_back(za_ispis(k.codekir, k.brojkir, k.skom, k.datumifa, k.linije));
  }

  // Has to follow the loop, when `greske` is complete, so that only the wrong invoices are looked
  // up. Keys are trimmed here and again in the search below; both must be done alike or nothing
  // would be found.
  std::unordered_set<std::string> kljucevi;
  for (const std::string& k : out.greske) kljucevi.insert(platform::trimmed(k));
  auto po_kljucu = knjizenja_kljuceva(ws, "codekir", kljucevi);
  if (!po_kljucu) return po_kljucu.error();
  auto put = pisi_greske(ws, stranica_kir, iz, pogresni, [&](const racun_ispisa& r) {
    auto it = po_kljucu->find(platform::trimmed(r.kljuc));
    return it != po_kljucu->end() ? &it->second : nullptr;
  });
  if (!put) return put.error();
  out.put = std::move(*put);
  return out;
}

// Goes through the whole book, without a period. Payments are totalled once beforehand, and only
// paid invoices have their postings fetched and their lines compared.
result<ishod_provjere_jedinica> provjerioj(app::workspace& ws, int64_t knjiga_racuna,
                                           int64_t poredak, const tijek_provjere& tijek) {
  app::breadcrumb mrvica(ws, "kur.provjerioj.1.");
  auto rows = redovi_knjige(ws, knjiga_kur(), knjiga_racuna, poredak);
  if (!rows) return rows.error();
  auto t = ws.tables.require("kur");
  if (!t) return t.error();
  auto uplate = zbroji_placanja(ws, placanja_ulaznih());
  if (!uplate) return uplate.error();
  mrvica("kur.provjerioj.2.");
  const kur_polja f((*t)->fields());
  // Every invoice in the book's order, for the status line; the paid ones
  // with their lines.
  std::vector<std::pair<int64_t, std::optional<kur>>> racuni;
  std::unordered_set<int64_t> brojevi;
  for (uint32_t recno : *rows) {
    auto r = (*t)->peek(recno);
    if (!r) return r.error();
    kur k = f.procitaj(*r);
    // An unpaid invoice is kept as a bare number, so that progress is still reported for it, but
    // its lines are dropped and never compared.
    if (placenoufa(*uplate, k, knjiga_racuna).is_zero()) {
      racuni.emplace_back(k.brojkur, std::nullopt);
      continue;
    }
    if (k.brojkur != 0) brojevi.insert(k.brojkur);
    // Copied before `k` is moved into the list in the next call.
    const int64_t broj = k.brojkur;
    racuni.emplace_back(broj, std::move(k));
  }
  auto linked = knjizenja_racuna(ws, "ufaifa", knjiga_racuna, brojevi);
  if (!linked) return linked.error();

  ishod_provjere_jedinica out;
  for (const auto& [broj, racun] : racuni) {
    mrvica("kur.provjerioj.3.");
    if (tijek) tijek(broj);
    if (!racun) continue;
    const kur& k = *racun;
    mrvica("kur.provjerioj.4.");
    auto found = linked->find(k.brojkur);
    for (const kur_linija& l : k.linije) {
      // Within this loop `racun` is the line's credit account and hides the invoice of the same
      // name outside it; the invoice is reached through `k`.
      const std::string soje = platform::trimmed(l.soje), racun = platform::trimmed(l.racunp);
      if (l.iznos.is_zero() || soje.empty()) continue;
      // Stays zero when nothing is linked, so the line is then listed as unpaid. For a line of 100
      // with 25 VAT, debits of 75 and 50 on its unit and account add up to 125 and pass, while 100
      // alone lists it with charge 125 and paid 100.
      decimal placeno;
      if (k.brojkur != 0 && found != linked->end())
        for (const knjizenje_racuna& p : found->second)
          if (p.soje == soje && p.racun == racun) placeno += p.duguje;
      // Like with like: the line's charge with its VAT, as payments settle it.
      const decimal zaduzenje = sa_pdv(l);
      if (placeno == zaduzenje) continue;
      out.stavke.push_back(
          {k.brojkur, soje, platform::trimmed(k.skom), racun, zaduzenje, placeno, k.datumufa});
    }
  }

  mrvica("kur.provjerioj.1.");
  platform::html_options o;
  o.title = "greške";
  o.generator = false;
  auto page =
      platform::html_page::begin(ws.env(), platform::join_path(ws.program_dir(), ime_greskeoj), o);
  if (!page) return page.error();
  page->text("Provjera jedinica (zaduženje - plaćanje)");
  // With no differences the list stays empty; unlike the other page, this one has no sentence for
  // that case.
  page->line("<UL>");
  for (const greska_jedinice& g : out.stavke)
    page->list_item("broj ufa:" + std::to_string(g.brojkur) + " oj:" + g.soje +
                    " komitent:" + g.skom + " d:" + app::zarez(g.iznos) + " račun:" + g.racun +
                    " datum: " + app::datum_ispisa(g.datumufa) +
                    " plaćeno: " + app::zarez(g.placeno));
  page->line("</UL>");
  mrvica("kur.provjerioj.8.");
  // The clock is read once, so the day and the time printed belong to the same moment even around
  // midnight.
  const platform::date_time now = ws.env().now();
  page->heading_part(app::datum_ispisa(now.day) + "@" + now.time.to_string(), 2, false);
  page->line_break();
  if (auto st = page->finish(); !st.ok()) return st;
  ws.settings.korexcel = ime_greskeoj;
  out.put = page->path();
  return out;
}

}  // namespace invoices
