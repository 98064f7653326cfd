// The bank statements: every payment and receipt of the year, each with
// its line on the bank account, whose sums are the statement's totals.
#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "demodata_godina.h"
#include "data/veza_racuna.h"
#include "invoices/paying/placanje_ufa.h"

namespace demodata::detail {

using platform::error_kind;

// One item of a bank statement: its lines, the bank account's among them.
status godina::pay(const nalog& n, temeljnica& t, const std::string& naziv, date d) {
  // The bank account's own line, and the one place in this function that adds to the voucher's
  // totals: money in is a debit, money out a credit. Lines made by `plain` or in the loops below
  // leave tduguje and tpotrazuje alone, so the totals show what moved on the bank account, not the
  // sum of the lines.
  auto bank = [&](const decimal& in, const decimal& out, const std::string& napomena) {
    stavka s = line(banka, d, naziv, napomena);
    s.duguje = in;
    s.potrazuje = out;
    t.tduguje += in;
    t.tpotrazuje += out;
    t.stavke.push_back(std::move(s));
  };
  auto plain = [&](std::string_view racun, const decimal& dug, const decimal& pot,
                   const std::string& napomena, int jedinica = -1, std::string_view poz = {}) {
    stavka s = line(racun, d, naziv, napomena);
    s.duguje = dug;
    s.potrazuje = pot;
    s.jedinica = jedinica;
    s.pozicija = poz;
    t.stavke.push_back(std::move(s));
  };
  const decimal zero;
  switch (n.vrsta) {
    case stavka_izvoda::dobavljac: {
      // n.broj is the key of an open invoice. An entry with an empty codedok has not been posted
      // yet, and one paid in full has been erased, so a payment that comes too early and one too
      // many both end in this error.
      auto it = otvoreni_kur_.find(n.broj);
      if (it == otvoreni_kur_.end() || it->second.codedok.empty())
        return status(error_kind::invalid_input,
                      "Plaćanje ulaznog računa " + std::to_string(n.broj) + " prije knjiženja.");
      // A reference into the map, good until the erase below: the invoice has to be written before
      // its entry goes.
      ulazni_racun& u = it->second;
      const std::string napomena = "plaćanje ura " + std::to_string(u.brojkur) + " - " +
                                   std::string(u.dobavljac->komitent) + ", račun " + u.brojufa;
      // The payment spread over the invoice's lines as the program's
      // payment of incoming invoices spreads it: one debit per line, under
      // the line's unit and position. An instalment is of an invoice of
      // one line, which takes it whole.
      const invoices::kur z = kur_of(u);
      decimal spread;
      for (const invoices::udio_linije& p : invoices::raspodjela_placanja(z, n.iznos)) {
        const linija_ulaza& l = u.linije[p.linija];
        stavka s = line(l.racunp->racun, d, naziv, u.napomena);
        s.komitent = u.dobavljac;
        s.jedinica = l.jedinica;
        s.pozicija = l.pozicija;
        s.duguje = p.iznos;
        s.vrstakur = u.knjiga;
        s.ufaifa = u.brojkur;
        s.codekur = u.codekur;
        s.brfakture = u.brojufa;
        t.stavke.push_back(std::move(s));
        spread += p.iznos;
      }
      // The shares must add up exactly to the amount, or the lines would not balance the bank
      // line, and the instalments together must not exceed the invoice. The lines pushed so far
      // are dropped with the voucher, which `statements` does not write after an error.
      if (spread != n.iznos || u.placeno + n.iznos > u.svotaufa)
        return status(
            error_kind::invalid_input,
            "Plaćanje ulaznog računa " + std::to_string(n.broj) + " ne pokriva njegove retke.");
      bank(zero, n.iznos, napomena);
      // Summed by month of payment, 1 to 12: the founder's money of the following month (case
      // grad) is worked out from it.
      placeno_dobavljacima_[static_cast<size_t>(d.month())] += n.iznos;
      // For an invoice of 100.00 paid as 40.00 and 60.00, the first instalment leaves placeno at
      // 40.00 and the entry in the map; the second brings it to 100.00 and the record is written.
      // So placdok and placdat name the statement of the last instalment.
      u.placeno += n.iznos;
      u.placdok = naziv;
      u.placdat = d;
      // Paid in part, it waits for the rest (or the year's end).
      if (u.placeno != u.svotaufa) return {};
      if (auto st = b_.write(u); !st.ok()) return st;
      otvoreni_kur_.erase(it);
      return {};
    }
    case stavka_izvoda::kupac: {
      auto it = otvoreni_kir_.find(n.broj);
      if (it == otvoreni_kir_.end() || it->second.codedok.empty())
        return status(error_kind::invalid_input,
                      "Naplata izlaznog računa " + std::to_string(n.broj) + " prije knjiženja.");
      izlazni_racun& i = it->second;
      const std::string napomena =
          "uplata za ira " + std::to_string(i.brojkir) + " - " + std::string(i.kupac->komitent);
      bank(n.iznos, zero, napomena);
      // The receipt as the program's payment of outgoing invoices from a
      // voucher writes it: the claim closed, the accrued revenue become
      // revenue, net of the VAT.
      const invoices::kir z = kir_of(i);
      int64_t rb = 0;
      decimal erbe;
      for (const invoices::stavka_primitka& x :
           invoices::stavke_primitka(z, n.iznos, rb, erbe)) {
        stavka s = line(x.racun, d, naziv, napomena);
        s.duguje = x.duguje;
        s.potrazuje = x.potrazuje;
        s.vrstakur = i.knjiga;
        s.ifaufa = i.brojkir;
        s.codekir = i.codekir;
        s.brfakture = i.brojifa;
        // The partner goes just on the lines that stavke_primitka flags, so that the claim closes
        // partner by partner.
        if (x.kupac) s.komitent = i.kupac;
        s.jedinica = i.vrsta->jedinica;
        s.pozicija = i.vrsta->pozicija;
        t.stavke.push_back(std::move(s));
      }
      // The same rule as for suppliers: written and erased once the receipts reach svotaifa.
      i.placeno += n.iznos;
      i.placdok = naziv;
      i.placdat = d;
      // Paid in part, it waits for the rest (or the year's end).
      if (i.placeno != i.svotaifa) return {};
      if (auto st = b_.write(i); !st.ok()) return st;
      otvoreni_kir_.erase(it);
      return {};
    }
    case stavka_izvoda::ministarstvo:
      bank(n.iznos, zero, n.tekst);
      plain("63612", zero, n.iznos, n.tekst, maticna, "1");
      return {};
    case stavka_izvoda::placa: {
      const std::string napomena = "isplata plaće i obveza iz plaće";
      // The amounts come from prosla_placa_ and n.iznos is not read, so the payroll must have been
      // stored there before this item falls due. Each part that is not zero gets its own pair of
      // lines, a debit that closes the liability and a bank line. With all parts zero the item
      // adds nothing.
      const std::pair<std::string_view, decimal> parts[] = {
          {neto, prosla_placa_.neto},
          {porez, prosla_placa_.porez},
          {doprinosi_iz, prosla_placa_.mio},
          {zdravstveno, prosla_placa_.zdravstveno},
          {ostalo_zaposleni, prosla_placa_.ostalo}};
      for (const auto& [racun, iznos] : parts) {
        if (iznos.is_zero()) continue;
        plain(racun, iznos, zero, napomena);
        bank(zero, iznos, napomena);
      }
      return {};
    }
    case stavka_izvoda::grad: {
      // The founder covers last month's running costs, rounded up to
      // thousands.
      const size_t m = static_cast<size_t>(n.broj);
      // n.broj is the month of the grant. January has no earlier month in this year's sums, so it
      // starts from a fixed amount scaled to the size of the data set.
      decimal iznos = m > 1 ? placeno_dobavljacima_[m - 1] : decimal(40000 * mjerilo_);
      // Whole thousands plus one: 12345.67 rounds to 12346, divides to 12 and gives 13000. An
      // exact 12000 also gives 13000 and zero gives 1000, so the receipt is never zero.
      iznos = decimal::from_units((iznos.rounded(0).units() / 1000 + 1) * 1000, 0);
      bank(iznos, zero, n.tekst);
      // A fifth of it is for the two area schools, half each.
      const decimal podrucne = share(iznos, 200), prva = share(podrucne, 500);
      plain("67111", zero, iznos - podrucne, n.tekst, maticna, "2");
      plain("67111", zero, prva, n.tekst, 1, "2");
      plain("67111", zero, podrucne - prva, n.tekst, 2, "2");
      return {};
    }
    case stavka_izvoda::pdv: {
      const size_t m = static_cast<size_t>(n.broj);
      const decimal out = pdv_izlazni_[m];
      // Input VAT is carried from month to month in this balance. It is added before the early
      // return, so that a month without output VAT keeps its deduction for later; each month must
      // come through here once, or its input VAT would count twice.
      pretporez_saldo_ += pdv_ulazni_[m];
      if (out.is_zero()) return {};
      // With 500 of output VAT and a balance of 350, 350 is settled and 150 leaves the bank. With
      // 200 against 350, 200 is settled, 150 stays in the balance and there is no bank line.
      const decimal settled = std::min(out, pretporez_saldo_);
      pretporez_saldo_ -= settled;
      plain(obveza_pdv, out, zero, n.tekst);
      if (!settled.is_zero()) plain(pretporez, zero, settled, n.tekst);
      if (out - settled > zero) bank(zero, out - settled, n.tekst);
      return {};
    }
    case stavka_izvoda::putni_nalog:
      plain("23211", n.iznos, zero, n.tekst);
      bank(zero, n.iznos, n.tekst);
      return {};
    case stavka_izvoda::naknada: {
      // A fixed 5000 lipa and 40 for each item since the last fee: 120 items make 9800 lipa. The
      // counter then starts again from zero.
      const decimal iznos = lipa(5000 + 40 * stavki_izvoda_);
      stavki_izvoda_ = 0;
      plain("34312", iznos, zero, n.tekst, maticna, "2");
      bank(zero, iznos, n.tekst);
      return {};
    }
    case stavka_izvoda::roditelj: {
      // Meals, day care or an outing.
      static constexpr std::tuple<std::string_view, int, std::string_view> kinds[] = {
          {"652641", kuhinja, "5"}, {"652642", boravak, "6"}, {"652643", maticna, "11"}};
      // n.broj is a position in `kinds` here, not an invoice number, and must be 0, 1 or 2.
      const auto& [racun, jedinica, poz] = kinds[static_cast<size_t>(n.broj)];
      bank(n.iznos, zero, n.tekst);
      plain(racun, zero, n.iznos, n.tekst, jedinica, poz);
      return {};
    }
    case stavka_izvoda::kamata:
      bank(n.iznos, zero, n.tekst);
      plain("64132", zero, n.iznos, n.tekst, maticna, "12");
      return {};
    case stavka_izvoda::dobavljac_lani:
    case stavka_izvoda::kupac_lani:
      return pay_last_years(n, t, naziv, d);
    case stavka_izvoda::ostalo: {
      // n.broj gives the direction: 1 is a receipt, any other number a payment.
      const bool primitak = n.broj == 1;
      bank(primitak ? n.iznos : zero, primitak ? zero : n.iznos, n.tekst);
      // The running balance starts with the bank line, debit less credit, and each line of the
      // item is added to it. A payment of 100 starts at -100, and a debit of 100 brings it to
      // zero; anything left over is refused.
      decimal saldo = primitak ? n.iznos : -n.iznos;
      for (const redak& r : n.retci) {
        if (!k(r.racun))
          return status(error_kind::invalid_input, "Nema računa " + std::string(r.racun) + ".");
        plain(r.racun, r.duguje, r.potrazuje, n.tekst, r.jedinica, r.pozicija);
        saldo += r.duguje - r.potrazuje;
      }
      if (!saldo.is_zero())
        return status(error_kind::invalid_input, "Stavka izvoda „" + n.tekst + "“ nije uravnotežena.");
      return {};
    }
  }
  return {};
}

// A payment or receipt of last year's invoice: the same lines as this
// year's, linked by the number the opening carried it under.
status godina::pay_last_years(const nalog& n, temeljnica& t, const std::string& naziv, date d) {
  const int64_t veza = data::prenesena_veza(year_, n.broj);
  // The bank line is begun here, gets its note and amount in the branch that applies, and is
  // pushed last, after the lines that balance it.
  stavka b = line(banka, d, naziv, {});
  if (n.vrsta == stavka_izvoda::dobavljac_lani) {
    auto it = prenesen_kur_.find(n.broj);
    if (it == prenesen_kur_.end())
      return status(error_kind::invalid_input,
                    "Plaćanje lanjskog ulaznog računa " + std::to_string(n.broj) + " bez računa.");
    // Last year's invoice is just read: unlike this year's, its placeno does not grow, its record
    // is not written again and its entry stays in the map.
    const ulazni_racun& u = it->second;
    b.napomena = "plaćanje lanjske ura " + std::to_string(u.brojkur) + " - " +
                 std::string(u.dobavljac->komitent) + ", račun " + u.brojufa;
    const invoices::kur z = kur_of(u);
    decimal spread;
    for (const invoices::udio_linije& p : invoices::raspodjela_placanja(z, n.iznos)) {
      const linija_ulaza& l = u.linije[p.linija];
      stavka s = line(l.racunp->racun, d, naziv, u.napomena);
      s.komitent = u.dobavljac;
      s.jedinica = l.jedinica;
      s.pozicija = l.pozicija;
      s.duguje = p.iznos;
      s.vrstakur = 1;
      s.ufaifa = veza;
      s.brfakture = u.brojufa;
      t.stavke.push_back(std::move(s));
      spread += p.iznos;
    }
    if (spread != n.iznos)
      return status(error_kind::invalid_input, "Plaćanje lanjskog ulaznog računa " +
                                                   std::to_string(n.broj) +
                                                   " ne pokriva njegove retke.");
    b.potrazuje = n.iznos;
    // Paid this year, so it counts towards the founder's money of the next month too.
    placeno_dobavljacima_[static_cast<size_t>(d.month())] += n.iznos;
  } else {
    auto it = prenesen_kir_.find(n.broj);
    if (it == prenesen_kir_.end())
      return status(error_kind::invalid_input,
                    "Naplata lanjskog izlaznog računa " + std::to_string(n.broj) + " bez računa.");
    const izlazni_racun& i = it->second;
    b.napomena =
        "uplata za lanjsku ira " + std::to_string(i.brojkir) + " - " + std::string(i.kupac->komitent);
    const invoices::kir z = kir_of(i);
    int64_t rb = 0;
    decimal erbe;
    for (const invoices::stavka_primitka& x : invoices::stavke_primitka(z, n.iznos, rb, erbe)) {
      stavka s = line(x.racun, d, naziv, b.napomena);
      s.duguje = x.duguje;
      s.potrazuje = x.potrazuje;
      s.vrstakur = 1;
      s.ifaufa = veza;
      s.brfakture = i.brojifa;
      if (x.kupac) s.komitent = i.kupac;
      s.jedinica = i.vrsta->jedinica;
      s.pozicija = i.vrsta->pozicija;
      t.stavke.push_back(std::move(s));
    }
    b.duguje = n.iznos;
  }
  t.tduguje += b.duguje;
  t.tpotrazuje += b.potrazuje;
  t.stavke.push_back(std::move(b));
  return {};
}

status godina::statements(date d, std::vector<nalog>& items) {
  // The queue must yield its earliest item first, since the loop stops at the first one due after
  // d. What is due joins the items the caller has already put in the list.
  while (!nalozi_.empty() && nalozi_.top().kada <= d) {
    items.push_back(nalozi_.top());
    nalozi_.pop();
  }
  // Stable, so that items with the same redni keep the order in which they came.
  std::stable_sort(items.begin(), items.end(),
                   [](const nalog& a, const nalog& b) { return a.redni < b.redni; });
  // A day with more than najvise_stavki items gets several statements: if the limit were 20, 45
  // items would make three, of 20, 20 and 5.
  for (size_t from = 0; from < items.size(); from += najvise_stavki) {
    const size_t to = std::min(items.size(), from + najvise_stavki);
    temeljnica t = voucher(izvodi, d, {});
    t.imetem = "izvod " + std::to_string(t.brojtem) + " od " + dmy(d);
    // The name without the date goes on the lines and into the invoices' placdok; imetem carries
    // the date as well.
    const std::string naziv = "izvod " + std::to_string(t.brojtem);
    for (size_t x = from; x < to; ++x) {
      const nalog& n = items[x];
      if (auto st = pay(n, t, naziv, d); !st.ok()) return st;
    }
    // Counted after the items are posted, so a bank fee in this statement covers the items of
    // earlier statements, and those beside it fall to the next fee.
    stavki_izvoda_ += static_cast<int64_t>(to - from);
    if (t.stavke.empty()) {
      // Items can leave no lines, such as the VAT of a month without output VAT. The number taken
      // by `voucher` is then given back, so that the statements are numbered without a gap.
      --brojevi_[izvodi];
      continue;
    }
    if (auto st = write(t); !st.ok()) return st;
  }
  return {};
}

}  // namespace demodata::detail
