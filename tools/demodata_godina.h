// The state of a year being played (demodata_year.h), shared by the files
// that write its documents, its vouchers and its bank statements. Not for
// use outside the generator.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "demodata_books.h"
#include "demodata_calendar.h"
#include "demodata_chart.h"
#include "demodata_random.h"
#include "demodata_registers.h"
#include "demodata_year.h"
#include "invoices/books/kir.h"
#include "invoices/journal/noviizkur.h"
#include "ledger/imena_registara.h"

namespace demodata::detail {

using platform::date;
using platform::decimal;
using platform::status;

// Voucher kinds as the settings name them by default.
inline constexpr int izvodi = 1, ulazni = 3, izlazni = 4, place = 5, ostalo = 6, putni_nalozi = 9;

// Accounts the fixed vouchers use.
inline constexpr std::string_view banka = "11121", pretporez = "12421", obveza_pdv = "23921",
                                  kontinuirani = "19311", vlastiti_izvori = "91111";
inline constexpr std::string_view neto = "23111", porez = "23112", doprinosi_iz = "23113",
                                  zdravstveno = "23132", ostalo_zaposleni = "23121";

// Activity of the school month by month, in tenths: the summer holidays
// are quiet, parents pay nothing in July and August.
inline constexpr std::array<int, 12> opce = {8, 10, 10, 10, 10, 9, 3, 3, 11, 10, 10, 9};
inline constexpr std::array<int, 12> roditelji = {10, 10, 10, 9, 10, 6, 0, 0, 10, 10, 10, 8};
inline constexpr std::array<int, 12> putovanja = {6, 10, 10, 10, 10, 8, 2, 3, 10, 10, 10, 6};

// Shares of the variable postings in permille, by the kind of business.
enum vrsta_posla { nabava, prodaja, uplate, putni, broj_vrsta };
inline constexpr std::array<int64_t, broj_vrsta> udio = {500, 100, 280, 120};
inline constexpr std::array<const std::array<int, 12>*, broj_vrsta> tezine = {
    &opce, &opce, &roditelji, &putovanja};

// Staff by unit: monthly gross pay in lipa and the head count (for the
// holiday and Christmas bonuses).
inline constexpr std::array<int64_t, 5> bruto_lipa = {37200000, 5800000, 4900000, 3100000, 2600000};
inline constexpr std::array<int, 5> zaposleni = {38, 6, 5, 3, 3};

inline constexpr size_t najvise_racuna = 200;  // invoices per generated voucher
inline constexpr size_t najvise_stavki = 250;  // items per bank statement

inline std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
inline std::string razdoblje(int month, int year) {
  return two(month) + "/" + std::to_string(year);
}
inline std::string dmy(date d) { return d.to_string(); }
inline decimal lipa(int64_t n) { return decimal::from_units(n, 2); }
// v times a rate in hundredths of a percent (1650 is 16.5 %), to lipa.
inline decimal part(const decimal& v, int basis_points) {
  return (v * decimal::from_units(basis_points, 4)).rounded(2);
}
inline decimal share(const decimal& v, int permille) {
  return (v * decimal::from_units(permille, 3)).rounded(2);
}

// Something the bank statement of a day will carry.
enum class stavka_izvoda {
  dobavljac,
  kupac,
  roditelj,
  placa,
  ministarstvo,
  grad,
  pdv,
  putni_nalog,
  naknada,
  kamata,
  // Last year's invoices, open at its end: paid or collected by their
  // link carried into this year.
  dobavljac_lani,
  kupac_lani,
  // Any other receipt or payment: the bank's line and the lines it carries.
  ostalo
};

// A line a bank statement item or a voucher of the year's other business
// carries besides the bank's.
struct redak {
  std::string_view racun;
  decimal duguje, potrazuje;
  int jedinica = -1;
  std::string_view pozicija = {};
};

struct nalog {
  date kada;
  uint64_t redni = 0;  // keeps items of one day in the order they were planned
  stavka_izvoda vrsta = stavka_izvoda::naknada;
  int64_t broj = 0;  // invoice number or month
  decimal iznos;
  std::string tekst;
  // ostalo: the bank's line is a receipt when `broj` is 1, else a payment;
  // these lines balance it.
  std::vector<redak> retci;
  bool operator>(const nalog& o) const { return kada != o.kada ? kada > o.kada : redni > o.redni; }
};

// A voucher of the year's other business (kind 6) due on its day.
struct knjizenje {
  date kada;
  std::string imetem, napomena;
  std::vector<redak> retci;
};

struct putni_nalog {
  int broj = 0;
  std::string odrediste;
  decimal dnevnica, prijevoz, smjestaj;
  decimal ukupno() const { return dnevnica + prijevoz + smjestaj; }
};

class godina {
 public:
  godina(books& b, std::vector<partner>& partners, rng& r, code_source& codes,
         const year_options& o);

  status run();
  year_summary summary() const { return summary_; }

 private:
  date pocetak() const { return *date::from_ymd(year_, 1, 1); }
  const konto* k(std::string_view racun) const { return find_konto(racun); }
  stavka line(std::string_view racun, date d, std::string naziv, std::string napomena) const {
    stavka s;
    s.racun = k(racun);
    s.datum = d;
    s.naziv = std::move(naziv);
    s.napomena = std::move(napomena);
    return s;
  }
  temeljnica voucher(int vrsta, date d, std::string imetem) {
    temeljnica t;
    t.codedok = codes_.short_code();
    t.brojtem = ++brojevi_[static_cast<size_t>(vrsta)];
    t.datumtem = d;
    t.imetem = std::move(imetem);
    t.vrstatem = vrsta;
    return t;
  }
  void plan(date kada, stavka_izvoda vrsta, int64_t broj, decimal iznos, std::string tekst,
            std::vector<redak> retci = {}) {
    nalozi_.push({kada, ++redni_, vrsta, broj, iznos, std::move(tekst), std::move(retci)});
  }
  status write(const temeljnica& t) {
    if (auto st = b_.write(t); !st.ok()) return st;
    if (o_.progress && b_.postings() >= sljedeci_izvjestaj_) {
      o_.progress(b_.postings(), o_.postings);
      sljedeci_izvjestaj_ = b_.postings() + 100000;
    }
    return {};
  }
  int gradevina() { return static_cast<int>(r_.chance(70) ? 0 : 1 + r_.below(2)); }

  status opening();
  // Last year's open invoices taken over, their payments planned.
  void carry_over(const prijenos& lani);
  status pay_last_years(const nalog& n, temeljnica& t, const std::string& naziv, date d);
  void plan_month(int month);
  void variable_business(date d, std::vector<nalog>& danas);
  // Each makes one document and returns the postings it will make this
  // year, its payment included.
  int64_t new_incoming(date d);
  int64_t new_outgoing(date d);
  int64_t new_parent_payment(date d, std::vector<nalog>& danas);
  int64_t new_travel();
  status flush_incoming();
  status flush_outgoing();
  // The rows the program's voucher from invoices writes for an invoice,
  // as the generator's posting lines, appended to `t`. Errors as the
  // voucher refuses: a setting it needs is empty, the rows do not balance.
  static invoices::kur kur_of(const ulazni_racun& u);
  // The outgoing invoice as the book holds it, its one line the sale.
  static invoices::kir kir_of(const izlazni_racun& i);
  status post_incoming(const ulazni_racun& u, temeljnica& t, int64_t& rb);
  status post_outgoing(const izlazni_racun& i, temeljnica& t, int64_t& rb);
  void add_rows(const std::vector<ledger::redak_izrade>& retci, const partner* p,
                const std::string& brfakture, temeljnica& t);
  status salaries(int month, date d);
  status travel_voucher(int month, date d);
  status depreciation(date d);
  // The business of the year besides invoices, pupils and salaries: the
  // founder's loan, the energy renovation, the EU project, refunds, gifts
  // and the like, planned once the year is open and written on their days.
  void plan_other_business();
  status other_business(date d);
  status statements(date d, std::vector<nalog>& items);
  status pay(const nalog& n, temeljnica& t, const std::string& naziv, date d);
  status finish();
  placa pay_run();

  books& b_;
  std::vector<partner>& partners_;
  rng& r_;
  code_source& codes_;
  const year_options& o_;
  const int year_;
  // The voucher functions read names through the registers of a workspace;
  // this one opens none, the generator names units and partners itself.
  app::workspace ws_;
  ledger::imena_registara imena_;
  size_t najmanje_ = 0;  // the shortest account the vouchers post on
  kalendar cal_;
  year_summary summary_;

  // Partners by the kind of purchase or sale, as indexes into partners_.
  std::vector<std::vector<size_t>> dobavljaci_, kupci_;
  std::array<int64_t, 21> brojevi_{};  // last voucher number by kind
  int64_t brojkur_ = 0, brojkir_ = 0, broj_putnog_ = 0;
  int64_t brojkur2_ = 0;  // incoming book 2 is numbered apart
  std::vector<bool> kupljeno_ = std::vector<bool>(vrste_nabave().size());  // kinds bought
  bool odobreno_ = false;  // a supplier's credit note was booked this year
  // The key an incoming invoice is held and paid under, as kljuc_kir.
  static int64_t kljuc_kur(const ulazni_racun& u) {
    return u.knjiga == 1 ? u.brojkur : u.brojkur + 1'000'000'000;
  }
  int64_t brojkir2_ = 0;  // outgoing book 2 is numbered apart
  // The key an outgoing invoice is held and paid under: its number in
  // book 1, above every number of book 1 in book 2.
  static int64_t kljuc_kir(const izlazni_racun& i) {
    return i.knjiga == 1 ? i.brojkir : i.brojkir + 1'000'000'000;
  }
  int64_t varijabilno_ = 0, mjerilo_ = 1;
  std::array<int64_t, broj_vrsta> ukupna_tezina_{}, zaliha_{};
  uint64_t sljedeci_izvjestaj_ = 100000;

  std::unordered_map<int64_t, ulazni_racun> otvoreni_kur_;
  std::unordered_map<int64_t, izlazni_racun> otvoreni_kir_;
  // Last year's open invoices, by their number in last year's book.
  std::unordered_map<int64_t, ulazni_racun> prenesen_kur_;
  std::unordered_map<int64_t, izlazni_racun> prenesen_kir_;
  // Invoices waiting for their voucher; the maps' elements stay in place
  // until the invoice is paid, which is after it is posted.
  std::vector<ulazni_racun*> serija_kur_;
  std::vector<izlazni_racun*> serija_kir_;
  std::vector<putni_nalog> putni_;
  std::vector<knjizenje> ostala_;  // by date
  std::priority_queue<nalog, std::vector<nalog>, std::greater<nalog>> nalozi_;
  uint64_t redni_ = 0;

  placa prosla_placa_;  // accrued last month, expensed and paid this month
  std::array<decimal, 13> pdv_izlazni_{}, pdv_ulazni_{}, placeno_dobavljacima_{};
  decimal pretporez_saldo_;
  int64_t stavki_izvoda_ = 0;  // items on statements this month (bank charges)
};

}  // namespace demodata::detail
