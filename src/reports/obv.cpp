#include "reports/obv.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/texts.h"
#include "app/workspace.h"
#include "platform/text.h"
#include "reports/family.h"
#include "reports/names.h"
#include "reports/options.h"
#include "reports/page.h"
#include "reports/postings.h"

namespace reports::obv {

using platform::decimal;
using platform::result;
using platform::status;

namespace {

// The liability accounts: their number begins with 23 to 26.
bool liability(std::string_view racun) {
  return racun.size() >= 2 && racun[0] == '2' && racun[1] >= '3' && racun[1] <= '6';
}

// The sums by account of the postings on class 2 up to `end`, those dated
// up to `start` apart: one pass over the postings.
result<posting_totals> class_two(const app::workspace& ws, platform::date start,
                                 platform::date end) {
  selection s;
  s.klase.fill(false);
  s.klase[2] = true;
  s.datdo = end;
  breakdown b;
  b.by_unit = false;
  b.by_partner = false;
  b.opening_until = start;
  return total_postings(ws, s, b);
}

// A date of the head row, the far dates of an open period included.
std::string head_date(platform::date d) { return app::datum_ispisa(d); }

}  // namespace

result<obveze> izracunaj(const app::workspace& ws, platform::date od, platform::date do_) {
  app::breadcrumb mrvica(ws, "OBV.ispis");
  // The start balance never reaches past the end of the report.
  auto sums = class_two(ws, std::min(od, do_), do_);
  if (!sums) return sums.error();
  auto nm = names::load(ws, false, false);
  if (!nm) return nm.error();

  // By the prefix padded with blanks to 4 characters: a prefix comes right
  // before the longer prefixes it begins.
  std::map<std::string, figures> rows;
  for (const auto& line : sums->accounts()) {
    if (!liability(line.racun)) continue;
    const figures f = sums->value(line.s);
    for (size_t n = 2; n <= 4; ++n) {
      std::string key(line.racun.substr(0, std::min(n, line.racun.size())));
      key.resize(4, ' ');
      rows[key] += f;
      if (line.racun.size() <= n) break;
    }
  }

  obveze out;
  out.od = od;
  out.do_ = do_;
  out.bez_datuma = sums->value(sums->undated());
  for (const auto& [key, f] : rows) {
    if (!f.has_any()) continue;
    const std::string raw = key.substr(0, key.find_last_not_of(' ') + 1);
    redak r{sums->utf8(raw), nm->account(raw), f.sumapsd, f.sumapsp, f.sumad, f.sumap};
    if (raw.size() == 2) {
      out.d0 += r.d0;
      out.p0 += r.p0;
      out.d1 += r.d1;
      out.p1 += r.p1;
      if (r.s0() > r.s1()) out.smanjenja += r.s0() - r.s1();
      if (r.s1() > r.s0()) out.povecanja += r.s1() - r.s0();
    }
    out.redovi.push_back(std::move(r));
  }
  return out;
}

status napisi(const app::workspace& ws, const obveze& o) {
  const int korcrte = whole_setting(ws.settings.korcrte, 2);
  auto page = open_page(ws, korcrte, ime_ispisa, "obveze");
  if (!page) return page.error();
  options firm;
  firm.korime1 = ws.settings.korime1;
  firm.korime2 = ws.settings.korime2;
  firm.odabir.datod = o.od;
  firm.odabir.datdo = o.do_;
  firm_lines(*page, firm, "Obveze: ");
  {
    report_table t(*page, korcrte);
    std::vector<cell> head{text_cell("račun"),
                           text_cell("naziv"),
                           text_cell("saldo\n" + head_date(o.od)),
                           text_cell("saldo\n" + head_date(o.do_)),
                           text_cell("povećanje"),
                           text_cell("smanjenje")};
    for (cell& c : head) c.line_breaks = true;
    t.head(head);
    // The increase or the decrease of a row, the other cell left empty.
    auto change = [](const decimal& s0, const decimal& s1, bool bold) {
      std::vector<cell> c{empty_cell(), empty_cell()};
      if (s0 > s1)
        c[1] = amount_cell(s0 - s1);
      else if (!(s1 - s0).is_zero())
        c[0] = amount_cell(s1 - s0);
      for (cell& x : c) x.bold = bold && !x.text.empty();
      return c;
    };
    for (const redak& r : o.redovi) {
      std::vector<cell> c{text_cell(r.racun), text_cell(r.naziv), amount_cell(r.s0()),
                          amount_cell(r.s1())};
      for (cell& x : change(r.s0(), r.s1(), false)) c.push_back(x);
      const size_t n = platform::char_count(r.racun);
      row_style style;
      if (n == 2) {
        style.background = head_colour;
        for (size_t i = 0; i < 4; ++i) c[i].bold = true;
      } else if (n == 3) {
        style.background = "#fffacd";
      }
      t.row(styled(std::move(c), style));
    }
    std::vector<cell> total{empty_cell(), empty_cell(), amount_cell(o.p0 - o.d0),
                            amount_cell(o.p1 - o.d1)};
    // The total change: the decreases less the increases when they are
    // more, else the increases less the decreases (0,00 when they are equal).
    if (o.smanjenja > o.povecanja) {
      total.push_back(empty_cell());
      total.push_back(amount_cell(o.smanjenja - o.povecanja));
    } else {
      total.push_back(amount_cell(o.povecanja - o.smanjenja));
      total.push_back(empty_cell());
    }
    for (size_t i = 2; i < total.size(); ++i) total[i].bold = !total[i].text.empty();
    t.row(styled(std::move(total), {head_colour, false, false, {}}));
  }
  undated_note(*page, o.bez_datuma);
  return page->finish();
}

result<std::string> pisi(app::workspace& ws) {
  prepare_period(ws);
  if (auto st = ws.save_settings(); !st.ok()) return st;
  auto o = izracunaj(ws, ws.period.datod, ws.period.datdo);
  if (!o) return o.error();
  if (auto st = napisi(ws, *o); !st.ok()) return st;
  ws.settings.korexcel = ime_ispisa;
  return std::string(ime_ispisa);
}

}  // namespace reports::obv
