#include "ledger/kontokarticecl.h"

#include <memory>
#include <vector>

#include "app/brojevi_faktura.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "ledger/ispis_temeljnice.h"
#include "ledger/kartice_ispis.h"
#include "ledger/report_page.h"
#include "platform/codepage.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"

namespace ledger::kontokarticecl {

using platform::cell_align;
using platform::decimal;
using platform::html_cell;
using platform::html_page;
using platform::result;
using platform::status;

namespace {

// The per-account layout writes the partner by `korbezkomi` and its own
// footer; the layouts by classes and all at once share theirs.
enum class izgled { po_racunu, skupni };

// The card's table of the three layouts.
class tablica : public tablica_kartice {
 public:
  tablica(const opcije& o, izgled iz, tekstovi_kartice& t) : tablica_kartice(t), o_(o), iz_(iz) {}

 private:
  std::vector<html_cell> zaglavlje() const override {
    const bool po_racunu = iz_ == izgled::po_racunu;
    std::vector<html_cell> h{"redni broj", "datum", po_racunu ? "jedinica" : "jed.",
                             po_racunu ? "komitent" : "kom."};
    if (!o_.korbezdokument) h.emplace_back("dokument");
    for (const char* t : {po_racunu ? "naziv" : "po", "ufa", "ifa", "knjiga", "duguje", "potražuje",
                          "saldo", "napomena"})
      h.emplace_back(t);
    if (!o_.korbezpoz) h.emplace_back("pozicija");
    h.emplace_back("broj fakture");
    return h;
  }

  void oblik(std::vector<html_cell>& cells) const override {
    for (size_t i : {size_t{0}, ufa_at(), ufa_at() + 1, ufa_at() + 2})
      cells[i].align = cell_align::center;
    for (size_t i = ufa_at() + 3; i < ufa_at() + 6; ++i) {
      cells[i].align = cell_align::right;
      cells[i].number = true;
    }
  }

  void redak(std::vector<html_cell>& cells, int64_t rb, const decimal& saldo) override {
    size_t k = pocetak(cells, rb, o_.korbeznazivajedinice,
                       iz_ == izgled::po_racunu && o_.korbezkomi, o_.korbezdokument);
    cells[k++].text = broj_veze(s_.ufaifa);
    cells[k++].text = broj_veze(s_.ifaufa);
    cells[k++].text = s_.ufaifa + s_.ifaufa == 0 ? std::string(" ")
                                                 : std::to_string(app::knjiga_fakture(s_.vrstakur));
    cells[k++].text = app::zarez(s_.duguje);
    cells[k++].text = app::zarez(s_.potrazuje);
    cells[k++].text = app::zarez(saldo);
    cells[k++].text.swap(s_.napomena);
    if (!o_.korbezpoz) cells[k++].text = t_.pozicija(s_, o_.korbeznazivapozicije);
    cells[k++].text = t_.broj_fakture(s_);
  }

  std::vector<html_cell> podnozje(const kartica& c) const override {
    std::vector<html_cell> f{html_cell("").span(4)};
    if (!o_.korbezdokument) f.emplace_back("");
    f.push_back(html_cell("").span(4));
    f.push_back(iznos_kartice(c.duguje));
    f.push_back(iznos_kartice(c.potrazuje));
    f.push_back(iznos_kartice(c.saldo()));
    if (!o_.korbezpoz) f.emplace_back("");
    if (iz_ == izgled::po_racunu) {
      f.emplace_back("");
      f.emplace_back("");
    } else {
      f.push_back(html_cell("").span(2));
    }
    return f;
  }

  // Where the column "ufa" stands.
  size_t ufa_at() const { return o_.korbezdokument ? 5 : 6; }

  const opcije& o_;
  izgled iz_;
};

// "4001 - Plaće", or the number alone with " - " when the chart lacks it.
std::string naslov_racuna(tekstovi_kartice& t, const std::string& racun) {
  return racun + " - " + t.racun(racun);
}

// The first character of an account number: its class.
std::string klasa_racuna(const std::string& racun) {
  size_t pos = 0;
  (void)platform::next_code_point(racun, pos);
  return racun.substr(0, pos);
}

void sveukupno(html_page& page, const decimal& d, const decimal& p) {
  page.text("Sveukupno:");
  page.line_break();
  page.text("Duguje: " + app::zarez(d));
  page.line_break();
  page.text("Potražuje: " + app::zarez(p));
  page.line_break();
  page.text("Saldo: " + app::zarez(d - p));
}

// How the cards of a print are written, with the tables `tablica` makes.
template <class Make>
pisanje_kartica pisanje(const opcije& o, Make&& tablica) {
  pisanje_kartica p;
  p.tablica = std::forward<Make>(tablica);
  p.niti = o.niti;
  p.redaka = o.redaka_dijela;
  return p;
}

}  // namespace

opcije opcije_iz(const app::workspace& ws, const raspon_jedinica& jedinice) {
  const settings::record& s = ws.settings;
  opcije o;
  o.datod = ws.period.datod;
  o.datdo = ws.period.datdo;
  o.sojeod = platform::trimmed(jedinice.sojeod, platform::spaces_and_tabs);
  o.sojedo = platform::trimmed(jedinice.sojedo, platform::spaces_and_tabs);
  o.korkontostr = s.korkontostr;
  o.korbezdokument = s.korbezdokument;
  o.korbeznazivapozicije = s.korbeznazivapozicije;
  o.korbeznazivajedinice = s.korbeznazivajedinice;
  o.korbezpoz = s.korbezpoz;
  o.korbezkomi = s.korbezkomi;
  o.niti = ws.pass_threads > 0 ? static_cast<size_t>(ws.pass_threads) : 0;
  return o;
}

result<std::string> ispis(app::workspace& ws, const opcije& o, const kartice& k) {
  auto t = tekstovi_kartice::ucitaj(ws);
  if (!t) return t.error();
  tablica card(o, izgled::po_racunu, *t);
  const std::string period = razdoblje_kartica(o.datod, o.datdo);
  const bool units = !o.sojeod.empty() || !o.sojedo.empty();
  const std::string unit_line = "Jedinice: " + o.sojeod + " - " + o.sojedo;

  auto index = ledger::begin_report(ws, ime_kartica, "kartice", false);
  if (!index) return index.error();
  index->heading_element(2, "Konto kartice");
  index->heading_element(3, period);
  if (units) index->heading_element(3, unit_line);

  // One page per account; with no card, the one page "prazna". The pages
  // replace their files together, once all are written.
  const auto& cards = k.popis();
  imena_stranica names({"kartice"});
  std::vector<std::string> imena, naslovi;
  for (const kartica& c : cards) {
    imena.push_back(names.ime(platform::trim(c.racun)));
    naslovi.push_back(naslov_racuna(*t, c.racun));
  }
  card.pripremi(k);
  pisanje_kartica p =
      pisanje(o, [&] { return std::make_unique<tablica>(o, izgled::po_racunu, *t); });
  platform::html_batch batch(ws.env());
  auto begin_page = [&](const std::string& name, const std::string& heading) {
    auto page = ledger::begin_report(ws, name, "verudidiv", true);
    if (!page) return page;
    page->heading_element(2, "Račun: " + heading);
    page->heading_element(3, period);
    if (units) page->heading_element(3, unit_line);
    return page;
  };
  stranice_kartica s;
  s.otvori = [&](size_t c) { return begin_page(imena[c], naslovi[c]); };
  s.zatvori = [&](html_page& page, size_t c) { return page.finish(batch, c); };
  app::breadcrumb mrvica(ws, "KONTOKARTICECL.ispis.2.");
  if (auto st = napisi_stranice(*index, k, 0, cards.size(), p, s); !st.ok()) return st;
  for (size_t c = 0; c < cards.size(); ++c) {
    index->link(imena[c], cards[c].racun + " " + t->racun(cards[c].racun));
    index->line_break();
  }
  if (cards.empty()) {
    auto page = begin_page("prazna.html", "prazna - ");
    if (!page) return page.error();
    card.napisi(*page, k, kartica{});
    if (auto st = page->finish(batch); !st.ok()) return st;
    index->link("prazna.html", "prazna");
    index->line_break();
  }
  bez_datuma(*index, k);
  if (auto st = index->finish(batch); !st.ok()) return st;
  if (auto st = batch.commit(); !st.ok()) return st;
  return index->path();
}

result<std::string> ispisgrupa(app::workspace& ws, const opcije& o, const kartice& k) {
  auto t = tekstovi_kartice::ucitaj(ws);
  if (!t) return t.error();
  tablica card(o, izgled::skupni, *t);
  const std::string period = razdoblje_kartica(o.datod, o.datdo);

  platform::html_options io;
  io.title = "kartice";
  io.style_sheet = false;
  io.generator = false;
  auto index = html_page::begin(ws.env(), platform::join_path(ws.program_dir(), ime_grupa), io);
  if (!index) return index.error();
  index->heading("Konto kartice", 3);
  index->heading(period, 2);

  imena_stranica names({"karticegrupa"});
  const auto& cards = k.popis();
  // As with a page per account: the pages of the classes and the index
  // replace their files together, once all are written.
  platform::html_batch batch(ws.env());
  app::breadcrumb mrvica(ws, "KONTOKARTICECL.ispisgrupa.2.");
  for (size_t first = 0; first < cards.size();) {
    const std::string klasa = klasa_racuna(cards[first].racun);
    size_t last = first;
    while (last < cards.size() && klasa_racuna(cards[last].racun) == klasa) ++last;
    const std::string name = names.ime(klasa);
    const std::string heading = klasa + " - " + t->racun(klasa);
    auto page = ledger::begin_report(ws, name, "verudidiv", true);
    if (!page) return page.error();
    page->heading(heading, 3);
    if (!o.korkontostr) page->heading(period, 2);
    decimal d, p;
    for (size_t i = first; i < last; ++i) {
      const kartica& c = cards[i];
      page->heading(naslov_racuna(*t, c.racun), 2);
      if (o.korkontostr) page->heading(period, 2);
      card.napisi(*page, k, c);
      if (o.korkontostr) page->page_break();
      d += c.duguje;
      p += c.potrazuje;
    }
    page->heading(heading, 3);
    page->heading(period, 2);
    sveukupno(*page, d, p);
    if (auto st = page->finish(batch); !st.ok()) return st;
    index->link(name, klasa + " " + t->racun(klasa));
    index->line_break();
    first = last;
  }
  bez_datuma(*index, k);
  if (auto st = index->finish(batch); !st.ok()) return st;
  if (auto st = batch.commit(); !st.ok()) return st;
  return index->path();
}

result<std::string> ispissve(app::workspace& ws, const opcije& o, const kartice& k) {
  auto t = tekstovi_kartice::ucitaj(ws);
  if (!t) return t.error();
  tablica card(o, izgled::skupni, *t);
  const std::string period = razdoblje_kartica(o.datod, o.datdo);
  auto page = ledger::begin_report(ws, ime_sve, "verudidiv", true);
  if (!page) return page.error();
  app::breadcrumb mrvica(ws, "KONTOKARTICECL.ispissve.2.");
  std::vector<std::string> naslovi;
  for (const kartica& c : k.popis()) naslovi.push_back(naslov_racuna(*t, c.racun));
  card.pripremi(k);
  pisanje_kartica p = pisanje(o, [&] { return std::make_unique<tablica>(o, izgled::skupni, *t); });
  p.prije = [&](html_page& part, size_t c) {
    part.heading(naslovi[c], 3);
    part.heading(period, 2);
  };
  if (o.korkontostr) p.poslije = [](html_page& part, size_t) { part.page_break(); };
  napisi_kartice(*page, k, 0, k.popis().size(), p);
  sveukupno(*page, k.duguje(), k.potrazuje());
  bez_datuma(*page, k);
  if (auto st = page->finish(); !st.ok()) return st;
  return page->path();
}

result<std::string> pisi(app::workspace& ws, raspon_jedinica& jedinice) {
  app::breadcrumb mrvica(ws, "KONTOKARTICECL.pisi.1.");
  app::prepare_report_period(ws);
  jedinice.sojeod = platform::trimmed(jedinice.sojeod, platform::spaces_and_tabs);
  jedinice.sojedo = platform::trimmed(jedinice.sojedo, platform::spaces_and_tabs);
  const opcije o = opcije_iz(ws, jedinice);
  odabir_kartica odabir;
  odabir.od = o.datod;
  odabir.do_ = o.datdo;
  odabir.sojeod = o.sojeod;
  odabir.sojedo = o.sojedo;
  odabir.nezakljucene = ws.settings.kornezaklj;
  odabir.prazne_ostaju = true;
  auto k = izracunaj_kartice(ws, odabir);
  if (!k) return k.error();
  const char* file = ws.settings.korsvekartice     ? ime_sve
                     : ws.settings.korkarticegrupa ? ime_grupa
                                                   : ime_kartica;
  auto path = ws.settings.korsvekartice     ? ispissve(ws, o, *k)
              : ws.settings.korkarticegrupa ? ispisgrupa(ws, o, *k)
                                            : ispis(ws, o, *k);
  if (!path) return path.error();
  ws.settings.korexcel = file;
  mrvica.ostavi("KONTOKARTICECL.pisi.end.");
  return path;
}

}  // namespace ledger::kontokarticecl
