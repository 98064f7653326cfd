// What the prints of the account cards share: the texts of a posting's
// cells (its unit, partner, voucher, position and invoice number, each with
// the register's name where the print asks for it), the period line, the
// pages of the cards and the names of the pages made of account numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/brojevi_faktura.h"
#include "app/workspace.h"
#include "ledger/imena_registara.h"
#include "ledger/kartice.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/status.h"

namespace ledger {

// The texts of a card's cells. Names are read once per print (the
// registers, the voucher labels, both invoice books); a name that cannot be
// found is empty.
class tekstovi_kartice {
 public:
  // Reads both invoice books for the invoice numbers. Errors: a read error
  // of an open book.
  static platform::result<tekstovi_kartice> ucitaj(app::workspace& ws);

  // The texts are kept by code for one set of cards: a print writes the
  // same codes on thousands of rows.
  // `soje`, a blank and the unit's name unless `bez_naziva`.
  const std::string& jedinica(const stavka_kartice& s, bool bez_naziva);
  // With `pohranjeni` the partner's name the posting stores; otherwise
  // `skom`, a blank and the partner's display name (`kojikomitent`).
  const std::string& komitent(const stavka_kartice& s, bool pohranjeni);
  // The label of the posting's voucher (`kojitem`).
  const std::string& dokument(const stavka_kartice& s);
  // `pozicija`, a blank and the position's name unless `bez_naziva`.
  const std::string& pozicija(const stavka_kartice& s, bool bez_naziva);
  // The account's name in the chart of accounts.
  const std::string& racun(std::string_view racun) { return imena_.racun(racun); }
  // The position's name (`kojipoz`).
  const std::string& ime_pozicije(std::string_view pozicija) { return imena_.pozicija(pozicija); }
  // The invoice the links name: the outgoing invoice's printed number when
  // `ifaufa` names one that exists, else the incoming invoice's supplier
  // number; book 0 is book 1.
  std::string broj_fakture(const stavka_kartice& s) const;
  // The incoming invoice's supplier number alone.
  std::string broj_ufe(const stavka_kartice& s) const;

 private:
  tekstovi_kartice(app::workspace& ws, app::brojevi_faktura brojevi);

  // Texts by the number of a code.
  class po_kodu {
   public:
    template <class Make>
    const std::string& get(uint32_t id, Make&& make) {
      if (id >= have_.size()) {
        have_.resize(id + 1, false);
        texts_.resize(id + 1);
      }
      if (!have_[id]) {
        texts_[id] = make();
        have_[id] = true;
      }
      return texts_[id];
    }

   private:
    std::vector<std::string> texts_;
    std::vector<bool> have_;
  };

  app::workspace& ws_;
  imena_registara imena_;
  app::brojevi_faktura brojevi_;
  po_kodu jedinice_, komitenti_, dokumenti_, pozicije_;
};

// A card's table as every card print writes it: the header, a row per
// posting with its running number from 1 and its balance from zero, and the
// footer with the card's totals. A print says what its cells are; they are
// kept from row to row so that their texts reuse their room (a print of a
// year writes a million rows).
class tablica_kartice {
 public:
  virtual ~tablica_kartice() = default;
  void napisi(platform::html_page& page, const kartice& k, const kartica& c);
  // The rows `od` .. `do_` - 1 of the card, numbered from od + 1, the
  // balance going on from `saldo` (the balance of the rows before): with
  // od 0 the table is opened and its header written first, with do_ the
  // card's last row the footer follows and the table is closed.
  void napisi_dio(platform::html_page& page, const kartice& k, const kartica& c, uint32_t od,
                  uint32_t do_, const platform::decimal& saldo);
  // Looks up once the texts of every code the postings of `k` carry, as
  // this table writes them, so that tables of several threads can then
  // write rows over the same texts, which from then on are only read.
  void pripremi(const kartice& k);

 protected:
  explicit tablica_kartice(tekstovi_kartice& t) : t_(t) {}

  virtual std::vector<platform::html_cell> zaglavlje() const = 0;
  // The alignment of the row cells, set once.
  virtual void oblik(std::vector<platform::html_cell>& cells) const = 0;
  // The cells of the posting in `s_`.
  virtual void redak(std::vector<platform::html_cell>& cells, int64_t rb,
                     const platform::decimal& saldo) = 0;
  virtual std::vector<platform::html_cell> podnozje(const kartica& c) const = 0;

  // The cells every layout begins with: the running number, the date, the
  // unit, the partner, the voucher (unless `bez_dokumenta`) and the
  // document; gives the place of the next cell.
  size_t pocetak(std::vector<platform::html_cell>& cells, int64_t rb, bool bez_naziva_jedinice,
                 bool pohranjeni_komitent, bool bez_dokumenta);

  tekstovi_kartice& t_;
  stavka_kartice s_;

 private:
  // The row's cells, shaped by the layout once.
  void celije();

  std::vector<platform::html_cell> cells_;
  platform::date day_;
  std::string day_text_ = "//";
};

// Cards of one print written by a few threads. The rows of the cards are
// cut into parts of `redaka` rows (a part may hold the end of one card and
// the start of the next); each part is written on a thread into a part of
// the page (html_page::part), and the parts go into the page in their
// order while the next ones are written, a few dozen at a time, so the page
// holds the same bytes as when one thread writes it and never much more
// than those parts in memory.
struct pisanje_kartica {
  // The table of one thread; each is made once before the writing. The
  // texts they share must hold every code of the cards (pripremi()).
  std::function<std::unique_ptr<tablica_kartice>()> tablica;
  // What stands before a card's table and after it, card by its place in
  // k.popis(). Called on any thread: they may only read what was composed
  // before the writing.
  std::function<void(platform::html_page&part, size_t card)> prije, poslije;
  // The threads (0: by the number of rows, one for a small print).
  size_t niti = 0;
  uint32_t redaka = 4096;
};

// Writes the cards `od` .. `do_` - 1 of k.popis() into `page`, each with
// what stands before and after its table.
void napisi_kartice(platform::html_page& page, const kartice& k, size_t od, size_t do_,
                    const pisanje_kartica& p);

// A page for each card of a print: `otvori` begins the page of a card (its
// head and what stands above its table) when its first rows are due, and
// `zatvori` ends it once its table is written. They are called on any of
// the threads, for several cards at once and not in the cards' order: they
// may only read what was composed before the writing, and a page's place
// among the others is its card's.
struct stranice_kartica {
  std::function<platform::result<platform::html_page>(size_t card)> otvori;
  std::function<platform::status(platform::html_page& page, size_t card)> zatvori;
};

// Writes the cards `od` .. `do_` - 1 of k.popis() each on its own page, with
// the threads of `p` shared by all the pages, several pages at a time:
// every page holds the bytes it holds when written alone with
// napisi_kartice(). The parts are in the
// table rules of `uzor`, a page of the same rules. Stops when a page
// fails (in otvori, in its writing or in zatvori) and returns that error;
// the pages begun and not ended then are dropped.
platform::status napisi_stranice(const platform::html_page& uzor, const kartice& k, size_t od,
                                 size_t do_, const pisanje_kartica& p, const stranice_kartica& s);

// "05/03/2019 - 31/12/2019": the period of a card print, the far dates of
// an open period written as they are.
std::string razdoblje_kartica(platform::date od, platform::date do_);

// A whole number of an invoice link as the cards show it: a blank for 0.
std::string broj_veze(int64_t n);

// The names of the pages of one print, made of account numbers or classes:
// safe as file names (platform::safe_file_name) and each used once, also
// when two numbers differ only in characters that the safe form replaces
// or in letter case, and never one of the print's own fixed names.
class imena_stranica {
 public:
  // `zauzeta`: the fixed names of the print without ".html" ("kartice").
  explicit imena_stranica(std::initializer_list<std::string_view> zauzeta);
  // The page of `tekst`: "4001.html", "1_2.html", "1_2_2.html".
  std::string ime(std::string_view tekst);

 private:
  std::set<std::string> used_;
};

// The line at a print's end that names the postings without a date it
// left out (app::izostavljeno_bez_datuma); nothing when there are none.
void bez_datuma(platform::html_page& page, const kartice& k);

// An amount as the cards write it, right-aligned.
platform::html_cell iznos_kartice(const platform::decimal& d);

}  // namespace ledger
