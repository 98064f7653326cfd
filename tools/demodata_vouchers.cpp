// The vouchers of the year other than the bank statements: the opening
// balance, the weekly vouchers of both invoice books, salaries, travel
// orders and the year's depreciation.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "demodata_godina.h"
#include "invoices/books/kir.h"
#include "invoices/journal/noviizkir.h"
#include "invoices/journal/noviizkur.h"
#include "invoices/books/veza.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace demodata::detail {

// Builds one voucher out of groups that balance on their own: property against write-downs and own
// sources, lent equipment, bank money against surplus, and December's salaries. run() calls it
// when there is no last year to take over, and before the daily loop, because it also sets
// prosla_placa_, which plan_month() and salaries() read in January.
status godina::opening() {
  const date d = pocetak();
  temeljnica t = voucher(ostalo, d, "početno stanje " + dmy(d));
  t.ps = true;
  const std::string naziv = "PS " + std::to_string(year_);
  const std::string napomena = "početno stanje na dan " + dmy(d);
  // Amounts are whole units multiplied by mjerilo_, which follows from the number of postings
  // asked for: 9,000 postings give 9000 / 3000 = 3, so the bank's 252,975 becomes 758,925. The
  // scaled value is returned so that the caller can credit exactly what was debited.
  auto debit = [&](std::string_view racun, int64_t kune, int jedinica = -1) {
    const decimal v(kune * mjerilo_);
    stavka s = line(racun, d, naziv, napomena);
    s.duguje = v;
    s.jedinica = jedinica;
    t.stavke.push_back(std::move(s));
    return v;
  };
  // Takes a finished decimal, unlike debit: the value is scaled by then, and scaling it a second
  // time would unbalance the voucher.
  auto credit = [&](std::string_view racun, const decimal& v) {
    stavka s = line(racun, d, naziv, napomena);
    s.potrazuje = v;
    t.stavke.push_back(std::move(s));
  };
  // The school's property and its write-downs, balanced by its own sources.
  decimal imovina;
  imovina += debit("01112", 180000, maticna);
  imovina += debit("02122", 4850000, maticna);
  imovina += debit("02211", 185400, maticna);
  imovina += debit("02212", 96250, maticna);
  imovina += debit("02261", 64800, maticna);
  imovina += debit("02411", 138750, maticna);
  const decimal ispravak_zgrada = decimal(1940000 * mjerilo_),
                ispravak_opreme = decimal(121300 * mjerilo_),
                ispravak_sporta = decimal(48100 * mjerilo_),
                ispravak_knjiga = decimal(97600 * mjerilo_);
  credit("02912", ispravak_zgrada);
  credit("02921", ispravak_opreme);
  credit("02926", ispravak_sporta);
  credit("02941", ispravak_knjiga);
  // Own sources are the remainder and not a typed figure, so the group still balances when an
  // amount above is changed. With mjerilo_ at 1 the property is 5,515,200 and the write-downs
  // 2,207,000, which leaves 3,308,200.
  credit(vlastiti_izvori,
         imovina - ispravak_zgrada - ispravak_opreme - ispravak_sporta - ispravak_knjiga);
  // Equipment lent to the school is kept off the balance sheet.
  credit("99611", debit("99111", 24000));
  // Money in the bank is last year's surplus.
  const decimal novac = debit(banka, 252975);
  credit("92211", novac);
  // December's salaries, paid in January, wait as deferred expenses.
  prosla_placa_ = pay_run();
  // The debit is the whole cost of the pay run and the four credits below are its parts. January's
  // salaries() credits the same total to this account, which clears it before the new accrual goes
  // in.
  stavka s = line(kontinuirani, d, naziv, "plaće za 12/" + std::to_string(year_ - 1));
  s.duguje = prosla_placa_.ukupno();
  t.stavke.push_back(std::move(s));
  credit(neto, prosla_placa_.neto);
  credit(porez, prosla_placa_.porez);
  credit(doprinosi_iz, prosla_placa_.mio);
  credit(zdravstveno, prosla_placa_.zdravstveno);
  return write(t);
}

// Turns the rows made by the invoice posting routines into lines of voucher t. Both books use it,
// so p is a supplier or a customer, and it is attached only to rows that carry a skom.
void godina::add_rows(const std::vector<ledger::redak_izrade>& retci, const partner* p,
                      const std::string& brfakture, temeljnica& t) {
  for (const ledger::redak_izrade& r : retci) {
    stavka s;
    s.racun = k(r.racun);
    // The row holds the unit's code and the voucher line its index: this is the way back from
    // unit_code(), which kur_of() and kir_of() applied.
    s.jedinica = unit_index(r.soje);
    if (!r.skom.empty()) s.komitent = p;
    s.pozicija = r.pozicija;
    s.naziv = r.naziv;
    s.napomena = r.napomena;
    s.duguje = r.duguje;
    s.potrazuje = r.potrazuje;
    // A row without a date of its own takes the voucher's date.
    s.datum = r.datum.empty() ? t.datumtem : r.datum;
    s.vrstakur = static_cast<int>(r.vrstakur);
    s.ufaifa = r.ufaifa;
    s.ifaufa = r.ifaufa;
    s.codekur = r.codekur;
    s.codekir = r.codekir;
    // The printed number the open items pair an invoice with its payment
    // by, on the rows linked to the invoice.
    if (r.ufaifa != 0 || r.ifaufa != 0) s.brfakture = brfakture;
    t.stavke.push_back(std::move(s));
  }
}

// Copies the generated invoice into the record that invoices::retci_jednog_kur() takes, so that
// the posting rules are not repeated here. The supplier and both accounts of each line must be set
// beforehand, as they are dereferenced here.
invoices::kur godina::kur_of(const ulazni_racun& u) {
  invoices::kur z;
  z.codekur = u.codekur;
  z.vrstakur = u.knjiga;
  z.brojkur = u.brojkur;
  z.skom = u.dobavljac->skom;
  z.komitent = u.dobavljac->komitent;
  z.brojufa = u.brojufa;
  z.datumufa = u.datumufa;
  z.datumkur = u.datumkur;
  z.svotaufa = u.svotaufa;
  z.napomena = u.napomena;
  // The record comes with its lines already in place, so they are filled by index up to the
  // shorter of the two lists. new_incoming() makes one to three lines.
  for (size_t n = 0; n < u.linije.size() && n < z.linije.size(); ++n) {
    const linija_ulaza& l = u.linije[n];
    invoices::kur_linija& m = z.linije[n];
    m.soje = unit_code(l.jedinica);
    m.racund = l.racund->racun;
    m.racunp = l.racunp->racun;
    m.poz = l.pozicija;
    m.iznos = l.iznos;
    // Rates are whole percentages and the amounts beside them were reckoned in new_incoming();
    // nothing is recomputed here. For a net of 1,000 at 25 percent, 40 percent of it deductible:
    // iznospdv 250, odbi 100, neodbi 150.
    m.postopdv = decimal(l.stopa);
    m.iznospdv = l.iznospdv;
    m.postoodbi = decimal(l.postoodbi);
    m.odbi = l.odbi;
    m.neodbi = l.neodbi;
    m.sapdv = l.sapdv;
  }
  return z;
}

// Appends one invoice's rows to t and adds its VAT to the month's totals. The checks come before
// either is touched, so an invoice that fails adds nothing to them. rb is passed by reference and
// goes on from one invoice of the voucher to the next.
status godina::post_incoming(const ulazni_racun& u, temeljnica& t, int64_t& rb) {
  const invoices::kur z = kur_of(u);
  const settings::record& s = o_.kor;
  std::vector<ledger::redak_izrade> retci;
  // Each book's invoices are posted as a voucher of that book.
  const invoices::zbroj_retka zb =
      invoices::retci_jednog_kur(s, imena_, z, u.knjiga, najmanje_, rb, retci, nullptr);
  // A missing account is an error only when there is an amount to post to it: an invoice with no
  // deductible VAT passes without that setting. The two checks below work the same way.
  if (!zb.odbitni.is_zero() && zb.bez_pretporeza)
    return invoices::nema_postavke("Račun pretporeza", "korracpretporez");
  if (!zb.neodbitni.is_zero() && zb.bez_neodbitnog)
    return invoices::nema_postavke("Račun neodbitnog pretporeza", "korracneodbid");
  if (!zb.stjecanje.is_zero() && zb.bez_obveze)
    return invoices::nema_postavke("Račun obveze PDV-a", "korracobavezapdv");
  if (zb.duguje != zb.potrazuje)
    return invoices::neuravnotezen("Ulazni", z.brojkur, zb.duguje, zb.potrazuje, z.codekur);
  // The month is that of datumufa, not of datumkur, which new_incoming() may set up to three days
  // later: an invoice dated 30 March and entered on 2 April counts in March. The month number,
  // from 1, is the index as it stands.
  pdv_ulazni_[static_cast<size_t>(u.datumufa.month())] += zb.odbitni;
  // An acquisition's VAT is owed as the sales' is, and settled with it.
  pdv_izlazni_[static_cast<size_t>(u.datumufa.month())] += zb.stjecanje;
  add_rows(retci, u.dobavljac, u.brojufa, t);
  return {};
}

// Describes a sale as a record with a single line that carries the gross amount: a base of 1,000
// with 250 of tax gives svotaifa and iznos 1,250 and porez23 250. A storno comes with negated
// amounts, which pass through unchanged.
invoices::kir godina::kir_of(const izlazni_racun& i) {
  const vrsta_prodaje& v = *i.vrsta;
  invoices::kir z;
  z.codekir = i.codekir;
  z.brojkir = i.brojkir;
  z.brojifa = i.brojifa;
  z.datumkir = i.datumkir;
  z.datumifa = i.datumifa;
  z.skom = i.kupac->skom;
  z.komitent = i.kupac->komitent;
  z.napomena = i.napomena;
  z.napomena1 = i.napomena1;
  z.svotaifa = i.svotaifa;
  z.pdv = v.pdv;
  z.porez23 = i.porez23;
  invoices::kir_linija& l = z.linije[0];
  l.soje = unit_code(v.jedinica);
  l.racund = v.potrazivanje;
  l.racunp = v.obracunati;
  l.prihod = v.prihod;
  l.poz = v.pozicija;
  l.iznos = i.svotaifa;
  l.pdv = true;
  return z;
}

// Unlike post_incoming(), this leaves pdv_izlazni_ alone: new_outgoing() added the tax when it
// made the invoice, and adding it here would count it twice.
status godina::post_outgoing(const izlazni_racun& i, temeljnica& t, int64_t& rb) {
  const invoices::kir z = kir_of(i);
  const settings::record& s = o_.kor;
  std::vector<ledger::redak_izrade> retci;
  // Each book's invoices are posted as a voucher of that book.
  auto zb = invoices::retci_jednog_kir(s, z, i.knjiga, najmanje_, invoices::napomene_kir(z),
                                       std::string(i.kupac->komitent), rb, retci, nullptr);
  // The routine returns either the totals or an error, so this test must come before zb is read.
  if (!zb) return zb.error();
  // Which account is required depends on whether VAT is owed on collection. A setting of nothing
  // but spaces and tabs counts as missing, and it is looked at only when the invoice produced a
  // VAT row.
  if (zb->pdv_redak &&
      platform::trimmed(s.korobveznikpdvponaplati ? s.korracobavezapdvne : s.korracobavezapdv,
                        platform::spaces_and_tabs)
          .empty())
    return invoices::nema_postavke("Račun obveze PDV-a", "korracobavezapdv");
  if (zb->duguje != zb->potrazuje)
    return invoices::neuravnotezen("Izlazni", z.brojkir, zb->duguje, zb->potrazuje, z.codekir);
  add_rows(retci, i.kupac, i.brojifa, t);
  return {};
}

// Posts the waiting incoming invoices in batches and empties the series. The series holds pointers
// into otvoreni_kur_, so an invoice must stay there until its batch is posted. The partition is
// stable, which keeps the numbers within a book ascending for the voucher's "from - to" text.
status godina::flush_incoming() {
  // A voucher from incoming invoices holds one book's, as for the outgoing.
  std::stable_partition(serija_kur_.begin(), serija_kur_.end(),
                        [](const ulazni_racun* u) { return u->knjiga == 1; });
  for (size_t from = 0; from < serija_kur_.size();) {
    const int knjiga = serija_kur_[from]->knjiga;
    // A batch ends at the limit or where the book changes. If the limit were 20, then 25 invoices
    // of book 1 and 2 of book 2 would give vouchers of 20, 5 and 2.
    size_t to = from;
    while (to < serija_kur_.size() && to - from < najvise_racuna &&
           serija_kur_[to]->knjiga == knjiga)
      ++to;
    // Invoices join the series day by day, so the last of a batch has its latest date, and that
    // dates the voucher. The text reads "ura 21 - 25" for book 1 and "ura 2: 1 - 2" for book 2.
    const ulazni_racun& last = *serija_kur_[to - 1];
    temeljnica t = voucher(ulazni, last.datumufa,
                           (knjiga == 1 ? "ura " : "ura " + std::to_string(knjiga) + ": ") +
                               std::to_string(serija_kur_[from]->brojkur) + " - " +
                               std::to_string(last.brojkur));
    int64_t rb = 100;
    for (size_t x = from; x < to; ++x) {
      ulazni_racun& u = *serija_kur_[x];
      // Set through the pointer, so the invoice kept in otvoreni_kur_ itself remembers its
      // voucher; finish() writes that same object if it is still open.
      u.codedok = t.codedok;
      if (auto st = post_incoming(u, t, rb); !st.ok()) return st;
      // A purchase of equipment or books also enters the asset register,
      // against the school's own sources.
      const vrsta_nabave& v = vrste_nabave()[static_cast<size_t>(u.dobavljac->vrsta)];
      // The pair has equal sides, so the voucher stays balanced: a purchase of 1,250 adds 1,250 to
      // the asset and 1,250 to own sources. new_incoming() has already counted these two rows in
      // the invoice's cost.
      if (!v.imovina.empty()) {
        const std::string naziv = "ura " + std::to_string(u.brojkur);
        const std::string napomena =
            std::string(u.dobavljac->komitent) + ", račun " + u.brojufa + ": " + u.napomena;
        stavka a = line(v.imovina, u.datumufa, naziv, napomena);
        // The first line's unit stands for the whole invoice, since new_incoming() gives all its
        // lines the same one.
        a.jedinica = u.linije[0].jedinica;
        a.duguje = u.svotaufa;
        t.stavke.push_back(std::move(a));
        stavka z = line(vlastiti_izvori, u.datumufa, naziv, napomena);
        z.potrazuje = u.svotaufa;
        t.stavke.push_back(std::move(z));
      }
    }
    if (auto st = write(t); !st.ok()) return st;
    from = to;
  }
  // Drops the pointers, not the invoices, which stay in otvoreni_kur_.
  serija_kur_.clear();
  return {};
}

// The counterpart of flush_incoming(), without asset rows. run() calls it weekly, at the end of a
// month and when the series is full, in each case before that day's statements.
status godina::flush_outgoing() {
  // A voucher from outgoing invoices holds one book's: book 1's first,
  // then book 2's, each in the order they were issued.
  std::stable_partition(serija_kir_.begin(), serija_kir_.end(),
                        [](const izlazni_racun* i) { return i->knjiga == 1; });
  for (size_t from = 0; from < serija_kir_.size();) {
    const int knjiga = serija_kir_[from]->knjiga;
    size_t to = from;
    // The limit may fall between an invoice and its storno. They then land in two vouchers, which
    // is allowed because post_outgoing() checks the balance of each invoice by itself.
    while (to < serija_kir_.size() && to - from < najvise_racuna &&
           serija_kir_[to]->knjiga == knjiga)
      ++to;
    const izlazni_racun& last = *serija_kir_[to - 1];
    temeljnica t = voucher(izlazni, last.datumifa,
                           (knjiga == 1 ? "ira " : "ira " + std::to_string(knjiga) + ": ") +
                               std::to_string(serija_kir_[from]->brojkir) + " - " +
                               std::to_string(last.brojkir));
    int64_t rb = 100;
    for (size_t x = from; x < to; ++x) {
      izlazni_racun& i = *serija_kir_[x];
      i.codedok = t.codedok;
      if (auto st = post_outgoing(i, t, rb); !st.ok()) return st;
    }
    if (auto st = write(t); !st.ok()) return st;
    from = to;
  }
  serija_kir_.clear();
  return {};
}

// Expenses run one month behind: the previous pay run moves from the deferral account to the
// expense accounts, and this month's takes its place there. After the voucher the deferral account
// therefore holds one pay run. run() calls this on the month's last working day.
status godina::salaries(int month, date d) {
  const std::string mj = razdoblje(month, year_);
  temeljnica t = voucher(place, d, "plaće za " + mj);
  const std::string naziv = "plaća " + mj;
  // Last month's pay run becomes this month's expense, when it is paid.
  const std::string prosli =
      "plaća za " + razdoblje(month == 1 ? 12 : month - 1, month == 1 ? year_ - 1 : year_);
  for (size_t u = 0; u < bruto_lipa.size(); ++u) {
    stavka s = line("31111", d, naziv, prosli);
    s.jedinica = static_cast<int>(u);
    s.pozicija = "1";
    s.duguje = prosla_placa_.bruto[u];
    // Pushed as a copy, because the same line is changed below into the unit's health contribution
    // row and pushed again.
    t.stavke.push_back(s);
    s.racun = k("31321");
    s.duguje = prosla_placa_.zdr[u];
    t.stavke.push_back(std::move(s));
  }
  stavka s = line(kontinuirani, d, naziv, prosli);
  // Has to equal the gross and the health contributions of all units debited above, or the voucher
  // would not balance.
  s.potrazuje = prosla_placa_.ukupno();
  t.stavke.push_back(std::move(s));
  // This month's pay run is accrued now and paid on the tenth.
  placa p = pay_run();
  const std::string ovaj = "obračun plaće za " + mj;
  stavka a = line(kontinuirani, d, naziv, ovaj);
  a.duguje = p.ukupno();
  t.stavke.push_back(std::move(a));
  // The parts add up to the cost debited above. By the rates in pay_run(), a gross of 1,000 gives
  // mio 200, porez 112 (14 percent of the remaining 800), neto 688 and zdravstveno 165, together
  // 1,165.
  const std::pair<std::string_view, decimal> parts[] = {
      {neto, p.neto}, {porez, p.porez}, {doprinosi_iz, p.mio}, {zdravstveno, p.zdravstveno}};
  for (const auto& [racun, iznos] : parts) {
    stavka o = line(racun, d, naziv, ovaj);
    o.potrazuje = iznos;
    t.stavke.push_back(std::move(o));
  }
  // The holiday bonus in June and the Christmas gift in December.
  if (month == 6 || month == 12) {
    // The bonus is a fixed sum per employee, not scaled by mjerilo_: a unit of 10 gets 12,500 in
    // June or 6,000 in December. It is expensed at once, without the deferral, and summed in
    // p.ostalo, which plan_month() adds to the ministry's transfer of the following month.
    const bool regres = month == 6;
    for (size_t u = 0; u < zaposleni.size(); ++u) {
      stavka b = line(regres ? "31216" : "31213", d, naziv,
                      regres ? "regres za godišnji odmor" : "dar za Božić");
      b.jedinica = static_cast<int>(u);
      b.pozicija = "1";
      b.duguje = decimal(zaposleni[u] * (regres ? 1250 : 600));
      p.ostalo += b.duguje;
      t.stavke.push_back(std::move(b));
    }
    stavka o = line(ostalo_zaposleni, d, naziv, regres ? "regres" : "dar za Božić");
    o.potrazuje = p.ostalo;
    t.stavke.push_back(std::move(o));
  }
  // Replaced only after the old run has been posted above. The next plan_month() and salaries()
  // read the new one, and after December finish() hands it to the next year.
  prosla_placa_ = p;
  return write(t);
}

// Posts the month's travel orders, at most najvise_racuna to a voucher, and plans their payments.
// A month without travel makes no voucher at all.
status godina::travel_voucher(int month, date d) {
  if (putni_.empty()) return {};
  const std::string mj = razdoblje(month, year_);
  for (size_t from = 0; from < putni_.size(); from += najvise_racuna) {
    const size_t to = std::min(putni_.size(), from + najvise_racuna);
    temeljnica t = voucher(putni_nalozi, d, "putni nalozi " + mj);
    for (size_t x = from; x < to; ++x) {
      const putni_nalog& p = putni_[x];
      const std::string naziv = "PN " + std::to_string(p.broj) + "/" + std::to_string(year_);
      const std::string napomena = "putni nalog " + std::to_string(p.broj) + " - " + p.odrediste;
      const std::pair<std::string_view, decimal> costs[] = {
          {"32111", p.dnevnica}, {"32115", p.prijevoz}, {"32113", p.smjestaj}};
      for (const auto& [racun, iznos] : costs) {
        // A one-day trip has no accommodation, and a row of zero would say nothing.
        if (iznos.is_zero()) continue;
        stavka s = line(racun, d, naziv, napomena);
        s.jedinica = maticna;
        s.pozicija = "10";
        s.duguje = iznos;
        t.stavke.push_back(std::move(s));
      }
      stavka o = line("23211", d, naziv, napomena);
      // The liability is the sum of the costs debited above, and the payment planned below is for
      // the same amount, so it closes this row exactly.
      o.potrazuje = p.ukupno();
      t.stavke.push_back(std::move(o));
      // The payment falls on a working day counted from two to eight days after the voucher. When
      // the calendar returns no day, nothing is planned and the liability stays open.
      if (date kada = cal_.radni_od(d.plus_days(r_.between(2, 8))); !kada.empty())
        plan(kada, stavka_izvoda::putni_nalog, p.broj, p.ukupno(), "isplata - " + napomena);
    }
    if (auto st = write(t); !st.ok()) return st;
  }
  // Cleared so that next month does not post the same orders again. Their numbers run on, as
  // broj_putnog_ is not reset.
  putni_.clear();
  return {};
}

// Credits a year's write-down to the correction accounts and debits the total to own sources, the
// reverse of how opening() built them. run() calls it in December.
status godina::depreciation(date d) {
  temeljnica t =
      voucher(ostalo, d, "obračun ispravka vrijednosti imovine za " + std::to_string(year_) + ".");
  const std::string naziv = "amortizacija " + std::to_string(year_);
  // The bases repeat amounts debited in opening(), so the two must be changed together: 281,650 is
  // 185,400 + 96,250. share() counts in thousandths, so with mjerilo_ at 1 the rows are 97,000,
  // 56,330, 6,480 and 13,875, and the total is 173,685.
  const std::pair<std::string_view, decimal> rows[] = {
      {"02912", decimal(97000 * mjerilo_)},
      {"02921", share(decimal(281650 * mjerilo_), 200)},
      {"02926", share(decimal(64800 * mjerilo_), 100)},
      {"02941", share(decimal(138750 * mjerilo_), 100)},
  };
  decimal total;
  for (const auto& [racun, iznos] : rows) {
    stavka s = line(racun, d, naziv, "ispravak vrijednosti za " + std::to_string(year_) + ".");
    s.potrazuje = iznos;
    total += iznos;
    t.stavke.push_back(std::move(s));
  }
  stavka s = line(vlastiti_izvori, d, naziv, "ispravak vlastitih izvora");
  s.duguje = total;
  t.stavke.push_back(std::move(s));
  return write(t);
}

}  // namespace demodata::detail

namespace demodata::detail {

// Lays out the year's fixed events in advance, once, before the daily loop. Those that pass
// through the bank go to plan(), the rest to ostala_, from which other_business() posts them when
// their day comes.
void godina::plan_other_business() {
  // Last year's folder is the first year played; this year takes over what
  // it left open (the loan, the renovation's last bill, the refund and the
  // return still due, the parents' payments for January).
  const bool prva = !o_.lani;
  auto eur = [&](int64_t n) { return decimal(n * mjerilo_); };
  // Bank movements use on(), which asks the calendar for a working day; vouchers use dan(), the
  // exact date, since other_business() runs on non-working days as well.
  auto on = [&](int month, int day) { return cal_.radni_od(*date::from_ymd(year_, month, day)); };
  auto dan = [&](int month, int day) { return *date::from_ymd(year_, month, day); };
  const std::string godina = std::to_string(year_), lani = std::to_string(year_ - 1);
  const decimal zero;
  // The rows leave out the bank's own side, so their credits less their debits must equal v. For
  // isplata it is the other way round: debits less credits. The number after the kind tells a
  // receipt, 1, from a payment, 0.
  auto primitak = [&](date d, decimal v, std::string tekst, std::vector<redak> retci) {
    plan(d, stavka_izvoda::ostalo, 1, v, std::move(tekst), std::move(retci));
  };
  auto isplata = [&](date d, decimal v, std::string tekst, std::vector<redak> retci) {
    plan(d, stavka_izvoda::ostalo, 0, v, std::move(tekst), std::move(retci));
  };
  // No bank line joins these rows, so they must balance by themselves; other_business() refuses
  // the voucher otherwise.
  auto knjizi = [&](date d, std::string imetem, std::string napomena, std::vector<redak> retci) {
    ostala_.push_back({d, std::move(imetem), std::move(napomena), std::move(retci)});
  };

  // The EU project: the grant through the state budget, the teachers'
  // mobility paid from it, and what is left to be returned at the year's
  // end, paid back in February.
  const decimal eu = eur(12000), eu_prvi = eur(7000), eu_drugi = eur(3500), eu_povrat = eur(1000);
  primitak(on(2, 10), eu, "Ministarstvo znanosti i obrazovanja - sredstva EU projekta Erasmus+ " + godina,
           {{"63811", zero, eu, maticna, "10"}});
  isplata(on(4, 15), eu_prvi, "troškovi mobilnosti učitelja, projekt Erasmus+",
          {{"32119", eu_prvi, zero, maticna, "10"}});
  isplata(on(10, 14), eu_drugi, "troškovi mobilnosti učitelja, projekt Erasmus+",
          {{"32119", eu_drugi, zero, maticna, "10"}});
  knjizi(dan(12, 31), "obveza povrata sredstava EU projekta",
         "neutrošena sredstva projekta Erasmus+ " + godina,
         {{"63811", eu_povrat, zero, maticna, "10"}, {"23951", zero, eu_povrat}});
  // The sum is reckoned anew with this year's mjerilo_ and not read from last year's data, so
  // 23951 closes exactly when both years have the same scale. The same holds for the other items
  // taken over below.
  if (!prva)
    isplata(on(2, 20), eu_povrat, "povrat neutrošenih sredstava projekta Erasmus+ " + lani,
            {{"23951", eu_povrat, zero}});

  // The founder's short-term loan until the project's money comes: the
  // receipt and the liability, the repayments and the liability closed.
  auto zajam = [&](date d, decimal v) {
    // For 60,000 the rows credit 84731, debit 91121 and credit 26731 with 60,000 each. That leaves
    // a net credit of 60,000, the other side of the receipt. The repayment mirrors it.
    primitak(d, v, "Grad Virovitica - kratkoročni zajam",
             {{"84731", zero, v, maticna}, {"91121", v, zero}, {"26731", zero, v}});
  };
  auto otplata = [&](date d, decimal v) {
    isplata(d, v, "otplata kratkoročnog zajma Gradu Virovitici",
            {{"54731", v, zero, maticna}, {"26731", v, zero}, {"91121", zero, v}});
  };
  // The first year borrows 60,000 and repays 20,000, leaving 40,000. A later year repays that in
  // two parts, then borrows 50,000 and repays 10,000, so it too closes with 40,000 owed.
  if (prva) {
    zajam(on(9, 15), eur(60000));
    otplata(on(12, 15), eur(20000));
  } else {
    otplata(on(3, 16), eur(20000));
    otplata(on(6, 15), eur(20000));
    zajam(on(10, 15), eur(50000));
    otplata(on(12, 15), eur(10000));
  }

  // The energy renovation of the main building, in progress at both
  // years' ends: each interim bill an addition to the building in
  // preparation, paid the next month from the founder's capital transfer;
  // December's is paid in January.
  auto situacija = [&](date d, int broj, decimal v) {
    const std::string s = std::to_string(broj) + ". privremena situacija - energetska obnova";
    // Two balanced pairs: the expense against the liability to the builder, and the building in
    // preparation against own sources. Leaving out one row of a pair would unbalance the voucher.
    knjizi(d, s, "Graditelj Virovitica d.o.o., " + s,
           {{"45111", v, zero, maticna, "4"},
            {"24511", zero, v},
            {"05111", v, zero, maticna, "4"},
            {vlastiti_izvori, zero, v}});
  };
  // The transfer and the payment fall on the same day for the same sum, so the bank balance does
  // not change. The 24511 row closes the liability opened by situacija, which needs the same
  // amount there and here.
  auto placanje = [&](date d, int broj, decimal v) {
    const std::string s = std::to_string(broj) + ". privremene situacije - energetska obnova";
    primitak(d, v, "Grad Virovitica - kapitalna sredstva za " + s,
             {{"67121", zero, v, maticna, "4"}});
    isplata(d, v, "Graditelj Virovitica d.o.o. - plaćanje " + s, {{"24511", v, zero}});
  };
  // The first year leaves bill 2 of 15,000 unpaid. The later year pays that number and amount in
  // January before it goes on with bills 3 and 4, and leaves bill 4 of 20,000 open.
  if (prva) {
    situacija(dan(10, 15), 1, eur(40000));
    placanje(on(11, 16), 1, eur(40000));
    situacija(dan(12, 18), 2, eur(15000));
  } else {
    placanje(on(1, 15), 2, eur(15000));
    situacija(dan(4, 15), 3, eur(65000));
    placanje(on(5, 15), 3, eur(65000));
    situacija(dan(12, 17), 4, eur(20000));
  }

  // Sick pay the health insurer refunds: claimed at each quarter's end
  // against the salaries, paid some six weeks later; December's claim in
  // February.
  static constexpr std::array<int64_t, 4> bolovanje = {1850, 2300, 1200, 2650};
  // The quarter gives its last month: q = 1 is month 6, so 2,300 is claimed on 30 June and
  // received in mid-July. The claim opens 12911 and lowers the salary expense; the receipt then
  // closes 12911.
  for (int q = 0; q < 4; ++q) {
    const int mj = 3 * (q + 1);
    const decimal v = eur(bolovanje[static_cast<size_t>(q)]);
    const std::string kv = std::to_string(q + 1) + ". tromjesečje " + godina;
    knjizi(dan(mj, date::days_in_month(year_, mj)), "refundacija bolovanja HZZO, " + kv,
           "naknade za bolovanje na teret HZZO-a, " + kv,
           {{"12911", v, zero}, {"31111", zero, v, maticna, "1"}});
    // For December mj + 1 would be month 13, which is no date; that claim is received in the next
    // year by the branch below.
    if (mj < 12)
      primitak(on(mj + 1, 15), v, "HZZO - refundacija bolovanja, " + kv, {{"12911", zero, v}});
  }
  if (!prva)
    primitak(on(2, 16), eur(bolovanje[3]), "HZZO - refundacija bolovanja, 4. tromjesečje " + lani,
             {{"12911", zero, eur(bolovanje[3])}});

  // The parents' payments in December for January's meals are next year's
  // revenue.
  const decimal unaprijed = eur(3000);
  // Takes the advance out of this year's revenue and parks it on 29221. The entry of 2 January
  // below is its mirror image, so the amount, unit and position must stay the same in both.
  knjizi(dan(12, 31), "uplate roditelja za prehranu u siječnju " + std::to_string(year_ + 1),
         "prihod budućeg razdoblja",
         {{"652641", unaprijed, zero, kuhinja, "5"}, {"29221", zero, unaprijed}});
  if (!prva)
    knjizi(dan(1, 2), "uplate roditelja za prehranu u siječnju " + godina,
           "prihod razdoblja uplaćen u prosincu " + lani,
           {{"29221", unaprijed, zero}, {"652641", zero, unaprijed, kuhinja, "5"}});

  // Aid, gifts and other receipts of the year.
  const decimal mjesto = eur(2500), kapital = eur(10000), tvrtka = eur(1500),
                roditelji_dar = eur(800), steta = eur(650);
  primitak(on(3, 20), steta, "Osiguranje Panonija d.d. - naknada štete",
           {{"68311", zero, steta, maticna, "2"}});
  primitak(on(6, 10), mjesto, "Virovitičko-podravska županija - sufinanciranje natjecanja učenika",
           {{"63613", zero, mjesto, maticna, "11"}});
  primitak(on(9, 10), kapital, "Ministarstvo znanosti i obrazovanja - kapitalna pomoć za opremu",
           {{"63622", zero, kapital, maticna, "8"}});
  primitak(on(9, 21), tvrtka, "donacija tvrtke Reciklaža Sirovina d.o.o. za izlete učenika",
           {{"66313", zero, tvrtka, maticna, "11"}});
  primitak(on(12, 10), roditelji_dar, "donacija roditelja za školsku knjižnicu",
           {{"66314", zero, roditelji_dar, maticna, "9"}});

  // The employment service pays for a trainee teacher, quarter by quarter.
  for (int mj : {1, 4, 7, 10}) {
    const decimal v = eur(1950);
    primitak(on(mj, 6), v, "HZZ - stručno osposobljavanje za rad bez zasnivanja radnog odnosa",
             {{"63414", zero, v, maticna, "1"}});
  }
  // Pupils pay for the textbooks they lost.
  const decimal udzbenici = eur(140);
  primitak(on(6, 26), udzbenici, "uplate za izgubljene udžbenike",
           {{"65269", zero, udzbenici, maticna, "9"}});

  // Payments without an invoice.
  for (int mj : {3, 6, 9, 12}) {
    const decimal v = eur(160);
    // With no invoice there is no liability to close, so the expense row alone stands against the
    // bank. The payments below follow the same pattern, except where an asset is recorded too.
    isplata(on(mj, 25), v, "naknada za korištenje privatnog automobila u službene svrhe",
            {{"32141", v, zero, maticna, "10"}});
  }
  for (int mj : {2, 11}) {
    const decimal v = eur(900);
    isplata(on(mj, 18), v, "najam gradskog bazena za obuku plivanja učenika",
            {{"32359", v, zero, maticna, "11"}});
  }
  for (int mj = 1; mj <= 12; ++mj) {
    const decimal v = eur(180);
    isplata(on(mj, 15), v, "naknada zbog nezapošljavanja osoba s invaliditetom " + razdoblje(mj, year_),
            {{"32955", v, zero, maticna, "2"}});
  }
  for (int mj = 1; mj <= 12; ++mj) {
    if (mj == 7 || mj == 8) continue;  // no commuting in the summer holidays
    const decimal v = eur(2400);
    isplata(on(mj, 12), v, "naknade za prijevoz na posao i s posla " + razdoblje(mj, year_),
            {{"32121", v, zero, maticna, "1"}});
  }
  for (int mj : {3, 10}) {
    const decimal v = eur(420);
    isplata(on(mj, 8), v, "kotizacija za stručni seminar učitelja",
            {{"32131", v, zero, maticna, "10"}});
  }
  const decimal zbor = eur(650), povjerenstvo = eur(90), otpremnina = eur(1990),
                potpora = eur(600), biljeznice = eur(4200), program = eur(1800);
  isplata(on(6, 5), zbor, "ugovor o djelu - voditelj školskog zbora",
          {{"32372", zbor, zero, maticna, "11"}});
  isplata(on(5, 22), povjerenstvo, "naknada putnih troškova članu povjerenstva",
          {{"32411", povjerenstvo, zero, maticna, "2"}});
  isplata(on(8, 31), otpremnina, "otpremnina pri odlasku u mirovinu",
          {{"31214", otpremnina, zero, maticna, "1"}});
  isplata(on(11, 10), potpora, "pomoć u slučaju bolesti zaposlenika",
          {{"31215", potpora, zero, maticna, "1"}});
  isplata(on(9, 2), biljeznice, "radne bilježnice za učenike",
          {{"37229", biljeznice, zero, maticna, "2"}});
  // A programme for the school's timetable, bought and kept as an asset.
  isplata(on(2, 25), program, "licenca programa za izradu rasporeda sati",
          {{"42621", program, zero, maticna, "8"},
           {"02621", program, zero, maticna},
           {vlastiti_izvori, zero, program}});
  // eur() takes whole units, so the interest is given in hundredths: 3,500 is 35.00 before
  // scaling.
  const decimal dar = eur(300), kamate = lipa(3500 * mjerilo_);
  isplata(on(11, 20), kamate, "zatezne kamate po opomeni", {{"34333", kamate, zero, maticna, "2"}});
  isplata(on(12, 15), dar, "donacija Gradskom društvu Crvenog križa Virovitica",
          {{"38119", dar, zero, maticna, "2"}});

  // Old computers written off and sold; tablets lent by the national
  // research network kept off the balance sheet.
  const decimal rashod = eur(2400), prodaja = eur(300), tableti = eur(3600);
  // The equipment is fully written off, so its cost and its accumulated correction cancel out and
  // no loss is left to post. The later sale is then revenue in full.
  knjizi(dan(11, 20), "rashod računalne opreme", "otpis potpuno otpisane računalne opreme",
         {{"02921", rashod, zero}, {"02211", zero, rashod}});
  primitak(on(11, 25), prodaja, "prodaja rashodovane računalne opreme",
           {{"72211", zero, prodaja, maticna, "12"}});
  knjizi(dan(9, 1), "tablet računala na korištenje", "CARNET - tablet računala za učenike",
         {{"99111", tableti, zero}, {"99611", zero, tableti}});

  // other_business() takes entries from the front and stops at the first later date, so the list
  // must be in date order. The stable sort keeps entries of one day, such as those of 31 December,
  // in the order they were added.
  std::stable_sort(ostala_.begin(), ostala_.end(),
                   [](const knjizenje& a, const knjizenje& b) { return a.kada < b.kada; });
}

// Posts the entries that have fallen due by d, a voucher for each, and removes them from the list.
// run() calls it daily, weekends included.
status godina::other_business(date d) {
  size_t n = 0;
  // Takes entries dated on or before d, so one dated earlier is still posted, under its own date.
  while (n < ostala_.size() && !(d < ostala_[n].kada)) {
    const knjizenje& x = ostala_[n++];
    temeljnica t = voucher(ostalo, x.kada, x.imetem);
    // The line text quotes the voucher's number, which voucher() has already assigned at this
    // point.
    const std::string naziv = "temeljnica " + std::to_string(t.brojtem);
    decimal saldo;
    for (const redak& r : x.retci) {
      // A row naming an account that is not found ends the run with an error that gives the
      // number, before its line is made.
      if (!k(r.racun))
        return status(platform::error_kind::invalid_input,
                      "Nema računa " + std::string(r.racun) + ".");
      stavka s = line(r.racun, x.kada, naziv, x.napomena);
      s.duguje = r.duguje;
      s.potrazuje = r.potrazuje;
      s.jedinica = r.jedinica;
      s.pozicija = r.pozicija;
      saldo += r.duguje - r.potrazuje;
      t.stavke.push_back(std::move(s));
    }
    // The rows are typed by hand in plan_other_business(), so this catches a wrong amount or a
    // forgotten side before the voucher is written.
    if (!saldo.is_zero())
      return status(platform::error_kind::invalid_input,
                    "Temeljnica „" + x.imetem + "“ nije uravnotežena.");
    if (auto st = write(t); !st.ok()) return st;
  }
  // Erased in one go after the loop, because x refers into the list while a voucher is being
  // built. An error above returns earlier and leaves the list as it was.
  ostala_.erase(ostala_.begin(), ostala_.begin() + static_cast<std::ptrdiff_t>(n));
  return {};
}

}  // namespace demodata::detail
