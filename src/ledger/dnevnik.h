// The journal ("Dnevnik knjiženja"): the statutory list of the ledger's
// vouchers and postings over a period, "dnevnik.html", in one of three
// layouts:
//
//   A  by vouchers (`kordnrazdvtem`): one section per voucher of the period
//      with its postings of the period, optionally grouped by voucher kind
//      (`kordnrazdv`), then the grand total of every posting of the period;
//   B  by kinds (`kordnrazdv` alone): one posting table per kind, then the
//      grand total of the rows listed;
//   C  plain: one posting table of every posting of the period, also of
//      postings whose voucher code names no voucher.
//
// Each layout can begin (and in A and B each kind can begin) with the
// recapitulation of the vouchers (`kordnrekap`): per voucher its count and
// totals over all its postings, whatever their date. Vouchers are in the
// period by their date, postings by theirs, both ends included; an empty end
// of the period reaches to 1 January 1001, resp. 31 December 9009. Vouchers
// stand in the order of `kordnbd` (1 number, 2 date, 3 number descending;
// equal keys in record order), postings in date order (one day in record
// order).
//
// The journal is worked out in one pass over the posting table, its blocks
// shared among a few workers (data/block_pass.h), and one over the voucher
// table into a plan of blocks (headings, recapitulations, sections, tables,
// totals) that the writer turns into HTML, the rows straight from the
// stored bytes of their texts. A posting of the period is kept in a few
// dozen bytes until it is written, so a year of a million postings fits in
// well under a gigabyte.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "ledger/promet.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/status.h"

namespace ledger {

struct opcije_dnevnika {
  platform::date kordatod, kordatdo;  // as typed; the title shows them so
  int kordnbd = 2;
  bool kordnrazdv = false;
  bool kordnrekap = false;
  bool kordnrazdvtem = true;
};

// The options as the settings hold them.
opcije_dnevnika opcije_dnevnika_iz(const settings::record& s);

// The ends of the period the selections use.
platform::date pocetak_dnevnika(platform::date kordatod);
platform::date kraj_dnevnika(platform::date kordatdo);

struct temeljnica_dnevnika {
  uint32_t recno = 0;
  std::string codedok;
  int64_t brojtem = 0;
  platform::date datumtem;
  std::string imetem;
  int64_t vrstatem = 0;
  zbroj sve;  // every posting of its code, whatever the date
};

// A posting row as the journal writes it (UTF-8 texts).
struct stavka_dnevnika {
  std::string temeljnica;  // the voucher label (`kojitem`), empty for no voucher
  platform::date datum;
  std::string racun, soje, skom, komitent, naziv, napomena, pozicija;
  platform::decimal duguje, potrazuje;
};

struct blok_dnevnika {
  enum class vrsta {
    naslov,          // "<br><br>" and a bold heading (a kind, "Rekapitulacija")
    prijelom,        // the style sheet's page break
    rekapitulacija,  // layout R
    temeljnica,      // layout V, one voucher's section
    tablica,         // layout P, a posting table, then a line break
  };
  vrsta kind = vrsta::naslov;
  std::string tekst;                 // the heading; the section heading of a voucher
  bool bez_naslova = false;          // "<br><br>" only: a kind outside 1 to 20
  bool podnozje_r2 = false;          // the recapitulation of layout C
  std::vector<uint32_t> temeljnice;  // rekapitulacija: indexes into temeljnice()
  std::vector<uint32_t> stavke;      // temeljnica, tablica: indexes into the postings
  int64_t prvi_rb = 1;               // the running number of the first row
  zbroj ukupno;                      // rekapitulacija: sums of its rows; otherwise of its postings
};

class dnevnik {
 public:
  dnevnik();
  ~dnevnik();
  dnevnik(dnevnik&&) noexcept;
  dnevnik& operator=(dnevnik&&) noexcept;

  const opcije_dnevnika& opcije() const { return opcije_; }
  platform::date od() const { return od_; }
  platform::date do_() const { return do__; }
  // "Dnevnik knjiženja 01/01/2019 - 31/12/2019"
  const std::string& naslov() const { return naslov_; }
  const std::vector<temeljnica_dnevnika>& temeljnice() const { return temeljnice_; }
  const std::vector<blok_dnevnika>& blokovi() const { return blokovi_; }
  // The grand total block (layouts A and B).
  bool ima_sveukupno() const { return ima_sveukupno_; }
  const zbroj& sveukupno() const { return sveukupno_; }
  // The postings without a date, which are in no period: the journal
  // leaves them out and says so under its end.
  const zbroj& bez_datuma() const { return bez_datuma_; }
  // The postings of the period, in date order.
  size_t broj_stavki() const;
  stavka_dnevnika stavka(uint32_t i) const;
  // The same into `out`, reusing the room of its texts.
  void stavka(uint32_t i, stavka_dnevnika& out) const;

 private:
  friend class izrada_dnevnika;
  friend class redak_dnevnika;
  struct spremiste;

  opcije_dnevnika opcije_;
  platform::date od_, do__;
  std::string naslov_;
  std::vector<temeljnica_dnevnika> temeljnice_;
  std::vector<blok_dnevnika> blokovi_;
  bool ima_sveukupno_ = false;
  zbroj sveukupno_;
  zbroj bez_datuma_;
  std::unique_ptr<spremiste> s_;
};

// Works the journal out from `tem` and `promet` as they are. damaged naming
// the first posting whose amount is not a number: a journal never prints it
// as zero.
platform::result<dnevnik> izracunaj_dnevnik(app::workspace& ws, const opcije_dnevnika& o);

// Writes the journal into an open page: the firm, the title, the blocks and
// the grand total.
void napisi_dnevnik(platform::html_page& page, const settings::record& s, const dnevnik& d);

inline constexpr const char* ime_ispisa_dnevnika = "dnevnik.html";

// "piši" of the window: copies the working period into `kordatod` and
// `kordatdo`, sets the working period to the ends the selections use, works
// the journal out and writes "dnevnik.html" into the program folder (the
// previous one stays when writing fails), sets `korexcel` and returns the
// path; the window opens it with `korpr_dnevnik`.
platform::result<std::string> ispis_dnevnika(app::workspace& ws);

}  // namespace ledger
