#include "ledger/kontokartice.h"

#include <algorithm>

#include "app/brojevi_faktura.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "ledger/ispis_temeljnice.h"
#include "ledger/kartice_ispis.h"
#include "ledger/report_page.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"

namespace ledger::kontokartice {

using platform::cell_align;
using platform::decimal;
using platform::html_cell;
using platform::html_page;
using platform::result;

namespace {

// The labels of the ticked rows when a row is unticked.
std::vector<std::string> labels_if_chosen(const app::selection& s) {
  std::vector<std::string> out;
  bool every = true;
  for (const auto& r : s.rows) {
    if (r.dali)
      out.push_back(platform::trimmed_right(r.ime, platform::spaces_and_tabs));
    else
      every = false;
  }
  if (every) out.clear();
  return out;
}

std::string listed(const char* title, const std::vector<std::string>& labels) {
  std::string out = title;
  for (size_t i = 0; i < labels.size(); ++i) out += (i ? ", " : " ") + labels[i];
  return out;
}

// The card's table.
class tablica : public tablica_kartice {
 public:
  tablica(const opcije& o, tekstovi_kartice& t) : tablica_kartice(t), o_(o) {}

  // The footer of a card and the grand total share their shape.
  std::vector<html_cell> totals(const decimal& d, const decimal& p, html_cell lead) const {
    std::vector<html_cell> f{std::move(lead.span(4))};
    if (!o_.korbezdokument) f.emplace_back("");
    f.emplace_back("");
    f.push_back(iznos_kartice(d));
    f.push_back(iznos_kartice(p));
    f.push_back(iznos_kartice(d - p));
    f.emplace_back("");
    if (!o_.korbezpoz) f.emplace_back("");
    if (o_.korbrojufa) f.emplace_back("");
    return f;
  }

 private:
  std::vector<html_cell> zaglavlje() const override {
    std::vector<html_cell> h{"redni broj", "datum", "jedinica", "komitent"};
    if (!o_.korbezdokument) h.emplace_back("dokument");
    for (const char* t : {"naziv", "duguje", "potražuje", "saldo", "napomena"}) h.emplace_back(t);
    if (!o_.korbezpoz) h.emplace_back("pozicija");
    if (o_.korbrojufa) h.emplace_back("broj ufe");
    return h;
  }

  void oblik(std::vector<html_cell>& cells) const override {
    cells[0].align = cell_align::center;
    const size_t duguje = o_.korbezdokument ? 5 : 6;
    for (size_t i = duguje; i < duguje + 3; ++i) {
      cells[i].align = cell_align::right;
      cells[i].number = true;
    }
  }

  void redak(std::vector<html_cell>& cells, int64_t rb, const decimal& saldo) override {
    size_t k = pocetak(cells, rb, o_.korbeznazivajedinice, o_.korbezkomi, o_.korbezdokument);
    cells[k++].text = app::zarez(s_.duguje);
    cells[k++].text = app::zarez(s_.potrazuje);
    cells[k++].text = app::zarez(saldo);
    cells[k++].text.swap(s_.napomena);
    // The position always with its name here.
    if (!o_.korbezpoz) cells[k++].text = t_.pozicija(s_, false);
    if (o_.korbrojufa) cells[k++].text = t_.broj_ufe(s_);
  }

  std::vector<html_cell> podnozje(const kartica& c) const override {
    return totals(c.duguje, c.potrazuje, html_cell(""));
  }

  const opcije& o_;
};

// The sums of a card by position: the code in the field's full width in
// bold, directly followed by the position's name.
void sums_by_position(html_page& page, const kartice& k, const kartica& c, tekstovi_kartice& t,
                      size_t width) {
  page.open_table();
  page.header_row({"pozicija", "duguje", "potražuje", "saldo"});
  decimal d, p;
  for (const zbroj_pozicije& z : po_pozicijama(k, c)) {
    html_cell first("knjiženja bez upisane pozicije");
    if (!z.pozicija.empty()) {
      std::string code = z.pozicija;
      const size_t chars = platform::char_count(code);
      if (chars < width) code.append(width - chars, ' ');
      first = html_cell("<B>" + platform::escape_markup(code) + "</B>" +
                        platform::escape_markup(t.ime_pozicije(z.pozicija)));
      first.markup = true;
    }
    page.row(
        {first, iznos_kartice(z.duguje), iznos_kartice(z.potrazuje), iznos_kartice(z.saldo())});
    d += z.duguje;
    p += z.potrazuje;
  }
  page.total_row({html_cell(""), iznos_kartice(d), iznos_kartice(p), iznos_kartice(d - p)});
  page.close_table();
}

}  // namespace

opcije opcije_iz(const app::workspace& ws, const app::selection& jedinice) {
  const settings::record& s = ws.settings;
  opcije o;
  o.datod = ws.period.datod;
  o.datdo = ws.period.datdo;
  o.korkontostr = s.korkontostr;
  o.korbezdokument = s.korbezdokument;
  o.korbeznazivajedinice = s.korbeznazivajedinice;
  o.korbezpoz = s.korbezpoz;
  o.korbezkomi = s.korbezkomi;
  o.korbrojufa = s.korbrojufa;
  o.jedinice = labels_if_chosen(jedinice);
  o.pozicije = labels_if_chosen(ws.iis1);
  return o;
}

std::vector<zbroj_pozicije> po_pozicijama(const kartice& k, const kartica& c) {
  std::vector<uint32_t> rows(k.redoslijed().begin() + c.prva,
                             k.redoslijed().begin() + c.prva + c.broj);
  // Ascending as text: the code padded with blanks, as it is stored.
  std::stable_sort(rows.begin(), rows.end(), [&](uint32_t a, uint32_t b) {
    return k.pozicija_kako_je(a) < k.pozicija_kako_je(b);
  });
  std::vector<zbroj_pozicije> out;
  const std::string* last = nullptr;
  stavka_kartice s;
  for (uint32_t i : rows) {
    const std::string& code = k.pozicija_kako_je(i);
    k.stavka(i, s);
    if (!last || *last != code) {
      out.push_back({s.pozicija, {}, {}});
      last = &code;
    }
    out.back().duguje += s.duguje;
    out.back().potrazuje += s.potrazuje;
  }
  return out;
}

result<std::string> ispis(app::workspace& ws, const opcije& o, const kartice& k) {
  auto texts = tekstovi_kartice::ucitaj(ws);
  if (!texts) return texts.error();
  tekstovi_kartice& t = *texts;
  tablica card(o, t);
  size_t width = 10;
  if (auto promet = ws.tables.get("promet")) {
    const int f = promet->fields().find("pozicija");
    if (f >= 0) width = static_cast<size_t>(promet->fields()[f].width);
  }
  auto page = ledger::begin_report(ws, ime_ispisa, "kartice", false);
  if (!page) return page.error();
  const std::string period = razdoblje_kartica(o.datod, o.datdo);
  auto head = [&](const std::string& racun) {
    page->heading_element(2, "Račun: " + racun);
    page->heading_element(3, period);
    if (!o.jedinice.empty()) page->heading_element(3, listed("Jedinice:", o.jedinice));
    if (!o.pozicije.empty()) page->heading_element(3, listed("Pozicije:", o.pozicije));
  };
  app::breadcrumb mrvica(ws, "KONTOKARTICE.ispis.2.");
  const auto& cards = k.popis();
  for (size_t i = 0; i < cards.size(); ++i) {
    // The first two cards share the first page.
    if (o.korkontostr && i >= 2) page->page_break();
    head(cards[i].racun + " - " + t.racun(cards[i].racun));
    card.napisi(*page, k, cards[i]);
    sums_by_position(*page, k, cards[i], t, width);
  }
  if (cards.empty()) {
    const kartica none;
    head("prazna - ");
    card.napisi(*page, k, none);
    sums_by_position(*page, k, none, t, width);
  }
  page->open_table();
  page->total_row(card.totals(k.duguje(), k.potrazuje(), html_cell("SVEUKUPNO")));
  page->close_table();
  page->line_break();
  bez_datuma(*page, k);
  if (auto st = page->finish(); !st.ok()) return st;
  return page->path();
}

result<std::string> pisi(app::workspace& ws, const app::selection& jedinice) {
  app::breadcrumb mrvica(ws, "KONTOKARTICE.pisi.1.");
  app::prepare_report_period(ws);
  odabir_kartica odabir;
  odabir.od = ws.period.datod;
  odabir.do_ = ws.period.datdo;
  odabir.racuni = &ws.iis;
  odabir.jedinice = &jedinice;
  odabir.pozicije = &ws.iis1;
  odabir.nezakljucene = ws.settings.kornezaklj;
  odabir.prazne_ostaju = false;
  auto k = izracunaj_kartice(ws, odabir);
  if (!k) return k.error();
  auto path = ispis(ws, opcije_iz(ws, jedinice), *k);
  if (!path) return path.error();
  ws.settings.korexcel = ime_ispisa;
  mrvica.ostavi("KONTOKARTICE.pisi.end.");
  return path;
}

}  // namespace ledger::kontokartice
