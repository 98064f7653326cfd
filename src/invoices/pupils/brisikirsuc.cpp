/*
 * Undoes the transfer of one bill run: it finds the run's invoices in the book shown, marks or
 * deletes their postings, removes the invoices and then frees the run in the pupils' tables. The
 * question's count and the deletion use the same search, so both go by the same rule. For each
 * invoice the postings are written first, then the log line, then the invoice is removed. The
 * links in the pupils' tables are cleared last, after every invoice has gone, and an error on the
 * way returns before that.
 */
#include "invoices/pupils/brisikirsuc.h"

#include <unordered_map>

#include "app/activity_log.h"
#include "data/mirror.h"
#include "invoices/books/kir.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/veza.h"
#include "ledger/promet.h"
#include "platform/dbf/live.h"
#include "platform/dbf/named_fields.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::result;
using platform::status;

namespace {

// Fixed-width fields pad codes on the right, so only trailing blanks are dropped; a leading blank
// still makes a different code.
std::string kod(std::string_view s) { return platform::trimmed_right(s); }

// The record number serves the removal, the decoded fields the log line and the match with
// postings.
struct racun {
  uint32_t recno = 0;
  kir k;
};

result<std::vector<racun>> racuni_obracuna_knjige(const app::workspace& ws,
                                                  std::string_view codedok) {
  auto t = ws.tables.require("kir");
  if (!t) return t.error();
  const kir_polja f((*t)->fields());
  const int64_t book = prikazana_knjiga(ws.settings.korvrstakir);
  const std::string want = kod(codedok);
  std::vector<racun> out;
  // A blank code must find nothing, or it would match every invoice that came from no run.
  if (platform::trimmed(want).empty()) return out;
  const int codesuc = (*t)->fields().find("codesuc");
  if (codesuc < 0) return out;
  auto st = dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    if (kod(r.text(codesuc)) != want) return;
    kir k = f.procitaj(r);
    if (pripada_knjizi(book, k.vrstakir)) out.push_back({r.recno(), std::move(k)});
  });
  if (!st.ok()) return st;
  return out;
}

// Empties `codekir` of the records of `name` whose `codedok` is the run's.
status odvezi(suc& s, std::string_view name, const std::string& run) {
  auto t = s.tablice.require(name);
  if (!t) return t.error();
  // A table without the field has no links to clear, which counts as success.
  if (!(*t)->has("codekir")) return {};
  std::vector<uint32_t> hits;
  // Matching records are collected first and changed after the walk; those already without a link
  // are left out, which spares a write.
  auto st = (*t)->each([&](const dbf::record_view& r) {
    dbf::named_fields f(r);
    if (kod(f.text("codedok")) == run && !platform::trimmed(f.text("codekir")).empty())
      hits.push_back(r.recno());
  });
  if (!st.ok()) return st;
  for (uint32_t n : hits)
    if (auto s1 = (*t)->mark(n, [](dbf::record& r) { return r.set_text("codekir", ""); }); !s1.ok())
      return s1;
  return {};
}

}  // namespace

result<size_t> racuni_za_brisanje(const app::workspace& ws, std::string_view codedok) {
  auto r = racuni_obracuna_knjige(ws, codedok);
  if (!r) return r.error();
  return r->size();
}

std::string pitanje_brisikirsuc(const obracun_suc& o, size_t racuna) {
  return "Zaista želite obrisati " + std::to_string(racuna) + " računa obračuna " +
         platform::trimmed(o.tekst) + " ?";
}

// Searches again instead of relying on the count shown in the question, since the book may have
// changed before the answer. A blank code or a run without invoices here returns an outcome of
// zeros, not an error.
result<ishod_brisikirsuc> brisikirsuc(app::workspace& ws, suc& s, const std::string& codedok) {
  app::breadcrumb mrvica(ws, "KIR.brisikirsuc.");
  ishod_brisikirsuc out;
  const std::string run = kod(codedok);
  if (platform::trimmed(run).empty()) return out;
  auto racuni = racuni_obracuna_knjige(ws, run);
  if (!racuni) return racuni.error();
  if (racuni->empty()) return out;
  const int64_t book = prikazana_knjiga(ws.settings.korvrstakir);

  // The postings of each invoice, found in one pass.
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  std::unordered_map<std::string, std::vector<uint32_t>> stavke;
  // Puts in an empty list for each invoice's code, so the walk below keeps only postings of these
  // invoices.
  for (const racun& r : *racuni) stavke[kod(r.k.codekir)];
  const int f_code = (*promet)->fields().find("codekir");
  if (f_code >= 0) {
    auto st = dbf::for_each_live(**promet, [&](const dbf::record_view& r) {
      auto it = stavke.find(kod(r.text(f_code)));
      // An invoice with a blank code must not collect every posting that has no code.
      if (it != stavke.end() && !platform::trimmed(it->first).empty())
        it->second.push_back(r.recno());
    });
    if (!st.ok()) return st;
  }
  const int width = f_code >= 0 && (*promet)->fields().find("napomena") >= 0
                        ? (*promet)->fields()[(*promet)->fields().find("napomena")].width
                        : 0;
  for (const racun& r : *racuni) {
    for (uint32_t n : stavke[kod(r.k.codekir)]) {
      auto rec = (*promet)->read(n);
      if (!rec) return rec.error();
      // The star takes one character, so a full field loses its last one: with a width of 6,
      // "Uplata" becomes "*Uplat".
      const std::string opis = "*" + platform::trimmed_right(rec->text("napomena"));
      if (auto s1 =
              rec->set_text("napomena", platform::first_chars(opis, static_cast<size_t>(width)));
          !s1.ok())
        return s1;
      const std::string racun_konta = platform::trimmed(rec->text("racun"));
      // A debit of 100 on account 1201 is deleted; a credit of 100 on the same account, a payment,
      // is only starred.
      const bool obrisi = (!rec->number("duguje").is_zero() && racun_konta.starts_with("1")) ||
                          (!rec->number("potrazuje").is_zero() && racun_konta.starts_with("9"));
      if (obrisi)
        if (auto s1 = ledger::zigosaj_brisanje(ws, *rec, "KIR.BRIŠIKIRSUC"); !s1.ok()) return s1;
      // Written after the star and the stamps are both in the record, so one write carries them
      // together.
      if (auto s1 = ledger::write_posting(ws, *rec, data::mirror_texts{5, 0}); !s1.ok()) return s1;
      ++out.oznacenih;
      if (obrisi) ++out.obrisanih;
    }
    if (auto s1 = app::log_action(ws, linija_dnevnika_kir("KIR.BRIŠIKIRSUC", r.k, book)); !s1.ok())
      return s1;
    // The invoice goes after its postings: if one of those fails, the invoice is still live and a
    // repeated call finds it again.
    if (auto s1 = ws.tables.kir().remove(r.recno, data::mirror_texts{5, 0}); !s1.ok()) return s1;
    ++out.racuna;
  }
  for (std::string& m : ledger::mirror_messages(ws)) out.poruke.push_back(std::move(m));
  for (std::string& m : ws.tables.kir().take_messages()) out.poruke.push_back(std::move(m));

  // The run can be taken over again.
  if (auto s1 = odvezi(s, suc_racun, run); !s1.ok()) return s1;
  if (auto s1 = odvezi(s, suc_obracun, run); !s1.ok()) return s1;
  // Set only once both tables are done.
  out.veze = true;
  return out;
}

}  // namespace invoices
