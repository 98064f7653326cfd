// One figure, many windows: over a generated data set, every window that
// shows an account's, a partner's, a unit's, a voucher's or an invoice's
// sums, a period's VAT or a statement's line shows the sums the live
// postings themselves give, under the rules of that window (its period,
// the opening-balance and closing vouchers it takes, the accounts it
// counts), and the windows that show one figure show the same one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/confirm.h"
#include "app/obaze.h"
#include "app/startup.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "data/placa_racun.h"
#include "data/veza_racuna.h"
#include "demo_folder.h"
#include "demodata_lib.h"
#include "demodata_slaganje.h"
#include "invoices/books/dug_kupca.h"
#include "invoices/statements/iis.h"
#include "invoices/statements/ios.h"
#include "invoices/books/ispis.h"
#include "invoices/prints/ispis_kir.h"
#include "invoices/prints/ispis_knjige.h"
#include "invoices/books/kir.h"
#include "invoices/books/kur.h"
#include "invoices/books/stanje.h"
#include "invoices/books/stanjeifa.h"
#include "invoices/books/veza.h"
#include "ledger/analitika.h"
#include "ledger/dnevnik.h"
#include "ledger/grid.h"
#include "ledger/ispis_support.h"
#include "ledger/kartica.h"
#include "ledger/karticedobavljaca.h"
#include "ledger/novitemps.h"
#include "ledger/otv.h"
#include "ledger/popis.h"
#include "ledger/poredak.h"
#include "plan/promet_proracuna.h"
#include "platform/dbf/table.h"
#include "platform/env.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "registers/kom.h"
#include "registers/kpl.h"
#include "registers/oje.h"
#include "reports/bilanca.h"
#include "reports/bilanca316.h"
#include "reports/bilancapoz.h"
#include "reports/brutobilanca.h"
#include "reports/plain_rule.h"
#include "reports/prras.h"
#include "reports/row_table.h"
#include "settings_record/files.h"
#include "support/temp_dir.h"
#include "tax/pdv.h"

using platform::date;
using platform::decimal;
using platform::default_env;
using testing_support::temp_dir;

namespace {

struct dp {
  decimal d, p;
  int64_t n = 0;
  void add(const decimal& dd, const decimal& pp) { d += dd, p += pp, ++n; }
  decimal saldo() const { return d - p; }
};

// One live posting as the table holds it.
struct posting {
  uint32_t recno = 0;
  std::string racun, skom, soje, pozicija, codedok;
  date datum;
  decimal d, p;
  int64_t ufaifa = 0, ifaufa = 0, vrstakur = 0;
};

// The live postings read straight from the table.
struct plain_sums {
  std::vector<posting> stavke;
  std::map<std::string, dp> racun;  // exact account
  std::map<std::pair<std::string, std::string>, dp> racun_komitent;
  std::map<std::string, dp> komitent;    // over every account
  std::map<std::string, dp> temeljnica;  // by voucher code
  dp sve;
  dp datirane, bez_datuma;
  // The codes of the opening-balance vouchers.
  std::set<std::string> ps;
  // The codes of the vouchers that have deleted lines.
  std::set<std::string> s_obrisanima;
};

// The sums of the postings `take` passes, by what `key` makes of each.
template <class Key>
std::map<Key, dp> sums_by(const plain_sums& s, const std::function<bool(const posting&)>& take,
                          const std::function<Key(const posting&)>& key) {
  std::map<Key, dp> out;
  for (const posting& x : s.stavke)
    if (take(x)) out[key(x)].add(x.d, x.p);
  return out;
}

bool in_period(const posting& x, date od, date do_) {
  return !x.datum.empty() && !(x.datum < od) && !(do_ < x.datum);
}

// The statement lines that sum postings, over these postings: the plain
// rule the statements' own tests hold the one pass to. A line is the sum of
// the postings of the period on the accounts it names, of the vouchers its
// test takes, without the closing vouchers `rule` leaves out.
class statement_lines {
 public:
  statement_lines(const std::vector<posting>& stavke, const std::set<std::string>& opening) {
    for (const posting& p : stavke)
      stored_.push_back({p.datum, p.racun, p.codedok, p.soje, p.pozicija, p.d, p.p});
    for (const std::string& c : opening) ps_[c] = true;
  }
  decimal leaf(const reports::row_table& t, const reports::row_def& r, date od, date do_,
               reports::closing_rule rule) const {
    reports::pass_request s;
    s.od = od;
    s.to = do_;
    s.closing = rule;
    return reports_test::plain_rule(stored_, ps_).row(t, r, s, false, 0, -1);
  }

 private:
  std::vector<reports_test::stored> stored_;
  std::map<std::string, bool> ps_;
};

// The cells of the rows of an HTML page as a browser's parser reads them.
std::vector<std::vector<std::string>> page_rows(const std::string& path) {
  std::vector<std::vector<std::string>> out;
  for (const std::string& l : ledger_testing::html_lines(path)) {
    if (!l.starts_with("ROW\t")) continue;
    std::vector<std::string> cells;
    for (size_t a = 4, b; a <= l.size(); a = b + 1) {
      b = l.find('\t', a);
      if (b == std::string::npos) b = l.size();
      cells.push_back(l.substr(a, b - a));
    }
    out.push_back(std::move(cells));
  }
  return out;
}

// An amount as the pages print it ("1.234,56").
decimal iz_zareza(std::string t) {
  std::erase(t, '.');
  std::replace(t.begin(), t.end(), ',', '.');
  auto d = decimal::parse(t);
  EXPECT_TRUE(d.ok()) << t;
  return d ? *d : decimal();
}

class demodata_slaganje : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tmp_ = new temp_dir;
    dir_ = tmp_->file("demo");
    demodata::options o;
    o.out = dir_;
    o.postings = 6000;
    o.seed = 3;
    year_ = o.year;
    auto made = demodata::generate(default_env(), o);
    ASSERT_TRUE(made.ok()) << made.error().describe();
  }
  static void TearDownTestSuite() {
    delete tmp_;
    tmp_ = nullptr;
  }

  void SetUp() override {
    open(dir_);
    if (HasFatalFailure()) return;
    if (!edited_) {
      edited_ = true;
      edit();
    }
    read_plain();
  }

  // A data set of its own, as generated, opened: for what the edits of the
  // shared one would upset, or what changes it.
  void open_fresh(temp_dir& tmp, uint64_t seed) {
    const std::string dir = tmp.file("demo");
    demodata::options o;
    o.out = dir;
    o.seed = seed;
    auto made = demodata::generate(default_env(), o);
    ASSERT_TRUE(made.ok()) << made.error().describe();
    open(dir);
    if (HasFatalFailure()) return;
    read_plain();
  }

  // The data set's settings and tables opened as the program's start opens
  // them.
  void open(const std::string& dir) {
    ws_ =
        std::make_unique<app::workspace>(default_env(), dir, platform::secret_key::from_bytes({}));
    ASSERT_NO_FATAL_FAILURE(demo_testing::open_demo(*ws_, dir));
  }

  // What a year's work leaves in the postings beside the lines as made:
  // lines deleted here and there, and a line whose date was cleared.
  void edit() {
    auto promet = ws_->tables.get("promet");
    ASSERT_TRUE(promet);
    // The VAT lines stay: the invoice books' VAT is held against them.
    const int skom = promet->fields().find("skom"), racun = promet->fields().find("racun");
    const std::set<std::string, std::less<>> vat{
        ws_->settings.korracpretporez, ws_->settings.korracneodbid, ws_->settings.korracobavezapdv};
    for (uint32_t n = 5; n <= promet->count(); n += 37) {
      auto r = promet->peek(n);
      ASSERT_TRUE(r.ok());
      if (!vat.contains(platform::trim(r->raw_text(racun)))) {
        ASSERT_TRUE(promet->remove(n).ok());
      }
    }
    int left = 6;
    for (uint32_t n = 7; left > 0 && n <= promet->count(); n += 13) {
      auto r = promet->peek(n);
      ASSERT_TRUE(r.ok());
      if (r->deleted() || platform::trim(r->raw_text(skom)).empty()) continue;
      ASSERT_TRUE(
          promet->update(n, [](platform::dbf::record& w) { return w.set_date("datum", date()); })
              .ok());
      --left;
    }
    ASSERT_EQ(left, 0);
  }

  void read_plain() {
    s_ = {};
    auto promet = ws_->tables.get("promet");
    ASSERT_TRUE(promet);
    const auto& l = promet->fields();
    const int racun = l.find("racun"), skom = l.find("skom"), duguje = l.find("duguje"),
              potrazuje = l.find("potrazuje"), codedok = l.find("codedok"), datum = l.find("datum"),
              soje = l.find("soje"), pozicija = l.find("pozicija"), ufaifa = l.find("ufaifa"),
              ifaufa = l.find("ifaufa"), vrstakur = l.find("vrstakur");
    for (uint32_t n = 1; n <= promet->count(); ++n) {
      auto r = promet->peek(n);
      ASSERT_TRUE(r.ok());
      if (r->deleted()) {
        s_.s_obrisanima.insert(platform::trimmed(r->text(codedok)));
        continue;
      }
      const std::string k(platform::trim(r->raw_text(racun)));
      const std::string p(platform::trim(r->raw_text(skom)));
      const std::string c = platform::trimmed(r->text(codedok));
      const decimal d = r->number(duguje), q = r->number(potrazuje);
      (r->day(datum).empty() ? s_.bez_datuma : s_.datirane).add(d, q);
      s_.stavke.push_back({n, k, p, std::string(platform::trim(r->raw_text(soje))),
                           std::string(platform::trim(r->raw_text(pozicija))), c, r->day(datum), d,
                           q, r->whole(ufaifa), r->whole(ifaufa), r->whole(vrstakur)});
      s_.sve.add(d, q);
      s_.temeljnica[c].add(d, q);
      if (k.empty()) continue;
      s_.racun[k].add(d, q);
      if (!p.empty()) {
        s_.racun_komitent[{k, p}].add(d, q);
        s_.komitent[p].add(d, q);
      }
    }
    auto tem = ws_->tables.get("tem");
    ASSERT_TRUE(tem);
    for (uint32_t n = 1; n <= tem->count(); ++n) {
      auto r = tem->read(n);
      ASSERT_TRUE(r.ok());
      if (!r->deleted() && r->flag("ps")) s_.ps.insert(platform::trimmed(r->text("codedok")));
    }
    ASSERT_FALSE(s_.ps.empty());
    ASSERT_GT(s_.racun.size(), 20u);
    ASSERT_GT(s_.komitent.size(), 10u);
  }

  date first() const { return *date::from_ymd(year_, 1, 1); }
  date last() const { return *date::from_ymd(year_, 12, 31); }

  static temp_dir* tmp_;
  static std::string dir_;
  static int year_;
  static inline bool edited_ = false;
  std::unique_ptr<app::workspace> ws_;
  plain_sums s_;
};

temp_dir* demodata_slaganje::tmp_ = nullptr;
std::string demodata_slaganje::dir_;
int demodata_slaganje::year_ = 0;

}  // namespace

// The windows that take every posting of an account whatever its date (the
// chart's balances, the account card window) give each account the sums of
// its postings; the trial balance of the year leaves out the postings
// without a date and says how much it left out.
TEST_F(demodata_slaganje, every_account_shows_the_same_sums_in_every_window) {
  ASSERT_GT(s_.bez_datuma.n, 0);
  reports::options o;
  o.kornivo = 10;
  o.odabir.datod = first();
  o.odabir.datdo = last();
  auto b = reports::bilanca::compute(*ws_, o);
  ASSERT_TRUE(b.ok()) << b.error().describe();
  EXPECT_EQ(b->ukupno.sumad, s_.datirane.d);
  EXPECT_EQ(b->ukupno.sumap, s_.datirane.p);
  EXPECT_EQ(b->bez_datuma.sumad, s_.bez_datuma.d);
  EXPECT_EQ(b->bez_datuma.sumap, s_.bez_datuma.p);
  EXPECT_EQ(b->bez_datuma.brost, s_.bez_datuma.n);
  std::set<std::string> shown;
  for (const auto& r : b->retci) shown.insert(r.racun);
  for (const auto& [k, v] : s_.racun)
    if (!v.d.is_zero() || !v.p.is_zero()) {
      EXPECT_TRUE(shown.contains(k)) << k;
    }

  auto salda = registers::saldo_svih(*ws_);
  ASSERT_TRUE(salda.ok()) << salda.error().describe();
  EXPECT_EQ(salda->ukupno, s_.sve.saldo());
  for (const auto& [k, v] : s_.racun) {
    EXPECT_EQ(salda->of(k).saldo, v.saldo()) << k;
    EXPECT_EQ(salda->of(k).stavki, v.n) << k;
  }

  namespace k = ledger::kartica;
  ws_->settings.kortagpromet = decimal(0);
  for (const auto& [racun, v] : s_.racun) {
    SCOPED_TRACE("kartica " + racun);
    auto kandidati = registers::kandidati_racuna(*ws_, racun);
    ASSERT_TRUE(kandidati.ok()) << kandidati.error().describe();
    k::stroj card(*ws_, {k::vrsta::racun, racun, racun, *kandidati, true}, {});
    ASSERT_TRUE(card.korak(k::otvori{}).ok());
    EXPECT_EQ(card.pogled().ukupno.stavki, v.n);
    EXPECT_EQ(card.pogled().ukupno.duguje, v.d);
    EXPECT_EQ(card.pogled().ukupno.potrazuje, v.p);
  }
}

// A partner's sums: the partners window, the partner card window, and
// the open items of its receivables and liabilities; and a unit's card.
TEST_F(demodata_slaganje, every_partner_shows_the_same_sums_in_every_window) {
  auto sve = registers::salda_svih_komitenata(*ws_, 4);
  ASSERT_TRUE(sve.ok()) << sve.error().describe();
  dp total;
  for (const auto& [p, v] : s_.komitent) {
    SCOPED_TRACE(p);
    total.d += v.d, total.p += v.p;
    EXPECT_EQ(sve->of(p).saldo, v.saldo());
    EXPECT_EQ(sve->of(p).stavki, v.n);
    auto own = registers::prometi_komitenta(*ws_, p, 4);
    ASSERT_TRUE(own.ok()) << own.error().describe();
    namespace k = ledger::kartica;
    k::stroj card(*ws_, {k::vrsta::komitent, p, "", own->stavke}, {});
    ASSERT_TRUE(card.korak(k::otvori{}).ok());
    EXPECT_EQ(card.pogled().ukupno.stavki, v.n);
    EXPECT_EQ(card.pogled().ukupno.duguje, v.d);
    EXPECT_EQ(card.pogled().ukupno.potrazuje, v.p);
  }
  EXPECT_EQ(sve->ukupno, total.saldo());

  // The card of each unit.
  const auto by_unit = sums_by<std::string>(
      s_, [](const posting& p) { return !p.soje.empty(); },
      [](const posting& p) { return p.soje; });
  ASSERT_GT(by_unit.size(), 1u);
  for (const auto& [j, v] : by_unit) {
    SCOPED_TRACE("jedinica " + j);
    auto own = registers::oje::prometi(*ws_, j);
    ASSERT_TRUE(own.ok()) << own.error().describe();
    namespace k = ledger::kartica;
    k::stroj card(*ws_, {k::vrsta::jedinica, j, "", own->stavke}, {});
    ASSERT_TRUE(card.korak(k::otvori{}).ok());
    EXPECT_EQ(card.pogled().ukupno.stavki, v.n);
    EXPECT_EQ(card.pogled().ukupno.duguje, v.d);
    EXPECT_EQ(card.pogled().ukupno.potrazuje, v.p);
  }

  // The open items left at the year's end are what each partner's postings
  // on the accounts of open items still owe.
  ledger::otv_ulaz u;
  u.kordatdo = last();
  auto run = ledger::otv(*ws_, u);
  ASSERT_TRUE(run.ok()) << run.error().describe();
  std::map<std::pair<std::string, std::string>, decimal> open;
  for (const auto& x : run->stavke) open[{x.racun, x.skom}] += x.dugotv - x.pototv;
  for (const auto& [key, v] : s_.racun_komitent) {
    const char c = key.first[0];
    if (c != '1' && c != '2' && c != '9') continue;
    SCOPED_TRACE(key.first + " " + key.second);
    EXPECT_EQ(open[key], v.saldo());
  }
}

// The journal of the year and the voucher list against the postings.
TEST_F(demodata_slaganje, the_journal_and_the_voucher_list_add_up_to_the_postings) {
  ledger::opcije_dnevnika o;
  o.kordatod = first();
  o.kordatdo = last();
  o.kordnrekap = true;
  auto d = ledger::izracunaj_dnevnik(*ws_, o);
  ASSERT_TRUE(d.ok()) << d.error().describe();
  ASSERT_TRUE(d->ima_sveukupno());
  EXPECT_EQ(d->sveukupno().duguje, s_.datirane.d);
  EXPECT_EQ(d->sveukupno().potrazuje, s_.datirane.p);
  EXPECT_EQ(d->sveukupno().stavki, s_.datirane.n);
  EXPECT_EQ(d->bez_datuma().duguje, s_.bez_datuma.d);
  EXPECT_EQ(d->bez_datuma().potrazuje, s_.bez_datuma.p);
  EXPECT_EQ(d->bez_datuma().stavki, s_.bez_datuma.n);
  for (const auto& t : d->temeljnice()) {
    SCOPED_TRACE("dnevnik " + t.codedok);
    const dp& v = s_.temeljnica[t.codedok];
    EXPECT_EQ(t.sve.duguje, v.d);
    EXPECT_EQ(t.sve.potrazuje, v.p);
    EXPECT_EQ(t.sve.stavki, v.n);
  }

  ws_->settings.korvrstatem = decimal(1);
  auto rows = ledger::popis(*ws_);
  ASSERT_TRUE(rows.ok()) << rows.error().describe();
  ASSERT_FALSE(rows->empty());
  for (const auto& r : *rows) {
    SCOPED_TRACE("popis " + r.temeljnica.codedok);
    const dp& v = s_.temeljnica[r.temeljnica.codedok];
    EXPECT_EQ(r.duguje, v.d);
    EXPECT_EQ(r.potrazuje, v.p);
    EXPECT_EQ(r.saldo, v.saldo());
    if (r.stavki >= 0) {
      EXPECT_EQ(r.stavki, v.n);
    }
  }

  // A bank statement's voucher: the totals typed in its header are what
  // the posting grid's statement check adds up of its lines (while none of
  // them is deleted), and the grid's totals are the list's.
  size_t statements = 0;
  for (const auto& r : *rows) {
    const ledger::tem& t = r.temeljnica;
    const bool izvod = !(t.tduguje + t.tpotrazuje).is_zero();
    SCOPED_TRACE("izvod " + t.codedok);
    auto retci = ledger::poredak_temeljnice(*ws_, t.codedok, true);
    ASSERT_TRUE(retci.ok()) << retci.error().describe();
    if (retci->empty()) continue;
    auto shown =
        ledger::osvjezi_prikaz(*ws_, t.codedok, *retci, retci->front().stavka.recno, izvod, {});
    ASSERT_TRUE(shown.ok()) << shown.error().describe();
    EXPECT_EQ(shown->ukupno.duguje, r.duguje);
    EXPECT_EQ(shown->ukupno.potrazuje, r.potrazuje);
    if (!izvod || s_.s_obrisanima.contains(t.codedok)) continue;
    ++statements;
    EXPECT_EQ(shown->izvod_duguje, t.tduguje);
    EXPECT_EQ(shown->izvod_potrazuje, t.tpotrazuje);
  }
  EXPECT_GT(statements, 10u);

  // The voucher's totals by account ("zbroj po računima"): its own lines
  // on each account beside every line on it, of a voucher of each size.
  std::map<std::pair<std::string, std::string>, dp> by_voucher;
  for (const posting& p : s_.stavke) by_voucher[{p.codedok, p.racun}].add(p.d, p.p);
  std::map<int64_t, std::string> by_size;
  for (const auto& [c, v] : s_.temeljnica) by_size.emplace(v.n, c);
  ASSERT_GT(by_size.size(), 3u);
  for (const auto& [n, c] : by_size) {
    SCOPED_TRACE("zbroj po računima " + c);
    auto a = ledger::racuni_temeljnice(*ws_, c);
    ASSERT_TRUE(a.ok()) << a.error().describe();
    size_t accounts = 0;
    for (const auto& [key, v] : by_voucher)
      if (key.first == c && !key.second.empty()) ++accounts;
    EXPECT_EQ(a->size(), accounts);
    for (const auto& r : *a) {
      const dp& own = by_voucher[{c, r.racun}];
      EXPECT_EQ(r.duguje, own.d) << r.racun;
      EXPECT_EQ(r.potrazuje, own.p) << r.racun;
      EXPECT_EQ(r.ukupno_duguje, s_.racun[r.racun].d) << r.racun;
      EXPECT_EQ(r.ukupno_potrazuje, s_.racun[r.racun].p) << r.racun;
    }
  }
}

// Over parts of the year, each window that takes a period takes the same
// postings: the trial balance with its unit and partner rows and its recap
// by units, the account cards' print, the journal and the partner cards'
// recapitulation.
TEST_F(demodata_slaganje, the_windows_of_a_period_take_the_same_postings) {
  struct row {
    const char* name;
    int m1, d1, m2, d2;
  } rows[] = {
      {"the year", 1, 1, 12, 31},         {"the opening day", 1, 1, 1, 1},
      {"the first quarter", 1, 1, 3, 31}, {"one month", 6, 1, 6, 30},
      {"one day", 3, 16, 3, 16},          {"the last days", 12, 20, 12, 31},
  };
  for (const auto& x : rows) {
    SCOPED_TRACE(x.name);
    const date od = *date::from_ymd(year_, x.m1, x.d1), do_ = *date::from_ymd(year_, x.m2, x.d2);
    auto take = [&](const posting& p) { return !p.racun.empty() && in_period(p, od, do_); };
    const auto by_account =
        sums_by<std::string>(s_, take, [](const posting& p) { return p.racun; });
    const auto by_unit = sums_by<std::pair<std::string, std::string>>(
        s_, [&](const posting& p) { return take(p) && !p.soje.empty(); },
        [](const posting& p) { return std::pair(p.racun, p.soje); });
    const auto by_partner = sums_by<std::pair<std::string, std::string>>(
        s_, [&](const posting& p) { return take(p) && !p.skom.empty(); },
        [](const posting& p) { return std::pair(p.racun, p.skom); });
    const auto unit_total = sums_by<std::string>(
        s_, [&](const posting& p) { return take(p) && !p.soje.empty(); },
        [](const posting& p) { return p.soje; });
    dp all;
    for (const auto& [k, v] : by_account) all.d += v.d, all.p += v.p, all.n += v.n;
    ASSERT_GT(all.n, 0);
    auto under = [](const auto& m, const std::string& code, const std::string& sub) {
      dp out;
      for (const auto& [key, v] : m)
        if (key.first.starts_with(code) && key.second == sub) out.d += v.d, out.p += v.p;
      return out;
    };

    reports::options o;
    o.kornivo = 10;
    o.odabir.datod = od;
    o.odabir.datdo = do_;
    auto b = reports::bilanca::compute(*ws_, o);
    ASSERT_TRUE(b.ok()) << b.error().describe();
    EXPECT_EQ(b->ukupno.sumad, all.d);
    EXPECT_EQ(b->ukupno.sumap, all.p);
    size_t unit_rows = 0;
    for (const auto& r : b->retci) {
      SCOPED_TRACE("bilanca " + r.racun);
      dp want;
      for (auto it = by_account.lower_bound(r.racun);
           it != by_account.end() && it->first.starts_with(r.racun); ++it)
        want.d += it->second.d, want.p += it->second.p;
      if (r.pisi) {
        EXPECT_EQ(r.iznosi.sumad, want.d);
        EXPECT_EQ(r.iznosi.sumap, want.p);
      }
      for (const auto& j : r.jedinice) {
        ++unit_rows;
        const dp w = under(by_unit, r.racun, j.sifra);
        EXPECT_EQ(j.iznosi.sumad, w.d) << "jedinica " << j.sifra;
        EXPECT_EQ(j.iznosi.sumap, w.p) << "jedinica " << j.sifra;
      }
      for (const auto& k : r.komitenti) {
        const dp w = under(by_partner, r.racun, k.sifra);
        EXPECT_EQ(k.iznosi.sumad, w.d) << "komitent " << k.sifra;
        EXPECT_EQ(k.iznosi.sumap, w.p) << "komitent " << k.sifra;
      }
    }
    EXPECT_GT(unit_rows, 0u);
    // The recap by classes and by units.
    for (const auto& k : b->klase) {
      SCOPED_TRACE("klasa " + k.racun);
      dp want;
      for (const auto& [a, v] : by_account)
        if (a.starts_with(k.racun)) want.d += v.d, want.p += v.p;
      EXPECT_EQ(k.iznosi.sumad, want.d);
      EXPECT_EQ(k.iznosi.sumap, want.p);
    }
    EXPECT_FALSE(b->jedinice.empty());
    for (const auto& j : b->jedinice) {
      SCOPED_TRACE("rekapitulacija jedinica " + j.sifra);
      auto it = unit_total.find(j.sifra);
      const dp want = it == unit_total.end() ? dp{} : it->second;
      EXPECT_EQ(j.iznosi.sumad, want.d);
      EXPECT_EQ(j.iznosi.sumap, want.p);
    }

    // The gross trial balance in both orders: each row's opening part is
    // what the opening-balance vouchers posted.
    dp all_opening;
    const auto opening = sums_by<std::string>(
        s_, [&](const posting& p) { return take(p) && s_.ps.contains(p.codedok); },
        [](const posting& p) { return p.racun; });
    for (const auto& [k, v] : opening) all_opening.d += v.d, all_opening.p += v.p;
    for (bool class_order : {false, true}) {
      SCOPED_TRACE(class_order ? "brutobilancatovrek" : "brutobilanca");
      auto g = class_order ? reports::brutobilancatovrek::compute(*ws_, o)
                           : reports::brutobilanca::compute(*ws_, o);
      ASSERT_TRUE(g.ok()) << g.error().describe();
      EXPECT_EQ(g->ukupno.sumad, all.d);
      EXPECT_EQ(g->ukupno.sumap, all.p);
      EXPECT_EQ(g->ukupno.sumapsd, all_opening.d);
      EXPECT_EQ(g->ukupno.sumapsp, all_opening.p);
      for (const auto& r : g->retci) {
        if (!r.pisi) continue;
        SCOPED_TRACE(r.racun);
        dp want, ps;
        for (const auto& [a, v] : by_account)
          if (a.starts_with(r.racun)) want.d += v.d, want.p += v.p;
        for (const auto& [a, v] : opening)
          if (a.starts_with(r.racun)) ps.d += v.d, ps.p += v.p;
        EXPECT_EQ(r.iznosi.sumad, want.d);
        EXPECT_EQ(r.iznosi.sumap, want.p);
        EXPECT_EQ(r.iznosi.sumapsd, ps.d);
        EXPECT_EQ(r.iznosi.sumapsp, ps.p);
      }
    }

    // The balance by positions: a table per position, "***" for the
    // postings without one.
    {
      const auto by_position = sums_by<std::pair<std::string, std::string>>(
          s_, take, [](const posting& p) { return std::pair(p.pozicija, p.racun); });
      std::set<std::string> codes;
      for (const auto& [k, v] : by_position) codes.insert(k.first);
      ASSERT_FALSE(codes.empty());
      reports::bilancapoz::options po;
      po.datod = od;
      po.datdo = do_;
      po.kornivopoz = 10;
      po.pozicije.every_row = true;
      for (const auto& c : codes) po.pozicije.ticked.push_back({c.empty() ? "***" : c, c, true});
      auto tables = reports::bilancapoz::compute(*ws_, po);
      ASSERT_TRUE(tables.ok()) << tables.error().describe();
      ASSERT_EQ(tables->size(), codes.size());
      for (const auto& t : *tables) {
        const std::string code = t.pozicija == "***" ? "" : t.pozicija;
        SCOPED_TRACE("pozicija " + t.pozicija);
        dp total;
        for (const auto& [k, v] : by_position)
          if (k.first == code) total.d += v.d, total.p += v.p;
        EXPECT_EQ(t.ukupno.sumad, total.d);
        EXPECT_EQ(t.ukupno.sumap, total.p);
        for (const auto& r : t.retci) {
          if (!r.pisi) continue;
          dp want;
          for (const auto& [k, v] : by_position)
            if (k.first == code && k.second.starts_with(r.racun)) want.d += v.d, want.p += v.p;
          EXPECT_EQ(r.iznosi.sumad, want.d) << r.racun;
          EXPECT_EQ(r.iznosi.sumap, want.p) << r.racun;
        }
      }
    }

    auto cards = slaganje::kartice_ispisa(*ws_, od, do_);
    ASSERT_TRUE(cards.ok()) << cards.error().describe();
    EXPECT_EQ(cards->kartice.size(), by_account.size());
    EXPECT_EQ(cards->duguje, all.d);
    EXPECT_EQ(cards->potrazuje, all.p);
    for (const auto& c : cards->kartice) {
      SCOPED_TRACE("kartice " + c.racun);
      auto it = by_account.find(c.racun);
      const dp want = it == by_account.end() ? dp{} : it->second;
      EXPECT_EQ(c.duguje, want.d);
      EXPECT_EQ(c.potrazuje, want.p);
      EXPECT_EQ(c.stavki, want.n);
    }

    ledger::opcije_dnevnika jo;
    jo.kordatod = od;
    jo.kordatdo = do_;
    auto d = ledger::izracunaj_dnevnik(*ws_, jo);
    ASSERT_TRUE(d.ok()) << d.error().describe();
    ASSERT_TRUE(d->ima_sveukupno());
    EXPECT_EQ(d->sveukupno().duguje, all.d);
    EXPECT_EQ(d->sveukupno().potrazuje, all.p);
    EXPECT_EQ(d->sveukupno().stavki, all.n);

    // The partner cards' recapitulation over every class: a balance line
    // per partner with postings in the period.
    ws_->settings.korkomidatod = od;
    ws_->settings.korkomidatdo = do_;
    ws_->settings.kork3 = decimal(4);
    ws_->settings.korkomikartsamootv = false;
    auto list = ledger::karticedobavljaca::dalje(*ws_);
    ASSERT_TRUE(list.ok()) << list.error().describe();
    const auto by_kom = sums_by<std::string>(
        s_, [&](const posting& p) { return take(p) && !p.skom.empty(); },
        [](const posting& p) { return p.skom; });
    EXPECT_EQ(list->redovi.size(), by_kom.size());
    auto page = ledger::karticedobavljaca::rekapitulacija(*ws_, *list);
    ASSERT_TRUE(page.ok()) << page.error().describe();
    size_t lines = 0;
    for (const std::string& l : ledger_testing::html_lines(*page)) {
      if (!l.starts_with("ROW\t")) continue;
      std::vector<std::string> cells;
      for (size_t a = 4, b2; a <= l.size(); a = b2 + 1) {
        b2 = l.find('\t', a);
        if (b2 == std::string::npos) b2 = l.size();
        cells.push_back(l.substr(a, b2 - a));
      }
      if (cells.size() != 4 || cells[0] == "redni broj") continue;
      ++lines;
      auto it = by_kom.find(cells[1]);
      ASSERT_NE(it, by_kom.end()) << cells[1];
      EXPECT_EQ(cells[3], app::zarez(it->second.saldo())) << cells[1];
    }
    EXPECT_EQ(lines, by_kom.size());
  }
}

// A customer's debt and balance, and a supplier's, as the invoice windows
// and the statements of open items give them, against the partner's
// postings on the accounts each counts.
TEST_F(demodata_slaganje, the_partner_balances_of_the_invoice_windows_are_those_of_the_ledger) {
  const std::string vat = ws_->settings.korracpretporez;
  for (int month : {2, 7, 12}) {
    const date cut = month == 12 ? last() : date::from_ymd(year_, month + 1, 1)->plus_days(-1);
    SCOPED_TRACE(cut.to_string());
    const auto customers = sums_by<std::string>(
        s_,
        [&](const posting& p) {
          return !p.skom.empty() && !(cut < p.datum) && data::naplacuje_izlazni(p.racun, vat);
        },
        [](const posting& p) { return p.skom; });
    const auto suppliers = sums_by<std::string>(
        s_,
        [&](const posting& p) { return !p.skom.empty() && !(cut < p.datum) && p.racun[0] == '2'; },
        [](const posting& p) { return p.skom; });
    ASSERT_FALSE(customers.empty());
    ASSERT_FALSE(suppliers.empty());

    ws_->settings.kordatdo = cut;
    auto kupci = invoices::iis_za_kupce(*ws_);
    ASSERT_TRUE(kupci.ok()) << kupci.error().describe();
    // A customer with postings only after the cut-off has a row with
    // nothing owed.
    size_t owing = 0;
    for (const auto& r : kupci->redovi) {
      auto it = customers.find(r.skom);
      const dp v = it == customers.end() ? dp{} : it->second;
      if (it != customers.end()) ++owing;
      EXPECT_EQ(r.iznos, v.saldo()) << "IOS kupca " << r.skom;
    }
    EXPECT_EQ(owing, customers.size());
    for (const auto& [k, v] : customers) {
      // Every posting up to the cut-off comes before the next day.
      auto dug =
          invoices::dug_kupca(*ws_, k, cut.plus_days(1), 1, invoices::vrsta_duga::prije_datuma);
      ASSERT_TRUE(dug.ok()) << dug.error().describe();
      EXPECT_EQ(*dug, v.saldo()) << "dug kupca " << k;
    }

    invoices::uvjeti_ios u;
    u.kordatdo = cut;
    auto dob = invoices::salda_dobavljaca(*ws_, u);
    ASSERT_TRUE(dob.ok()) << dob.error().describe();
    size_t with_postings = 0;
    for (const auto& r : dob->redovi) {
      auto it = suppliers.find(r.skom);
      const dp v = it == suppliers.end() ? dp{} : it->second;
      if (it != suppliers.end()) ++with_postings;
      EXPECT_EQ(r.iznos, -v.saldo()) << "IOS dobavljača " << r.skom;
    }
    EXPECT_EQ(with_postings, suppliers.size());
  }
}

// The VAT of a period in the books' prints, in the VAT return and in the
// postings on the VAT accounts: the outgoing book by the invoice date, the
// incoming book over the whole year (its print bounds the booking date,
// the return the supplier's invoice date).
TEST_F(demodata_slaganje, the_vat_of_the_books_is_that_of_the_return_and_of_the_vat_accounts) {
  auto amount = [](std::string text) {
    std::string plain;
    for (char c : text)
      if (c != '.') plain += c == ',' ? '.' : c;
    auto d = decimal::parse(plain.empty() ? "0" : plain);
    EXPECT_TRUE(d.ok()) << text;
    return d.ok() ? *d : decimal();
  };
  struct row {
    const char* name;
    int m1, d1, m2, d2;
  } rows[] = {
      {"the year", 1, 1, 12, 31},          {"the first quarter", 1, 1, 3, 31},
      {"the third quarter", 7, 1, 9, 30},  {"one month", 11, 1, 11, 30},
      {"the last quarter", 10, 1, 12, 31},
  };
  ws_->settings.korobveznikpdvponaplati = false;
  const auto& kor = ws_->settings;
  tax::obrazac_pdv zapis;
  for (const auto& x : rows) {
    SCOPED_TRACE(x.name);
    const date od = *date::from_ymd(year_, x.m1, x.d1), do_ = *date::from_ymd(year_, x.m2, x.d2);
    const bool year = x.m1 == 1 && x.m2 == 12;
    ws_->settings.kordatod = od;
    ws_->settings.kordatdo = do_;
    auto run = tax::pdv(*ws_, zapis);
    ASSERT_TRUE(run.ok()) << run.error().describe();
    EXPECT_TRUE(run->provjere.empty()) << run->provjere.front();
    const tax::obrazac_pdv& o = zapis;

    // The outgoing books, each printed by the invoice date.
    std::array<decimal, 8> kir{};   // gross, untaxed, 5 %, 13 %, 25 % base and tax
    std::array<decimal, 15> kur{};  // gross, then per rate: deductible base, VAT, non-deductible
    for (int k = 1; k <= 4; ++k) {
      invoices::izbor_ispisa_kir iz;
      iz.knjiga = k;
      iz.korpobrdat = invoices::po_datumima;
      iz.datod = od;
      iz.datdo = do_;
      auto page = invoices::ispis_knjige_kir(*ws_, iz);
      ASSERT_TRUE(page.ok()) << page.error().describe();
      const auto totals = page_rows(*page).back();
      ASSERT_EQ(totals.size(), 12u);
      for (size_t i = 0; i < kir.size(); ++i) kir[i] += amount(totals[i + 1]);
      if (!year) continue;
      invoices::izbor_ispisa iu;
      iu.knjiga = k;
      iu.korpobrdat = invoices::po_datumima;
      iu.datod = od;
      iu.datdo = do_;
      auto pu = invoices::ispis_knjige(*ws_, iu);
      ASSERT_TRUE(pu.ok()) << pu.error().describe();
      const auto t = page_rows(*pu).back();
      ASSERT_EQ(t.size(), 20u);
      kur[0] += amount(t[5]);
      for (size_t g = 0; g < 3; ++g) {
        kur[1 + 3 * g] += amount(t[7 + 4 * g]);
        kur[2 + 3 * g] += amount(t[8 + 4 * g]);
        kur[3 + 3 * g] += amount(t[10 + 4 * g]);
      }
    }
    EXPECT_FALSE(kir[0].is_zero());
    EXPECT_EQ(kir[1], o.podatak101 + o.podatak108);
    EXPECT_EQ(kir[2], o.podatak201v);
    EXPECT_EQ(kir[3], o.podatak201p);
    EXPECT_EQ(kir[4], o.podatak202v);
    EXPECT_EQ(kir[5], o.podatak202p);
    EXPECT_EQ(kir[6], o.podatak203v);
    EXPECT_EQ(kir[7], o.podatak203p);
    if (year) {
      EXPECT_EQ(kur[1], o.podatak301v + o.podatak305v);
      EXPECT_EQ(kur[2], o.podatak301p + o.podatak305p);
      EXPECT_EQ(kur[4], o.podatak302v + o.podatak306v);
      EXPECT_EQ(kur[5], o.podatak302p + o.podatak306p);
      EXPECT_EQ(kur[7], o.podatak303v + o.podatak307v);
      EXPECT_EQ(kur[8], o.podatak303p + o.podatak307p);
    }

    // The VAT the invoices' vouchers posted in the period: the output VAT
    // credited, the deductible input VAT debited, and the rest of the
    // input VAT debited as a cost.
    decimal obveza, pretporez, neodbitni;
    for (const auto& p : s_.stavke) {
      // The opening balance carries last year's VAT balances.
      if (!in_period(p, od, do_) || s_.ps.contains(p.codedok)) continue;
      if (p.racun == kor.korracobavezapdv) obveza += p.p;
      if (p.racun == kor.korracpretporez) pretporez += p.d;
      if (p.racun == kor.korracneodbid) neodbitni += p.d;
    }
    EXPECT_EQ(obveza, o.podatak200p);
    EXPECT_EQ(pretporez, o.podatak301p + o.podatak302p + o.podatak303p + o.podatak305p +
                             o.podatak306p + o.podatak307p);
    if (year) {
      EXPECT_FALSE(pretporez.is_zero());
      EXPECT_EQ(neodbitni, kur[3] + kur[6] + kur[9]);
      EXPECT_FALSE(neodbitni.is_zero());
    }
  }
}

// The statutory statements of a budget user against the postings of the
// accounts each of their lines names: every line that sums postings, in
// the period, of the vouchers its test takes.
TEST_F(demodata_slaganje, the_statements_lines_are_the_sums_of_their_accounts) {
  // Each year's postings and the opening-balance mark of its vouchers:
  // this year's as the fixture read them, last year's from its folder,
  // where the year-end closing vouchers are.
  struct year_postings {
    std::vector<posting> stavke;
    std::set<std::string> opening;
  } now, before;
  now.stavke = s_.stavke;
  const std::string lani = platform::join_path(dir_, demodata::last_year_folder);
  for (auto* y : {&now, &before}) {
    auto tem = y == &now
                   ? ws_->tables.get("tem")
                   : platform::dbf::table::open(default_env(), platform::join_path(lani, "tem.dbf"))
                         .value_or(nullptr);
    ASSERT_TRUE(tem);
    for (uint32_t n = 1; n <= tem->count(); ++n) {
      auto r = tem->read(n);
      ASSERT_TRUE(r.ok());
      if (!r->deleted() && r->flag("ps")) y->opening.insert(platform::trimmed(r->text("codedok")));
    }
    ASSERT_FALSE(y->opening.empty());
  }
  {
    auto t = platform::dbf::table::open(default_env(), platform::join_path(lani, "promet.dbf"));
    ASSERT_TRUE(t.ok()) << t.error().describe();
    for (uint32_t n = 1; n <= (*t)->count(); ++n) {
      auto r = (*t)->read(n);
      ASSERT_TRUE(r.ok());
      if (r->deleted()) continue;
      posting p;
      p.racun = platform::trimmed(r->text("racun"));
      p.codedok = platform::trimmed(r->text("codedok"));
      p.datum = r->day("datum");
      p.d = r->number("duguje");
      p.p = r->number("potrazuje");
      before.stavke.push_back(std::move(p));
    }
  }
  size_t closing = 0;
  for (const posting& p : before.stavke)
    if (p.codedok == "klase 3-8" || p.codedok == "zaključak") ++closing;
  ASSERT_GT(closing, 0u) << "last year was closed";

  const statement_lines this_year(now.stavke, now.opening),
      last_year(before.stavke, before.opening);
  struct row {
    const char* name;
    int m2, d2;
  } rows[] = {{"the year", 12, 31}, {"the first half", 6, 30}};
  for (const auto& x : rows) {
    SCOPED_TRACE(x.name);
    const date od = first(), do_ = *date::from_ymd(year_, x.m2, x.d2);
    ws_->period.datodp = od;
    ws_->period.datdop = do_;
    auto prras = reports::compute_sections(*ws_, reports::prras_sections());
    ASSERT_TRUE(prras.ok()) << prras.error().describe();
    reports::bilanca316_input in;
    in.datodp = od;
    in.datdop = do_;
    in.jedinice = reports::choice::all();
    in.pozicije = reports::choice::all();
    auto bil = reports::izracunaj_bilancu316(*ws_, in);
    ASSERT_TRUE(bil.ok()) << bil.error().describe();
    const std::pair<const reports::row_table*, const reports::statement_values*> statements[] = {
        {&reports::aopprras899(), &prras->values}, {&reports::aopbilanca316(), &bil->values}};
    ASSERT_TRUE(bil->lani);
    EXPECT_EQ(bil->warning, "");
    EXPECT_EQ(prras->warning, "");
    const date od1 = *date::from_ymd(year_ - 1, 1, 1), do1 = *date::from_ymd(year_ - 1, x.m2, x.d2);
    for (const auto& [t, values] : statements) {
      size_t lines = 0, prior = 0;
      for (const reports::row_def& r : t->rows) {
        if (r.kind != reports::row_kind::leaf) continue;
        const decimal want = this_year.leaf(*t, r, od, do_, t->closing[1]);
        if (!want.is_zero()) ++lines;
        EXPECT_EQ(values->get(r.aop, 2), want) << t->name << " AOP " << r.aop;
        // The comparative column: the same days of last year.
        if (t == &reports::aopprras899() && r.aop >= 864) continue;
        const decimal was =
            r.current_only ? decimal() : last_year.leaf(*t, r, od1, do1, t->closing[0]);
        if (!was.is_zero()) ++prior;
        EXPECT_EQ(values->get(r.aop, 1), was) << t->name << " AOP " << r.aop << " lani";
      }
      EXPECT_GT(lines, 10u) << t->name;
      EXPECT_GT(prior, 10u) << t->name;
    }
  }
}

// The year closed: "klase 3-8", "rezultat" and "zaključak" written by the
// program's own builds. The windows that leave closing vouchers out leave
// out the same postings: the unclosed trial balance and the account cards
// without closings both of them, the balance sheet "zaključak" alone; the
// trial balance, the cards, the journal and PR-RAS count them all, the
// budget's realisation neither.
TEST_F(demodata_slaganje, the_closing_vouchers_count_where_each_window_says) {
  temp_dir other;
  open_fresh(other, 9);
  if (HasFatalFailure()) return;
  std::map<std::string, size_t> written;
  for (int pstip : {6, 5, 7}) {
    auto m = ledger::prijedlog_novitemps(*ws_, pstip);
    ASSERT_TRUE(m.ok()) << pstip << ": " << m.error().describe();
    auto done = ledger::oknovitemps(*ws_, *m);
    ASSERT_TRUE(done.ok()) << pstip << ": " << done.error().describe();
    EXPECT_EQ(done->neravnoteza, "") << pstip;
    written[m->codedok] = done->stavki;
  }
  ASSERT_GT(written["klase 3-8"], 0u);
  ASSERT_GT(written["rezultat"], 0u);
  ASSERT_GT(written["zaključak"], 0u);
  read_plain();
  if (HasFatalFailure()) return;

  const date od = first(), do_ = last();
  auto closing = [](const posting& p, bool klase38) {
    return p.codedok == "zaključak" || (klase38 && p.codedok == "klase 3-8");
  };
  for (bool left_out : {false, true}) {
    SCOPED_TRACE(left_out ? "nezaključena" : "zaključena");
    const auto by_account = sums_by<std::string>(
        s_,
        [&](const posting& p) { return in_period(p, od, do_) && !(left_out && closing(p, true)); },
        [](const posting& p) { return p.racun; });
    dp all;
    for (const auto& [k, v] : by_account) all.d += v.d, all.p += v.p, all.n += v.n;

    reports::options ro;
    ro.kornivo = 10;
    ro.odabir.datod = od;
    ro.odabir.datdo = do_;
    ro.odabir.kornezakbilanca = left_out;
    auto b = reports::bilanca::compute(*ws_, ro);
    ASSERT_TRUE(b.ok()) << b.error().describe();
    EXPECT_EQ(b->ukupno.sumad, all.d);
    EXPECT_EQ(b->ukupno.sumap, all.p);
    for (const auto& r : b->retci) {
      if (!r.pisi) continue;
      dp want;
      for (const auto& [a, v] : by_account)
        if (a.starts_with(r.racun)) want.d += v.d, want.p += v.p;
      EXPECT_EQ(r.iznosi.sumad, want.d) << "bilanca " << r.racun;
      EXPECT_EQ(r.iznosi.sumap, want.p) << "bilanca " << r.racun;
    }

    auto cards = slaganje::kartice_ispisa(*ws_, od, do_, left_out);
    ASSERT_TRUE(cards.ok()) << cards.error().describe();
    EXPECT_EQ(cards->duguje, all.d);
    EXPECT_EQ(cards->potrazuje, all.p);
    for (const auto& c : cards->kartice) {
      auto it = by_account.find(c.racun);
      const dp want = it == by_account.end() ? dp{} : it->second;
      EXPECT_EQ(c.duguje, want.d) << "kartice " << c.racun;
      EXPECT_EQ(c.potrazuje, want.p) << "kartice " << c.racun;
      EXPECT_EQ(c.stavki, want.n) << "kartice " << c.racun;
    }
  }

  ledger::opcije_dnevnika jo;
  jo.kordatod = od;
  jo.kordatdo = do_;
  auto d = ledger::izracunaj_dnevnik(*ws_, jo);
  ASSERT_TRUE(d.ok()) << d.error().describe();
  EXPECT_EQ(d->sveukupno().duguje, s_.datirane.d);
  EXPECT_EQ(d->sveukupno().potrazuje, s_.datirane.p);
  EXPECT_EQ(d->sveukupno().stavki, s_.datirane.n);

  // The budget's realisation by account and position leaves both out.
  {
    auto promet = ws_->tables.get("promet");
    ASSERT_TRUE(promet);
    auto real = plan::promet_po_racunima::izracunaj(*promet);
    ASSERT_TRUE(real.ok()) << real.error().describe();
    std::map<std::pair<std::string, std::string>, decimal> want;  // prefix, position
    std::set<std::string> positions;
    for (const posting& p : s_.stavke) {
      if (closing(p, true)) continue;
      positions.insert(p.pozicija);
      for (size_t n = 1; n <= p.racun.size(); ++n) {
        want[{p.racun.substr(0, n), p.pozicija}] += p.d - p.p;
        want[{p.racun.substr(0, n), "*"}] += p.d - p.p;
      }
    }
    ASSERT_GT(positions.size(), 2u);
    for (const auto& [key, v] : want) {
      const std::string* poz = key.second == "*" ? nullptr : &key.second;
      EXPECT_EQ(real->pod(key.first, poz), v) << "ostvarenje " << key.first << " " << key.second;
    }
  }

  // The balance sheet leaves out "zaključak" alone, PR-RAS's current
  // column counts every voucher.
  ws_->period.datodp = od;
  ws_->period.datdop = do_;
  auto prras = reports::compute_sections(*ws_, reports::prras_sections());
  ASSERT_TRUE(prras.ok()) << prras.error().describe();
  reports::bilanca316_input in;
  in.datodp = od;
  in.datdop = do_;
  in.jedinice = reports::choice::all();
  in.pozicije = reports::choice::all();
  auto bil = reports::izracunaj_bilancu316(*ws_, in);
  ASSERT_TRUE(bil.ok()) << bil.error().describe();
  const std::pair<const reports::row_table*, const reports::statement_values*> statements[] = {
      {&reports::aopprras899(), &prras->values}, {&reports::aopbilanca316(), &bil->values}};
  const statement_lines postings(s_.stavke, s_.ps);
  size_t lines = 0;
  for (const auto& [t, values] : statements)
    for (const reports::row_def& r : t->rows) {
      if (r.kind != reports::row_kind::leaf) continue;
      const decimal sum = postings.leaf(*t, r, od, do_, t->closing[1]);
      if (!sum.is_zero()) ++lines;
      EXPECT_EQ(values->get(r.aop, 2), sum) << t->name << " AOP " << r.aop;
    }
  EXPECT_GT(lines, 10u);
}

// Each invoice's open amount as its book computes it from the ledger is
// what the open items engine leaves open of it on the accounts that pay
// it, at the year's end. (A line deleted by hand would part the two: the
// book counts from the invoice's total, the engine from its lines.)
TEST_F(demodata_slaganje, each_invoices_open_amount_is_its_open_items) {
  temp_dir other;
  open_fresh(other, 4);
  if (HasFatalFailure()) return;
  // A few invoices of each book paid in part: their payments lowered to
  // half, one of them to a cent less.
  {
    auto promet = ws_->tables.get("promet");
    ASSERT_TRUE(promet);
    const std::string vat = ws_->settings.korracpretporez;
    int customers = 0, suppliers = 0;
    std::set<std::pair<bool, int64_t>> paid_in_part;
    for (const posting& x : s_.stavke) {
      // Payments of this year's invoices (last year's, carried, are not in
      // this year's books).
      auto ova = [&](int64_t veza) {
        return veza != 0 && data::racun_veze(year_, veza).godina == data::godina_racuna::ova;
      };
      const bool kir = ova(x.ifaufa) && !x.p.is_zero() && data::naplacuje_izlazni(x.racun, vat);
      const bool kur = ova(x.ufaifa) && !x.d.is_zero() && data::placa_ulazni(x.racun);
      if (!(kir && customers < 3) && !(kur && suppliers < 3)) continue;
      // One line of each invoice: a payment spread over an invoice's lines
      // has one for each.
      if (!paid_in_part.insert({kir, kir ? x.ifaufa : x.ufaifa}).second) continue;
      int& done = kir ? customers : suppliers;
      const decimal was = kir ? x.p : x.d;
      const decimal now =
          done == 0 ? was - *decimal::parse("0.01") : (was * *decimal::parse("0.5")).rounded(2);
      ++done;
      ASSERT_TRUE(promet
                      ->update(x.recno,
                               [&](platform::dbf::record& w) {
                                 return w.set_number(kir ? "potrazuje" : "duguje", now);
                               })
                      .ok());
    }
    ASSERT_EQ(customers, 3);
    ASSERT_EQ(suppliers, 3);
  }
  ledger::otv_ulaz u;
  u.kordatdo = last();
  auto run = ledger::otv(*ws_, u);
  ASSERT_TRUE(run.ok()) << run.error().describe();
  const std::string vat = ws_->settings.korracpretporez;
  std::map<std::pair<int64_t, int64_t>, decimal> open_kir, open_kur;  // book, number
  for (const auto& x : run->stavke) {
    if (x.ifaufa != 0 && data::naplacuje_izlazni(x.racun, vat))
      open_kir[{invoices::knjiga(x.vrstakur), x.ifaufa}] += x.dugotv - x.pototv;
    if (x.ufaifa != 0 && data::placa_ulazni(x.racun))
      open_kur[{invoices::knjiga(x.vrstakur), x.ufaifa}] += x.pototv - x.dugotv;
  }
  size_t partly = 0, open = 0;
  {
    auto p = invoices::zbroji_placanja(*ws_, invoices::placanja_izlaznih(vat));
    ASSERT_TRUE(p.ok()) << p.error().describe();
    auto kir = ws_->tables.get("kir");
    ASSERT_TRUE(kir);
    const invoices::kir_polja f(kir->fields());
    for (uint32_t n = 1; n <= kir->count(); ++n) {
      auto r = kir->peek(n);
      ASSERT_TRUE(r.ok());
      if (r->deleted()) continue;
      const invoices::kir k = f.procitaj(*r);
      const int64_t book = invoices::knjiga(k.vrstakir);
      const decimal stanje = invoices::stanjeifa(*p, k, book);
      if (!stanje.is_zero()) ++open;
      if (!stanje.is_zero() && stanje != k.svotaifa) ++partly;
      EXPECT_EQ(stanje, (open_kir[{book, k.brojkir}])) << "ira " << k.brojkir;
    }
  }
  {
    auto p = invoices::zbroji_placanja(*ws_, invoices::placanja_ulaznih());
    ASSERT_TRUE(p.ok()) << p.error().describe();
    auto kur = ws_->tables.get("kur");
    ASSERT_TRUE(kur);
    const invoices::kur_polja f(kur->fields());
    for (uint32_t n = 1; n <= kur->count(); ++n) {
      auto r = kur->peek(n);
      ASSERT_TRUE(r.ok());
      if (r->deleted()) continue;
      const invoices::kur k = f.procitaj(*r);
      const int64_t book = invoices::knjiga(k.vrstakur);
      const decimal stanje = invoices::stanjeufa(*p, k, book);
      if (!stanje.is_zero()) ++open;
      if (!stanje.is_zero() && stanje != k.svotaufa) ++partly;
      EXPECT_EQ(stanje, (open_kur[{book, k.brojkur}])) << "ura " << k.brojkur;
    }
  }
  EXPECT_GT(open, 10u);
  EXPECT_GE(partly, 6u);
}

// By voucher kind: the trial balance of one kind, the journal's table of
// that kind and the voucher list restricted to it take the same vouchers'
// postings.
TEST_F(demodata_slaganje, each_voucher_kind_has_the_same_postings_in_every_window) {
  // The kind of each code: that of its first voucher; every voucher of
  // the demo year lies in the year.
  std::map<std::string, int64_t> kind_of;
  std::map<int64_t, std::set<std::string>> codes;
  {
    auto tem = ws_->tables.get("tem");
    ASSERT_TRUE(tem);
    for (uint32_t n = 1; n <= tem->count(); ++n) {
      auto r = tem->read(n);
      ASSERT_TRUE(r.ok());
      if (r->deleted()) continue;
      ASSERT_EQ(r->day("datumtem").year(), year_);
      const std::string c = platform::trimmed(r->text("codedok"));
      const int64_t k = r->whole("vrstatem");
      kind_of.emplace(c, k);
      codes[k].insert(c);
    }
  }
  ASSERT_GT(codes.size(), 2u);

  ledger::opcije_dnevnika jo;
  jo.kordatod = first();
  jo.kordatdo = last();
  jo.kordnrazdv = true;
  jo.kordnrazdvtem = false;
  auto d = ledger::izracunaj_dnevnik(*ws_, jo);
  ASSERT_TRUE(d.ok()) << d.error().describe();
  std::vector<ledger::zbroj> tables;
  for (const auto& b : d->blokovi())
    if (b.kind == ledger::blok_dnevnika::vrsta::tablica) tables.push_back(b.ukupno);
  ASSERT_EQ(tables.size(), codes.size());

  size_t i = 0;
  for (const auto& [k, of_kind] : codes) {
    SCOPED_TRACE("vrsta " + std::to_string(k));
    dp want;
    for (const posting& p : s_.stavke) {
      auto it = kind_of.find(p.codedok);
      if (it != kind_of.end() && it->second == k && in_period(p, first(), last()))
        want.add(p.d, p.p);
    }
    reports::options o;
    o.kornivo = 10;
    o.odabir.datod = first();
    o.odabir.datdo = last();
    o.odabir.korvrstatembil = static_cast<int>(k) + 1;
    auto b = reports::bilanca::compute(*ws_, o);
    ASSERT_TRUE(b.ok()) << b.error().describe();
    EXPECT_EQ(b->ukupno.sumad, want.d);
    EXPECT_EQ(b->ukupno.sumap, want.p);
    EXPECT_EQ(tables[i].duguje, want.d);
    EXPECT_EQ(tables[i].potrazuje, want.p);
    EXPECT_EQ(tables[i].stavki, want.n);
    ++i;

    ws_->settings.korvrstatem = decimal(k + 1);
    auto rows = ledger::popis(*ws_);
    ASSERT_TRUE(rows.ok()) << rows.error().describe();
    std::set<std::string> listed;
    for (const auto& r : *rows) listed.insert(r.temeljnica.codedok);
    EXPECT_EQ(listed, of_kind);
  }
}

// A part of the units: the trial balance and the cards by units of the
// ticked units (and of the postings without one), the account cards of a
// range of units.
TEST_F(demodata_slaganje, the_windows_of_some_units_take_the_same_postings) {
  std::set<std::string> units;
  for (const posting& p : s_.stavke)
    if (!p.soje.empty()) units.insert(p.soje);
  ASSERT_GT(units.size(), 2u);
  const std::string low = *units.begin(), high = *std::next(units.begin());
  for (bool none_too : {false, true}) {
    SCOPED_TRACE(none_too ? "with ***" : "without ***");
    app::selection sel;
    for (const std::string& u : units) sel.rows.push_back({u, u, u == high});
    sel.rows.push_back({"***", "*** knjiženja bez upisane jedinice", none_too});
    auto take = [&](const posting& p) {
      return in_period(p, first(), last()) && !p.racun.empty() &&
             (p.soje == high || (none_too && p.soje.empty()));
    };
    const auto by_account =
        sums_by<std::string>(s_, take, [](const posting& p) { return p.racun; });
    dp all;
    for (const auto& [k, v] : by_account) all.d += v.d, all.p += v.p, all.n += v.n;
    ASSERT_GT(all.n, 0);

    reports::options o;
    o.kornivo = 10;
    o.odabir.datod = first();
    o.odabir.datdo = last();
    o.odabir.jedinice = reports::choice::of(sel);
    auto b = reports::bilanca::compute(*ws_, o);
    ASSERT_TRUE(b.ok()) << b.error().describe();
    EXPECT_EQ(b->ukupno.sumad, all.d);
    EXPECT_EQ(b->ukupno.sumap, all.p);
    for (const auto& r : b->retci) {
      if (!r.pisi) continue;
      dp want;
      for (const auto& [a, v] : by_account)
        if (a.starts_with(r.racun)) want.d += v.d, want.p += v.p;
      EXPECT_EQ(r.iznosi.sumad, want.d) << "bilanca " << r.racun;
      EXPECT_EQ(r.iznosi.sumap, want.p) << "bilanca " << r.racun;
    }

    auto cards = slaganje::kartice_ispisa(*ws_, first(), last(), false, {"", "", &sel});
    ASSERT_TRUE(cards.ok()) << cards.error().describe();
    EXPECT_EQ(cards->duguje, all.d);
    EXPECT_EQ(cards->potrazuje, all.p);
    for (const auto& c : cards->kartice) {
      auto it = by_account.find(c.racun);
      const dp want = it == by_account.end() ? dp{} : it->second;
      EXPECT_EQ(c.duguje, want.d) << "kartice " << c.racun;
      EXPECT_EQ(c.potrazuje, want.p) << "kartice " << c.racun;
    }
  }

  // The account cards from the lowest unit to the next: a code compares
  // as text, and a posting without a unit lies below every lower bound.
  const auto in_range = sums_by<std::string>(
      s_,
      [&](const posting& p) {
        return in_period(p, first(), last()) && !p.racun.empty() && !p.soje.empty() &&
               p.soje >= low && p.soje <= high;
      },
      [](const posting& p) { return p.racun; });
  auto cards = slaganje::kartice_ispisa(*ws_, first(), last(), false, {low, high, nullptr});
  ASSERT_TRUE(cards.ok()) << cards.error().describe();
  dp all;
  for (const auto& [k, v] : in_range) all.d += v.d, all.p += v.p;
  EXPECT_EQ(cards->duguje, all.d);
  EXPECT_EQ(cards->potrazuje, all.p);
}

// The windows keep their figures in step with the changes made in others:
// after a debit changed and a line deleted on an account card, a voucher
// copied and one moved to another date in the voucher list, the voucher
// list, the chart's balances, the trial balance and the journal each show
// the postings as they now are.
TEST_F(demodata_slaganje, the_windows_follow_the_changes_made_in_others) {
  temp_dir other;
  open_fresh(other, 12);
  if (HasFatalFailure()) return;
  auto agree = [&](const std::string& after) {
    SCOPED_TRACE(after);
    // Warm before the change and asked again after it: the list's sums.
    auto rows = ledger::popis(*ws_);
    ASSERT_TRUE(rows.ok()) << rows.error().describe();
    read_plain();
    if (HasFatalFailure()) return;
    for (const auto& r : *rows) {
      const dp& v = s_.temeljnica[r.temeljnica.codedok];
      EXPECT_EQ(r.duguje, v.d) << "popis " << r.temeljnica.codedok;
      EXPECT_EQ(r.potrazuje, v.p) << "popis " << r.temeljnica.codedok;
      if (r.stavki >= 0) {
        EXPECT_EQ(r.stavki, v.n) << "popis " << r.temeljnica.codedok;
      }
    }
    dp year;
    for (const posting& p : s_.stavke)
      if (in_period(p, first(), last())) year.add(p.d, p.p);
    auto salda = registers::saldo_svih(*ws_);
    ASSERT_TRUE(salda.ok()) << salda.error().describe();
    for (const auto& [k, v] : s_.racun) EXPECT_EQ(salda->of(k).saldo, v.saldo()) << k;
    reports::options o;
    o.kornivo = 10;
    o.odabir.datod = first();
    o.odabir.datdo = last();
    auto b = reports::bilanca::compute(*ws_, o);
    ASSERT_TRUE(b.ok()) << b.error().describe();
    EXPECT_EQ(b->ukupno.sumad, year.d);
    EXPECT_EQ(b->ukupno.sumap, year.p);
    ledger::opcije_dnevnika jo;
    jo.kordatod = first();
    jo.kordatdo = last();
    auto d = ledger::izracunaj_dnevnik(*ws_, jo);
    ASSERT_TRUE(d.ok()) << d.error().describe();
    EXPECT_EQ(d->sveukupno().duguje, year.d);
    EXPECT_EQ(d->sveukupno().stavki, year.n);
    for (const auto& t : d->temeljnice()) {
      const dp& v = s_.temeljnica[t.codedok];
      EXPECT_EQ(t.sve.duguje, v.d) << "dnevnik " << t.codedok;
      EXPECT_EQ(t.sve.stavki, v.n) << "dnevnik " << t.codedok;
    }
  };
  ws_->settings.korvrstatem = decimal(1);
  agree("opened");

  // The account with the most lines, on its card.
  std::string busiest;
  for (const auto& [k, v] : s_.racun)
    if (busiest.empty() || v.n > s_.racun[busiest].n) busiest = k;
  auto kandidati = registers::kandidati_racuna(*ws_, busiest);
  ASSERT_TRUE(kandidati.ok()) << kandidati.error().describe();
  app::scripted_confirmer yes;
  yes.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  namespace k = ledger::kartica;
  k::stroj::okolina env;
  env.potvrda = [&]() -> app::confirmer* { return &yes; };
  k::stroj card(*ws_, {k::vrsta::racun, busiest, busiest, *kandidati, true}, env);
  ASSERT_TRUE(card.korak(k::otvori{}).ok());
  ASSERT_GT(card.broj_redaka(), 3);
  const uint32_t changed = card.recno_u(1);
  ASSERT_TRUE(card.korak(k::na_celiju{1, k::kolona::duguje}).ok());
  ASSERT_TRUE(card.korak(k::upis{"1234,56"}).ok());
  ASSERT_TRUE(card.korak(k::na_celiju{2, k::kolona::duguje}).ok());
  agree("a debit changed on the card");
  {
    auto r = ws_->tables.get("promet")->peek(changed);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->number(r->fields().find("duguje")), *decimal::parse("1234.56"));
  }
  ASSERT_TRUE(card.korak(k::na_celiju{0, k::kolona::naziv}).ok());
  const int before = card.broj_redaka();
  ASSERT_TRUE(card.korak(k::brisi{}).ok());
  ASSERT_EQ(card.broj_redaka(), before - 1);
  agree("a line deleted on the card");

  auto list = ledger::popis(*ws_);
  ASSERT_TRUE(list.ok()) << list.error().describe();
  const ledger::redak_popisa* busy = nullptr;
  for (const auto& r : *list)
    if (!busy || r.stavki > busy->stavki) busy = &r;
  ASSERT_TRUE(busy);
  const uint32_t recno = busy->temeljnica.recno;
  auto copy = ledger::kopiraj(*ws_, recno);
  ASSERT_TRUE(copy.ok()) << copy.error().describe();
  ASSERT_GT(copy->stavki, 0u);
  agree("a voucher copied");
  auto moved = ledger::promijeni_datum(*ws_, recno, *date::from_ymd(year_ - 1, 12, 31), true);
  ASSERT_TRUE(moved.ok()) << moved.error().describe();
  agree("a voucher moved out of the year");
}

// The trial balance's page shows the rows its computation gives: each
// row, with its unit and partner rows under it, the totals and the recap
// by units, as a browser reads the page.
TEST_F(demodata_slaganje, the_trial_balance_page_shows_the_figures_it_computed) {
  reports::options o;
  o.kornivo = 10;
  o.odabir.datod = first();
  o.odabir.datdo = last();
  auto b = reports::bilanca::compute(*ws_, o);
  ASSERT_TRUE(b.ok()) << b.error().describe();
  auto page = reports::bilanca::ispis(*ws_, o);
  ASSERT_TRUE(page.ok()) << page.error().describe();
  const auto rows = page_rows(platform::join_path(ws_->program_dir(), *page));
  auto cells = [](const std::string& code, const reports::figures& f) {
    return std::vector<std::string>{code, app::zarez(f.sumad), app::zarez(f.sumap),
                                    app::zarez(f.saldo())};
  };
  std::vector<std::vector<std::string>> want;
  for (const auto& r : b->retci) {
    if (r.pisi) want.push_back(cells(r.racun, r.iznosi));
    for (const auto& j : r.jedinice) want.push_back(cells(j.sifra, j.iznosi));
    for (const auto& k : r.komitenti) want.push_back(cells(k.sifra, k.iznosi));
  }
  // The codes longer than the sum level and one are written after a dash.
  std::vector<std::vector<std::string>> shown;
  size_t at = 0;
  for (; at < rows.size() && shown.size() < want.size(); ++at) {
    const auto& r = rows[at];
    if (r.size() != 5 || r[0] == "račun" || r[0].empty()) continue;
    std::string code = r[0];
    if (code.starts_with("- ")) code = code.substr(2);
    shown.push_back({code, r[2], r[3], r[4]});
  }
  ASSERT_EQ(shown.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(shown[i], want[i]) << "row " << i;
  // Then the totals of every posting.
  ASSERT_LT(at, rows.size());
  EXPECT_EQ(rows[at],
            (std::vector<std::string>{"", "", app::zarez(b->ukupno.sumad),
                                      app::zarez(b->ukupno.sumap), app::zarez(b->ukupno.saldo())}));
  // The recap by units closes the page.
  std::vector<std::vector<std::string>> units;
  for (const auto& j : b->jedinice)
    units.push_back({j.sifra, j.naziv, app::zarez(j.iznosi.sumad), app::zarez(j.iznosi.sumap),
                     app::zarez(j.iznosi.saldo())});
  ASSERT_FALSE(units.empty());
  ASSERT_GT(rows.size(), units.size() + 1);
  EXPECT_EQ(std::vector(rows.end() - 1 - static_cast<long>(units.size()), rows.end() - 1), units);
  EXPECT_EQ(rows.back(), (std::vector<std::string>{"@2", app::zarez(b->ukupno_jedinica.sumad),
                                                   app::zarez(b->ukupno_jedinica.sumap),
                                                   app::zarez(b->ukupno_jedinica.saldo())}));
}

// Taxed on payments, with the customers' accounts named by their prefix:
// the VAT return's output VAT and its base are the VAT share of what the
// customers paid in the year and the rest of it, as the outgoing book's
// print with the payment state splits each invoice's payments.
TEST_F(demodata_slaganje, on_payments_the_returns_output_vat_is_the_share_the_book_shows_paid) {
  temp_dir other;
  open_fresh(other, 4);
  if (HasFatalFailure()) return;
  ws_->settings.korobveznikpdvponaplati = true;
  ws_->settings.korkontokupci = "16";
  ws_->settings.korsaldokir = decimal(1);
  ws_->settings.kordatod = first();
  ws_->settings.kordatdo = last();
  tax::obrazac_pdv o;
  auto run = tax::pdv(*ws_, o);
  ASSERT_TRUE(run.ok()) << run.error().describe();

  // The totals of both books' prints (book 2, the sales on which the buyer
  // owes the VAT, has none): the amounts, what was paid, its base and its
  // VAT.
  std::array<decimal, 3> zbroj;
  for (const int64_t knjiga : {1, 2}) {
    SCOPED_TRACE(knjiga);
    invoices::izbor_ispisa_kir iz = invoices::izbor_kir_iz(*ws_, 0, 0);
    iz.knjiga = knjiga;
    iz.korpobrdat = invoices::po_datumima;
    iz.datod = first();
    iz.datdo = last();
    auto page = invoices::ispis_sa_stanjem_kir(*ws_, iz);
    ASSERT_TRUE(page.ok()) << page.error().describe();
    const auto totals = page_rows(*page).back();
    ASSERT_EQ(totals.size(), 7u);
    EXPECT_NE(totals[2], "0,00");
    if (knjiga == 1) EXPECT_NE(totals[4], "0,00");
    for (size_t c = 0; c < zbroj.size(); ++c) zbroj[c] += iz_zareza(totals[c + 2]);
  }
  // The return also takes what the customers paid of last year's
  // invoices, which the opening carried: per invoice its VAT share of
  // what was paid, from last year's book.
  const std::string vat = ws_->settings.korracpretporez;
  std::map<int64_t, decimal> lanjske;  // last year's number, paid this year
  for (const posting& x : s_.stavke) {
    if (x.ifaufa == 0 || s_.ps.contains(x.codedok) || !in_period(x, first(), last())) continue;
    if (!data::naplacuje_izlazni(x.racun, vat)) continue;
    const data::racun_po_vezi rv = data::racun_veze(year_, x.ifaufa);
    if (rv.godina == data::godina_racuna::lani) lanjske[rv.broj] += x.p;
  }
  decimal lani_bruto, lani_pdv;
  {
    auto kir = platform::dbf::table::open(
        default_env(), platform::join_path(ws_->settings.korputlane, "kir.dbf"));
    ASSERT_TRUE(kir.ok()) << kir.error().describe();
    for (uint32_t n = 1; n <= (*kir)->count(); ++n) {
      auto r = (*kir)->read(n);
      ASSERT_TRUE(r.ok());
      auto it = lanjske.find(r->whole("brojkir"));
      if (r->deleted() || it == lanjske.end() || it->second.is_zero()) continue;
      lani_bruto += it->second;
      lani_pdv += *decimal::divide(r->number("porez23") * it->second, r->number("svotaifa"), 2);
    }
  }
  EXPECT_TRUE(lani_bruto.sign() > 0) << "no receipt of last year's invoices";
  EXPECT_EQ(app::zarez(zbroj[0]), app::zarez(o.podatak108 + o.podatak202v + o.podatak202p +
                                             o.podatak203v + o.podatak203p - lani_bruto));
  EXPECT_EQ(app::zarez(zbroj[1]),
            app::zarez(o.podatak108 + o.podatak202v + o.podatak203v - (lani_bruto - lani_pdv)));
  EXPECT_EQ(app::zarez(zbroj[2]), app::zarez(o.podatak202p + o.podatak203p - lani_pdv));
}

TEST_F(demodata_slaganje, the_outgoing_books_paid_column_is_what_the_customers_paid) {
  // The data set's own settings: its customers' account `korkontokupci`
  // is the one the receipts credit.
  temp_dir other;
  open_fresh(other, 5);
  if (HasFatalFailure()) return;
  ws_->settings.korobveznikpdvponaplati = true;
  ws_->settings.kordatod = first();
  ws_->settings.kordatdo = last();
  // What each book's customers paid.
  std::map<int64_t, decimal> placeno;
  auto kir = ws_->tables.get("kir");
  ASSERT_TRUE(kir);
  const int paid = kir->fields().find("placeno"), vrsta = kir->fields().find("vrstakir");
  ASSERT_GE(paid, 0);
  ASSERT_GE(vrsta, 0);
  for (uint32_t n = 1; n <= kir->count(); ++n) {
    auto r = kir->peek(n);
    ASSERT_TRUE(r.ok());
    if (!r->deleted()) placeno[invoices::knjiga(r->whole(vrsta))] += r->number(paid);
  }
  ASSERT_TRUE(placeno[1].sign() > 0);
  ASSERT_TRUE(placeno[2].sign() > 0);
  tax::obrazac_pdv o;
  auto run = tax::pdv(*ws_, o);
  ASSERT_TRUE(run.ok()) << run.error().describe();
  EXPECT_TRUE((o.podatak202p + o.podatak203p).sign() > 0) << "no receipt in the return";

  for (const int64_t knjiga : {1, 2}) {
    SCOPED_TRACE(knjiga);
    invoices::izbor_ispisa_kir iz = invoices::izbor_kir_iz(*ws_, 0, 0);
    iz.knjiga = knjiga;
    iz.korpobrdat = invoices::po_datumima;
    iz.datod = first();
    iz.datdo = last();
    auto page = invoices::ispis_sa_stanjem_kir(*ws_, iz);
    ASSERT_TRUE(page.ok()) << page.error().describe();
    // The totals row, the last of the table; its cells are bold. (The
    // payments' cells hold a table of their own, which the page reader of
    // the other tests does not take apart.)
    auto bytes = default_env().read_file(*page);
    ASSERT_TRUE(bytes.ok());
    const size_t end = bytes->rfind("</TBODY>"), row = bytes->rfind("<TR>", end);
    ASSERT_NE(row, std::string::npos);
    std::vector<std::string> totals;
    for (size_t a = bytes->find("<B>", row); a < end; a = bytes->find("<B>", a + 1))
      totals.push_back(bytes->substr(a + 3, bytes->find("</B>", a) - a - 3));
    ASSERT_EQ(totals.size(), 7u);
    EXPECT_EQ(totals[2], app::zarez(placeno[knjiga]));
    EXPECT_NE(totals[2], "0,00");
  }
}
