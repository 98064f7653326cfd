/*
 * Prints a financial plan as one HTML page, with a revenue part and an expense part, optionally
 * set against this year's and last year's postings. `ispisplana` reads all its input first (plan
 * lines, chart names, and postings when a chosen figure needs them), then begins the page and lets
 * one `writer` per part print its heading, rows and totals. Amounts travel as arrays of twelve
 * sources, and the same index means the same source in the plan fields, the tick boxes and the
 * column names. Postings are kept per account as debit minus credit, and the sign is turned for
 * credit accounts only when rows or totals are asked for.
 */
#include "plan/ispis.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <unordered_set>

#include "app/lanjska_baza.h"
#include "app/texts.h"
#include "data/dataset.h"
#include "plan/stavke.h"
#include "platform/html.h"
#include "platform/text.h"
#include "registers/poz.h"
#include "reports/page.h"

namespace plan {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;
using reports::cell;
using sources = std::array<decimal, 12>;

namespace {

constexpr const char* plan_colour = "#fffacd";
constexpr const char* white = "#ffffff";
constexpr const char* dark_red = "#8B0000";
constexpr const char* dark_green = "#008B00";
constexpr const char* dark_blue = "#00008B";
constexpr const char* no_index = "- - -";

// Takes the raw text of a logical field; a blank or any other character counts as false.
bool istina(std::string_view raw) { return raw == "T" || raw == "t" || raw == "Y" || raw == "y"; }

// Credit is the positive side of revenue and of class 9.
bool credit_side(std::string_view racun) {
  return !racun.empty() &&
         (racun[0] == '6' || racun[0] == '7' || racun[0] == '8' || racun[0] == '9');
}

// `substr` stops at the end of `s`, so a text shorter than `head` simply fails to match, and an
// empty `head` matches everything.
bool begins(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

// The fallback is used only when the number does not convert; a zero comes back as 0, so callers
// check the range themselves.
int whole(const decimal& v, int fallback) {
  auto n = v.rounded(0).to_int64();
  return n ? static_cast<int>(*n) : fallback;
}

// a * 100 / b, b not zero.
decimal index_of(const decimal& a, const decimal& b) {
  // Multiplying before dividing keeps the decimals of the percentage: 50 against 200 is 5000 / 200
  // = 25. A failed division gives zero.
  auto r = decimal::divide(a * decimal(100), b, 2);
  return r ? *r : decimal();
}

cell amount(const decimal& v) { return reports::amount_cell(v); }

cell right(std::string text) {
  cell c = reports::text_cell(std::move(text));
  c.align = platform::cell_align::right;
  return c;
}

// An amount cell left empty for zero.
cell amount_or_empty(const decimal& v) { return v.is_zero() ? right({}) : amount(v); }

cell coloured(cell c, const char* font) {
  c.font = font;
  return c;
}

// The difference plan minus realisation: dark red when the realisation is
// more, dark green when it is less; equal gives `equal`.
cell difference(const decimal& plan, const decimal& real, cell equal) {
  // The sign follows the plan: plan 100 and realisation 120 give -20 in red, plan 100 and
  // realisation 80 give 20 in green. The caller picks the cell for equality, empty in ordinary
  // rows and a zero in totals.
  if (real > plan) return coloured(amount(plan - real), dark_red);
  if (real < plan) return coloured(amount(plan - real), dark_green);
  return equal;
}

// `a` is measured against the base `b`; a zero base prints the dashes, which keeps the
// precondition of `index_of`.
cell index_cell(const decimal& a, const decimal& b) {
  return b.is_zero() ? right(no_index) : amount(index_of(a, b));
}

// The sum of the chosen sources.
decimal chosen_sum(const sources& s, const std::array<bool, 12>& chosen) {
  decimal out;
  for (size_t k = 0; k < 12; ++k)
    if (chosen[k]) out += s[k];
  return out;
}

// The working year and the year before as the labels write them.
struct years {
  std::string now, before;
};

// "2024" gives "2024" and "2023". The text has to be a number to its last character, so "2024." or
// an empty setting keeps `now` as it stands and leaves `before` empty.
years years_of(std::string_view korgodina) {
  const std::string_view g = platform::trim(korgodina);
  int y = 0;
  auto [end, ec] = std::from_chars(g.data(), g.data() + g.size(), y);
  years out{std::string(g), {}};
  if (ec == std::errc() && end == g.data() + g.size()) out.before = std::to_string(y - 1);
  return out;
}

// The realisations of one part as its rows add them.
struct part_run {
  // Holds references and pointers only, so the choices, names and realisations must outlive it. A
  // null `ove` ends the totals after the plan line; a null `lani` leaves out the rows of last
  // year.
  const izbor_ispisa& izbor;
  const std::unordered_map<std::string, std::string>& imena;
  const ostvarenje* ove = nullptr;   // this year's, when needed
  const ostvarenje* lani = nullptr;  // last year's, when found
  years godine;
  bool rashodi = false;
};

// Prints one part and is then done with. `table_` holds a table only while `part` runs, and
// `rows_` must be filled before `totals`, which uses it to decide which postings count.
class writer {
 public:
  writer(app::workspace& ws, platform::html_page& page, const plan_za_ispis& plan,
         const izbor_ispisa& izbor, const part_run& run)
      : ws_(ws), page_(page), plan_(plan), izbor_(izbor), run_(run) {}

  void part(const std::vector<redak_plana>& linije);

 private:
  // The row's cells of the chosen sources, then "ukupno".
  template <class F>
  void each_source(std::vector<cell>& c, F&& f) {
    // The heading and the rows all add their source cells through here, in index order, which
    // keeps the columns aligned when some sources are not chosen.
    for (size_t k = 0; k < 12; ++k)
      if (izbor_.izvori[k]) c.push_back(f(k));
  }
  // Fills the account and name columns of a row that has no account of its own, so the amounts
  // start in the same column as in plan rows.
  std::vector<cell> lead(std::string label) {
    return {reports::empty_cell(), right(std::move(label))};
  }
  void heading();
  void plan_row(const redak_plana& r);
  void realisation_rows(const redak_plana& r, decimal sumauk);
  void account_rows(const redak_plana& r);
  void totals(const sources& plan_totals);

  app::workspace& ws_;
  platform::html_page& page_;
  const plan_za_ispis& plan_;
  const izbor_ispisa& izbor_;
  const part_run& run_;
  std::optional<reports::report_table> table_;
  std::vector<redak_plana> rows_;
};

void writer::heading() {
  const settings::record& k = ws_.settings;
  page_.heading(platform::trimmed(k.korime1));
  page_.heading(platform::trimmed(k.korime2a) + " " + platform::trimmed(k.korime2b));
  page_.line_break();
  const std::string naziv = platform::trimmed(plan_.naziv);
  // The execution title needs last year's figures to have been found, not just asked for, and it
  // stands only over the revenue part; the expense part carries the plan's name.
  if (!run_.rashodi && izbor_.izvrsenje && run_.lani) {
    page_.heading("IZVJEŠTAJ O IZVRŠENJU FINANCIJSKOG PLANA ZA " + run_.godine.now + ". GODINU");
    page_.line_break();
    page_.heading_part("baza: " + naziv, 3, false);
    page_.line_break();
    page_.line_break();
  } else {
    page_.heading(naziv);
    page_.line_break();
  }
  const std::string poz = platform::trimmed(plan_.pozicija);
  if (!poz.empty()) page_.heading(poz + " " + platform::trimmed(registers::kojipozicija(ws_, poz)));
  page_.heading(run_.rashodi ? "RASHODI" : "PRIHODI");
}

void writer::plan_row(const redak_plana& r) {
  // Rows of up to five characters carry the account and amounts in bold.
  const bool bold = platform::char_count(r.racun) <= 5;
  // An account that is not in the chart is still printed, with an empty name.
  auto it = run_.imena.find(r.racun);
  std::vector<cell> c{reports::text_cell(r.racun),
                      reports::text_cell(it == run_.imena.end() ? std::string() : it->second)};
  c[0].bold = bold;
  each_source(c, [&](size_t k) {
    cell x = amount_or_empty(r.iznosi[k]);
    x.bold = bold && !x.text.empty();
    return x;
  });
  // Computed even when the total column is off, because the realisation rows take it as their plan
  // total.
  const decimal sumauk = chosen_sum(r.iznosi, izbor_.izvori);
  if (izbor_.ukupno) {
    cell x = amount(sumauk);
    x.bold = bold;
    c.push_back(x);
  }
  // Set after the last cell is added, so that the total column gets the colour too.
  for (cell& x : c) x.background = plan_colour;
  table_->row(c);
  // Both calls dereference `run_.ove` without a check. They rely on `treba_ove` in `ispisplana`
  // being true for these same choices, so a new condition here needs its counterpart there.
  if (izbor_.ostvarenje) realisation_rows(r, sumauk);
  if (izbor_.promet && run_.rashodi) account_rows(r);
}

// Rows under one plan row: realisation, difference, index if chosen, then last year's realisation
// and the index between the years whenever last year was found, whatever the index choice says.
void writer::realisation_rows(const redak_plana& r, decimal sumauk) {
  const sources real = run_.ove->redak(r.racun);
  const decimal real_uk = chosen_sum(real, izbor_.izvori);
  {
    auto c = lead("ostvareno " + run_.godine.now);
    each_source(c, [&](size_t k) { return amount_or_empty(real[k]); });
    if (izbor_.ukupno) c.push_back(amount(real_uk));
    table_->row(c);
  }
  {
    auto c = lead("razlika");
    each_source(c, [&](size_t k) { return difference(r.iznosi[k], real[k], right({})); });
    // Unlike the source cells, which stay empty when plan and realisation agree, the total shows a
    // zero.
    if (izbor_.ukupno) c.push_back(difference(sumauk, real_uk, amount(decimal())));
    table_->row(c);
  }
  if (izbor_.indeksi) {
    auto c = lead("indeks");
    // Realisation as a percentage of the plan: 50 realised of 200 planned prints 25, and a source
    // without a plan prints the dashes.
    each_source(c, [&](size_t k) { return index_cell(real[k], r.iznosi[k]); });
    if (izbor_.ukupno) c.push_back(index_cell(real_uk, sumauk));
    table_->row(c);
  }
  if (run_.lani) {
    const sources lani = run_.lani->redak(r.racun);
    const decimal lani_uk = chosen_sum(lani, izbor_.izvori);
    auto c = lead("ostvareno " + run_.godine.before);
    each_source(c, [&](size_t k) { return amount_or_empty(lani[k]); });
    if (izbor_.ukupno) c.push_back(amount(lani_uk));
    table_->row(c);
    auto x = lead("indeks " + run_.godine.now + "/" + run_.godine.before);
    each_source(x, [&](size_t k) { return index_cell(real[k], lani[k]); });
    if (izbor_.ukupno) x.push_back(index_cell(real_uk, lani_uk));
    table_->row(x);
  }
}

// Lists the posted accounts under the row's prefix. Their amounts come from `racuni` as debit
// minus credit, without the sign change that `redak` makes for credit classes.
void writer::account_rows(const redak_plana& r) {
  for (const auto& [racun, dp] : run_.ove->racuni(r.racun)) {
    auto it = run_.imena.find(racun);
    std::vector<cell> c{reports::text_cell(racun),
                        reports::text_cell(it == run_.imena.end() ? std::string() : it->second)};
    each_source(c, [&](size_t k) { return amount_or_empty(dp[k]); });
    // Done before the total is added, so the total cell stays upright while the rest of the row is
    // italic.
    for (cell& x : c) x.italic = true;
    if (izbor_.ukupno) c.push_back(amount(chosen_sum(dp, izbor_.izvori)));
    for (cell& x : c) x.background = white;
    table_->row(c);
  }
}

// Expects the sums of the plan's lines, not of the printed rows. Sources that are not chosen are
// set to zero first.
void writer::totals(const sources& plan_in) {
  sources plan{};
  for (size_t k = 0; k < 12; ++k)
    if (izbor_.izvori[k]) plan[k] = plan_in[k];
  const decimal plan_uk = chosen_sum(plan, izbor_.izvori);
  {
    auto c = lead(run_.rashodi ? "UKUPNO RASHODI" : "UKUPNO PRIHODI");
    each_source(c, [&](size_t k) { return amount(plan[k]); });
    if (izbor_.ukupno) c.push_back(amount(plan_uk));
    for (cell& x : c) {
      x.bold = true;
      x.background = reports::head_colour;
    }
    table_->row(c);
  }
  if (!run_.ove) return;
  // Each posting once, however many printed rows cover its account.
  std::vector<std::string> covered;
  // `pokriveno` needs the printed accounts as prefixes; adding up `redak` of the rows instead
  // would repeat a posting wherever one row lies under another.
  for (const auto& r : rows_) covered.push_back(r.racun);
  const sources real = run_.ove->pokriveno(covered);
  const decimal real_uk = chosen_sum(real, izbor_.izvori);
  if (izbor_.ostvarenje) {
    auto c = lead("ostvareno " + run_.godine.now);
    each_source(c, [&](size_t k) { return coloured(amount(real[k]), dark_blue); });
    if (izbor_.ukupno) {
      cell x = amount(real_uk);
      x.background = white;
      c.push_back(x);
    }
    table_->row(c);
    auto d = lead("razlika");
    each_source(d, [&](size_t k) { return difference(plan[k], real[k], amount(decimal())); });
    if (izbor_.ukupno) d.push_back(difference(plan_uk, real_uk, amount(decimal())));
    table_->row(d);
  }
  // Here the index and last year's rows depend only on their own conditions, while under a plan
  // row they appear only together with the realisation.
  if (izbor_.indeksi) {
    auto c = lead("indeks");
    each_source(c, [&](size_t k) { return index_cell(real[k], plan[k]); });
    if (izbor_.ukupno) c.push_back(index_cell(real_uk, plan_uk));
    table_->row(c);
  }
  if (run_.lani) {
    const sources lani = run_.lani->pokriveno(covered);
    const decimal lani_uk = chosen_sum(lani, izbor_.izvori);
    auto c = lead("ostvareno " + run_.godine.before);
    each_source(c, [&](size_t k) { return coloured(amount(lani[k]), dark_blue); });
    if (izbor_.ukupno) c.push_back(amount(lani_uk));
    table_->row(c);
    auto x = lead("indeks " + run_.godine.now + "/" + run_.godine.before);
    each_source(x, [&](size_t k) { return index_cell(real[k], lani[k]); });
    if (izbor_.ukupno) x.push_back(index_cell(real_uk, lani_uk));
    table_->row(x);
  }
}

void writer::part(const std::vector<redak_plana>& linije) {
  heading();
  table_.emplace(page_, izbor_.korcrte);
  std::vector<cell> head{reports::text_cell("račun"), reports::text_cell("naziv")};
  // The order must match the twelve flags in `iz_postavki` and the amounts in `iznosi`, since
  // `each_source` picks the name by the same index.
  const std::array<const std::string*, 12> names = {
      &ws_.settings.korfpl01, &ws_.settings.korfpl02, &ws_.settings.korfpl03,
      &ws_.settings.korfpl04, &ws_.settings.korfpl05, &ws_.settings.korfpl06,
      &ws_.settings.korfpl07, &ws_.settings.korfpl08, &ws_.settings.korfpl09,
      &ws_.settings.korfpl10, &ws_.settings.korfpl11, &ws_.settings.korfpl12};
  each_source(head, [&](size_t k) { return reports::text_cell(platform::trimmed(*names[k])); });
  if (izbor_.ukupno) head.push_back(reports::text_cell("ukupno"));
  table_->head(head);
  // Has to precede `totals`, which reads these rows to find the covered accounts.
  rows_ = redovi_ispisa(linije, izbor_.nivo);
  app::breadcrumb mrvica(ws_, run_.rashodi ? "FPL.ispisplana.rashodi." : "FPL.ispisplana.prihodi.");
  for (const auto& r : rows_) plan_row(r);
  sources plan{};
  for (const auto& l : linije)
    for (size_t k = 0; k < 12; ++k) plan[k] += l.iznosi[k];
  totals(plan);
  table_->close();
  table_.reset();
}

}  // namespace

izbor_ispisa izbor_ispisa::iz_postavki(const app::workspace& ws) {
  const settings::record& k = ws.settings;
  izbor_ispisa o;
  // Position in this list is the source index, so the flags must stay in the order of the plan's
  // amount fields.
  o.izvori = {k.korprintm, k.korprintz, k.korprintg,   k.korprintv,   k.korprints,   k.korprintd,
              k.korprinte, k.korprintf, k.korprintg09, k.korprinth10, k.korprinti11, k.korprintj12};
  o.ukupno = k.korprintuk;
  o.prihodi = k.korprintprihodi;
  o.rashodi = k.korprintrashodi;
  o.ostvarenje = k.korprintizvr;
  o.promet = k.korprintreal;
  o.indeksi = k.korprintindexi;
  o.izvrsenje = k.korprintizvr18;
  o.nivo = whole(k.kornivofpl, 3);
  // Levels 1 to 5 are account lengths and 6 selects the mixed listing of `redovi_ispisa`; a value
  // outside 1 to 6 becomes 3.
  if (o.nivo < 1 || o.nivo > 6) o.nivo = 3;
  o.datdo = ws.period.datdo;
  o.korcrte = whole(k.korcrte, 2);
  return o;
}

result<std::vector<redak_plana>> linije_plana(dbf::table& t) {
  if (auto st = t.refresh(); !st.ok()) return st;
  const auto& l = t.fields();
  // `racun` is required, while `pobrisan` may be missing, in which case only the table's own
  // deletion mark is looked at.
  const int racun = l.find("racun"), pobrisan = l.find("pobrisan");
  if (racun < 0)
    return status(platform::error_kind::damaged, "Datoteka plana nema polje racun.", t.path());
  std::array<int, 12> f{};
  // A source field the table lacks keeps a negative index and its amount stays zero, so a file
  // with fewer sources can still be read.
  for (size_t k = 0; k < 12; ++k) f[k] = l.find(izvori[k]);
  std::vector<redak_plana> out;
  auto st = t.scan([&](const dbf::record_view& r) {
    // Returning true moves the scan on to the next record, so deleted rows and rows without an
    // account are passed over and do not end it.
    if (r.deleted() || (pobrisan >= 0 && istina(r.raw(pobrisan)))) return true;
    redak_plana x;
    x.racun = platform::trimmed(r.text(racun));
    if (x.racun.empty()) return true;
    for (size_t k = 0; k < 12; ++k)
      if (f[k] >= 0) x.iznosi[k] = r.number(f[k]);
    out.push_back(std::move(x));
    return true;
  });
  if (!st.ok()) return st;
  // Lines of the same account are not merged; the stable sort keeps them in file order.
  std::stable_sort(out.begin(), out.end(),
                   [](const redak_plana& a, const redak_plana& b) { return a.racun < b.racun; });
  return out;
}

std::vector<redak_plana> redovi_ispisa(const std::vector<redak_plana>& linije, int nivo) {
  std::set<std::string> racuni;
  if (nivo >= 1 && nivo <= 5) {
    const size_t n = static_cast<size_t>(nivo);
    for (const auto& l : linije)
      if (l.racun.size() >= n) racuni.insert(l.racun.substr(0, n));
  } else {
    // Every prefix of a line, then only those a line has exactly with
    // amounts that are not zero in sum.
    std::set<std::string> kept;
    // Amounts that cancel out, such as 50 and -50, do not keep an account, though another line of
    // the same account may.
    for (const auto& l : linije) {
      decimal s;
      for (const auto& a : l.iznosi) s += a;
      if (!s.is_zero()) kept.insert(l.racun);
    }
    for (const auto& l : linije) {
      for (size_t n = 1; n <= std::min<size_t>(5, l.racun.size()); ++n)
        if (kept.count(l.racun.substr(0, n))) racuni.insert(l.racun.substr(0, n));
      if (l.racun.size() > 5 && kept.count(l.racun)) racuni.insert(l.racun);
    }
  }
  std::vector<redak_plana> out;
  // The set removes duplicates and runs in text order, so a shorter account comes before the
  // longer ones under it.
  for (const auto& racun : racuni) {
    redak_plana r;
    r.racun = racun;
    for (const auto& l : linije)
      if (begins(l.racun, racun))
        for (size_t k = 0; k < 12; ++k) r.iznosi[k] += l.iznosi[k];
    out.push_back(std::move(r));
  }
  return out;
}

platform::date godinu_ranije(platform::date d) {
  if (d.empty()) return d;
  return d.with_year(d.year() - 1);
}

// Maps a unit's code to its source, numbered from 1. A missing table is an error, but missing
// fields give an empty map, and then no posting reaches a source.
result<std::unordered_map<std::string, int>> izvori_jedinica(const app::workspace& ws) {
  auto t = ws.tables.require("oje");
  if (!t) return t.error();
  const auto& l = (*t)->fields();
  const int soje = l.find("soje"), izvor = l.find("izvor");
  std::unordered_map<std::string, int> out;
  if (soje < 0 || izvor < 0) return out;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    const int i = whole(r.number(izvor), 0);
    // The field holds 2 to 13 for the twelve sources: 2 is stored as 1, and `izracunaj` takes off
    // one more to reach index 0. Other values leave the unit without a source, and of repeated
    // codes the first row counts.
    if (i >= 2 && i <= 13) out.emplace(platform::trimmed(r.text(soje)), i - 1);
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

// Gathers the postings up to `do_` by account and unit, then turns units into sources through the
// map. This year and last year both go through here and differ only in the postings and the date
// passed.
result<ostvarenje> ostvarenje::izracunaj(
    const app::workspace& ws, const std::shared_ptr<dbf::table>& promet, platform::date do_,
    std::string_view pozicija, const std::unordered_map<std::string, int>& izvor_jedinice) {
  reports::selection s;
  s.datdo = do_;
  s.kornezakbilanca = true;
  s.postings = promet;
  const std::string poz = platform::trimmed(pozicija);
  // A blank position sets no filter; otherwise the trimmed position is the one ticked choice.
  if (!poz.empty()) {
    s.odabir_pozicija = reports::choice{};
    s.odabir_pozicija.everything = false;
    s.odabir_pozicija.every_row = false;
    s.odabir_pozicija.ticked.push_back({poz, poz, true});
  }
  reports::breakdown b;
  b.by_unit = true;
  b.by_partner = false;
  auto totals = reports::total_postings(ws, s, b);
  if (!totals) return totals.error();
  ostvarenje out;
  // Accounts are entered with zeros first, so one whose postings all belong to units without a
  // source still appears among the accounts under a row.
  for (const auto& line : totals->accounts())
    out.racuni_.emplace(platform::trimmed(totals->utf8(line.racun)), sources{});
  for (const auto& line : totals->by_unit()) {
    auto it = izvor_jedinice.find(platform::trimmed(totals->utf8(line.sifra)));
    if (it == izvor_jedinice.end()) continue;
    const reports::figures f = totals->value(line.s);
    // Units that share a source add up in one slot. On a revenue account, debit 20 and credit 500
    // are stored as -480, which `redak` shows as 480.
    out.racuni_[platform::trimmed(totals->utf8(line.racun))][static_cast<size_t>(it->second - 1)] +=
        f.sumad - f.sumap;
  }
  out.bez_datuma = totals->value(totals->undated());
  return out;
}

// In the ordered map, accounts with a common prefix stand next to each other, so the walk starts
// at the prefix and stops at the first account that does not begin with it. They share their first
// character, so one sign change fits the whole sum.
sources ostvarenje::redak(std::string_view racun) const {
  sources out{};
  for (auto it = racuni_.lower_bound(std::string(racun));
       it != racuni_.end() && begins(it->first, racun); ++it)
    for (size_t k = 0; k < 12; ++k) out[k] += it->second[k];
  if (credit_side(racun))
    for (auto& x : out) x = -x;
  return out;
}

// Goes through the posted accounts, not the rows, and adds an account once if any of its prefixes
// is a row. With rows 3 and 32, an amount of 100 on 3211 counts as 100, where `redak` of both rows
// would add up to 200. The sign is settled per account because the rows may mix classes.
sources ostvarenje::pokriveno(const std::vector<std::string>& racuni) const {
  const std::unordered_set<std::string> prefixes(racuni.begin(), racuni.end());
  sources out{};
  for (const auto& [racun, dp] : racuni_) {
    bool covered = false;
    for (size_t n = 1; n <= racun.size() && !covered; ++n)
      covered = prefixes.count(racun.substr(0, n)) > 0;
    if (!covered) continue;
    for (size_t k = 0; k < 12; ++k) out[k] += credit_side(racun) ? -dp[k] : dp[k];
  }
  return out;
}

std::vector<std::pair<std::string, sources>> ostvarenje::racuni(std::string_view racun) const {
  std::vector<std::pair<std::string, sources>> out;
  for (auto it = racuni_.lower_bound(std::string(racun));
       it != racuni_.end() && begins(it->first, racun); ++it)
    out.emplace_back(it->first, it->second);
  return out;
}

result<ispisani_plan> ispisplana(app::workspace& ws, const plan_za_ispis& plan,
                                 const izbor_ispisa& izbor,
                                 std::optional<platform::date_time> created) {
  app::breadcrumb mrvica(ws, "FPL.ispisplana.start.");
  ispisani_plan out;
  out.ime = ime_ispisa_plana;
  // A part is printed only when it is chosen and its table is given.
  const bool prihodi = izbor.prihodi && plan.prihodi;
  const bool rashodi = izbor.rashodi && plan.rashodi;
  std::vector<redak_plana> linije_p, linije_r;
  if (prihodi) {
    auto l = linije_plana(*plan.prihodi);
    if (!l) return l.error();
    linije_p = std::move(*l);
  }
  if (rashodi) {
    auto l = linije_plana(*plan.rashodi);
    if (!l) return l.error();
    linije_r = std::move(*l);
  }

  // The chart's names, for the plan rows and the account rows.
  auto kpl = kontni_plan(ws);
  if (!kpl) return kpl.error();
  std::unordered_map<std::string, std::string> imena;
  // `emplace` keeps the first name if the chart repeats an account.
  for (const auto& k : *kpl) imena.emplace(platform::trimmed(k.racun), platform::trimmed(k.imerac));

  // The postings are read when a figure of the page needs them.
  const bool treba_ove = (prihodi || rashodi) && (izbor.ostvarenje || izbor.indeksi ||
                                                  izbor.izvrsenje || (rashodi && izbor.promet));
  std::optional<ostvarenje> ove, lani;
  if (treba_ove) {
    auto izvori = izvori_jedinica(ws);
    if (!izvori) return izvori.error();
    mrvica("FPL.ispisplana.ostvarenje.");
    auto o = ostvarenje::izracunaj(ws, nullptr, izbor.datdo, plan.pozicija, *izvori);
    if (!o) return o.error();
    ove = std::move(*o);
    if (izbor.izvrsenje) {
      // The prepared path is written back to the settings, so it stays changed after the page is
      // done.
      ws.settings.korputlane = app::pripremljen_korputlane(ws.settings.korputlane);
      auto baza = app::otvori_lanjsku_bazu(ws.env(), ws.settings.korputlane, false);
      // A database of last year that cannot be opened does not stop the print: the user gets a
      // note, and `lani` stays empty. Once it is open, a failure to read it ends the call, with
      // the path of its postings added to the error.
      if (!baza) {
        out.napomene.push_back(baza.error().message() + " Izvještaj je napisan bez prošle godine.");
      } else {
        mrvica("FPL.ispisplana.lani.");
        // Last year's units are assigned to sources by the same map as this year's, so the two
        // years compare like with like.
        auto l = ostvarenje::izracunaj(ws, baza->promet, godinu_ranije(izbor.datdo), plan.pozicija,
                                       *izvori);
        if (!l) return platform::status(l.error()).with_context(baza->promet->path());
        lani = std::move(*l);
      }
    }
  }

  platform::html_options ho;
  ho.title = "financijski plan";
  ho.rules = platform::table_rules_of(izbor.korcrte);
  ho.created = created;
  auto page = platform::html_page::begin(
      ws.env(), platform::join_path(ws.program_dir(), ime_ispisa_plana), ho);
  if (!page) return page.error();
  // The pointers lead into the local optionals, which are complete by now and must not be assigned
  // again while the writers run.
  part_run run{
      izbor, imena, ove ? &*ove : nullptr, lani ? &*lani : nullptr, years_of(ws.settings.korgodina),
      false};
  if (prihodi) writer(ws, *page, plan, izbor, run).part(linije_p);
  if (rashodi) {
    if (prihodi) page->page_break();
    // Changed only after the revenue part is written, because the writers refer to this one `run`
    // and do not copy it.
    run.rashodi = true;
    writer(ws, *page, plan, izbor, run).part(linije_r);
  }
  if (ove) reports::undated_note(*page, ove->bez_datuma);
  mrvica.ostavi("FPL.ispisplana.end.");
  if (auto st = page->finish(); !st.ok()) return st;
  // Set last, so a page that could not be finished does not replace the name already in the
  // settings.
  ws.settings.korexcel = ime_ispisa_plana;
  return out;
}

}  // namespace plan
