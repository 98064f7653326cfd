/*
 * Builds three HTML prints of the outgoing invoices from the book table `kir`, the item lines in
 * `fakture` and the postings in `promet`. Each print opens its page, has read_book load the whole
 * book shown, narrows it and writes a table with a total row before zavrsi_ispis returns the path.
 * The narrowing is done by chosen(), except in the statutory book on basis 3 with the state from
 * the ledger, where the numbers named by the period's postings decide the rows. Payment sums are
 * loaded only when needs_payments asks for them, and the paid-state tests rely on that. rerad_kir
 * splits an invoice's VAT by rate and placeni_dio_kir splits a paid amount.
 */
#include "invoices/prints/ispis_kir.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "app/lanjska_baza.h"
#include "app/obaze.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "invoices/books/fakture.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/knjizenja_racuna.h"
#include "invoices/books/stanjeifa.h"
#include "ledger/imena_registara.h"
#include "ledger/tem.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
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

// An empty box is an open end of the period.
bool in_period(const platform::date& d, const izbor_ispisa_kir& iz) {
  // Both ends belong to the period. With both boxes empty even an empty date passes, so
  // paid_in_period has to rule that one out itself.
  return (iz.datod.empty() || d >= iz.datod) && (iz.datdo.empty() || d <= iz.datdo);
}

// A date paid: an invoice without one was not paid in any period.
bool paid_in_period(const platform::date& d, const izbor_ispisa_kir& iz) {
  return !d.empty() && in_period(d, iz);
}

// Names the print that is asking, because the date-paid basis and the paid-state filter work
// differently from print to print.
enum class print { knjiga, stanje, kontiranje };

// Tests the basis only; customer and paid state are tested separately in chosen(). Number bounds
// are inclusive, so brojod 5 and brojdo 7 take 5, 6 and 7, while the defaults 1 and 0 take
// nothing.
bool in_range(const kir& k, const izbor_ispisa_kir& iz, print p) {
  switch (iz.korpobrdat) {
    case po_brojevima:
      return k.brojkir >= iz.brojod && k.brojkir <= iz.brojdo;
    case po_datumima:
      return in_period(k.datumifa, iz);
    case po_datumu_placanja:
      // The statutory book with the state from the ledger lists the
      // period's payments instead (lista_placanja).
      if (iz.korsaldokir == 1) return p != print::knjiga && paid_in_period(k.plado, iz);
      return paid_in_period(k.placdat, iz);
    // An unknown basis selects no invoice rather than the whole book.
    default:
      return false;
  }
}

// The payments of the book from one pass, with the state from the ledger.
struct stanje_knjige {
  // Filled by read_book only when needs_payments is true. placeno() and otvoren() dereference it
  // without a check when `korsaldokir` is 1, so they may be called only where needs_payments
  // covers the case.
  std::optional<placanja> uplate;
  decimal placeno(const kir& k, const izbor_ispisa_kir& iz) const {
    return iz.korsaldokir == 1 ? placenoifa(*uplate, k, iz.knjiga) : k.placeno;
  }
  // With the state kept by hand, open means that paid and gross differ, so an overpaid invoice is
  // open too: gross 100 with 120 paid counts as not closed.
  bool otvoren(const kir& k, const izbor_ispisa_kir& iz) const {
    return iz.korsaldokir == 1 ? !stanjeifa(*uplate, k, iz.knjiga).is_zero()
                               : k.svotaifa != k.placeno;
  }
};

// The first two prints obey `kornepl`, the posting print `kornepl123`. With `kornepl` off the test
// ends before s.placeno() is reached, which matters because the payment sums may not be loaded
// then.
bool in_paid_state(const kir& k, const izbor_ispisa_kir& iz, print p, const stanje_knjige& s) {
  if (p != print::kontiranje) return !iz.kornepl || s.placeno(k, iz) != k.svotaifa;
  switch (iz.kornepl123) {
    case neplaceni:
      return s.otvoren(k, iz);
    case placeni:
      return !s.otvoren(k, iz);
    default:
      return true;
  }
}

// Must return true for every case in which in_paid_state or a row reads the payments from the
// ledger. The print with the state shows the paid amount in each row and so needs them regardless
// of the filter; the other two need them only for a filter. Extend this along with any new use of
// stanje_knjige.
bool needs_payments(const izbor_ispisa_kir& iz, print p) {
  if (iz.korsaldokir != 1) return false;
  if (p == print::stanje) return true;
  return p == print::kontiranje ? iz.kornepl123 != svi_racuni : iz.kornepl;
}

// Owns the invoices that chosen() and the number index of the statutory book point into, so
// `racuni` must not grow, shrink or be reordered once those pointers are taken.
struct knjiga_kir_ispisa {
  std::vector<kir> racuni;  // the book shown in its order, memos read
  stanje_knjige stanje;
};

// Every invoice of the book shown in its order, and the payments when `p`
// needs them.
result<knjiga_kir_ispisa> read_book(const app::workspace& ws, const izbor_ispisa_kir& iz, print p) {
  knjiga_kir_ispisa out;
  if (needs_payments(iz, p)) {
    auto u = zbroji_placanja(ws, placanja_izlaznih(ws.settings.korracpretporez));
    if (!u) return u.error();
    out.stanje.uplate = std::move(*u);
  }
  auto rows = redovi_knjige(ws, knjiga_kir(), iz.knjiga, iz.poredak);
  if (!rows) return rows.error();
  auto t = ws.tables.require("kir");
  if (!t) return t.error();
  const kir_polja f((*t)->fields());
  // A book table without this field still prints; the notes then stay as procitaj left them.
  const bool memo = (*t)->fields().find("napomena") >= 0;
  // The rows come in the chosen book order, and appending them one by one keeps it. Neither
  // chosen() nor the row loops sort again.
  for (uint32_t recno : *rows) {
    auto r = (*t)->peek(recno);
    if (!r) return r.error();
    kir k = f.procitaj(*r);
    if (memo) {
      auto text = (*t)->text_memo(*r, "napomena");
      if (!text) return text.error();
      k.napomena = std::move(*text);
    }
    out.racuni.push_back(std::move(k));
  }
  return out;
}

// The invoices the print covers: range, customer and paid state.
std::vector<const kir*> chosen(const knjiga_kir_ispisa& b, const izbor_ispisa_kir& iz, print p) {
  // An empty code means no customer was picked, and the customer test is then skipped.
  const std::string code = sifra_partnera(iz.korskom);
  std::vector<const kir*> out;
  for (const kir& k : b.racuni) {
    if (!in_range(k, iz, p)) continue;
    if (!code.empty() && k.skom != code) continue;
    if (!in_paid_state(k, iz, p, b.stanje)) continue;
    out.push_back(&k);
  }
  return out;
}

// The firm's lines, the book and what bounds the print.
void head(platform::html_page& page, const app::workspace& ws, const izbor_ispisa_kir& iz) {
  glava_knjige(page, ws, "knjiga izlaznih računa " + std::to_string(iz.knjiga));
  // Only the two date bases print their bounds; a print by book numbers stops after the firm's
  // lines and the title.
  if (iz.korpobrdat != po_datumima && iz.korpobrdat != po_datumu_placanja) return;
  page.heading_part(iz.korpobrdat == po_datumima ? "od " : "datumi plaćanja od ", 3, false);
  page.heading_part(app::datum_ispisa(iz.datod), 3);
  page.heading_part(" do ", 3, false);
  page.heading_part(app::datum_ispisa(iz.datdo), 3);
  page.line_break();
}

// What the statutory book reads of the postings of the book shown: the
// credits on exactly the customers' account in the period by number, and
// with `lista` the numbers the credits on that account and longer ones
// name in the period.
struct knjizenja_knjige {
  std::unordered_map<int64_t, decimal> placeno;
  std::set<int64_t> veze;
};

// Goes through the postings once and gathers both results together, so the rows can later look up
// their paid sum by number instead of searching the table again.
result<knjizenja_knjige> read_postings(const app::workspace& ws, const izbor_ispisa_kir& iz,
                                       bool lista) {
  knjizenja_knjige out;
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  const dbf::layout& l = (*t)->fields();
  // Field positions are looked up once before the pass; a missing one fails the print here instead
  // of giving a paid column of wrong zeros.
  const int link = l.find("ifaufa"), book = l.find("vrstakur"), racun = l.find("racun"),
            potrazuje = l.find("potrazuje"), datum = l.find("datum");
  if (link < 0 || book < 0 || racun < 0 || potrazuje < 0 || datum < 0)
    return status(platform::error_kind::invalid_input,
                  "Tablici knjiženja nedostaje polje koje veže knjiženja uz račune.", "promet");
  const std::string kupci = platform::trimmed(iz.korkontokupci);
  uint32_t bad = 0;
  auto st = platform::dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    const int64_t broj = r.whole(link);
    // A link of 0 names no invoice, and postings of another book are dropped because their numbers
    // could match invoices of this one.
    if (broj == 0 || !pripada_knjizi(iz.knjiga, r.whole(book))) return;
    // The period limits payments on every basis. With invoices picked by book number, a credit
    // dated outside the period still stays out of the paid column.
    if (!in_period(r.day(datum), iz)) return;
    const std::string_view konto = platform::trim(r.text(racun));
    if (!konto.starts_with(kupci)) return;
    bool ok = true;
    const decimal credit = r.number(potrazuje, &ok);
    if (!ok) {
      // Keeps the first record with an unreadable amount. The pass runs to its end, then the error
      // names that record and the sums are discarded; 0 can stand for "none" because record
      // numbers start at 1.
      if (bad == 0) bad = r.recno();
      return;
    }
    // With `kupci` 1200, a credit of 500 on 1200 and one of 200 on 12001, both for number 17, give
    // 17 a paid sum of 500. The second credit alone would still put 17 on the list, with 0 paid.
    if (konto == kupci) out.placeno[broj] += credit;
    // Each credit is tested by itself, not the sum: credits of 100 and −100 for one number cancel
    // in `placeno`, yet the number stays listed.
    if (lista && !credit.is_zero()) out.veze.insert(broj);
  });
  if (!st.ok()) return st;
  if (bad != 0) return neispravan_iznos(bad);
  return out;
}

// One row of the statutory book: an invoice of the book, or of last year's
// book under a number of this year's postings.
struct redak_knjige {
  int64_t broj = 0;  // column 1: the number in the book, or the link
  std::string brojifa;
  platform::date datumifa;
  std::string naziv, oib;
  decimal svotaifa, porez23;
  int64_t pdv = 0;
  std::string codekir;
  std::string napomena;
  // Selects last year's item lines for the VAT split. It is set even when last year's invoice was
  // not found; such a row carries only its number, empty texts and zero invoice amounts.
  bool lani = false;
};

// Last year's book and lines, opened once for the rows that need them.
class lanjske_knjige {
 public:
  // Keeps references to both arguments, so they must outlive the object. Nothing is opened here;
  // the first nadji() does that.
  lanjske_knjige(app::workspace& ws, const izbor_ispisa_kir& iz) : ws_(ws), iz_(iz) {}

  // The invoice of last year that link `veza` names, by number and book;
  // nullptr when the folder is blank, its tables cannot be read or the
  // invoice is not there.
  const kir* nadji(int64_t veza) {
    open();
    // For year 2019 the offset is 18 × 10000 = 180000, so link 180045 looks for number 45. The
    // returned pointer stays valid because the map is filled once, in open(), and not changed
    // afterwards.
    auto it = invoices_.find(veza - (iz_.godina - 2001) * 10000);
    return it == invoices_.end() ? nullptr : &it->second;
  }

  // The item lines of the invoices found; read once, after every lookup.
  const stavke_po_kodu& stavke() {
    if (!items_read_) {
      // Set before the read, so a failed read is not repeated and leaves the lines empty. A call
      // before the first nadji() would find no open table and fix that empty result for good,
      // hence all rows are built first.
      items_read_ = true;
      if (fakture_) {
        std::unordered_set<std::string> codes;
        for (const auto& [n, k] : invoices_) codes.insert(platform::trimmed(k.codekir));
        if (auto m = iznosi_stavki(*fakture_, codes)) items_ = std::move(*m);
      }
    }
    return items_;
  }

 private:
  void open() {
    if (opened_) return;
    // Set before any attempt, so a blank or unreadable folder is tried once and not again for
    // every link.
    opened_ = true;
    std::string rest = iz_.korputlane;
    // A path made up only of slashes and spaces counts as blank. The stripped copy serves this
    // test alone; the folder is opened from the setting as entered.
    std::erase_if(rest, [](char c) { return c == '\\' || c == '/' || c == ' '; });
    if (rest.empty()) return;
    const std::string folder = app::data_folder(iz_.korputlane);
    auto kir_t = app::otvori_lanjsku_tablicu(ws_.env(), folder, "kir", {"brojkir", "svotaifa"});
    if (!kir_t) return;
    auto fak = app::otvori_lanjsku_tablicu(ws_.env(), folder, "fakture", {"codekir"});
    // Without the lines table last year's invoices are still found, and their VAT split then comes
    // from the invoice header.
    if (fak) fakture_ = *fak;
    const kir_polja f((*kir_t)->fields());
    (void)platform::dbf::for_each_live(**kir_t, [&](const dbf::record_view& r) {
      kir k = f.procitaj(r);
      if (k.brojkir == 0 || !pripada_knjizi(iz_.knjiga, k.vrstakir)) return;
      invoices_.emplace(k.brojkir, std::move(k));
    });
  }

  app::workspace& ws_;
  const izbor_ispisa_kir& iz_;
  bool opened_ = false, items_read_ = false;
  std::unordered_map<int64_t, kir> invoices_;  // the first of each number
  std::shared_ptr<dbf::table> fakture_;
  stavke_po_kodu items_;
};

// Copies what the row needs, so invoices of this year and of last year pass through the same
// printing loop.
redak_knjige row_of(const kir& k, ledger::imena_registara& imena) {
  redak_knjige r;
  r.broj = k.brojkir;
  r.brojifa = k.brojifa;
  r.datumifa = k.datumifa;
  r.naziv = imena.komitent(k.skom) + registers::svrha_uz_ime(k.svrha2);
  r.oib = imena.oib(k.skom);
  r.svotaifa = k.svotaifa;
  r.porez23 = k.porez23;
  r.pdv = k.pdv;
  r.codekir = k.codekir;
  r.napomena = k.napomena;
  return r;
}

// The statutory book's figures of a row, columns 6 to 15.
constexpr size_t book_figures = 10;
using figures = std::array<decimal, book_figures>;

// The order is fixed: 0 gross, 1 untaxed, 2 to 7 base and tax at 5, 13 and 25 %, 8 paid, 9
// difference. The heading, the choice of format in book_row and the totals all rely on these
// positions.
figures figures_of(const redak_knjige& r, const rerad_pdv& v, const decimal& paid) {
  return {r.svotaifa, v.neoporezivo, v.osnovica[0], v.porez[0], v.osnovica[1],
          v.porez[1], v.osnovica[2], v.porez[2],    paid,       r.svotaifa - paid};
}

// The first row spans 15 columns, 16 with the note. The second fills in beneath the two invoice,
// two customer and six taxed columns, and the third puts base and tax under each rate, so a new
// column has to be fitted into all three.
void book_heading(platform::html_page& page, bool s_napomenom) {
  std::vector<html_cell> first{html_cell("redni broj").rows(3),
                               html_cell("račun").span(2),
                               html_cell("kupac (primatelj dobara ili usluga)").span(2),
                               html_cell("iznos s porezom").rows(3),
                               html_cell("ne podliježe oporezivanju").rows(3),
                               html_cell("oporezivo").span(6),
                               html_cell("plaćeno").rows(3),
                               html_cell("razlika").rows(3)};
  if (s_napomenom) first.push_back(html_cell("napomena").rows(3));
  page.header_row(first);
  std::vector<html_cell> second;
  for (const char* t : {"broj", "nadnevak izdavanja", "naziv", "porezni broj"})
    second.push_back(html_cell(t).rows(2));
  for (const char* t : {"5%", "13%", "25%"}) second.push_back(html_cell(t).span(2));
  page.header_row(second);
  std::vector<html_cell> third;
  for (int i = 0; i < 3; ++i)
    for (const char* t : {"osnovica", "porez"}) third.emplace_back(t);
  page.header_row(third);
}

std::vector<html_cell> book_row(const redak_knjige& r, const figures& f, bool s_napomenom) {
  std::vector<html_cell> cells{html_cell(std::to_string(r.broj)).aligned(cell_align::center),
                               html_cell(r.brojifa), html_cell(app::datum_ispisa(r.datumifa)),
                               html_cell(r.naziv), html_cell(r.oib)};
  for (size_t i = 0; i < book_figures; ++i) {
    // Gross, paid and difference take one format; the untaxed amount and the figures by rate,
    // positions 1 to 7, take the other.
    const bool always = i == 0 || i >= 8;
    cells.push_back(html_cell::amount(always ? app::zarez(f[i]) : app::zarez00(f[i])));
  }
  if (s_napomenom) cells.emplace_back(r.napomena);
  return cells;
}

}  // namespace

izbor_ispisa_kir izbor_kir_iz(const app::workspace& ws, int64_t brojod, int64_t brojdo) {
  const settings::record& s = ws.settings;
  izbor_ispisa_kir iz;
  // Fills the choices shared with the other book's print; whatever neither this call nor the lines
  // below set keeps its default from izbor_ispisa_kir.
  izbor_knjige_iz(iz, ws, s.korvrstakir, s.korporkir, brojod, brojdo);
  iz.kornepl = s.kornepl;
  iz.korbeznapomene = s.korbeznapomene;
  // The prints compare this only with 1, the state from the ledger; every other value means the
  // paid state kept by hand.
  iz.korsaldokir = platform::whole_part(s.korsaldokir, 2);
  iz.korkontokupci = s.korkontokupci;
  iz.korracpdv = s.korracpdv;
  iz.korputlane = s.korputlane;
  // A blank or non-numeric year becomes 0, which shifts the link offset in lanjske_knjige::nadji
  // to −20010000.
  iz.godina = std::atoll(platform::trimmed(s.korgodina).c_str());
  return iz;
}

rerad_pdv rerad_kir(const decimal& svotaifa, int64_t pdv, const decimal& porez23,
                    const std::vector<iznosi_stavke>& stavke) {
  rerad_pdv out;
  // One line with a total other than zero is enough to switch the whole invoice to its lines; the
  // header's VAT and category are then not used at all.
  const bool by_lines =
      svotaifa > decimal() && std::any_of(stavke.begin(), stavke.end(),
                                          [](const auto& s) { return !s.zanaplatu.is_zero(); });
  if (!by_lines) {
    const decimal base = svotaifa - porez23;
    // The category less 1 is the column index: category 3 with gross 125 and VAT 25 puts 100 and
    // 25 at index 2, the 25 % columns.
    if (pdv == 2 || pdv == 3) {
      out.osnovica[pdv - 1] = base;
      out.porez[pdv - 1] = porez23;
    } else {
      out.neoporezivo = base;
    }
    return out;
  }
  for (const iznosi_stavke& s : stavke) {
    if (s.porez == 0) {
      out.neoporezivo += s.zanaplatu;
      continue;
    }
    const int column = s.porez == 5 ? 0 : s.porez == 13 ? 1 : s.porez == 25 ? 2 : -1;
    if (column < 0) continue;
    // Rounding each line and taking the tax as the remainder keeps base plus tax equal to the line
    // total. Quantity 3 at 33.333 is 99.999, so the base is 100.00, and a total of 125.00 leaves
    // 25.00 tax.
    const decimal base = (s.kol * s.cijenabp).rounded(2);
    out.osnovica[column] += base;
    out.porez[column] += s.zanaplatu - base;
  }
  return out;
}

placeni_dio placeni_dio_kir(const decimal& svotaifa, const decimal& porez23,
                            const decimal& placeno) {
  // Gross 125 with VAT 25 and 50 paid gives VAT 25 × 50 ÷ 125 = 10 and base 40. An overpayment of
  // 130 takes the other path and gives 100 and 25, which add up to the gross, not to the amount
  // paid.
  if (placeno < svotaifa) {
    decimal vat;
    // Guards the division. With a zero gross, or a division that fails, the VAT stays 0 and the
    // whole paid amount becomes base.
    if (!svotaifa.is_zero()) {
      auto share = decimal::divide(porez23 * placeno, svotaifa, 2);
      if (share) vat = *share;
    }
    return {placeno - vat, vat};
  }
  return {svotaifa - porez23, porez23};
}

// Works in three stages: collect the rows, read the item lines for their codes, then write the
// page. The rows come first because their codes decide which lines are read.
result<std::string> ispis_knjige_kir(app::workspace& ws, const izbor_ispisa_kir& iz) {
  app::breadcrumb mrvica(ws, "KIR.ispis.");
  auto page = zapocni_ispis(ws, ime_knjige_kir, "knjiga izlaznih računa", iz.korcrte);
  if (!page) return page.error();
  auto book = read_book(ws, iz, print::knjiga);
  if (!book) return book.error();
  const bool lista = iz.korpobrdat == po_datumu_placanja && iz.korsaldokir == 1;
  // Needed even without the list, since the paid column is taken from these postings also when the
  // paid state is kept by hand.
  auto postings = read_postings(ws, iz, lista);
  if (!postings) return postings.error();

  ledger::imena_registara imena(ws);
  lanjske_knjige lani(ws, iz);
  std::vector<redak_knjige> rows;
  if (!lista) {
    for (const kir* k : chosen(*book, iz, print::knjiga)) rows.push_back(row_of(*k, imena));
  } else {
    // The first invoice of the book, in its order, of each number.
    std::unordered_map<int64_t, const kir*> by_number;
    for (const kir& k : book->racuni) by_number.emplace(k.brojkir, &k);
    const std::string code = sifra_partnera(iz.korskom);
    // A customer or paid-state filter can be tested only on an invoice the book holds, so with
    // either one set the numbers missing from the book are dropped instead of being looked up in
    // last year's.
    const bool narrowed = !code.empty() || iz.kornepl;
    for (int64_t veza : postings->veze) {
      auto it = by_number.find(veza);
      if (narrowed) {
        // Only 1 to 10000 count as this year's numbers here; a link such as 180045 is passed over.
        if (veza < 1 || veza > 10000 || it == by_number.end()) continue;
        const kir& k = *it->second;
        if (!code.empty() && k.skom != code) continue;
        if (!in_paid_state(k, iz, print::knjiga, book->stanje)) continue;
        rows.push_back(row_of(k, imena));
      } else if (it != by_number.end()) {
        rows.push_back(row_of(*it->second, imena));
      } else {
        redak_knjige r;
        // The link itself, not last year's own number, because the paid sum is looked up by it:
        // 180045 and not 45.
        r.broj = veza;
        r.lani = true;
        if (const kir* k = lani.nadji(veza)) {
          r.brojifa = k->brojifa;
          r.datumifa = k->datumifa;
          r.naziv = imena.komitent(k->skom);
          r.oib = imena.oib(k->skom);
          r.svotaifa = k->svotaifa;
          r.porez23 = k->porez23;
          r.pdv = k->pdv;
          r.codekir = k->codekir;
        }
        rows.push_back(std::move(r));
      }
    }
  }

  std::unordered_set<std::string> codes;
  // Only this year's codes are gathered; last year's rows get their lines from `lani`, out of a
  // different table.
  for (const redak_knjige& r : rows)
    if (!r.lani) codes.insert(platform::trimmed(r.codekir));
  auto fak = ws.tables.require("fakture");
  if (!fak) return fak.error();
  auto items = iznosi_stavki(**fak, codes);
  if (!items) return items.error();

  // The page gets its content only after the book, postings and lines have been read, so an error
  // in any of them returns before zavrsi_ispis.
  head(*page, ws, iz);
  page->open_table();
  const bool s_napomenom = !iz.korbeznapomene;
  book_heading(*page, s_napomenom);
  figures totals{};
  for (const redak_knjige& r : rows) {
    const auto& lines =
        r.lani ? stavke_racuna(lani.stavke(), r.codekir) : stavke_racuna(*items, r.codekir);
    // A number without a credit in the period is simply missing from the map and counts as 0 paid.
    auto paid_it = postings->placeno.find(r.broj);
    const decimal paid = paid_it == postings->placeno.end() ? decimal() : paid_it->second;
    // The difference is the gross less the period's credits only. For a gross of 125 with 100
    // credited earlier and 25 in the period, the row shows 25 paid and a difference of 100.
    const figures f = figures_of(r, rerad_kir(r.svotaifa, r.pdv, r.porez23, lines), paid);
    // A row of last year has no note.
    page->row(book_row(r, f, s_napomenom));
    for (size_t i = 0; i < book_figures; ++i) totals[i] += f[i];
  }
  std::vector<html_cell> last{html_cell().span(5)};
  for (const decimal& t : totals) last.push_back(html_cell::amount(app::zarez(t)));
  if (s_napomenom) last.emplace_back();
  page->total_row(last);
  page->close_table();
  return zavrsi_ispis(ws, *page, ime_knjige_kir);
}

// One row per chosen invoice, with the paid amount, its split into base and VAT, and a description
// of the payments. `korsaldokir` decides whether those come from the ledger or from the invoice's
// own fields.
result<std::string> ispis_sa_stanjem_kir(app::workspace& ws, const izbor_ispisa_kir& iz) {
  app::breadcrumb mrvica(ws, "KIR.ispis.");
  auto page = zapocni_ispis(ws, ime_knjige_kir_sa_stanjem, "knjiga izlaznih računa", iz.korcrte);
  if (!page) return page.error();
  auto book = read_book(ws, iz, print::stanje);
  if (!book) return book.error();
  const std::vector<const kir*> racuni = chosen(*book, iz, print::stanje);
  const bool from_ledger = iz.korsaldokir == 1;
  knjizenja_po_broju postings;
  if (from_ledger) {
    // Collecting the numbers first lets a single call fetch the postings of all the chosen
    // invoices. Number 0 is left out because it links to no posting.
    std::unordered_set<int64_t> numbers;
    for (const kir* k : racuni)
      if (k->brojkir != 0) numbers.insert(k->brojkir);
    auto found = knjizenja_racuna(ws, "ifaufa", iz.knjiga, numbers);
    if (!found) return found.error();
    postings = std::move(*found);
  }
  head(*page, ws, iz);
  page->open_table();
  std::vector<html_cell> first;
  for (const char* t : {"redni broj", "redni broj knjige", "broj računa", "datum računa",
                        "rok plaćanja", "kupac", "napomena", "iznos"})
    first.push_back(html_cell(t).rows(2));
  first.push_back(html_cell("plaćeno").span(4));
  first.push_back(html_cell("stanje").rows(2));
  page->header_row(first);
  // These four cells sit under "plaćeno"; the other nine headings span both rows, which makes 13
  // columns, as in the data rows and the total.
  page->header_row({"iznos", "osnovica", "PDV", "opis"});

  const std::string pdv = platform::trimmed(iz.korracpdv),
                    obaveza = platform::trimmed(iz.korracobavezapdv);
  ledger::imena_registara imena(ws);
  std::map<std::string, std::string> labels;
  // Looks up the text of each document code once and keeps it. The returned reference stays valid
  // while more codes are added, since a std::map does not move its entries.
  auto label = [&](const std::string& codedok) -> const std::string& {
    auto it = labels.find(codedok);
    if (it == labels.end())
      it = labels.emplace(codedok, platform::trimmed(ledger::kojitem1(ws, codedok))).first;
    return it->second;
  };
  decimal amounts, paid_total, bases, vats;
  int64_t n = 0;
  for (const kir* k : racuni) {
    const decimal paid = book->stanje.placeno(*k, iz);
    const placeni_dio dio = placeni_dio_kir(k->svotaifa, k->porez23, paid);
    html_fragment opis;
    if (from_ledger) {
      auto it = k->brojkir == 0 ? postings.end() : postings.find(k->brojkir);
      bool first_line = true;
      if (it != postings.end())
        for (const knjizenje_racuna& p : it->second) {
          // The VAT accounts must be left out before the test on the first digit: the defaults
          // 2400 and 23921 begin with 2 and would otherwise be printed as "predujam".
          if (p.potrazuje.is_zero() || p.racun == pdv || p.racun == obaveza) continue;
          // Only credits on accounts beginning with 1 or 2 are described; those beginning with 2
          // get the word "predujam" in front.
          if (!p.racun.starts_with('1') && !p.racun.starts_with('2')) continue;
          if (!first_line) opis.line_break();
          first_line = false;
          opis.text(std::string(p.racun.starts_with('2') ? "predujam " : " ") +
                    app::zarez(p.potrazuje) + " " + app::datum_ispisa(p.datum) + " " + p.naziv +
                    " " + p.napomena + " " + label(p.codedok));
        }
    } else {
      // By hand an invoice holds a single payment, so its amount, document and date make a one-row
      // table inside the cell.
      opis.table({{html_cell::amount(app::zarez(k->placeno)), html_cell(k->placdok),
                   html_cell(app::datum_ispisa(k->placdat))}},
                 "100%");
    }
    // The first cell counts the printed rows from 1, the second is the invoice's number in the
    // book; they part as soon as a filter skips an invoice.
    page->row(
        {html_cell(std::to_string(++n)).slanted(),
         html_cell(std::to_string(k->brojkir)).aligned(cell_align::center), html_cell(k->brojifa),
         html_cell(app::datum_ispisa(k->datumifa)), html_cell(app::datum_ispisa(k->valuta)),
         html_cell(k->skom + " " + imena.komitent(k->skom) + registers::svrha_uz_ime(k->svrha2)),
         html_cell(k->napomena), html_cell::amount(app::zarez(k->svotaifa)),
         html_cell::amount(app::zarez(paid)).slanted(),
         html_cell::amount(dio.osnovica.rounded(2).format(2, ',', 0)),
         html_cell::amount(dio.pdv.rounded(2).format(2, ',', 0)), html_cell(opis),
         html_cell::amount(app::zarez(k->svotaifa - paid)).on("#FFFFFF")});
    amounts += k->svotaifa;
    paid_total += paid;
    bases += dio.osnovica;
    vats += dio.pdv;
  }
  page->total_row({html_cell().span(7), html_cell::amount(app::zarez(amounts)),
                   html_cell::amount(app::zarez(paid_total)), html_cell::amount(app::zarez(bases)),
                   html_cell::amount(app::zarez(vats)), html_cell(),
                   html_cell::amount(app::zarez(amounts - paid_total))});
  page->close_table();
  return zavrsi_ispis(ws, *page, ime_knjige_kir_sa_stanjem);
}

// One row per chosen invoice, its posting lines stacked inside the cells. The payment sums are
// loaded only if `kornepl123` asks for open or paid invoices.
result<std::string> ispis_kontiranja_kir(app::workspace& ws, const izbor_ispisa_kir& iz) {
  app::breadcrumb mrvica(ws, "KIR.ispisoje.");
  auto page = zapocni_ispis(ws, ime_kontiranja_kir, "knjiga izlaznih računa", iz.korcrte);
  if (!page) return page.error();
  auto book = read_book(ws, iz, print::kontiranje);
  if (!book) return book.error();
  head(*page, ws, iz);
  if (iz.kornepl123 == neplaceni) page->heading("NEZATVORENI RAČUNI", 3);
  if (iz.kornepl123 == placeni) page->heading("PLAĆENI RAČUNI", 3);
  // Prints the whole entry of the customer list, while the filter itself compares only the code
  // taken from it.
  if (!sifra_partnera(iz.korskom).empty()) page->heading(iz.korskom, 3);
  page->open_table();
  page->header_row({"broj računa", "", "dobavljač", "iznos", "jedinica", "dugovni", "potražni",
                    "prihodni", "pozicija", "iznos"});
  ledger::imena_registara imena(ws);
  decimal total;
  for (const kir* k : chosen(*book, iz, print::kontiranje)) {
    // Line 1 always; a further line where its value is set and its amount
    // is not zero, each column on its own.
    std::array<html_fragment, 6> columns;
    // Marks the columns that already have an entry, so a break goes only between entries. Because
    // columns fill independently, entries at the same height may belong to different posting
    // lines.
    std::array<bool, 6> any{};
    for (size_t i = 0; i < k->linije.size(); ++i) {
      const kir_linija& l = k->linije[i];
      const bool amount = !l.iznos.is_zero();
      const std::string values[6] = {l.soje,   l.racund, l.racunp,
                                     l.prihod, l.poz,    app::zarez(l.iznos)};
      for (size_t c = 0; c < columns.size(); ++c) {
        // A second line with amount 50, a debit account and no other value adds to columns 1 and 5
        // only. The first line is entered even when blank, so the next entry in its column starts
        // on a second line.
        const bool shown = i == 0 || (amount && (c == 5 || !platform::trimmed(values[c]).empty()));
        if (!shown) continue;
        if (any[c]) columns[c].line_break();
        any[c] = true;
        columns[c].text(platform::trimmed(values[c]));
      }
    }
    // The total adds up the invoices' gross amounts; the amounts of the posting lines are not
    // summed.
    total += k->svotaifa;
    page->row({html_cell(k->brojifa), html_cell(k->skom), html_cell(imena.komitent(k->skom)),
               html_cell::amount(app::zarez(k->svotaifa)),
               html_cell(columns[0]).aligned(cell_align::center), html_cell(columns[1]),
               html_cell(columns[2]), html_cell(columns[3]),
               html_cell(columns[4]).aligned(cell_align::center),
               html_cell(columns[5]).aligned(cell_align::right)});
  }
  page->total_row({html_cell().span(3), html_cell::amount(app::zarez(total)), html_cell().span(6)});
  page->close_table();
  return zavrsi_ispis(ws, *page, ime_kontiranja_kir);
}

}  // namespace invoices
