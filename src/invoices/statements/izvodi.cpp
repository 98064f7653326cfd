/*
 * Recomputes the balances and ticks of rows already in a statements list. Statements for customers
 * and suppliers take their amounts from the open-items engine. Reminders are worked out here from
 * two parts, the due invoices of the book shown and the customer's postings that name no invoice.
 * For reminders the due dates in the invoice book are corrected first, then the postings are
 * collected, and then the invoices are valued against them.
 */
#include "invoices/statements/izvodi.h"

#include <optional>
#include <unordered_map>

#include "app/workspace.h"
#include "data/mirror.h"
#include "data/placa_racun.h"
#include "invoices/books/kir.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/placanja.h"
#include "invoices/statements/salda_izvoda.h"
#include "invoices/books/veza.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

// Sets each tick anew from the amount, so ticks changed by hand are lost. Returns the index of the
// first ticked row, or 0 when there is none, which is also the answer for an empty list.
size_t oznaci_po_pragu(std::vector<iis_redak>& redovi, const decimal& prag) {
  // The size stands for "none found yet", as it can never be the index of a row.
  size_t prvi = redovi.size();
  for (size_t i = 0; i < redovi.size(); ++i) {
    redovi[i].dali = redovi[i].iznos >= prag;
    if (redovi[i].dali && prvi == redovi.size()) prvi = i;
  }
  return prvi == redovi.size() ? 0 : prvi;
}

platform::date datum_izvoda(app::workspace& ws) {
  // The far date is written back to the settings, so later calls find it filled.
  if (ws.settings.kordatdo.empty()) ws.settings.kordatdo = *platform::date::from_ymd(9999, 12, 31);
  return ws.settings.kordatdo;
}

namespace {

// What the postings say of the invoices and the partners.
struct knjizenja {
  // By invoice number: the date of the first posting that marks it posted
  // (empty when it has none, or when that posting has no date) and whether
  // there is one; what pays it.
  struct racun {
    bool proknjizen = false;
    platform::date datum;
    decimal placeno;
  };
  std::unordered_map<int64_t, racun> racuni;
  // By partner code (UTF-8): postings naming no invoice, up to the date.
  std::unordered_map<std::string, decimal> nepovezano;
};

// Gathers in one pass what the invoices and the unlinked postings need. `knjiga` limits the
// payments and `do_` limits the unlinked postings; neither limits the mark that an invoice is
// posted.
result<knjizenja> citaj_knjizenja(const app::workspace& ws, int64_t knjiga, platform::date do_) {
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  const dbf::layout& l = (*t)->fields();
  const int skom = l.find("skom"), racun = l.find("racun"), duguje = l.find("duguje"),
            potrazuje = l.find("potrazuje"), veza = l.find("ifaufa"), vrsta = l.find("vrstakur"),
            datum = l.find("datum");
  for (int f : {skom, racun, duguje, potrazuje, veza, vrsta, datum})
    if (f < 0)
      return status(error_kind::invalid_input,
                    "Tablici knjiženja nedostaju polja koja trebaju izvodi otvorenih stavki.",
                    "promet");
  const platform::codepage& page = l.page();
  knjizenja out;
  uint32_t los = 0;
  auto st = platform::dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    const std::string_view konto = platform::trim(r.raw_text(racun));
    // Accounts outside class 1 are left before their amounts are read, so a damaged amount there
    // does not stop the reminders.
    if (konto.empty() || konto[0] != '1') return;
    bool ok = true;
    const decimal d = r.number(duguje, &ok);
    const decimal p = ok ? r.number(potrazuje, &ok) : decimal();
    if (!ok) {
      // The callback cannot end the scan, so the first damaged record is remembered and reported
      // after it; the sums gathered by then are thrown away.
      if (los == 0) los = r.recno();
      return;
    }
    const int64_t broj = r.whole(veza);
    const platform::date dan = r.day(datum);
    const bool placa = data::naplacuje_izlazni(konto, ws.settings.korracpretporez);
    if (broj != 0) {
      knjizenja::racun& x = out.racuni[broj];
      // Payments of any date, by the one rule of what pays an invoice, in
      // the book shown; the posting date of any book.
      if (pripada_knjizi(knjiga, r.whole(vrsta)) && placa) x.placeno += p;
      // The first posting with a debit other than zero settles the mark and the date; later ones
      // do not change them, even if that first one has no date.
      if (!d.is_zero() && !x.proknjizen) {
        x.proknjizen = true;
        x.datum = dan;
      }
      return;
    }
    if (dan > do_) return;
    // A customer's own postings count on the accounts its invoices are
    // paid on, as its debt does.
    if (!placa) return;
    const std::string kod = page.to_utf8(platform::trim(r.raw_text(skom)));
    if (kod.empty()) return;
    // Debit less credit: an unlinked receipt of 200 enters as -200 and lowers what the customer
    // owes.
    out.nepovezano[kod] += d - p;
  });
  if (!st.ok()) return st;
  if (los != 0) return neispravan_iznos(los);
  return out;
}

// Looks a code up without adding it; a customer missing from the map counts as zero.
decimal od(const std::unordered_map<std::string, decimal>& m, const std::string& k) {
  auto it = m.find(k);
  return it == m.end() ? decimal() : it->second;
}

// The open part of the reminders' invoices of each customer of the book
// shown: those due by the date.
result<std::unordered_map<std::string, decimal>> racuni(const app::workspace& ws, int64_t knjiga,
                                                        platform::date do_, const knjizenja& k) {
  const int64_t saldo = platform::whole_part(ws.settings.korsaldokir);
  std::unordered_map<std::string, decimal> out;
  // With other values of `korsaldokir` no invoice is counted, and the reminder amounts consist of
  // the unlinked postings alone.
  if (saldo != 1 && saldo != 2) return out;
  auto t = ws.tables.require("kir");
  if (!t) return t.error();
  auto redovi = redovi_knjige(ws, knjiga_kir(), knjiga, 0);
  if (!redovi) return redovi.error();
  const kir_polja f((*t)->fields());
  for (uint32_t recno : *redovi) {
    auto r = (*t)->peek(recno);
    if (!r) return r.error();
    const kir i = f.redak(*r);
    const std::string kod(platform::trim(i.skom));
    // An invoice due on the cut-off day itself still counts; one due a day later does not, and one
    // without a customer code has nobody to be charged to.
    if (i.valuta > do_ || kod.empty()) continue;
    if (saldo == 1) {
      if (i.placeno1 || i.predujam) continue;
      // A gross of 1000 with payments of 400 adds 600. An overpaid invoice adds a negative amount
      // and so lowers the customer's total. Number 0 is never matched with payments, so such an
      // invoice stays open in full.
      auto it = k.racuni.find(i.brojkir);
      out[kod] +=
          i.svotaifa - (it != k.racuni.end() && i.brojkir != 0 ? it->second.placeno : decimal());
    } else {
      out[kod] += i.svotaifa - i.placeno;
    }
  }
  return out;
}

}  // namespace

// Raises a due date that lies before the invoice date to the invoice date, in the records of one
// book, and returns how many were changed. An invoice of 15 March due on 1 March becomes due on 15
// March.
result<size_t> popravi_valute(app::workspace& ws, int64_t knjiga) {
  data::mirrored_table& kir = ws.tables.kir();
  if (!kir.is_open()) return data::not_open("kir");
  const dbf::layout& l = kir.table()->fields();
  const int vrsta = l.find("vrstakir"), datumifa = l.find("datumifa"), valuta = l.find("valuta");
  if (vrsta < 0 || datumifa < 0 || valuta < 0)
    return status(error_kind::invalid_input, "Knjizi izlaznih računa nedostaje polje valute.",
                  "kir");
  size_t n = 0;
  auto st = kir.update_where(
      [&](const dbf::record_view& r) {
        // The qualified name is needed because the parameter `knjiga` hides the function of that
        // name.
        return invoices::knjiga(r.whole(vrsta)) == knjiga && r.day(valuta) < r.day(datumifa);
      },
      [&](dbf::record& r) {
        ++n;
        return r.set_date(valuta, r.view().day(datumifa));
      },
      data::mirror_change);
  if (!st.ok()) return st;
  return n;
}

// Replaces the amounts and ticks in the given rows without adding, removing or reordering any, and
// returns the row to stand on. On an error the rows are left as they were.
result<size_t> preracunaj(app::workspace& ws, vrsta_izvoda v, std::vector<iis_redak>& redovi) {
  const platform::date do_ = datum_izvoda(ws);
  if (v != vrsta_izvoda::opomene) {
    auto salda = salda_izvoda(
        ws, v == vrsta_izvoda::dobavljaci ? strana_izvoda::dobavljaci : strana_izvoda::kupci, do_);
    if (!salda) return salda.error();
    for (iis_redak& row : redovi) row.iznos = od(*salda, std::string(platform::trim(row.skom)));
    return oznaci_po_pragu(redovi, ws.settings.koropominiz);
  }
  const int64_t knjiga = prikazana_knjiga(ws.settings.korvrstakir);
  // Must come before `racuni`, which reads the stored due dates. With a cut-off of 10 March, an
  // invoice of 15 March wrongly due on 1 March would otherwise be taken as due.
  auto n = popravi_valute(ws, knjiga);
  if (!n) return n.error();
  auto k = citaj_knjizenja(ws, knjiga, do_);
  if (!k) return k.error();
  auto r = racuni(ws, knjiga, do_, *k);
  if (!r) return r.error();
  for (iis_redak& row : redovi) {
    const std::string kod(platform::trim(row.skom));
    // Both maps are keyed by the code without surrounding blanks, so the row's code is trimmed the
    // same way. Open invoices of 600 and an unlinked receipt of 200 give 400.
    row.iznos = od(*r, kod) + od(k->nepovezano, kod);
  }
  return oznaci_po_pragu(redovi, ws.settings.koropominiz);
}

}  // namespace invoices
