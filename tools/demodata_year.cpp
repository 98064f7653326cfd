#include "demodata_year.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "demodata_godina.h"
#include "invoices/entry/iznosi.h"
#include "invoices/books/kur.h"
#include "ledger/account_level.h"
#include "platform/date.h"
#include "platform/decimal.h"

namespace demodata::detail {

godina::godina(books& b, std::vector<partner>& partners, rng& r, code_source& codes,
               const year_options& o)
    : b_(b),
      partners_(partners),
      r_(r),
      codes_(codes),
      o_(o),
      year_(o.year),
      ws_(platform::default_env(), {}, platform::secret_key::from_bytes({})),
      imena_(ws_),
      najmanje_(ledger::minimum_account_length(o.kor)),
      cal_(o.year) {
  dobavljaci_.resize(vrste_nabave().size());
  kupci_.resize(vrste_prodaje().size());
  for (size_t i = 0; i < partners_.size(); ++i) {
    const partner& p = partners_[i];
    (p.kupac ? kupci_ : dobavljaci_)[static_cast<size_t>(p.vrsta)].push_back(i);
  }
  // A set smaller than the fixed vouchers still gets some invoices.
  varijabilno_ = static_cast<int64_t>(
      std::max(o.postings > fixed_postings ? o.postings - fixed_postings : 0, o.postings / 2));
  for (date d = pocetak(); d.year() == year_; d = d.plus_days(1))
    if (cal_.radni(d))
      for (int t = 0; t < broj_vrsta; ++t) ukupna_tezina_[t] += (*tezine[t])[d.month() - 1];
  for (int t = 0; t < broj_vrsta; ++t) ukupna_tezina_[t] = std::max<int64_t>(ukupna_tezina_[t], 1);
  mjerilo_ = std::max<int64_t>(1, static_cast<int64_t>(o.postings / 3000));
}

placa godina::pay_run() {
  placa p;
  for (size_t u = 0; u < bruto_lipa.size(); ++u) {
    const int64_t base = bruto_lipa[u];
    p.bruto[u] = lipa(base + r_.between(-base / 60, base / 60));
    p.zdr[u] = part(p.bruto[u], 1650);
    const decimal mio = part(p.bruto[u], 2000);
    const decimal tax = part(p.bruto[u] - mio, 1400);
    p.mio += mio;
    p.porez += tax;
    p.neto += p.bruto[u] - mio - tax;
    p.zdravstveno += p.zdr[u];
  }
  return p;
}

void godina::plan_month(int month) {
  auto on = [&](int day) { return cal_.radni_od(*date::from_ymd(year_, month, day)); };
  const std::string mj = razdoblje(month, year_);
  // The ministry sends the salaries the day before they are paid.
  if (date d = on(9); !d.empty())
    plan(d, stavka_izvoda::ministarstvo, month, prosla_placa_.ukupno() + prosla_placa_.ostalo,
         "Ministarstvo znanosti i obrazovanja - sredstva za plaće " +
             razdoblje(month == 1 ? 12 : month - 1, month == 1 ? year_ - 1 : year_));
  if (date d = on(10); !d.empty()) plan(d, stavka_izvoda::placa, month, decimal(), {});
  if (date d = on(5); !d.empty())
    plan(d, stavka_izvoda::grad, month, decimal(),
         "Grad Virovitica - sredstva za materijalne rashode " + mj);
  if (month > 1)
    if (date d = on(20); !d.empty())
      plan(d, stavka_izvoda::pdv, month - 1, decimal(),
           "PDV za razdoblje " + razdoblje(month - 1, year_));
  plan(cal_.zadnji_radni(month), stavka_izvoda::naknada, month, decimal(),
       "naknada za usluge platnog prometa " + mj);
  if (month % 3 == 0)
    plan(cal_.zadnji_radni(month), stavka_izvoda::kamata, month, lipa(r_.between(500, 8000)),
         "kamata na sredstva po viđenju " + mj);
}

int64_t godina::new_incoming(date d) {
  // The kind by its weight, then one of its suppliers.
  int total = 0;
  for (const auto& v : vrste_nabave()) total += v.tezina;
  int pick = static_cast<int>(r_.below(static_cast<uint64_t>(total)));
  size_t kind = 0;
  while (pick >= vrste_nabave()[kind].tezina) pick -= vrste_nabave()[kind++].tezina;
  // An acquisition within the EU is paid within the year: none arrives in
  // the last two months, which have the school's usual supplies instead.
  // Each kind of them comes at least once a year: one not bought by June
  // is bought then.
  if (vrste_nabave()[kind].knjiga != 1 && d.month() > 10) kind = 0;
  if (d.month() >= 6 && d.month() <= 10)
    for (size_t k = 0; k < vrste_nabave().size(); ++k)
      if (vrste_nabave()[k].knjiga != 1 && !kupljeno_[k]) {
        kind = k;
        break;
      }
  kupljeno_[kind] = true;
  const vrsta_nabave& v = vrste_nabave()[kind];
  const auto& choice = dobavljaci_[kind];
  partner& p = partners_[choice[r_.below(choice.size())]];

  ulazni_racun u;
  u.codekur = codes_.record_code();
  u.knjiga = v.knjiga;
  u.brojkur = u.knjiga == 1 ? ++brojkur_ : ++brojkur2_;
  u.dobavljac = &p;
  const int64_t n = p.sljedeci_broj;
  p.sljedeci_broj += r_.between(1, 40);
  switch (p.oblik_broja) {
    case 0:
      u.brojufa = std::to_string(n) + "-1-1";
      break;
    case 1:
      u.brojufa = "R-" + std::to_string(year_) + "-" + std::to_string(n);
      break;
    default:
      u.brojufa = std::to_string(n) + "/" + std::to_string(year_ % 100);
      break;
  }
  u.pnb = std::to_string(n) + "-" + std::to_string(year_);
  u.datumufa = d;
  u.datumkur = std::min(d.plus_days(r_.between(0, 3)), *date::from_ymd(year_, 12, 31));
  u.valuta = d.plus_days(v.rok);
  u.napomena = std::string(v.opis);
  const int jedinica = v.jedinica >= 0 ? v.jedinica : gradevina();
  int accounts = 0;
  while (accounts < 3 && !v.konta[static_cast<size_t>(accounts)].empty()) ++accounts;
  const int lines = static_cast<int>(r_.between(1, accounts));
  const int first = static_cast<int>(r_.below(static_cast<uint64_t>(accounts - lines + 1)));
  for (int i = 0; i < lines; ++i) {
    linija_ulaza l;
    l.racund = k(v.konta[static_cast<size_t>(first + i)]);
    l.racunp = k(v.obveza);
    l.jedinica = jedinica;
    l.pozicija = v.pozicija;
    l.iznos = r_.amount(v.min_lipa, v.max_lipa);
    l.stopa = v.stopa;
    l.postoodbi = v.odbitni;
    l.iznospdv = part(l.iznos, v.stopa * 100);
    l.odbi = part(l.iznospdv, v.odbitni * 100);
    l.neodbi = l.iznospdv - l.odbi;
    // The supplier of another member state charges no VAT: the line's
    // gross, typed as the supplier's amount, is its net (the entry of book
    // 2 keeps a typed gross), the VAT the school's own to reckon.
    l.sapdv = u.knjiga == 1 ? l.iznos + l.iznospdv : l.iznos;
    u.svotaufa += l.sapdv;
    u.linije.push_back(l);
  }
  // Priced in a foreign currency: the amount in it follows from the day's
  // rate as the invoice entry reckons it from the rate typed.
  if (!v.strana_valuta.empty()) {
    invoices::kur m;
    m.svotaufa = u.svotaufa;
    m.tecaj = decimal::from_units(r_.between(86000, 96000), 5);
    // The rate is never 0, so the amount is always reckoned.
    if (auto racunato = invoices::iznos_iz_tecaja(m); racunato.ok() && *racunato) {
      u.valuta_strana = std::string(v.strana_valuta);
      u.tecaj = m.tecaj;
      u.svotaeur = m.svotaeur;
      u.napotec = "HNB, srednji tečaj na dan " + dmy(d);
    }
  }
  // The voucher's lines: the debit and the credit of each cost line, the
  // deductible and the non-deductible VAT, and for equipment and books the
  // asset and its source.
  bool odbitni = false, neodbitni = false;
  for (const linija_ulaza& l : u.linije) {
    odbitni = odbitni || !l.odbi.is_zero();
    neodbitni = neodbitni || !l.neodbi.is_zero();
  }
  int64_t cost = 2 * lines + (odbitni ? 1 : 0) + (neodbitni ? 1 : 0) + (v.imovina.empty() ? 0 : 2);
  // An acquisition's VAT is also credited as owed.
  if (u.knjiga != 1 && (odbitni || neodbitni)) ++cost;
  // Most invoices are paid around their due date, a few stay unpaid; an
  // acquisition always, at once.
  date placen;  // the day it is paid whole
  if (!r_.chance(5) || u.knjiga != 1) {
    date kada = u.valuta.plus_days(r_.between(-3, 10));
    kada = std::max(kada, d.plus_days(8));
    kada = kada.year() == year_ ? cal_.radni_od(kada) : date();
    if (!kada.empty()) {
      // Now and then the school pays an invoice of one line in two
      // instalments, a month apart; the second may fall into next year.
      if (u.knjiga == 1 && lines == 1 && r_.chance(15)) {
        const decimal prvi = share(u.svotaufa, 400);
        plan(kada, stavka_izvoda::dobavljac, kljuc_kur(u), prvi, {});
        const date drugi = cal_.radni_od(kada.plus_days(30));
        if (drugi.year() == year_) {
          plan(drugi, stavka_izvoda::dobavljac, kljuc_kur(u), u.svotaufa - prvi, {});
          cost += 2;
        }
      } else {
        plan(kada, stavka_izvoda::dobavljac, kljuc_kur(u), u.svotaufa, {});
        placen = kada;
      }
      cost += lines + 1;  // a debit per line, the bank's credit
    }
  }
  const int64_t number = kljuc_kur(u);
  serija_kur_.push_back(&otvoreni_kur_.emplace(number, std::move(u)).first->second);
  ++summary_.incoming;
  // Now and then a supplier of the kitchen or the energy, whose VAT the
  // school partly deducts, grants a credit note on an invoice of one line
  // (a tenth off, afterwards; the first such invoice of the year always),
  // which the school books as an invoice of negative amounts and settles
  // with the invoice's payment: the bank line of that day reversed by the
  // credit note's amount.
  const ulazni_racun& o = *serija_kur_.back();
  if (o.knjiga == 1 && lines == 1 && v.imovina.empty() && v.odbitni > 0 && !placen.empty() &&
      (!odobreno_ || r_.chance(8))) {
    odobreno_ = true;
    linija_ulaza l = o.linije[0];
    l.iznos = -share(l.iznos, 100);
    l.iznospdv = part(l.iznos, l.stopa * 100);
    l.odbi = part(l.iznospdv, l.postoodbi * 100);
    l.neodbi = l.iznospdv - l.odbi;
    l.sapdv = l.iznos + l.iznospdv;
    if (!l.iznos.is_zero()) {
      ulazni_racun c;
      c.codekur = codes_.record_code();
      c.brojkur = ++brojkur_;
      c.dobavljac = o.dobavljac;
      c.brojufa = "O-" + o.brojufa;
      c.pnb = o.pnb;
      c.datumufa = o.datumufa;
      c.datumkur = o.datumkur;
      c.valuta = o.valuta;
      c.napomena = "odobrenje za račun " + o.brojufa;
      c.svotaufa = l.sapdv;
      c.linije.push_back(l);
      plan(placen, stavka_izvoda::dobavljac, kljuc_kur(c), c.svotaufa, {});
      cost += 2 + (l.odbi.is_zero() ? 0 : 1) + (l.neodbi.is_zero() ? 0 : 1) + 2;
      const int64_t broj = kljuc_kur(c);
      serija_kur_.push_back(&otvoreni_kur_.emplace(broj, std::move(c)).first->second);
      ++summary_.incoming;
    }
  }
  return cost;
}

int64_t godina::new_outgoing(date d) {
  int total = 0;
  for (const auto& v : vrste_prodaje()) total += v.tezina;
  int pick = static_cast<int>(r_.below(static_cast<uint64_t>(total)));
  size_t kind = 0;
  while (pick >= vrste_prodaje()[kind].tezina) pick -= vrste_prodaje()[kind++].tezina;
  // A sale of book 2 is paid within a week, in the same year: none is
  // made in December, which has the school's usual sales instead.
  if (vrste_prodaje()[kind].knjiga != 1 && d.month() == 12) kind = 0;
  // The year has a sale of book 2: the first sale from June on is one when
  // none was made before.
  if (brojkir2_ == 0 && d.month() >= 6 && d.month() < 12)
    for (size_t k = 0; k < vrste_prodaje().size(); ++k)
      if (vrste_prodaje()[k].knjiga != 1) {
        kind = k;
        break;
      }
  const vrsta_prodaje& v = vrste_prodaje()[kind];
  const auto& choice = kupci_[kind];
  const partner& p = partners_[choice[r_.below(choice.size())]];

  izlazni_racun i;
  i.codekir = codes_.short_code();
  i.knjiga = v.knjiga;
  i.brojkir = i.knjiga == 1 ? ++brojkir_ : ++brojkir2_;
  i.kupac = &p;
  i.vrsta = &v;
  // Book 2 is issued from the second device of the same premises, so that
  // its printed numbers are sequential and none repeats book 1's.
  i.brojifa = std::to_string(i.brojkir) + "-1-" + std::to_string(i.knjiga);
  i.pnb = std::to_string(i.brojkir) + "-" + std::to_string(year_);
  if (i.knjiga != 1) i.pnb += "-" + std::to_string(i.knjiga);
  i.datumkir = d;
  i.datumifa = d;
  i.valuta = d.plus_days(v.rok);
  const bool najam = v.prihod == "64222";
  if (najam) {
    i.razdod = *date::from_ymd(year_, d.month(), 1);
    i.razddo = *date::from_ymd(year_, d.month(), date::days_in_month(year_, d.month()));
    i.datispo = dmy(i.razdod) + " - " + dmy(i.razddo);
    i.napomena = std::string(v.opis) + " za razdoblje " + razdoblje(d.month(), year_);
    i.natemelju = "ugovor o najmu prostora";
  } else {
    i.natemelju = "narudžba kupca";
    i.razdod = i.razddo = d;
    i.datispo = dmy(d);
    i.napomena = std::string(v.opis);
  }
  i.napomena1 = std::string(v.opis);
  i.osnovica = r_.amount(v.min_lipa, v.max_lipa);
  i.porez23 = part(i.osnovica, stopa_prodaje(v) * 100);
  i.svotaifa = i.osnovica + i.porez23;
  pdv_izlazni_[static_cast<size_t>(d.month())] += i.porez23;
  int64_t cost = 3;
  // OPZ-STAT-1 names an unpaid invoice by its book number, and the tax
  // authority takes no number of one digit: the year's first nine
  // invoices are paid by their due date, long before a quarter's report.
  // So are those of book 2, all of them.
  const bool prvih_devet = i.brojkir < 10 || i.knjiga != 1;
  // An invoice of book 1 goes out in error now and then (the tenth of
  // every year among them) and is reversed by its storno the same day:
  // both are ticked paid, neither is collected.
  const bool storniran =
      i.knjiga == 1 && (i.brojkir == 10 || (i.brojkir > 10 && r_.chance(2)));
  if (storniran) i.placeno1 = true;
  if (!storniran && (!r_.chance(12) || prvih_devet)) {
    date kada = i.valuta.plus_days(prvih_devet ? -r_.between(0, 5) : r_.between(-5, 20));
    kada = std::max(kada, d.plus_days(8));
    kada = kada.year() == year_ ? cal_.radni_od(kada) : date();
    if (!kada.empty()) {
      // Now and then a customer pays in two instalments, a month apart;
      // the second may fall into next year.
      if (!prvih_devet && r_.chance(20)) {
        const decimal prvi = share(i.svotaifa, 500);
        plan(kada, stavka_izvoda::kupac, kljuc_kir(i), prvi, {});
        const date drugi = cal_.radni_od(kada.plus_days(30));
        if (drugi.year() == year_) {
          plan(drugi, stavka_izvoda::kupac, kljuc_kir(i), i.svotaifa - prvi, {});
          cost += 4;
        }
      } else {
        plan(kada, stavka_izvoda::kupac, kljuc_kir(i), i.svotaifa, {});
      }
      cost += 4;
    }
  }
  std::optional<izlazni_racun> storno;
  if (storniran) {
    // The program's storno: the next number of the book, the printed
    // number marked, the amounts negated, every other field kept.
    storno = i;
    storno->codekir = codes_.short_code();
    storno->brojkir = ++brojkir_;
    storno->brojifa = i.brojifa + " STORNO";
    storno->storno = true;
    storno->svotaifa = -i.svotaifa;
    storno->porez23 = -i.porez23;
    storno->osnovica = -i.osnovica;
    pdv_izlazni_[static_cast<size_t>(d.month())] += storno->porez23;
    cost += 3;
  }
  const int64_t number = kljuc_kir(i);
  serija_kir_.push_back(&otvoreni_kir_.emplace(number, std::move(i)).first->second);
  ++summary_.outgoing;
  if (storno) {
    const int64_t broj = kljuc_kir(*storno);
    serija_kir_.push_back(&otvoreni_kir_.emplace(broj, std::move(*storno)).first->second);
    ++summary_.outgoing;
  }
  return cost;
}

int64_t godina::new_travel() {
  static constexpr std::string_view places[] = {"stručni skup, Zagreb",
                                                "županijsko stručno vijeće, Slatina",
                                                "seminar, Osijek",
                                                "natjecanje učenika, Bjelovar",
                                                "edukacija za računovođe, Zagreb",
                                                "sastanak u Ministarstvu, Zagreb",
                                                "terenska nastava, Pitomača",
                                                "stručno usavršavanje, Varaždin"};
  putni_nalog p;
  p.broj = static_cast<int>(++broj_putnog_);
  p.odrediste = std::string(places[r_.below(std::size(places))]);
  const int days = static_cast<int>(r_.between(1, 3));
  p.dnevnica = decimal(days == 1 ? 100 : 200 * (days - 1) + 100);
  p.prijevoz = lipa(r_.between(8000, 90000));
  if (days > 1) p.smjestaj = lipa(r_.between(35000, 60000) * (days - 1));
  putni_.push_back(std::move(p));
  // Its costs and the liability, then the payment.
  return (days > 1 ? 4 : 3) + 2;
}

int64_t godina::new_parent_payment(date d, std::vector<nalog>& danas) {
  static constexpr std::string_view classes[] = {"1.a", "1.b", "2.a", "2.b", "3.a", "3.b",
                                                 "4.a", "4.b", "5.a", "5.b", "6.a", "6.b",
                                                 "7.a", "7.b", "8.a", "8.b"};
  const uint64_t what = r_.below(10);
  const std::string razred(classes[r_.below(std::size(classes))]);
  nalog n{d, ++redni_, stavka_izvoda::roditelj, 0, {}, {}};
  if (what < 7) {
    n.broj = 0;
    n.iznos = lipa(r_.between(300, 900) * 50);
    n.tekst = "uplata roditelja za prehranu učenika " + razred + " razreda";
  } else if (what < 9) {
    n.broj = 1;
    n.iznos = lipa(r_.between(20, 50) * 1000);
    n.tekst = "uplata roditelja za produženi boravak, " + razred + " razred";
  } else {
    n.broj = 2;
    n.iznos = lipa(r_.between(10, 90) * 1000);
    n.tekst = "uplata roditelja za izlet, " + razred + " razred";
  }
  danas.push_back(std::move(n));
  return 2;
}

void godina::variable_business(date d, std::vector<nalog>& danas) {
  // Each kind of business earns its share of the day's postings and spends
  // it on whole documents; what a document overspends the next day repays.
  const int month = d.month() - 1;
  for (int t = 0; t < broj_vrsta; ++t) {
    const int64_t unit = 1000 * ukupna_tezina_[t];
    zaliha_[t] += varijabilno_ * udio[t] * (*tezine[t])[month];
    while (zaliha_[t] >= unit) {
      int64_t cost = 0;
      switch (t) {
        case nabava:
          cost = new_incoming(d);
          break;
        case prodaja:
          cost = new_outgoing(d);
          break;
        case uplate:
          cost = new_parent_payment(d, danas);
          break;
        case putni:
          cost = new_travel();
          break;
      }
      zaliha_[t] -= cost * unit;
    }
  }
}

status godina::finish() {
  // Invoices still open at the year's end, in book order.
  std::vector<const ulazni_racun*> incoming;
  for (const auto& [n, u] : otvoreni_kur_) incoming.push_back(&u);
  std::sort(incoming.begin(), incoming.end(),
            [](auto* a, auto* b) { return kljuc_kur(*a) < kljuc_kur(*b); });
  for (const ulazni_racun* u : incoming) {
    // Last year's open invoices are carried over by their number in book 1.
    if (u->knjiga != 1)
      return status(platform::error_kind::invalid_input,
                    "Ulazni račun " + std::to_string(u->brojkur) + " knjige " +
                        std::to_string(u->knjiga) + " ostao je neplaćen na kraju godine.");
    if (auto st = b_.write(*u); !st.ok()) return st;
  }
  summary_.incoming_open = incoming.size();
  std::vector<const izlazni_racun*> outgoing;
  for (const auto& [n, i] : otvoreni_kir_) outgoing.push_back(&i);
  std::sort(outgoing.begin(), outgoing.end(),
            [](auto* a, auto* b) { return kljuc_kir(*a) < kljuc_kir(*b); });
  for (const izlazni_racun* i : outgoing)
    if (auto st = b_.write(*i); !st.ok()) return st;
  // A reversed invoice and its storno are settled by each other.
  summary_.outgoing_open = static_cast<uint64_t>(std::count_if(
      outgoing.begin(), outgoing.end(), [](const izlazni_racun* i) { return !i->placeno1; }));
  // What the next year takes over.
  prijenos& kraj = summary_.kraj;
  for (const ulazni_racun* u : incoming) {
    kraj.kur.push_back(*u);
    kraj.skom_kur.push_back(u->dobavljac->skom);
  }
  for (const izlazni_racun* i : outgoing) {
    kraj.kir.push_back(*i);
    kraj.skom_kir.push_back(i->kupac->skom);
  }
  kraj.prosinac = prosla_placa_;
  return {};
}

void godina::carry_over(const prijenos& lani) {
  // The opening balance the program built is voucher 1 of kind 6.
  brojevi_[ostalo] = 1;
  prosla_placa_ = lani.prosinac;
  auto partner_of = [&](const std::string& skom) -> const partner* {
    for (const partner& p : partners_)
      if (p.skom == skom) return &p;
    return nullptr;
  };
  // Suppliers are paid around the due date, a few late into spring, one
  // in ten not at all this year; a customer now and then pays in two
  // instalments.
  for (size_t x = 0; x < lani.kur.size(); ++x) {
    ulazni_racun u = lani.kur[x];
    u.dobavljac = partner_of(lani.skom_kur[x]);
    if (!u.dobavljac) continue;
    const decimal open = u.svotaufa - u.placeno;
    if (!r_.chance(10) && open.sign() > 0) {
      date kada = std::max(u.valuta.plus_days(r_.between(-3, r_.chance(20) ? 90 : 10)),
                           pocetak().plus_days(5));
      kada = kada.year() == year_ ? cal_.radni_od(kada) : date();
      if (!kada.empty()) plan(kada, stavka_izvoda::dobavljac_lani, u.brojkur, open, {});
    }
    const int64_t broj = u.brojkur;
    prenesen_kur_.emplace(broj, std::move(u));
  }
  for (size_t x = 0; x < lani.kir.size(); ++x) {
    izlazni_racun i = lani.kir[x];
    i.kupac = partner_of(lani.skom_kir[x]);
    if (!i.kupac) continue;
    const decimal open = i.svotaifa - i.placeno;
    // A reversed invoice and its storno are settled by each other.
    if (!r_.chance(10) && open.sign() > 0 && !i.placeno1) {
      date kada = std::max(i.valuta.plus_days(r_.between(-5, 20)), pocetak().plus_days(5));
      kada = kada.year() == year_ ? cal_.radni_od(kada) : date();
      if (!kada.empty()) {
        if (r_.chance(30)) {
          const decimal prvi = (open * decimal::from_units(4, 1)).rounded(2);
          plan(kada, stavka_izvoda::kupac_lani, i.brojkir, prvi, {});
          const date drugi = cal_.radni_od(kada.plus_days(30));
          if (drugi.year() == year_) plan(drugi, stavka_izvoda::kupac_lani, i.brojkir, open - prvi, {});
        } else {
          plan(kada, stavka_izvoda::kupac_lani, i.brojkir, open, {});
        }
      }
    }
    const int64_t broj = i.brojkir;
    prenesen_kir_.emplace(broj, std::move(i));
  }
}

status godina::run() {
  if (o_.lani)
    carry_over(*o_.lani);
  else if (auto st = opening(); !st.ok())
    return st;
  plan_other_business();
  for (date d = pocetak(); d.year() == year_; d = d.plus_days(1)) {
    const int month = d.month();
    if (d.day() == 1) plan_month(month);
    if (auto st = other_business(d); !st.ok()) return st;
    std::vector<nalog> danas;
    if (cal_.radni(d)) variable_business(d, danas);
    const bool month_end = d.day() == date::days_in_month(year_, month);
    // Invoices are posted weekly, and at the end of each month.
    if (d.weekday() == 5 || month_end || serija_kur_.size() >= najvise_racuna) {
      if (auto st = flush_incoming(); !st.ok()) return st;
    }
    if (d.weekday() == 5 || month_end || serija_kir_.size() >= najvise_racuna) {
      if (auto st = flush_outgoing(); !st.ok()) return st;
    }
    if (d == cal_.zadnji_radni(month)) {
      if (auto st = salaries(month, d); !st.ok()) return st;
      if (auto st = travel_voucher(month, d); !st.ok()) return st;
      if (month == 12)
        if (auto st = depreciation(d); !st.ok()) return st;
    }
    if (cal_.radni(d))
      if (auto st = statements(d, danas); !st.ok()) return st;
  }
  if (auto st = flush_incoming(); !st.ok()) return st;
  if (auto st = flush_outgoing(); !st.ok()) return st;
  return finish();
}

}  // namespace demodata::detail

namespace demodata {

platform::result<year_summary> play_year(books& b, std::vector<partner>& partners, rng& r,
                                         code_source& codes, const year_options& o) {
  detail::godina g(b, partners, r, codes, o);
  if (auto st = g.run(); !st.ok()) return st;
  return g.summary();
}

}  // namespace demodata
