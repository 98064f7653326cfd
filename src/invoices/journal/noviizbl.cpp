/*
 * Turns the cash box's unposted documents into one voucher in two stages. `retci_blagajne` only
 * reads: it loads both tables through `procitaj`, sorts the documents by day and lays out all rows
 * in one vector, where each document owns a range and the cash rows of a day lie between its last
 * document and the next day's first. `oknovitembl` then writes the header, whose `codedok` the
 * postings and marks need, and walks that vector from front to back, marking each document after
 * its own range. The ranges must therefore stay ascending and without overlap.
 */
#include "invoices/journal/noviizbl.h"

#include <algorithm>
#include <map>
#include <memory>

#include "app/activity_log.h"
#include "app/workspace.h"
#include "data/dataset.h"
#include "data/mirror.h"
#include "data/sibling.h"
#include "invoices/journal/noviizkur.h"
#include "invoices/entry/promjena_kur.h"
#include "ledger/blagajna.h"
#include "ledger/brisi.h"
#include "ledger/popis.h"
#include "ledger/promet.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

using procitan = ledger::dokument_blagajne;

// The unposted dated documents of one table of the cash box.
result<std::vector<procitan>> procitaj(platform::env& e, const std::string& path, bool uplata) {
  auto t = data::sibling_table::open(e, path);
  if (!t) return t.error();
  auto svi = ledger::dokumenti_blagajne(**t, uplata);
  if (!svi) return svi.error();
  // Runs over the whole table before the filter, so a document that the filter would drop can
  // still stop the run.
  if (auto st = ledger::provjeri_dokumente(*svi); !st.ok()) return st;
  // Undated documents are left out without a message, as they belong to no day.
  std::erase_if(*svi, [](const procitan& d) { return d.knjizeno || d.datum.empty(); });
  return std::move(*svi);
}

}  // namespace

void noviizbl(ledger::nova_temeljnica& m) { m.imetem = "blagajna"; }

std::string opis_blagajne(platform::date od, platform::date doo) {
  return "blagajna " + od.to_string() + " - " + doo.to_string();
}

result<izrada_blagajne> retci_blagajne(app::workspace& ws, int blagajna) {
  const settings::record& s = ws.settings;
  // Any number other than 2 is treated as cash box 1.
  const bool prva = blagajna != 2;
  const std::string blagajnicki =
      platform::trimmed(prva ? s.korracblagajna : s.korracblagajna1, platform::spaces_and_tabs);
  if (blagajnicki.empty())
    return nema_postavke("Račun blagajne", prva ? "korracblagajna" : "korracblagajna1");
  const std::string dir =
      ledger::mapa_blagajne(ws, prva ? ledger::ponasanje_blagajna1 : ledger::ponasanje_blagajna2);
  platform::env& e = ws.env();
  izrada_blagajne out;
  // Both paths are settled before either table is read, and they are kept in `out` because
  // `oknovitembl` opens the same tables again for marking.
  for (auto [path, name] : {std::pair{&out.kur, "kur"}, std::pair{&out.kir, "kir"}}) {
    *path = data::sibling_table_path(e, dir, name);
    if (path->empty()) {
      const std::string p = platform::join_path(dir, std::string(name) + ".dbf");
      return status(error_kind::not_found,
                    "U mapi blagajne nema tablice " + p + ". Ništa nije knjiženo.", p);
    }
  }
  auto uplate = procitaj(e, out.kur, true);
  if (!uplate) return uplate.error();
  auto isplate = procitaj(e, out.kir, false);
  if (!isplate) return isplate.error();

  // By day, receipts before payments, each by number.
  std::vector<procitan> svi = std::move(*uplate);
  for (auto& d : *isplate) svi.push_back(std::move(d));
  // Both ends of the period are included, and an empty end leaves that side open. The document's
  // own date is compared, before `u_godini` is applied for cash box 1.
  if (!s.korsveneproknj)
    std::erase_if(svi, [&](const procitan& d) {
      return (!ws.period.datod.empty() && d.datum < ws.period.datod) ||
             (!ws.period.datdo.empty() && ws.period.datdo < d.datum);
    });
  // The loop below finds a day as a run of equal dates, so the date must be the first sort key.
  std::stable_sort(svi.begin(), svi.end(), [](const procitan& a, const procitan& b) {
    if (a.datum != b.datum) return a.datum < b.datum;
    if (a.uplata != b.uplata) return a.uplata;
    return a.broj < b.broj;
  });

  // Runs on through all days and cash rows, so every row of the voucher has its own number in
  // posting order.
  int64_t rb = 1000;
  for (size_t i = 0; i < svi.size();) {
    size_t j = i;
    while (j < svi.size() && svi[j].datum == svi[i].datum) ++j;
    const platform::date dan = prva ? u_godini(s, svi[i].datum) : svi[i].datum;
    decimal duguje, potrazuje;
    const size_t prvi_dana = out.retci.size();
    for (size_t n = i; n < j; ++n) {
      const procitan& d = svi[n];
      // The end is filled in after the lines. A document that yields no rows keeps an empty range
      // but stays in the list, so it is marked as well.
      dokument_blagajne doc{d.uplata, d.recno, d.kljuc, out.retci.size(), 0};
      for (const auto& li : d.linije) {
        if (li.iznos.is_zero()) continue;
        // Up to two rows a line, debit first. A line with one account gives one row: 100 with only
        // a credit account adds 100 to the day's credits, which the cash row then takes as its
        // debit.
        for (bool dug : {true, false}) {
          const std::string& racun = dug ? li.racund : li.racunp;
          if (racun.empty()) continue;
          ledger::redak_izrade row = ledger::redak_linije(d, li, dug, dan);
          (dug ? duguje : potrazuje) += li.iznos;
          // With `kork2`, cash desk 1 keeps the partner only on the
          // accounts of classes 1 and 2.
          if (prva && s.kork2 && !racun.starts_with("1") && !racun.starts_with("2")) {
            row.skom.clear();
            row.komitent.clear();
          }
          row.rb = rb++;
          out.retci.push_back(std::move(row));
        }
      }
      doc.kraj = out.retci.size();
      out.dokumenti.push_back(std::move(doc));
    }
    if (prva && s.korprometjedpoz) {
      // One cash posting per unit and position of the day's own postings.
      std::map<std::pair<std::string, std::string>, std::pair<decimal, decimal>> parovi;
      for (size_t n = prvi_dana; n < out.retci.size(); ++n) {
        // The sides are swapped on purpose: `first` gathers credits and becomes the cash debit. A
        // pair with credits of 100 and debits of 30 gets a cash row with debit 100 and credit 30.
        // All sums are finished before the first cash row is appended, so none of them counts
        // itself.
        auto& p = parovi[{out.retci[n].soje, out.retci[n].pozicija}];
        p.first += out.retci[n].potrazuje;
        p.second += out.retci[n].duguje;
      }
      for (const auto& [par, iznosi] : parovi) {
        ledger::redak_izrade row;
        row.racun = blagajnicki;
        row.soje = par.first;
        row.pozicija = par.second;
        row.duguje = iznosi.first;
        row.potrazuje = iznosi.second;
        row.napomena = "promet";
        row.datum = dan;
        row.rb = rb++;
        out.retci.push_back(std::move(row));
      }
    } else if (!(duguje + potrazuje).is_zero()) {
      ledger::redak_izrade row;
      row.racun = blagajnicki;
      // Crosswise, so that the day comes out even: debits of 30 and credits of 100 give a cash row
      // with debit 100 and credit 30, 130 on each side.
      row.duguje = potrazuje;
      row.potrazuje = duguje;
      row.napomena = "promet";
      row.datum = dan;
      // The day's one cash row carries the key of its last document in sort order: the payment
      // with the highest number, or the last receipt on a day without payments.
      row.codebl = svi[j - 1].kljuc;
      row.bez_imena = true;
      row.rb = rb++;
      out.retci.push_back(std::move(row));
    }
    i = j;
  }
  return out;
}

result<std::optional<ledger::tem>> oknovitembl(app::workspace& ws, ledger::nova_temeljnica& m,
                                               int blagajna, std::vector<std::string>& poruke) {
  if (m.brojtem == 0) return std::optional<ledger::tem>();
  if (blagajna == 2) {
    auto postoji = ledger::broj_u_popisu(ws, m.brojtem);
    if (!postoji) return postoji.error();
    if (*postoji) return status(error_kind::invalid_input, broj_postoji, "brojtem");
  }
  // The rows, the field checks and the opening of both cash-box tables come before the header, so
  // a failure in any of them leaves no empty voucher behind.
  auto izrada = retci_blagajne(ws, blagajna);
  if (!izrada) return izrada.error();
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  const ledger::polja_izrade polja((*promet)->fields());
  if (auto st = polja.check((*promet)->path()); !st.ok()) return st;
  if (polja.codebl < 0)
    return status(error_kind::invalid_input, "Tablica promet nema polje codebl.",
                  (*promet)->path());
  platform::env& e = ws.env();
  auto kur = data::sibling_table::open(e, izrada->kur);
  if (!kur) return kur.error();
  auto kir = data::sibling_table::open(e, izrada->kir);
  if (!kir) return kir.error();

  ledger::tem h = ledger::zaglavlje_nove(m);
  h.tduguje = decimal();
  h.tpotrazuje = decimal();
  auto made = ledger::upisi_zaglavlje(ws, h, false);
  if (!made) return made.error();
  // Handed back before any posting is written, so the caller's `m` names the stored header even if
  // a later step fails.
  m.codedok = made->codedok;
  m.okej = true;
  // The header stays in the list as an empty voucher, without a log line.
  if (izrada->dokumenti.empty()) return std::optional<ledger::tem>();
  (void)app::log_action(ws, "nova temeljnica blagajne " + ledger::opis_za_dnevnik(*made));

  ledger::imena_registara imena(ws);
  // Writes the rows [od, kraj) and stops at the first failure; the rows written before it remain.
  auto upisi = [&](size_t od, size_t kraj) -> status {
    for (size_t n = od; n < kraj; ++n) {
      auto rec = ledger::stavka_izrade(**promet, polja, made->codedok, made->datumtem, "",
                                       izrada->retci[n], 0, imena);
      if (!rec) return rec.error();
      auto written = ledger::insert_posting(ws, *rec);
      if (!written) return written.error();
    }
    return {};
  };
  // The first row not yet written. With documents at [0, 2) and [2, 4), a cash row at 4 and the
  // next day's document at [5, 7), the third turn first writes [4, 5) and then [5, 7). Within a
  // day that first range is empty.
  size_t dalje = 0;
  for (size_t d = 0; d < izrada->dokumenti.size(); ++d) {
    const dokument_blagajne& doc = izrada->dokumenti[d];
    // The cash postings of the day before.
    if (auto st = upisi(dalje, doc.prvi); !st.ok()) return st;
    if (auto st = upisi(doc.prvi, doc.kraj); !st.ok()) return st;
    dalje = doc.kraj;
    // Marked only now that its postings are in the books.
    data::sibling_table& t = doc.uplata ? **kur : **kir;
    const std::string code = made->codedok;
    // The flag is set last, so a `codedok` that cannot be stored ends the change before the
    // document counts as posted.
    auto st = t.mark(doc.recno, [&](dbf::record& r) {
      if (auto s1 = r.set_text("codedok", code); !s1.ok()) return s1;
      return r.set_flag("knjizeno", true);
    });
    if (!st.ok()) return st;
  }
  // No document follows the last day, so its cash rows are written here.
  if (auto st = upisi(dalje, izrada->retci.size()); !st.ok()) return st;
  for (auto& p : ledger::mirror_messages(ws)) poruke.push_back(std::move(p));
  // Several postings can bring the same mirror message, so each text is kept once, together with
  // what `poruke` already held.
  poruke = platform::unique_texts(std::move(poruke));
  return std::optional<ledger::tem>(*made);
}

}  // namespace invoices
