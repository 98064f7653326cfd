/*
 * Builds the journal of postings for a period and writes it as an HTML report. The postings table
 * is read in blocks by workers, whose shares are merged into one store in record order, then
 * sorted by date and grouped by voucher code. Vouchers are read after the postings, because their
 * totals come from the sums by code gathered in that first pass. Planning turns rows and vouchers
 * into a list of blocks (headings, page breaks, recapitulations, tables), which the writing step
 * prints in that order. Rows refer to texts by number or offset, so they are meaningless without
 * their store.
 */
#include "ledger/dnevnik.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_map>

#include "app/texts.h"
#include "app/workspace.h"
#include "data/block_pass.h"
#include "data/key_map.h"
#include "data/posting_sums.h"
#include "ledger/imena_registara.h"
#include "ledger/ispis_temeljnice.h"
#include "ledger/report_page.h"
#include "ledger/tem.h"
#include "ledger/text_pool.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::html_cell;
using platform::result;
using platform::status;

namespace {

// Count and sums of a code in units of the amount fields' decimals, with
// the values stored in another form kept exactly beside them.
using raw_totals = data::posting_total;

}  // namespace

// The data behind a journal. A posting is kept as a small fixed record: repeated texts are numbers
// into the pools, the free texts are slices of one long string, and amounts are integers. Texts
// stay in the table's code page until something shows them.
struct dnevnik::spremiste {
  struct zapis {
    uint32_t recno = 0;
    platform::date datum;
    uint32_t kod = 0, racun = 0, soje = 0, skom = 0, pozicija = 0;
    uint32_t naziv = 0, napomena = 0;  // offsets into `tekst`
    uint16_t naziv_len = 0, napomena_len = 0;
    // When set, `duguje` and `potrazuje` stay 0 and the exact values are found under the record
    // number; code that sums or shows amounts has to test this first.
    bool neobican = false;  // amounts in `neobicni`
    int64_t duguje = 0, potrazuje = 0;
  };

  explicit spremiste(const platform::codepage& p)
      : page(&p), kodovi(p), racuni(p), jedinice(p), komitenti(p), pozicije(p) {}

  // A pointer, not a copy: the code page has to outlive the store.
  const platform::codepage* page;
  int decimals = 2;
  std::vector<zapis> zapisi;
  std::string tekst;
  text_pool kodovi, racuni, jedinice, komitenti, pozicije;
  // Left empty when the journal is split by vouchers, so a reader must compare the code id with
  // the size before indexing.
  std::vector<std::string> oznake;            // by code id; filled where a table shows them
  std::vector<std::string> imena_komitenata;  // by partner id
  std::unordered_map<uint32_t, std::pair<decimal, decimal>> neobicni;  // by record number

  // Turns stored units back into an amount: with 2 decimals, 1250 units are 12.50.
  decimal amount(int64_t units) const { return decimal::from_units(units, decimals); }
};

// The special members are defaulted here because the store is an incomplete type in places that
// see just its forward declaration, and destroying it needs the full definition.
dnevnik::dnevnik() = default;
dnevnik::~dnevnik() = default;
dnevnik::dnevnik(dnevnik&&) noexcept = default;
dnevnik& dnevnik::operator=(dnevnik&&) noexcept = default;

// A journal that was never computed has no store and counts as empty.
size_t dnevnik::broj_stavki() const { return s_ ? s_->zapisi.size() : 0; }

stavka_dnevnika dnevnik::stavka(uint32_t i) const {
  stavka_dnevnika out;
  stavka(i, out);
  return out;
}

// Fills an object of the caller's, so a loop over many rows can reuse its strings. Each field is
// assigned on both branches, so nothing of the previous row remains. The index is not checked: it
// must be below `broj_stavki()`.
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
  // The flag and the map entry are set together when the posting is read, so `at` finds the
  // record.
  if (z.neobican) {
    const auto& exact = s.neobicni.at(z.recno);
    out.duguje = exact.first;
    out.potrazuje = exact.second;
  } else {
    out.duguje = s.amount(z.duguje);
    out.potrazuje = s.amount(z.potrazuje);
  }
}

// `kordnbd` is a numeric setting reduced to its whole part; values other than 1 and 3 end up as
// the order by voucher date in `order_vouchers`.
opcije_dnevnika opcije_dnevnika_iz(const settings::record& s) {
  opcije_dnevnika o;
  o.kordatod = s.kordatod;
  o.kordatdo = s.kordatdo;
  o.kordnbd = static_cast<int>(platform::whole_part(s.kordnbd));
  o.kordnrazdv = s.kordnrazdv;
  o.kordnrekap = s.kordnrekap;
  o.kordnrazdvtem = s.kordnrazdvtem;
  return o;
}

// An empty start means no lower limit. The substitute has a four-digit year, so its stored form
// "10010101" still compares correctly with date fields byte by byte; the end of the period works
// the same way with "90091231".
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

  struct dio;
  status read_postings(dbf::table& t);
  void take_in(std::vector<dio>& parts, data::fork_join& pool);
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
  // Runs parallel to `d_.temeljnice_`: both get one entry for each voucher read, and the same
  // index serves both.
  std::vector<uint32_t> voucher_code_;           // code id of each voucher
  std::vector<uint32_t> period_;                 // vouchers of the period in the order of kordnbd
  // The postings of code k are `bucket_` from `bucket_start_[k]` up to, not including,
  // `bucket_start_[k + 1]`, so the start list has one entry more than there are codes.
  std::vector<uint32_t> bucket_start_, bucket_;  // period postings by code, in date order
};

// The order of steps matters. Vouchers need the sums by code from the postings and may add codes
// of their own, so the buckets are sized after both reads. Sorting comes before bucketing because
// the buckets hold positions in the sorted list. The finished journal is moved out at the end, so
// a builder can run once.
result<dnevnik> izrada_dnevnika::run() {
  d_.opcije_ = o_;
  d_.od_ = pocetak_dnevnika(o_.kordatod);
  d_.do__ = kraj_dnevnika(o_.kordatdo);
  // The title shows the dates as they were given, empty ones included, not the substitutes used
  // for filtering.
  d_.naslov_ = "Dnevnik knjiženja " + datum_ispisa(o_.kordatod) + " - " + datum_ispisa(o_.kordatdo);
  auto promet = ws_.tables.require("promet");
  if (!promet) return promet.error();
  auto tem = ws_.tables.require("tem");
  if (!tem) return tem.error();
  d_.s_ = std::make_unique<dnevnik::spremiste>((*promet)->fields().page());
  s_ = d_.s_.get();
  app::breadcrumb mrvica(ws_, "DNEVNIK.ispis.2.");
  if (auto st = read_postings(**promet); !st.ok()) return st;
  if (auto st = read_vouchers(**tem); !st.ok()) return st;
  mrvica("DNEVNIK.ispis.3.");
  sort_by_date();
  order_vouchers();
  bucket_by_code();
  plan();
  return std::move(d_);
}

// A worker's share of the pass over the postings: the postings of the
// period in the blocks it read, with texts of its own, and the totals by
// code of every posting, whatever its date.
struct izrada_dnevnika::dio {
  // Where the fields lie in a record.
  struct plan {
    const dbf::layout* l = nullptr;
    const data::posting_amounts* amounts = nullptr;
    size_t length = 0;
    int codedok, datum, racun, soje, skom, naziv, napomena, pozicija;
    int offset[5];         // of codedok, racun, soje, skom, pozicija
    std::string from, to;  // the period as stored bytes: a date field holds "yyyymmdd"
  };
  // The postings of the block from record `first` on: zapisi[from, to).
  struct blok {
    uint32_t first;
    size_t from, to;
  };

  // The texts of one field: its stored bytes, padding included, are looked
  // up first, and a value met for the first time is trimmed and pooled.
  struct field_texts {
    field_texts(const platform::codepage& p, int width) : texts(p), stored(width) {}
    uint32_t id(const char* field) {
      // The map numbers new values consecutively, so a number equal to the size of `ids` means
      // bytes not met before. Different stored bytes that trim to the same text share one id,
      // which is why there are two levels of numbers.
      const uint32_t k = stored.add(field);
      if (k == ids.size())
        ids.push_back(texts.id(trimmed_field({field, static_cast<size_t>(stored.width())})));
      return ids[k];
    }
    text_pool texts;
    data::key_map stored;
    std::vector<uint32_t> ids;
  };

  dio(const platform::codepage& p, const plan& pl)
      : kodovi(p, (*pl.l)[pl.codedok].width),
        racuni(p, (*pl.l)[pl.racun].width),
        jedinice(p, (*pl.l)[pl.soje].width),
        komitenti(p, (*pl.l)[pl.skom].width),
        pozicije(p, (*pl.l)[pl.pozicija].width) {}

  bool take(const plan& pl, const char* recs, uint32_t first, uint32_t n);

  field_texts kodovi, racuni, jedinice, komitenti, pozicije;
  std::vector<zapis> zapisi;
  std::string tekst;
  std::vector<raw_totals> by_code;
  raw_totals bez_datuma;  // the postings without a date: in no period
  std::unordered_map<uint32_t, std::pair<decimal, decimal>> neobicni;  // by record number
  std::vector<blok> blokovi;
  // 0 means none was found.
  uint32_t damaged = 0;  // the first record whose amount is not a number
};

namespace {

// Counts one posting with its amounts into `t`.
void count_in(raw_totals& t, const data::posting_amount& a) {
  ++t.count;
  if (a.whole) {
    t.debit_units += a.d;
    t.credit_units += a.p;
  } else {
    t.debit_other += a.exact_d;
    t.credit_other += a.exact_p;
  }
}

}  // namespace

// Reads `n` consecutive records starting at record `first` into this worker's share. False stops
// at a damaged amount and leaves its record number in `damaged`; the share is then unfinished and
// must not be used.
bool izrada_dnevnika::dio::take(const plan& pl, const char* recs, uint32_t first, uint32_t n) {
  const dbf::layout& l = *pl.l;
  const size_t length = pl.length;
  // The range starts empty and its end is set after the loop. Remembering where each block begins
  // lets `take_in` restore the record order, whichever worker read the block.
  blokovi.push_back({first, zapisi.size(), zapisi.size()});
  data::posting_amount a;
  for (uint32_t i = 0; i < n; ++i) {
    dbf::record_view r(&l, recs + i * length, first + i);
    // Deleted records are passed over before their amounts are read, so a damaged amount in one of
    // them does not stop the journal.
    if (r.deleted()) continue;
    if (!pl.amounts->read(r.bytes(), r.recno(), a)) {
      damaged = r.recno();
      return false;
    }
    const char* rec = r.bytes();
    // The code is counted before any test of the date, because a voucher's totals cover its
    // postings outside the period too.
    const uint32_t kod = kodovi.id(rec + pl.offset[0]);
    if (kod >= by_code.size()) by_code.resize(kod + 1);
    count_in(by_code[kod], a);
    // The raw bytes decide whether a date is missing: a blank or zero first byte is enough. Such a
    // posting still counts under its code, and separately for the note at the end of the report.
    std::string_view day = r.raw(pl.datum);
    if (!day.empty() && (day[0] == ' ' || day[0] == '\0')) {
      count_in(bez_datuma, a);
      continue;
    }
    // Stored dates run from year to day, so comparing bytes compares dates: "20240131" sorts
    // before "20240201". Both ends belong to the period, and most records outside it are dropped
    // without parsing a date.
    if (day < pl.from || day > pl.to) continue;
    zapis z;
    z.recno = r.recno();
    z.datum = r.day(pl.datum);
    if (z.datum.empty()) continue;
    z.kod = kod;
    z.racun = racuni.id(rec + pl.offset[1]);
    z.soje = jedinice.id(rec + pl.offset[2]);
    z.skom = komitenti.id(rec + pl.offset[3]);
    z.pozicija = pozicije.id(rec + pl.offset[4]);
    std::string_view na = trimmed_field(r.raw(pl.naziv)), np = trimmed_field(r.raw(pl.napomena));
    // Offsets are relative to this worker's own text; `take_in` shifts them once the texts are
    // joined.
    z.naziv = static_cast<uint32_t>(tekst.size());
    z.naziv_len = static_cast<uint16_t>(na.size());
    tekst.append(na);
    z.napomena = static_cast<uint32_t>(tekst.size());
    z.napomena_len = static_cast<uint16_t>(np.size());
    tekst.append(np);
    if (a.whole) {
      z.duguje = a.d;
      z.potrazuje = a.p;
    } else {
      z.neobican = true;
      neobicni[z.recno] = {a.exact_d, a.exact_p};
    }
    zapisi.push_back(z);
  }
  blokovi.back().to = zapisi.size();
  return true;
}

// Checks the table's fields, runs the workers over its blocks and hands their shares to `take_in`.
// Nothing reaches the journal's store from a pass that failed, apart from the number of decimals.
status izrada_dnevnika::read_postings(dbf::table& t) {
  const auto& l = t.fields();
  dio::plan pl;
  pl.l = &l;
  pl.codedok = l.find("codedok"), pl.datum = l.find("datum"), pl.racun = l.find("racun"),
  pl.soje = l.find("soje"), pl.skom = l.find("skom"), pl.naziv = l.find("naziv"),
  pl.napomena = l.find("napomena"), pl.pozicija = l.find("pozicija");
  auto amounts = data::posting_amounts::of(l);
  // A field that is not found has a negative index. The check has to come before the offsets
  // below, which index the layout with these numbers.
  for (int f :
       {pl.codedok, pl.datum, pl.racun, pl.soje, pl.skom, pl.naziv, pl.napomena, pl.pozicija})
    if (f < 0 || !amounts)
      return status(platform::error_kind::damaged, "Tablica promet nema sva polja dnevnika.",
                    t.path());
  s_->decimals = amounts->debit_scale();
  // A row keeps both amounts as bare integers with a single scale for the journal, so two
  // different scales could not be told apart later.
  if (amounts->credit_scale() != s_->decimals)
    return status(platform::error_kind::damaged,
                  "Polja duguje i potrazuje tablice promet nemaju isti broj decimala.", t.path());
  pl.amounts = &*amounts;
  {
    int k = 0;
    // This order has to match the one in which `take` uses `offset[0]` to `offset[4]`; a swapped
    // pair would silently put one field's text into another.
    for (int f : {pl.codedok, pl.racun, pl.soje, pl.skom, pl.pozicija})
      pl.offset[k++] = l[f].offset;
  }
  pl.length = static_cast<size_t>(t.record_length());
  pl.from = d_.od_.dtos();
  pl.to = d_.do__.dtos();
  data::block_pass pass(data::pass_threads(t.count(), ws_.pass_threads));
  std::vector<dio> parts;
  parts.reserve(pass.workers());
  for (size_t w = 0; w < pass.workers(); ++w) parts.emplace_back(l.page(), pl);
  // A worker writes to its own share only, so the pass needs no locking; the plan is shared and
  // read-only.
  auto st = pass.run(t, [&](size_t w, const char* recs, uint32_t first, uint32_t n) {
    return parts[w].take(pl, recs, first, n);
  });
  uint32_t damaged = 0;
  // Several workers may each have met a damaged amount; the lowest record number among those
  // reported is named. This is tested before the status of the pass, so the message can name the
  // record instead of a general failure.
  for (const dio& p : parts)
    if (p.damaged != 0 && (damaged == 0 || p.damaged < damaged)) damaged = p.damaged;
  // A journal never prints a damaged amount as zero.
  if (damaged != 0)
    return status(platform::error_kind::damaged,
                  "Iznos knjiženja nije ispravan broj; dnevnik se ne može ispisati.",
                  platform::file_name(t.path()) + ", zapis " + std::to_string(damaged));
  if (!st.ok()) return st;
  take_in(parts, pass.pool());
  return {};
}

// The workers' shares under the journal's own numbering of texts, the
// postings in record order.
void izrada_dnevnika::take_in(std::vector<dio>& parts, data::fork_join& workers) {
  // For one share: the journal's number for each of the worker's own numbers, and how far its text
  // offsets move.
  struct renumbering {
    std::vector<uint32_t> kod, racun, soje, skom, pozicija;
    uint32_t text_base = 0;
  };
  std::vector<renumbering> nb(parts.size());
  raw_totals undated;
  size_t text_size = 0, postings = 0;
  // If the journal already has A as 0 and B as 1, and this share has B as 0 and C as 1, then `ids`
  // becomes 1 for B and the newly given number for C.
  auto renumber = [](const text_pool& from, text_pool& to, std::vector<uint32_t>& ids) {
    ids.resize(from.size());
    for (uint32_t i = 0; i < from.size(); ++i) ids[i] = to.id(from.raw(i));
  };
  for (size_t w = 0; w < parts.size(); ++w) {
    dio& p = parts[w];
    renumber(p.kodovi.texts, s_->kodovi, nb[w].kod);
    renumber(p.racuni.texts, s_->racuni, nb[w].racun);
    renumber(p.jedinice.texts, s_->jedinice, nb[w].soje);
    renumber(p.komitenti.texts, s_->komitenti, nb[w].skom);
    renumber(p.pozicije.texts, s_->pozicije, nb[w].pozicija);
    // The base is the length of the shares joined before this one: after a first text of 100
    // bytes, offset 7 in the second share becomes 107. The texts must therefore be appended below
    // in the same order as here.
    nb[w].text_base = static_cast<uint32_t>(text_size);
    text_size += p.tekst.size();
    postings += p.zapisi.size();
    // Resized after the codes are renumbered, so that each translated number has a place to add
    // to.
    by_code_.resize(s_->kodovi.size());
    for (uint32_t k = 0; k < p.by_code.size(); ++k) by_code_[nb[w].kod[k]] += p.by_code[k];
    undated += p.bez_datuma;
    // Merging moves the entries over and would leave behind a key already present; record numbers
    // are unique, so none clash.
    s_->neobicni.merge(p.neobicni);
  }
  // The translation lists are complete by now and just read, and a task rewrites the rows of one
  // share, so the tasks do not touch each other's data.
  workers.run(parts.size(), [&](size_t, size_t w) {
    const renumbering& n = nb[w];
    for (zapis& z : parts[w].zapisi) {
      z.kod = n.kod[z.kod];
      z.racun = n.racun[z.racun];
      z.soje = n.soje[z.soje];
      z.skom = n.skom[z.skom];
      z.pozicija = n.pozicija[z.pozicija];
      z.naziv += n.text_base;
      z.napomena += n.text_base;
    }
  });
  d_.bez_datuma_.stavki = undated.count;
  d_.bez_datuma_.duguje = undated.debit(s_->decimals);
  d_.bez_datuma_.potrazuje = undated.credit(s_->decimals);
  s_->tekst.reserve(text_size);
  // Same order of shares as in the computation of `text_base`.
  for (const dio& p : parts) s_->tekst += p.tekst;
  struct placed {
    uint32_t first;
    const dio* part;
    size_t from, to;
  };
  std::vector<placed> blocks;
  for (const dio& p : parts)
    for (const auto& b : p.blokovi) blocks.push_back({b.first, &p, b.from, b.to});
  // A worker may have read blocks from anywhere in the table. Ordering them by first record
  // restores the record order, on which the sort by date relies for postings of the same day.
  std::sort(blocks.begin(), blocks.end(),
            [](const placed& a, const placed& b) { return a.first < b.first; });
  s_->zapisi.reserve(postings);
  for (const placed& b : blocks)
    s_->zapisi.insert(s_->zapisi.end(), b.part->zapisi.begin() + static_cast<ptrdiff_t>(b.from),
                      b.part->zapisi.begin() + static_cast<ptrdiff_t>(b.to));
}

// Reads the vouchers of any date; the period is applied later in `order_vouchers`. Must run after
// `read_postings`, which fills the sums by code.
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
    v.brojtem = platform::whole_part(r.number(brojtem));
    v.datumtem = r.day(datumtem);
    v.imetem = r.text(imetem);
    v.vrstatem = platform::whole_part(r.number(vrstatem));
    // Trimmed and pooled like the codes of the postings, so equal codes get the same number. A
    // voucher without postings brings a new code, and the list of sums grows by a zero entry for
    // it.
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
  z.duguje = t.debit(s_->decimals);
  z.potrazuje = t.credit(s_->decimals);
  return z;
}

void izrada_dnevnika::sort_by_date() {
  // The postings were read in record order; one day's postings keep it. A
  // journal spans a few hundred days: they are counted out, each posting
  // straight to its place.
  auto& z = s_->zapisi;
  // The smallest and largest day below do not exist for an empty list.
  if (z.empty()) return;
  std::vector<int64_t> day(z.size());
  for (size_t i = 0; i < z.size(); ++i) day[i] = z[i].datum.julian();
  const int64_t lo = *std::min_element(day.begin(), day.end());
  const int64_t hi = *std::max_element(day.begin(), day.end());
  std::vector<zapis> sorted(z.size());
  // The limit of 1,048,576 days is about 2,870 years. A period open at both ends admits dates some
  // 8,000 years apart, so one stray date could otherwise demand a counter list of millions of
  // entries.
  if (hi - lo < (int64_t{1} << 20)) {
    // Counting places. For days 5, 3, 5 the counters become 0, 1, 0, 2 and, summed up, 0, 1, 1, 3:
    // day 3 starts at place 0 and day 5 at place 1. Each posting placed moves its day's counter
    // on, so the two of day 5 land at 1 and 2 in their old order.
    std::vector<size_t> at(static_cast<size_t>(hi - lo) + 2, 0);
    for (int64_t d : day) ++at[static_cast<size_t>(d - lo) + 1];
    for (size_t d = 1; d < at.size(); ++d) at[d] += at[d - 1];
    for (size_t i = 0; i < z.size(); ++i) sorted[at[static_cast<size_t>(day[i] - lo)]++] = z[i];
  } else {
    std::vector<uint64_t> keys(z.size());
    // The day sits in the upper 32 bits and the old position in the lower, so postings of one day
    // sort by position and keep their record order although `std::sort` is not stable.
    for (size_t i = 0; i < z.size(); ++i) keys[i] = (static_cast<uint64_t>(day[i] - lo) << 32) | i;
    std::sort(keys.begin(), keys.end());
    for (size_t i = 0; i < keys.size(); ++i)
      sorted[i] = z[static_cast<size_t>(keys[i] & 0xFFFFFFFFu)];
  }
  z = std::move(sorted);
}

void izrada_dnevnika::order_vouchers() {
  const auto& v = d_.temeljnice_;
  // A voucher belongs to the period by its own date, a posting by the posting's date. A voucher in
  // the period can thus have postings outside it, and the reverse.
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

// Groups the postings by code without moving them. For postings with codes 1, 0, 1 the starts are
// 0, 1, 3 and the bucket holds 1, 0, 2. Going through the sorted list in order keeps each group in
// date order.
void izrada_dnevnika::bucket_by_code() {
  const size_t codes = s_->kodovi.size();
  bucket_start_.assign(codes + 1, 0);
  for (const zapis& z : s_->zapisi) ++bucket_start_[z.kod + 1];
  for (size_t i = 1; i <= codes; ++i) bucket_start_[i] += bucket_start_[i - 1];
  bucket_.resize(s_->zapisi.size());
  // The filling advances these positions, so they are a copy: `bucket_start_` must keep the true
  // starts for the sections.
  std::vector<uint32_t> next(bucket_start_.begin(), bucket_start_.end() - 1);
  for (uint32_t i = 0; i < s_->zapisi.size(); ++i) bucket_[next[s_->zapisi[i].kod]++] = i;
}

// The distinct kinds of the period's vouchers in rising order; `plan_by_kinds` searches this list
// by halving and depends on that order.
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

// 128-bit sums cannot overflow: even 2^32 rows of the largest 64-bit amount stay below 2^96.
// Amounts kept exactly are summed apart and added at the end.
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
  // Kinds 1 to 20 take their name from the settings. For another number the block is marked as
  // having no title, and just its spacing is printed.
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
    // These are the voucher's totals over its postings of any date, so a recapitulation can differ
    // from the tables below it, which hold the period's postings alone.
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

// The split by vouchers comes first because it handles the split by kinds inside itself; asked in
// the other order, that combination would never be reached.
void izrada_dnevnika::plan() {
  if (o_.kordnrazdvtem)
    plan_by_vouchers();
  else if (o_.kordnrazdv)
    plan_by_kinds();
  else
    plan_plain();
}

void izrada_dnevnika::plan_by_vouchers() {
  // No labels are needed here, since the heading of a section names the voucher.
  fill_names(false);
  // Adds the block of one voucher. `rb` is shared with the caller so numbering runs on through the
  // sections: three rows starting at 1 leave 4 for the next one.
  auto section = [&](uint32_t v, int64_t& rb, bool brk) {
    const uint32_t kod = voucher_code_[v];
    std::vector<uint32_t> rows(bucket_.begin() + bucket_start_[kod],
                               bucket_.begin() + bucket_start_[kod + 1]);
    // A voucher with no posting in the period yields neither a heading nor a page break.
    if (rows.empty()) return;
    const temeljnica_dnevnika& t = d_.temeljnice_[v];
    if (brk) d_.blokovi_.push_back(page_break());
    blok_dnevnika b;
    b.kind = blok_dnevnika::vrsta::temeljnica;
    const std::string kind =
        t.vrstatem >= 1 && t.vrstatem <= 20 ? vrsta_temeljnice(ws_.settings, t.vrstatem).naziv : "";
    // Voucher 12 named "Plaće" gives "12: Plaće", with the name of the kind before it when there
    // is one; number 0 is left out together with its colon.
    const std::string rest =
        t.brojtem != 0 ? std::to_string(t.brojtem) + ": " + t.imetem : t.imetem;
    b.tekst = kind.empty() ? rest : kind + " " + rest;
    b.prvi_rb = rb;
    rb += static_cast<int64_t>(rows.size());
    // The totals have to be taken before the rows are moved into the block.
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
      // Numbering starts again with each kind, and page breaks begin with the second kind.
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
  // The grand total covers the period's postings themselves, not the sections, so it includes
  // postings whose code has no voucher dated in the period.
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
  // `k` is the place of the voucher's kind in `ks`. The search before adding prevents a posting
  // from being listed twice in one table when two vouchers of the same kind share its code.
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
    // The grand total here is the sum of the tables, unlike in `plan_by_vouchers`, where it is
    // taken from the postings.
    d_.sveukupno_.stavki += b.ukupno.stavki;
    d_.sveukupno_.duguje += b.ukupno.duguje;
    d_.sveukupno_.potrazuje += b.ukupno.potrazuje;
    b.stavke = std::move(rows[i]);
    d_.blokovi_.push_back(std::move(b));
  }
  d_.ima_sveukupno_ = true;
}

// One table with the postings in date order. Its own total row closes the journal, so no grand
// total is announced.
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

// Prepares names by id so that showing a row costs a lookup in a list. It relies on the pools
// being complete: a partner added later would have no name here.
void izrada_dnevnika::fill_names(bool labels) {
  imena_registara imena(ws_);
  s_->imena_komitenata.resize(s_->komitenti.size());
  for (uint32_t i = 0; i < s_->komitenti.size(); ++i)
    s_->imena_komitenata[i] = imena.komitent(s_->komitenti.text(i));
  if (!labels) return;
  // The label of each code that a posting of the period carries.
  std::vector<bool> used(s_->kodovi.size(), false);
  // The pool also holds codes met outside the period, for which looking up a label would be wasted
  // work.
  for (const zapis& z : s_->zapisi) used[z.kod] = true;
  s_->oznake.assign(s_->kodovi.size(), std::string());
  for (uint32_t i = 0; i < used.size(); ++i)
    if (used[i])
      s_->oznake[i] =
          platform::trimmed(kojitem(ws_, s_->kodovi.text(i)), platform::spaces_and_tabs);
}

result<dnevnik> izracunaj_dnevnik(app::workspace& ws, const opcije_dnevnika& o) {
  app::breadcrumb mrvica(ws, "DNEVNIK.ispis.1.");
  return izrada_dnevnika(ws, o).run();
}

// A posting row of the journal, written straight into the page from the
// stored bytes of its texts: a journal writes a million of them, and each
// costs about what its bytes cost.
class redak_dnevnika {
 public:
  // `label` switches the voucher column on and has to agree with the header of the table being
  // written.
  redak_dnevnika(const dnevnik& d, bool label) : s_(*d.s_), label_(label) {}

  // The rows of `rows` from running number `rb` on. The rows lie in date or
  // voucher order while their texts lie in record order: the texts of the
  // rows a little ahead are asked for early, so the memory has them ready.
  void operator()(platform::html_page& page, const std::vector<uint32_t>& rows, int64_t rb) {
    constexpr size_t ahead = 8;
    for (size_t k = 0; k < rows.size(); ++k) {
      if (k + ahead < rows.size()) {
        const auto& z = s_.zapisi[rows[k + ahead]];
        __builtin_prefetch(s_.tekst.data() + z.naziv);
        __builtin_prefetch(s_.tekst.data() + z.napomena);
      }
      // The row itself is requested 16 rows ahead, so that 8 rows later its text offsets can be
      // read without waiting for memory.
      if (k + 2 * ahead < rows.size()) __builtin_prefetch(&s_.zapisi[rows[k + 2 * ahead]]);
      (*this)(page, rows[k], rb++);
    }
  }

  void operator()(platform::html_page& page, uint32_t i, int64_t rb) {
    const dnevnik::spremiste& s = s_;
    const dnevnik::spremiste::zapis& z = s.zapisi[i];
    const platform::codepage& cp = *s.page;
    // One buffer serves the running number and both amounts, so a cell is handed to the page
    // before the next text overwrites it.
    char b[platform::decimal::format_room];
    page.begin_row();
    const auto n = std::to_chars(b, b + sizeof b, rb).ptr - b;
    page.cell({b, static_cast<size_t>(n)}, platform::cell_align::center);
    if (label_) page.cell(z.kod < s.oznake.size() ? s.oznake[z.kod] : std::string());
    // Neighbouring rows often share a date, so its text is made again just when the date changes.
    if (z.datum != day_) {
      day_ = z.datum;
      day_text_ = datum_ispisa(day_);
    }
    page.cell(day_text_);
    page.stored_cell(s.racuni.raw(z.racun), cp);
    page.stored_cell(s.jedinice.raw(z.soje), cp);
    page.stored_cell(s.komitenti.raw(z.skom), cp);
    page.cell(s.imena_komitenata[z.skom]);
    page.stored_cell(std::string_view(s.tekst).substr(z.naziv, z.naziv_len), cp);
    decimal d, p;
    if (z.neobican) {
      const auto& exact = s.neobicni.at(z.recno);
      d = exact.first;
      p = exact.second;
    } else {
      d = s.amount(z.duguje);
      p = s.amount(z.potrazuje);
    }
    page.cell({b, app::zarez(d, b)}, platform::cell_align::right, true);
    page.cell({b, app::zarez(p, b)}, platform::cell_align::right, true);
    page.stored_cell(std::string_view(s.tekst).substr(z.napomena, z.napomena_len), cp);
    page.stored_cell(s.pozicije.raw(z.pozicija), cp);
    page.end_row();
  }

 private:
  const dnevnik::spremiste& s_;
  bool label_;
  platform::date day_;
  // Belongs to the empty date that `day_` starts with; the first row with a date replaces it.
  std::string day_text_ = "//";
};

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
  // Both footers fill the eight columns: 3 + 1 + 4 with the word UKUPNO, or 4 + 4 without it.
  if (b.podnozje_r2)
    page.row({html_cell("").span(3), html_cell("UKUPNO").strong(),
              html_cell::amount(std::to_string(u.stavki)), amount(u.duguje), amount(u.potrazuje),
              amount(u.saldo())});
  else
    page.total_row({html_cell("").span(4), html_cell::amount(std::to_string(u.stavki)),
                    amount(u.duguje), amount(u.potrazuje), amount(u.saldo())});
  page.close_table();
}

void write_section(platform::html_page& page, const dnevnik& d, const blok_dnevnika& b) {
  page.heading(b.tekst, 3);
  page.open_table();
  page.header_row({"redni broj", "datum", "račun", "jedinica", html_cell("komitent").span(2),
                   "dokument", "duguje", "potražuje", "napomena", "pozicija"});
  int64_t rb = b.prvi_rb;
  redak_dnevnika(d, false)(page, b.stavke, rb);
  // The spans 7 + 2 + 2 match the eleven columns of the header, where the partner takes two.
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
  redak_dnevnika(d, true)(page, b.stavke, rb);
  // One column more than in a section, because of the voucher label: 8 + 2 + 2 make twelve.
  page.total_row({html_cell("").span(8), amount(b.ukupno.duguje), amount(b.ukupno.potrazuje),
                  html_cell("").span(2)});
  page.close_table();
  page.line_break();
}

}  // namespace

// Prints the blocks in the order they were planned and computes no sums of its own apart from the
// balances, so a change in the layout of sections belongs in the planning.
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
  // Undated postings appear in none of the tables, so their count and amounts are stated at the
  // end instead of vanishing silently.
  if (nd.stavki) page.paragraph(app::izostavljeno_bez_datuma(nd.stavki, nd.duguje, nd.potrazuje));
}

result<std::string> ispis_dnevnika(app::workspace& ws) {
  app::breadcrumb mrvica(ws, "DNEVNIK.ispis.1.");
  // The settings take over the period as entered, while the workspace period then gets real dates
  // in place of empty ends. The options are copied in between, so the title still shows the ends
  // as entered.
  ws.settings.kordatod = ws.period.datod;
  ws.settings.kordatdo = ws.period.datdo;
  const opcije_dnevnika o = opcije_dnevnika_iz(ws.settings);
  ws.period.datod = pocetak_dnevnika(o.kordatod);
  ws.period.datdo = kraj_dnevnika(o.kordatdo);
  // The journal is computed before the report is begun, so a damaged table ends the run without a
  // half-written page.
  auto d = izracunaj_dnevnik(ws, o);
  if (!d) return d.error();
  mrvica("DNEVNIK.ispis.4.");
  auto page = ledger::begin_report(ws, ime_ispisa_dnevnika, "dnevnik");
  if (!page) return page.error();
  napisi_dnevnik(*page, ws.settings, *d);
  if (auto st = page->finish(); !st.ok()) return st;
  // Recorded after the page was finished successfully, so a failed run leaves the previous name in
  // place.
  ws.settings.korexcel = ime_ispisa_dnevnika;
  return page->path();
}

}  // namespace ledger
