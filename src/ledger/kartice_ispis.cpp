#include "ledger/kartice_ispis.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <optional>

#include "app/texts.h"
#include "app/workspace.h"
#include "data/block_pass.h"
#include "data/fork_join.h"
#include "ledger/ispis_temeljnice.h"
#include "ledger/tem.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"

namespace ledger {

namespace {

// "code name", or the code alone when there is no name.
std::string joined(const std::string& code, const std::string& name) {
  if (name.empty()) return code;
  if (code.empty()) return name;
  return code + " " + name;
}

}  // namespace

tekstovi_kartice::tekstovi_kartice(app::workspace& ws, app::brojevi_faktura brojevi)
    : ws_(ws), imena_(ws), brojevi_(std::move(brojevi)) {}

platform::result<tekstovi_kartice> tekstovi_kartice::ucitaj(app::workspace& ws) {
  auto b = app::brojevi_faktura::ucitaj(ws);
  if (!b) return b.error();
  return tekstovi_kartice(ws, std::move(*b));
}

const std::string& tekstovi_kartice::jedinica(const stavka_kartice& s, bool bez_naziva) {
  if (bez_naziva) return s.soje;
  return jedinice_.get(s.soje_id, [&] { return joined(s.soje, imena_.jedinica(s.soje)); });
}

const std::string& tekstovi_kartice::komitent(const stavka_kartice& s, bool pohranjeni) {
  if (pohranjeni) return s.komitent;
  return komitenti_.get(s.skom_id, [&] { return joined(s.skom, imena_.komitent(s.skom)); });
}

const std::string& tekstovi_kartice::dokument(const stavka_kartice& s) {
  return dokumenti_.get(s.codedok_id, [&] {
    return platform::trimmed(kojitem(ws_, s.codedok), platform::spaces_and_tabs);
  });
}

const std::string& tekstovi_kartice::pozicija(const stavka_kartice& s, bool bez_naziva) {
  if (bez_naziva) return s.pozicija;
  return pozicije_.get(s.pozicija_id,
                       [&] { return joined(s.pozicija, imena_.pozicija(s.pozicija)); });
}

std::string tekstovi_kartice::broj_fakture(const stavka_kartice& s) const {
  if (s.ifaufa != 0) {
    const std::string& ifa = brojevi_.ifa(s.vrstakur, s.ifaufa);
    if (!ifa.empty()) return ifa;
  }
  return broj_ufe(s);
}

std::string tekstovi_kartice::broj_ufe(const stavka_kartice& s) const {
  if (s.ufaifa == 0) return {};
  return brojevi_.ufa(s.vrstakur, s.ufaifa);
}

void tablica_kartice::napisi(platform::html_page& page, const kartice& k, const kartica& c) {
  napisi_dio(page, k, c, 0, c.broj, platform::decimal());
}

void tablica_kartice::napisi_dio(platform::html_page& page, const kartice& k, const kartica& c,
                                 uint32_t od, uint32_t do_, const platform::decimal& saldo_prije) {
  if (od == 0) {
    page.open_table();
    page.header_row(zaglavlje());
  }
  celije();
  platform::decimal saldo = saldo_prije;
  int64_t rb = od;
  for (uint32_t n = od; n < do_; ++n) {
    k.stavka(k.redoslijed()[c.prva + n], s_);
    saldo += s_.duguje - s_.potrazuje;
    redak(cells_, ++rb, saldo);
    page.row(cells_);
  }
  if (do_ == c.broj) {
    page.total_row(podnozje(c));
    page.close_table();
    page.line_break();
  }
}

void tablica_kartice::celije() {
  if (!cells_.empty()) return;
  cells_.resize(zaglavlje().size());
  oblik(cells_);
}

void tablica_kartice::pripremi(const kartice& k) {
  celije();
  // The postings of the cards in the order they are kept, not in the
  // cards' order: one pass through the store instead of a jump per row. A
  // text depends on its code alone, so the order makes the same texts.
  uint32_t kraj = 0;
  for (uint32_t i : k.redoslijed()) kraj = std::max(kraj, i + 1);
  std::vector<bool> na_kartici(kraj, false);
  for (uint32_t i : k.redoslijed()) na_kartici[i] = true;
  std::array<std::vector<bool>, 4> seen;
  for (uint32_t i = 0; i < kraj; ++i) {
    if (!na_kartici[i]) continue;
    const std::array<uint32_t, 4> ids = k.kodovi(i);
    bool fresh = false;
    for (size_t f = 0; f < ids.size(); ++f) {
      if (ids[f] >= seen[f].size()) seen[f].resize(ids[f] + 1, false);
      if (!seen[f][ids[f]]) fresh = seen[f][ids[f]] = true;
    }
    if (!fresh) continue;
    // A row of the posting asks for every text its codes have.
    k.stavka(i, s_);
    redak(cells_, 1, platform::decimal());
  }
}

namespace {

// A run of one card's rows within a part.
struct dio {
  size_t card;
  uint32_t od, do_;
  platform::decimal saldo;  // the balance of the card's rows before it
};

// Puts a written part in its place, in the parts' order within its page:
// the runs `from` .. `to` - 1 are in it. Parts of one page are put one at a
// time; with a page per card, parts of different cards may be put at once
// on different threads. An error ends the writing.
using polozi_dio =
    std::function<platform::status(platform::html_page&& part, const dio* from, const dio* to)>;

// The rows of the cards `od` .. `do_` - 1 cut into parts and written on
// the threads of `p`, the parts in the table rules of `uzor`. With
// `po_kartici` each card is a page of its own: no part holds rows of two
// cards, and the parts of several cards are written and put in place side
// by side, so that the pages go to their files at once.
platform::status napisi_dijelove(const platform::html_page& uzor, const kartice& k, size_t od,
                                 size_t do_, const pisanje_kartica& p, bool po_kartici,
                                 const polozi_dio& polozi) {
  const auto& cards = k.popis();
  const uint32_t redaka = std::max<uint32_t>(p.redaka, 1);
  // The parts: runs of rows, each part from its first run in `dijelovi`.
  std::vector<dio> dijelovi;
  std::vector<size_t> pocetci;
  uint64_t rows = 0;
  uint32_t in_part = redaka;  // a full part: the next run starts a new one
  for (size_t c = od; c < do_; ++c) {
    if (po_kartici) in_part = redaka;
    uint32_t n = 0;
    do {
      if (in_part >= redaka) {
        pocetci.push_back(dijelovi.size());
        in_part = 0;
      }
      const uint32_t take = std::min(cards[c].broj - n, redaka - in_part);
      dijelovi.push_back({c, n, n + take, {}});
      n += take;
      in_part += take;
    } while (n < cards[c].broj);
    rows += cards[c].broj;
  }
  const size_t parts = pocetci.size();
  pocetci.push_back(dijelovi.size());

  const size_t niti =
      p.niti ? p.niti
             : data::pass_threads(static_cast<uint32_t>(std::min<uint64_t>(rows, UINT32_MAX)));
  data::fork_join threads(std::min(niti, std::max<size_t>(parts, 1)));

  // The balance where each run starts: the sums of the runs before it on
  // the same card, each run summed on some thread.
  std::vector<platform::decimal> sums(dijelovi.size());
  threads.run(parts, [&](size_t, size_t part) {
    for (size_t r = pocetci[part]; r < pocetci[part + 1]; ++r) {
      const dio& d = dijelovi[r];
      if (d.do_ == cards[d.card].broj) continue;  // nothing of the card after it
      platform::decimal s;
      for (uint32_t n = d.od; n < d.do_; ++n) s += k.promet(k.redoslijed()[cards[d.card].prva + n]);
      sums[r] = s;
    }
  });
  for (size_t r = 1; r < dijelovi.size(); ++r)
    if (dijelovi[r].od > 0) dijelovi[r].saldo = dijelovi[r - 1].saldo + sums[r - 1];

  std::vector<std::unique_ptr<tablica_kartice>> tables;
  for (size_t t = 0; t < threads.shares(); ++t) tables.push_back(p.tablica());

  // The pages: one, or one per card. `pocetak[s]` is the first part of
  // page s.
  const size_t pages = po_kartici ? do_ - od : 1;
  std::vector<size_t> pocetak(pages + 1, parts);
  pocetak[0] = 0;
  if (po_kartici)
    for (size_t part = parts; part-- > 0;) pocetak[dijelovi[pocetci[part]].card - od] = part;
  for (size_t s = pages; s-- > 1;) pocetak[s] = std::min(pocetak[s], pocetak[s + 1]);

  // The order the parts are written in. With a page per card the cards are
  // dealt to as many lanes as there are threads, the largest first to the
  // lane with the fewest rows, and the lanes take turns part by part, so
  // that the parts written together belong to several pages.
  std::vector<size_t> redom;
  redom.reserve(parts);
  if (!po_kartici || threads.shares() == 1) {
    for (size_t part = 0; part < parts; ++part) redom.push_back(part);
  } else {
    std::vector<size_t> by_size(pages);
    for (size_t s = 0; s < pages; ++s) by_size[s] = s;
    std::stable_sort(by_size.begin(), by_size.end(), [&](size_t a, size_t b) {
      return cards[od + a].broj > cards[od + b].broj;
    });
    std::vector<std::vector<size_t>> lanes(threads.shares());
    std::vector<uint64_t> load(lanes.size(), 0);
    for (size_t s : by_size) {
      const size_t lane = std::min_element(load.begin(), load.end()) - load.begin();
      lanes[lane].push_back(s);
      load[lane] += cards[od + s].broj + 1;
    }
    // Each lane's parts in the cards' order.
    std::vector<std::vector<size_t>> lane_parts(lanes.size());
    for (size_t l = 0; l < lanes.size(); ++l) {
      std::sort(lanes[l].begin(), lanes[l].end());
      for (size_t s : lanes[l])
        for (size_t part = pocetak[s]; part < pocetak[s + 1]; ++part)
          lane_parts[l].push_back(part);
    }
    for (size_t i = 0; redom.size() < parts; ++i)
      for (const auto& lp : lane_parts)
        if (i < lp.size()) redom.push_back(lp[i]);
  }

  // A few parts per thread at a time; each part is put in place, after the
  // parts before it in its page, by whichever thread finds it next there.
  const size_t round = 4 * threads.shares();
  std::vector<std::optional<platform::html_page>> done(parts);
  std::vector<size_t> next(pages);  // the next part to put in each page
  for (size_t s = 0; s < pages; ++s) next[s] = pocetak[s];
  std::vector<std::mutex> putting(pages);
  std::mutex m;
  platform::status failure;  // under `m`
  std::atomic<bool> stopped{false};
  auto page_of = [&](size_t part) { return po_kartici ? dijelovi[pocetci[part]].card - od : 0; };
  // Puts the parts of page s that are ready; the caller holds putting[s].
  auto drain = [&](size_t s) {
    for (;;) {
      std::optional<platform::html_page> part;
      size_t at = 0;
      {
        std::lock_guard<std::mutex> l(m);
        at = next[s];
        if (at >= pocetak[s + 1] || !done[at]) return;
        part = std::move(done[at]);
        done[at].reset();
        ++next[s];
      }
      if (stopped) continue;
      platform::status st = polozi(std::move(*part), dijelovi.data() + pocetci[at],
                                   dijelovi.data() + pocetci[at + 1]);
      if (!st.ok()) {
        std::lock_guard<std::mutex> l(m);
        if (failure.ok()) failure = std::move(st);
        stopped = true;
      }
    }
  };
  for (size_t first = 0; first < parts && !stopped; first += round) {
    const size_t count = std::min(round, parts - first);
    threads.run(count, [&](size_t share, size_t piece) {
      const size_t part = redom[first + piece];
      const dio& head = dijelovi[pocetci[part]];
      platform::html_page out = uzor.part(head.od > 0);
      for (size_t r = pocetci[part]; r < pocetci[part + 1] && !stopped; ++r) {
        const dio& d = dijelovi[r];
        const kartica& c = cards[d.card];
        if (d.od == 0 && p.prije) p.prije(out, d.card);
        tables[share]->napisi_dio(out, k, c, d.od, d.do_, d.saldo);
        if (d.do_ == c.broj && p.poslije) p.poslije(out, d.card);
      }
      const size_t s = page_of(part);
      {
        std::lock_guard<std::mutex> l(m);
        done[part] = std::move(out);
      }
      if (putting[s].try_lock()) {
        std::lock_guard<std::mutex> l(putting[s], std::adopt_lock);
        drain(s);
      }
    });
    // What no thread put yet: every part of the round is written, and the
    // parts before each of them in its page were written in earlier rounds.
    for (size_t piece = 0; piece < count; ++piece) {
      const size_t s = page_of(redom[first + piece]);
      std::lock_guard<std::mutex> l(putting[s]);
      drain(s);
    }
  }
  return failure;
}

}  // namespace

void napisi_kartice(platform::html_page& page, const kartice& k, size_t od, size_t do_,
                    const pisanje_kartica& p) {
  // The page keeps the first error of its parts.
  (void)napisi_dijelove(page, k, od, do_, p, false,
                        [&](platform::html_page&& part, const dio*, const dio*) {
                          page.append(std::move(part));
                          return platform::status();
                        });
}

platform::status napisi_stranice(const platform::html_page& uzor, const kartice& k, size_t od,
                                 size_t do_, const pisanje_kartica& p,
                                 const stranice_kartica& s) {
  const auto& cards = k.popis();
  // The page of each card while it is written; each part holds rows of
  // one card, and the parts of one card come one at a time.
  std::vector<std::optional<platform::html_page>> pages(do_ > od ? do_ - od : 0);
  return napisi_dijelove(
      uzor, k, od, do_, p, true,
      [&](platform::html_page&& part, const dio* d, const dio*) -> platform::status {
        std::optional<platform::html_page>& page = pages[d->card - od];
        if (d->od == 0) {
          auto begun = s.otvori(d->card);
          if (!begun) return begun.error();
          page.emplace(std::move(*begun));
        }
        page->append(std::move(part));
        if (!page->error().ok()) return page->error();
        if (d->do_ < cards[d->card].broj) return platform::status();
        platform::status st = s.zatvori(*page, d->card);
        page.reset();
        return st;
      });
}

size_t tablica_kartice::pocetak(std::vector<platform::html_cell>& cells, int64_t rb,
                                bool bez_naziva_jedinice, bool pohranjeni_komitent,
                                bool bez_dokumenta) {
  size_t k = 0;
  cells[k++].text = std::to_string(rb);
  if (s_.datum != day_) {
    day_ = s_.datum;
    day_text_ = datum_ispisa(day_);
  }
  cells[k++].text = day_text_;
  cells[k++].text = t_.jedinica(s_, bez_naziva_jedinice);
  cells[k++].text = t_.komitent(s_, pohranjeni_komitent);
  if (!bez_dokumenta) cells[k++].text = t_.dokument(s_);
  cells[k++].text.swap(s_.naziv);
  return k;
}

std::string razdoblje_kartica(platform::date od, platform::date do_) {
  return datum_ispisa(od) + " - " + datum_ispisa(do_);
}

std::string broj_veze(int64_t n) { return n == 0 ? " " : std::to_string(n); }

imena_stranica::imena_stranica(std::initializer_list<std::string_view> zauzeta) {
  for (std::string_view z : zauzeta) used_.insert(platform::ascii_lower(z));
}

std::string imena_stranica::ime(std::string_view tekst) {
  const std::string base = platform::safe_file_name(tekst);
  std::string name = base;
  // Names are compared without letter case: a folder on another system may
  // not tell "A1" from "a1".
  for (int n = 2; !used_.insert(platform::ascii_lower(name)).second; ++n)
    name = base + "_" + std::to_string(n);
  return name + ".html";
}

void bez_datuma(platform::html_page& page, const kartice& k) {
  const zbroj& z = k.bez_datuma();
  if (z.stavki) page.paragraph(app::izostavljeno_bez_datuma(z.stavki, z.duguje, z.potrazuje));
}

platform::html_cell iznos_kartice(const platform::decimal& d) {
  return platform::html_cell::amount(app::zarez(d));
}

}  // namespace ledger
