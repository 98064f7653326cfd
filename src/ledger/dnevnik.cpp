#include "ledger/dnevnik.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "app/texts.h"
#include "ledger/imena_registara.h"
#include "ledger/ispis_temeljnice.h"
#include "ledger/support.h"
#include "ledger/text_pool.h"
#include "ledger/tem.h"
#include "platform/codepage.h"
#include "platform/dbf/table.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::html_cell;
using platform::result;
using platform::status;

namespace {

// Count and sums of a code in units of the amount fields' decimals, with
// the values stored in another form kept exactly beside them.
struct raw_totals {
  int64_t count = 0;
  __int128 debit = 0, credit = 0;
  decimal odd_debit, odd_credit;
};

}  // namespace

struct dnevnik::spremiste {
  struct zapis {
    uint32_t recno = 0;
    platform::date datum;
    uint32_t kod = 0, racun = 0, soje = 0, skom = 0, pozicija = 0;
    uint32_t naziv = 0, napomena = 0;  // offsets into `tekst`
    uint16_t naziv_len = 0, napomena_len = 0;
    bool neobican = false;  // amounts in `neobicni`
    int64_t duguje = 0, potrazuje = 0;
  };

  explicit spremiste(const platform::codepage& p)
      : page(&p), kodovi(p), racuni(p), jedinice(p), komitenti(p), pozicije(p) {}

  const platform::codepage* page;
  int decimals = 2;
  std::vector<zapis> zapisi;
  std::string tekst;
  text_pool kodovi, racuni, jedinice, komitenti, pozicije;
  std::vector<std::string> oznake;            // by code id; filled where a table shows them
  std::vector<std::string> imena_komitenata;  // by partner id
  std::unordered_map<uint32_t, std::pair<decimal, decimal>> neobicni;  // by record number

  decimal amount(int64_t units) const { return decimal::from_units(units, decimals); }
};

dnevnik::dnevnik() = default;
dnevnik::~dnevnik() = default;
dnevnik::dnevnik(dnevnik&&) noexcept = default;
dnevnik& dnevnik::operator=(dnevnik&&) noexcept = default;

size_t dnevnik::broj_stavki() const { return s_ ? s_->zapisi.size() : 0; }

stavka_dnevnika dnevnik::stavka(uint32_t i) const {
  stavka_dnevnika out;
  stavka(i, out);
  return out;
}

void dnevnik::stavka(uint32_t i, stavka_dnevnika& out) const {
  const spremiste& s = *s_;
  const spremiste::zapis& z = s.zapisi[i];
  if (z.kod < s.oznake.size())
    out.temeljnica = s.oznake[z.kod];
  else
    out.temeljnica.clear();
  out.datum = z.datum;
  out.racun = s.racuni.text(z.racun);
  out.soje = s.jedinice.text(z.soje);
  out.skom = s.komitenti.text(z.skom);
  out.komitent = s.imena_komitenata[z.skom];
  to_utf8_into(*s.page, std::string_view(s.tekst).substr(z.naziv, z.naziv_len), out.naziv);
  to_utf8_into(*s.page, std::string_view(s.tekst).substr(z.napomena, z.napomena_len), out.napomena);
  out.pozicija = s.pozicije.text(z.pozicija);
  if (z.neobican) {
    const auto& exact = s.neobicni.at(z.recno);
    out.duguje = exact.first;
    out.potrazuje = exact.second;
  } else {
    out.duguje = s.amount(z.duguje);
    out.potrazuje = s.amount(z.potrazuje);
  }
}

opcije_dnevnika opcije_dnevnika_iz(const settings::record& s) {
  opcije_dnevnika o;
  o.kordatod = s.kordatod;
  o.kordatdo = s.kordatdo;
  o.kordnbd = static_cast<int>(detail::whole(s.kordnbd));
  o.kordnrazdv = s.kordnrazdv;
  o.kordnrekap = s.kordnrekap;
  o.kordnrazdvtem = s.kordnrazdvtem;
  return o;
}

platform::date pocetak_dnevnika(platform::date kordatod) {
  return kordatod.empty() ? *platform::date::from_ymd(1001, 1, 1) : kordatod;
}

platform::date kraj_dnevnika(platform::date kordatdo) {
  return kordatdo.empty() ? *platform::date::from_ymd(9009, 12, 31) : kordatdo;
}

// Builds a journal: the passes over the tables, then the plan of blocks.
class izrada_dnevnika {
 public:
  izrada_dnevnika(app::workspace& ws, const opcije_dnevnika& o) : ws_(ws), o_(o) {}

  result<dnevnik> run();

 private:
  using zapis = dnevnik::spremiste::zapis;

  status read_postings(dbf::table& t);
  status read_vouchers(dbf::table& t);
  void sort_by_date();
  void order_vouchers();
  void bucket_by_code();
  void plan();
  void plan_by_vouchers();
  void plan_by_kinds();
  void plan_plain();
  void add_kind_heading(int64_t vrsta);
  void add_recapitulation(const std::vector<uint32_t>& vouchers, bool r2);
  std::vector<int64_t> kinds() const;
  std::vector<uint32_t> vouchers_of_kind(int64_t vrsta) const;
  zbroj totals_of(const std::vector<uint32_t>& rows) const;
  zbroj totals_of_code(uint32_t kod) const;
  void fill_names(bool labels);

  app::workspace& ws_;
  opcije_dnevnika o_;
  dnevnik d_;
  dnevnik::spremiste* s_ = nullptr;
  std::vector<raw_totals> by_code_;              // every posting, whatever its date
  std::vector<uint32_t> voucher_code_;           // code id of each voucher
  std::vector<uint32_t> period_;                 // vouchers of the period in the order of kordnbd
  std::vector<uint32_t> bucket_start_, bucket_;  // period postings by code, in date order
};

result<dnevnik> izrada_dnevnika::run() {
  d_.opcije_ = o_;
  d_.od_ = pocetak_dnevnika(o_.kordatod);
  d_.do__ = kraj_dnevnika(o_.kordatdo);
  d_.naslov_ = "Dnevnik knjiženja " + datum_ispisa(o_.kordatod) + " - " + datum_ispisa(o_.kordatdo);
  auto promet = detail::open_table(ws_, "promet");
  if (!promet) return promet.error();
  auto tem = detail::open_table(ws_, "tem");
  if (!tem) return tem.error();
  d_.s_ = std::make_unique<dnevnik::spremiste>((*promet)->fields().page());
  s_ = d_.s_.get();
  ws_.procedura = "DNEVNIK.ispis.2.";
  if (auto st = read_postings(**promet); !st.ok()) return st;
  if (auto st = read_vouchers(**tem); !st.ok()) return st;
  ws_.procedura = "DNEVNIK.ispis.3.";
  sort_by_date();
  order_vouchers();
  bucket_by_code();
  plan();
  return std::move(d_);
}

status izrada_dnevnika::read_postings(dbf::table& t) {
  const auto& l = t.fields();
  const int codedok = l.find("codedok"), datum = l.find("datum"), racun = l.find("racun"),
            soje = l.find("soje"), skom = l.find("skom"), naziv = l.find("naziv"),
            napomena = l.find("napomena"), pozicija = l.find("pozicija"), duguje = l.find("duguje"),
            potrazuje = l.find("potrazuje");
  for (int f : {codedok, datum, racun, soje, skom, naziv, napomena, pozicija, duguje, potrazuje})
    if (f < 0)
      return status(platform::error_kind::damaged, "Tablica promet nema sva polja dnevnika.",
                    t.path());
  s_->decimals = l[duguje].decimals;
  if (l[potrazuje].decimals != s_->decimals)
    return status(platform::error_kind::damaged,
                  "Polja duguje i potrazuje tablice promet nemaju isti broj decimala.", t.path());
  // The period as stored bytes: a date field holds "yyyymmdd".
  const std::string from = d_.od_.dtos(), to = d_.do__.dtos();
  const int length = t.record_length();
  s_->zapisi.reserve(t.count());
  return t.scan_blocks([&](const char* recs, uint32_t first, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      dbf::record_view r(&l, recs + static_cast<size_t>(i) * length, first + i);
      if (r.deleted()) continue;
      const uint32_t kod = s_->kodovi.id(trimmed_field(r.raw(codedok)));
      if (kod >= by_code_.size()) by_code_.resize(kod + 1);
      raw_totals& tot = by_code_[kod];
      ++tot.count;
      int64_t d = 0, p = 0;
      const bool plain = r.units(duguje, d) && r.units(potrazuje, p);
      if (plain) {
        tot.debit += d;
        tot.credit += p;
      } else {
        tot.odd_debit += r.number(duguje);
        tot.odd_credit += r.number(potrazuje);
      }
      std::string_view day = r.raw(datum);
      if (!day.empty() && (day[0] == ' ' || day[0] == '\0')) {
        ++d_.bez_datuma_.stavki;
        d_.bez_datuma_.duguje += r.number(duguje);
        d_.bez_datuma_.potrazuje += r.number(potrazuje);
        continue;
      }
      if (day < from || day > to) continue;
      zapis z;
      z.recno = r.recno();
      z.datum = r.day(datum);
      if (z.datum.empty()) continue;
      z.kod = kod;
      z.racun = s_->racuni.id(trimmed_field(r.raw(racun)));
      z.soje = s_->jedinice.id(trimmed_field(r.raw(soje)));
      z.skom = s_->komitenti.id(trimmed_field(r.raw(skom)));
      z.pozicija = s_->pozicije.id(trimmed_field(r.raw(pozicija)));
      std::string_view a = trimmed_field(r.raw(naziv)), b = trimmed_field(r.raw(napomena));
      z.naziv = static_cast<uint32_t>(s_->tekst.size());
      z.naziv_len = static_cast<uint16_t>(a.size());
      s_->tekst.append(a);
      z.napomena = static_cast<uint32_t>(s_->tekst.size());
      z.napomena_len = static_cast<uint16_t>(b.size());
      s_->tekst.append(b);
      if (plain) {
        z.duguje = d;
        z.potrazuje = p;
      } else {
        z.neobican = true;
        s_->neobicni[z.recno] = {r.number(duguje), r.number(potrazuje)};
      }
      s_->zapisi.push_back(z);
    }
    return true;
  });
}

status izrada_dnevnika::read_vouchers(dbf::table& t) {
  const auto& l = t.fields();
  const int codedok = l.find("codedok"), brojtem = l.find("brojtem"), datumtem = l.find("datumtem"),
            imetem = l.find("imetem"), vrstatem = l.find("vrstatem");
  if (codedok < 0 || brojtem < 0 || datumtem < 0 || imetem < 0 || vrstatem < 0)
    return status(platform::error_kind::damaged, "Tablica tem nema sva polja dnevnika.", t.path());
  return t.scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    temeljnica_dnevnika v;
    v.recno = r.recno();
    v.codedok = r.text(codedok);
    v.brojtem = detail::whole(r.number(brojtem));
    v.datumtem = r.day(datumtem);
    v.imetem = r.text(imetem);
    v.vrstatem = detail::whole(r.number(vrstatem));
    const uint32_t kod = s_->kodovi.id(trimmed_field(r.raw(codedok)));
    if (kod >= by_code_.size()) by_code_.resize(kod + 1);
    v.sve = totals_of_code(kod);
    d_.temeljnice_.push_back(std::move(v));
    voucher_code_.push_back(kod);
    return true;
  });
}

zbroj izrada_dnevnika::totals_of_code(uint32_t kod) const {
  zbroj z;
  if (kod >= by_code_.size()) return z;
  const raw_totals& t = by_code_[kod];
  z.stavki = t.count;
  z.duguje = decimal::from_units(t.debit, s_->decimals) + t.odd_debit;
  z.potrazuje = decimal::from_units(t.credit, s_->decimals) + t.odd_credit;
  return z;
}

void izrada_dnevnika::sort_by_date() {
  // The postings were read in record order: a key of the date and the place
  // keeps one day's postings so.
  auto& z = s_->zapisi;
  std::vector<uint64_t> keys(z.size());
  for (size_t i = 0; i < z.size(); ++i)
    keys[i] = (static_cast<uint64_t>(static_cast<uint32_t>(z[i].datum.julian())) << 32) | i;
  std::sort(keys.begin(), keys.end());
  std::vector<zapis> sorted;
  sorted.reserve(z.size());
  for (uint64_t k : keys) sorted.push_back(z[static_cast<size_t>(k & 0xFFFFFFFFu)]);
  z = std::move(sorted);
}

void izrada_dnevnika::order_vouchers() {
  const auto& v = d_.temeljnice_;
  for (uint32_t i = 0; i < v.size(); ++i)
    if (v[i].datumtem >= d_.od_ && v[i].datumtem <= d_.do__) period_.push_back(i);
  // The records are read in record order, so a stable sort keeps equal keys so.
  switch (o_.kordnbd) {
    case 1:
      std::stable_sort(period_.begin(), period_.end(),
                       [&](uint32_t a, uint32_t b) { return v[a].brojtem < v[b].brojtem; });
      break;
    case 3:
      std::stable_sort(period_.begin(), period_.end(),
                       [&](uint32_t a, uint32_t b) { return v[a].brojtem > v[b].brojtem; });
      break;
    default:
      std::stable_sort(period_.begin(), period_.end(),
                       [&](uint32_t a, uint32_t b) { return v[a].datumtem < v[b].datumtem; });
      break;
  }
}

void izrada_dnevnika::bucket_by_code() {
  const size_t codes = s_->kodovi.size();
  bucket_start_.assign(codes + 1, 0);
  for (const zapis& z : s_->zapisi) ++bucket_start_[z.kod + 1];
  for (size_t i = 1; i <= codes; ++i) bucket_start_[i] += bucket_start_[i - 1];
  bucket_.resize(s_->zapisi.size());
  std::vector<uint32_t> next(bucket_start_.begin(), bucket_start_.end() - 1);
  for (uint32_t i = 0; i < s_->zapisi.size(); ++i) bucket_[next[s_->zapisi[i].kod]++] = i;
}

std::vector<int64_t> izrada_dnevnika::kinds() const {
  std::vector<int64_t> out;
  for (uint32_t i : period_) out.push_back(d_.temeljnice_[i].vrstatem);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<uint32_t> izrada_dnevnika::vouchers_of_kind(int64_t vrsta) const {
  std::vector<uint32_t> out;
  for (uint32_t i : period_)
    if (d_.temeljnice_[i].vrstatem == vrsta) out.push_back(i);
  return out;
}

zbroj izrada_dnevnika::totals_of(const std::vector<uint32_t>& rows) const {
  __int128 debit = 0, credit = 0;
  decimal odd_debit, odd_credit;
  for (uint32_t i : rows) {
    const zapis& z = s_->zapisi[i];
    if (z.neobican) {
      const auto& exact = s_->neobicni.at(z.recno);
      odd_debit += exact.first;
      odd_credit += exact.second;
    } else {
      debit += z.duguje;
      credit += z.potrazuje;
    }
  }
  zbroj out;
  out.stavki = static_cast<int64_t>(rows.size());
  out.duguje = decimal::from_units(debit, s_->decimals) + odd_debit;
  out.potrazuje = decimal::from_units(credit, s_->decimals) + odd_credit;
  return out;
}

void izrada_dnevnika::add_kind_heading(int64_t vrsta) {
  blok_dnevnika b;
  b.kind = blok_dnevnika::vrsta::naslov;
  if (vrsta >= 1 && vrsta <= 20)
    b.tekst = vrsta_temeljnice(ws_.settings, vrsta).naziv;
  else
    b.bez_naslova = true;
  d_.blokovi_.push_back(std::move(b));
}

void izrada_dnevnika::add_recapitulation(const std::vector<uint32_t>& vouchers, bool r2) {
  blok_dnevnika b;
  b.kind = blok_dnevnika::vrsta::rekapitulacija;
  b.temeljnice = vouchers;
  b.podnozje_r2 = r2;
  for (uint32_t i : vouchers) {
    const zbroj& z = d_.temeljnice_[i].sve;
    b.ukupno.stavki += z.stavki;
    b.ukupno.duguje += z.duguje;
    b.ukupno.potrazuje += z.potrazuje;
  }
  d_.blokovi_.push_back(std::move(b));
}

namespace {

blok_dnevnika page_break() {
  blok_dnevnika b;
  b.kind = blok_dnevnika::vrsta::prijelom;
  return b;
}

blok_dnevnika heading(std::string text) {
  blok_dnevnika b;
  b.kind = blok_dnevnika::vrsta::naslov;
  b.tekst = std::move(text);
  return b;
}

}  // namespace

void izrada_dnevnika::plan() {
  if (o_.kordnrazdvtem)
    plan_by_vouchers();
  else if (o_.kordnrazdv)
    plan_by_kinds();
  else
    plan_plain();
}

void izrada_dnevnika::plan_by_vouchers() {
  fill_names(false);
  auto section = [&](uint32_t v, int64_t& rb, bool brk) {
    const uint32_t kod = voucher_code_[v];
    std::vector<uint32_t> rows(bucket_.begin() + bucket_start_[kod],
                               bucket_.begin() + bucket_start_[kod + 1]);
    if (rows.empty()) return;
    const temeljnica_dnevnika& t = d_.temeljnice_[v];
    if (brk) d_.blokovi_.push_back(page_break());
    blok_dnevnika b;
    b.kind = blok_dnevnika::vrsta::temeljnica;
    const std::string kind =
        t.vrstatem >= 1 && t.vrstatem <= 20 ? vrsta_temeljnice(ws_.settings, t.vrstatem).naziv : "";
    const std::string rest =
        t.brojtem != 0 ? std::to_string(t.brojtem) + ": " + t.imetem : t.imetem;
    b.tekst = kind.empty() ? rest : kind + " " + rest;
    b.prvi_rb = rb;
    rb += static_cast<int64_t>(rows.size());
    b.ukupno = totals_of(rows);
    b.stavke = std::move(rows);
    d_.blokovi_.push_back(std::move(b));
  };
  if (o_.kordnrazdv) {
    const auto ks = kinds();
    for (size_t i = 0; i < ks.size(); ++i) {
      add_kind_heading(ks[i]);
      const auto vouchers = vouchers_of_kind(ks[i]);
      if (o_.kordnrekap) {
        if (i > 0) d_.blokovi_.push_back(page_break());
        add_recapitulation(vouchers, false);
      }
      int64_t rb = 1;
      for (uint32_t v : vouchers) section(v, rb, i > 0);
    }
  } else {
    if (o_.kordnrekap) {
      d_.blokovi_.push_back(heading("Rekapitulacija"));
      add_recapitulation(period_, false);
    }
    int64_t rb = 1;
    for (uint32_t v : period_) section(v, rb, false);
  }
  std::vector<uint32_t> all(s_->zapisi.size());
  for (uint32_t i = 0; i < all.size(); ++i) all[i] = i;
  d_.sveukupno_ = totals_of(all);
  d_.ima_sveukupno_ = true;
}

void izrada_dnevnika::plan_by_kinds() {
  fill_names(true);
  const auto ks = kinds();
  // The kinds of each code's vouchers of the period: a posting is listed
  // under every kind one of its vouchers has (a closing code is shared).
  std::vector<std::vector<uint32_t>> kinds_of_code(s_->kodovi.size());
  for (uint32_t v : period_) {
    const size_t k = static_cast<size_t>(
        std::lower_bound(ks.begin(), ks.end(), d_.temeljnice_[v].vrstatem) - ks.begin());
    auto& list = kinds_of_code[voucher_code_[v]];
    if (std::find(list.begin(), list.end(), k) == list.end()) list.push_back(k);
  }
  std::vector<std::vector<uint32_t>> rows(ks.size());
  for (uint32_t i = 0; i < s_->zapisi.size(); ++i)
    for (uint32_t k : kinds_of_code[s_->zapisi[i].kod]) rows[k].push_back(i);
  for (size_t i = 0; i < ks.size(); ++i) {
    add_kind_heading(ks[i]);
    if (o_.kordnrekap) {
      if (i > 0) d_.blokovi_.push_back(page_break());
      add_recapitulation(vouchers_of_kind(ks[i]), false);
    }
    blok_dnevnika b;
    b.kind = blok_dnevnika::vrsta::tablica;
    b.ukupno = totals_of(rows[i]);
    d_.sveukupno_.stavki += b.ukupno.stavki;
    d_.sveukupno_.duguje += b.ukupno.duguje;
    d_.sveukupno_.potrazuje += b.ukupno.potrazuje;
    b.stavke = std::move(rows[i]);
    d_.blokovi_.push_back(std::move(b));
  }
  d_.ima_sveukupno_ = true;
}

void izrada_dnevnika::plan_plain() {
  fill_names(true);
  if (o_.kordnrekap) {
    d_.blokovi_.push_back(heading("Rekapitulacija"));
    add_recapitulation(period_, true);
  }
  blok_dnevnika b;
  b.kind = blok_dnevnika::vrsta::tablica;
  b.stavke.resize(s_->zapisi.size());
  for (uint32_t i = 0; i < b.stavke.size(); ++i) b.stavke[i] = i;
  b.ukupno = totals_of(b.stavke);
  d_.blokovi_.push_back(std::move(b));
}

void izrada_dnevnika::fill_names(bool labels) {
  imena_registara imena(ws_);
  s_->imena_komitenata.resize(s_->komitenti.size());
  for (uint32_t i = 0; i < s_->komitenti.size(); ++i)
    s_->imena_komitenata[i] = imena.komitent(s_->komitenti.text(i));
  if (!labels) return;
  // The label of each code that a posting of the period carries.
  std::vector<bool> used(s_->kodovi.size(), false);
  for (const zapis& z : s_->zapisi) used[z.kod] = true;
  s_->oznake.assign(s_->kodovi.size(), std::string());
  for (uint32_t i = 0; i < used.size(); ++i)
    if (used[i]) s_->oznake[i] = detail::trim(kojitem(ws_, s_->kodovi.text(i)));
}

result<dnevnik> izracunaj_dnevnik(app::workspace& ws, const opcije_dnevnika& o) {
  ws.procedura = "DNEVNIK.ispis.1.";
  return izrada_dnevnika(ws, o).run();
}

namespace {

html_cell amount(const decimal& d) { return html_cell::amount(app::zarez(d)); }

void write_recapitulation(platform::html_page& page, const dnevnik& d, const blok_dnevnika& b) {
  page.open_table();
  page.header_row({"r/b", "broj", "datum", "opis", "stavki", "duguje", "potražuje", "saldo"});
  int64_t rb = 0;
  for (uint32_t i : b.temeljnice) {
    const temeljnica_dnevnika& t = d.temeljnice()[i];
    page.row({html_cell(std::to_string(++rb)).aligned(platform::cell_align::center),
              html_cell(t.brojtem == 0 ? std::string() : std::to_string(t.brojtem)),
              html_cell(datum_ispisa(t.datumtem)), html_cell(t.imetem),
              html_cell::amount(std::to_string(t.sve.stavki)), amount(t.sve.duguje),
              amount(t.sve.potrazuje), amount(t.sve.saldo())});
  }
  const zbroj& u = b.ukupno;
  if (b.podnozje_r2)
    page.row({html_cell("").span(3), html_cell("UKUPNO").strong(),
              html_cell::amount(std::to_string(u.stavki)), amount(u.duguje), amount(u.potrazuje),
              amount(u.saldo())});
  else
    page.total_row({html_cell("").span(4), html_cell::amount(std::to_string(u.stavki)),
                    amount(u.duguje), amount(u.potrazuje), amount(u.saldo())});
  page.close_table();
}

// The cells of a posting row, kept from row to row so that their texts
// reuse their room: a journal writes a million of them.
class redak_stavke {
 public:
  redak_stavke(const dnevnik& d, bool label) : d_(d), label_(label) {
    cells_.resize(label ? 12 : 11);
    cells_[0].align = platform::cell_align::center;
    for (size_t k : amounts()) {
      cells_[k].align = platform::cell_align::right;
      cells_[k].number = true;
    }
  }

  const std::vector<html_cell>& operator()(uint32_t i, int64_t rb) {
    d_.stavka(i, s_);
    size_t k = 0;
    cells_[k++].text = std::to_string(rb);
    if (label_) cells_[k++].text.swap(s_.temeljnica);
    if (s_.datum != day_) {
      day_ = s_.datum;
      day_text_ = datum_ispisa(day_);
    }
    cells_[k++].text = day_text_;
    cells_[k++].text.swap(s_.racun);
    cells_[k++].text.swap(s_.soje);
    cells_[k++].text.swap(s_.skom);
    cells_[k++].text.swap(s_.komitent);
    cells_[k++].text.swap(s_.naziv);
    cells_[k++].text = app::zarez(s_.duguje);
    cells_[k++].text = app::zarez(s_.potrazuje);
    cells_[k++].text.swap(s_.napomena);
    cells_[k++].text.swap(s_.pozicija);
    return cells_;
  }

 private:
  std::vector<size_t> amounts() const {
    return label_ ? std::vector<size_t>{8, 9} : std::vector<size_t>{7, 8};
  }

  const dnevnik& d_;
  bool label_;
  std::vector<html_cell> cells_;
  stavka_dnevnika s_;
  platform::date day_;
  std::string day_text_ = "//";
};

void write_section(platform::html_page& page, const dnevnik& d, const blok_dnevnika& b) {
  page.heading(b.tekst, 3);
  page.open_table();
  page.header_row({"redni broj", "datum", "račun", "jedinica", html_cell("komitent").span(2),
                   "dokument", "duguje", "potražuje", "napomena", "pozicija"});
  int64_t rb = b.prvi_rb;
  redak_stavke row(d, false);
  for (uint32_t i : b.stavke) page.row(row(i, rb++));
  page.row({html_cell("").span(7), amount(b.ukupno.duguje), amount(b.ukupno.potrazuje),
            html_cell("").span(2)});
  page.close_table();
}

void write_table(platform::html_page& page, const settings::record& st, const dnevnik& d,
                 const blok_dnevnika& b) {
  page.open_table();
  page.header_row({"redni broj", nalog(st) ? "nalog" : "temeljnica", "datum", "račun", "jedinica",
                   "komitent", "", "dokument", "duguje", "potražuje", "napomena", "pozicija"});
  int64_t rb = b.prvi_rb;
  redak_stavke row(d, true);
  for (uint32_t i : b.stavke) page.row(row(i, rb++));
  page.total_row({html_cell("").span(8), amount(b.ukupno.duguje), amount(b.ukupno.potrazuje),
                  html_cell("").span(2)});
  page.close_table();
  page.line_break();
}

}  // namespace

void napisi_dnevnik(platform::html_page& page, const settings::record& s, const dnevnik& d) {
  page.heading(s.korime1, 4);
  page.heading(s.korime2, 2);
  page.heading(d.naslov(), 4);
  for (const auto& b : d.blokovi()) {
    switch (b.kind) {
      case blok_dnevnika::vrsta::naslov:
        page.line_break();
        page.line_break();
        if (!b.bez_naslova) page.heading(b.tekst, 3);
        break;
      case blok_dnevnika::vrsta::prijelom:
        page.page_break();
        break;
      case blok_dnevnika::vrsta::rekapitulacija:
        write_recapitulation(page, d, b);
        break;
      case blok_dnevnika::vrsta::temeljnica:
        write_section(page, d, b);
        break;
      case blok_dnevnika::vrsta::tablica:
        write_table(page, s, d, b);
        break;
    }
  }
  if (d.ima_sveukupno()) {
    const zbroj& z = d.sveukupno();
    page.heading("SVEUKUPNO", 2);
    page.heading("Duguje: " + app::zarez(z.duguje), 2);
    page.heading("Potražuje: " + app::zarez(z.potrazuje), 2);
    page.heading("Saldo: " + app::zarez(z.saldo()), 2);
  }
  const zbroj& nd = d.bez_datuma();
  if (nd.stavki) page.paragraph(app::izostavljeno_bez_datuma(nd.stavki, nd.duguje, nd.potrazuje));
}

result<std::string> ispis_dnevnika(app::workspace& ws) {
  ws.procedura = "DNEVNIK.ispis.1.";
  ws.settings.kordatod = ws.period.datod;
  ws.settings.kordatdo = ws.period.datdo;
  const opcije_dnevnika o = opcije_dnevnika_iz(ws.settings);
  ws.period.datod = pocetak_dnevnika(o.kordatod);
  ws.period.datdo = kraj_dnevnika(o.kordatdo);
  auto d = izracunaj_dnevnik(ws, o);
  if (!d) return d.error();
  ws.procedura = "DNEVNIK.ispis.4.";
  auto page = detail::begin_report(ws, ime_ispisa_dnevnika, "dnevnik");
  if (!page) return page.error();
  napisi_dnevnik(*page, ws.settings, *d);
  if (auto st = page->finish(); !st.ok()) return st;
  ws.settings.korexcel = ime_ispisa_dnevnika;
  return page->path();
}

}  // namespace ledger
