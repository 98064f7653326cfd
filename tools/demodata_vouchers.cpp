// The vouchers of the year other than the bank statements: the opening
// balance, the weekly vouchers of both invoice books, salaries, travel
// orders and the year's depreciation.
#include "demodata_godina.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace demodata::detail {

status godina::opening() {
  const date d = pocetak();
  temeljnica t = voucher(ostalo, d, "početno stanje " + dmy(d));
  t.ps = true;
  const std::string naziv = "PS " + std::to_string(year_);
  const std::string napomena = "početno stanje na dan " + dmy(d);
  auto debit = [&](std::string_view racun, int64_t kune, int jedinica = -1) {
    const decimal v(kune * mjerilo_);
    stavka s = line(racun, d, naziv, napomena);
    s.duguje = v;
    s.jedinica = jedinica;
    t.stavke.push_back(std::move(s));
    return v;
  };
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
  credit(vlastiti_izvori,
         imovina - ispravak_zgrada - ispravak_opreme - ispravak_sporta - ispravak_knjiga);
  // Money in the bank is last year's surplus.
  const decimal novac = debit(banka, 252975);
  credit("92211", novac);
  // December's salaries, paid in January, wait as deferred expenses.
  prosla_placa_ = pay_run();
  stavka s = line(kontinuirani, d, naziv, "plaće za 12/" + std::to_string(year_ - 1));
  s.duguje = prosla_placa_.ukupno();
  t.stavke.push_back(std::move(s));
  credit(neto, prosla_placa_.neto);
  credit(porez, prosla_placa_.porez);
  credit(doprinosi_iz, prosla_placa_.mio);
  credit(zdravstveno, prosla_placa_.zdravstveno);
  return write(t);
}

status godina::flush_incoming() {
  for (size_t from = 0; from < serija_kur_.size(); from += najvise_racuna) {
    const size_t to = std::min(serija_kur_.size(), from + najvise_racuna);
    const ulazni_racun& last = *serija_kur_[to - 1];
    temeljnica t = voucher(
        ulazni, last.datumufa,
        "ura " + std::to_string(serija_kur_[from]->brojkur) + " - " + std::to_string(last.brojkur));
    for (size_t x = from; x < to; ++x) {
      ulazni_racun& u = *serija_kur_[x];
      u.codedok = t.codedok;
      const std::string naziv = "ura " + std::to_string(u.brojkur);
      const std::string napomena =
          std::string(u.dobavljac->komitent) + ", račun " + u.brojufa + ": " + u.napomena;
      auto linked = [&](std::string_view racun) {
        stavka s = line(racun, u.datumufa, naziv, napomena);
        s.vrstakur = 1;
        s.ufaifa = u.brojkur;
        s.codekur = u.codekur;
        s.brfakture = u.brojufa;
        return s;
      };
      decimal odbitni;
      for (const linija_ulaza& l : u.linije) {
        stavka s = linked(l.racund->racun);
        s.jedinica = l.jedinica;
        s.pozicija = l.pozicija;
        s.duguje = l.iznos + l.neodbi;
        t.stavke.push_back(std::move(s));
        odbitni += l.odbi;
      }
      if (!odbitni.is_zero()) {
        // Input VAT goes without the invoice link, as the program's own
        // posting of incoming invoices writes it.
        stavka s = line(pretporez, u.datumufa, naziv, napomena);
        s.duguje = odbitni;
        t.stavke.push_back(std::move(s));
        pdv_ulazni_[static_cast<size_t>(u.datumufa.month())] += odbitni;
      }
      stavka s = linked(u.linije[0].racunp->racun);
      s.komitent = u.dobavljac;
      s.potrazuje = u.svotaufa;
      t.stavke.push_back(std::move(s));
      // A purchase of equipment or books also enters the asset register,
      // against the school's own sources.
      const vrsta_nabave& v = vrste_nabave()[static_cast<size_t>(u.dobavljac->vrsta)];
      if (!v.imovina.empty()) {
        stavka a = line(v.imovina, u.datumufa, naziv, napomena);
        a.jedinica = u.linije[0].jedinica;
        a.duguje = u.svotaufa;
        t.stavke.push_back(std::move(a));
        stavka z = line(vlastiti_izvori, u.datumufa, naziv, napomena);
        z.potrazuje = u.svotaufa;
        t.stavke.push_back(std::move(z));
      }
    }
    if (auto st = write(t); !st.ok()) return st;
  }
  serija_kur_.clear();
  return {};
}

status godina::flush_outgoing() {
  for (size_t from = 0; from < serija_kir_.size(); from += najvise_racuna) {
    const size_t to = std::min(serija_kir_.size(), from + najvise_racuna);
    const izlazni_racun& last = *serija_kir_[to - 1];
    temeljnica t = voucher(
        izlazni, last.datumifa,
        "ira " + std::to_string(serija_kir_[from]->brojkir) + " - " + std::to_string(last.brojkir));
    for (size_t x = from; x < to; ++x) {
      izlazni_racun& i = *serija_kir_[x];
      i.codedok = t.codedok;
      const vrsta_prodaje& v = *i.vrsta;
      const std::string naziv = "ira " + std::to_string(i.brojkir);
      const std::string napomena = i.napomena + " - " + std::string(i.kupac->komitent);
      auto linked = [&](std::string_view racun) {
        stavka s = line(racun, i.datumifa, naziv, napomena);
        s.vrstakur = 1;
        s.ifaufa = i.brojkir;
        s.codekir = i.codekir;
        s.brfakture = i.brojifa;
        return s;
      };
      stavka claim = linked(v.potrazivanje);
      claim.komitent = i.kupac;
      claim.duguje = i.svotaifa;
      t.stavke.push_back(std::move(claim));
      stavka vat = line(obveza_pdv, i.datumifa, naziv, napomena);
      vat.codekir = i.codekir;
      vat.potrazuje = i.porez23;
      t.stavke.push_back(std::move(vat));
      stavka accrued = linked(v.obracunati);
      accrued.jedinica = v.jedinica;
      accrued.pozicija = v.pozicija;
      accrued.potrazuje = i.osnovica;
      t.stavke.push_back(std::move(accrued));
    }
    if (auto st = write(t); !st.ok()) return st;
  }
  serija_kir_.clear();
  return {};
}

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
    t.stavke.push_back(s);
    s.racun = k("31321");
    s.duguje = prosla_placa_.zdr[u];
    t.stavke.push_back(std::move(s));
  }
  stavka s = line(kontinuirani, d, naziv, prosli);
  s.potrazuje = prosla_placa_.ukupno();
  t.stavke.push_back(std::move(s));
  // This month's pay run is accrued now and paid on the tenth.
  placa p = pay_run();
  const std::string ovaj = "obračun plaće za " + mj;
  stavka a = line(kontinuirani, d, naziv, ovaj);
  a.duguje = p.ukupno();
  t.stavke.push_back(std::move(a));
  const std::pair<std::string_view, decimal> parts[] = {
      {neto, p.neto}, {porez, p.porez}, {doprinosi_iz, p.mio}, {zdravstveno, p.zdravstveno}};
  for (const auto& [racun, iznos] : parts) {
    stavka o = line(racun, d, naziv, ovaj);
    o.potrazuje = iznos;
    t.stavke.push_back(std::move(o));
  }
  // The holiday bonus in June and the Christmas gift in December.
  if (month == 6 || month == 12) {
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
  prosla_placa_ = p;
  return write(t);
}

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
        if (iznos.is_zero()) continue;
        stavka s = line(racun, d, naziv, napomena);
        s.jedinica = maticna;
        s.pozicija = "10";
        s.duguje = iznos;
        t.stavke.push_back(std::move(s));
      }
      stavka o = line("23211", d, naziv, napomena);
      o.potrazuje = p.ukupno();
      t.stavke.push_back(std::move(o));
      if (date kada = cal_.radni_od(d.plus_days(r_.between(2, 8))); !kada.empty())
        plan(kada, stavka_izvoda::putni_nalog, p.broj, p.ukupno(), "isplata - " + napomena);
    }
    if (auto st = write(t); !st.ok()) return st;
  }
  putni_.clear();
  return {};
}

status godina::depreciation(date d) {
  temeljnica t =
      voucher(ostalo, d, "obračun ispravka vrijednosti imovine za " + std::to_string(year_) + ".");
  const std::string naziv = "amortizacija " + std::to_string(year_);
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
