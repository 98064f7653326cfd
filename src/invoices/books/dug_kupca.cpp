/*
 * Computes a customer's debt from the postings in `promet`. `dug_kupca` walks the partner's
 * postings, takes the due date of each linked invoice from the book through `valuta_racuna`, and
 * hands the postings one by one to `kir_dospjeli_dug`, which applies the account and date rules.
 * Due dates are cached for the length of one call. Outdated copies in `promet` are only noted
 * during the walk and are written once it has succeeded.
 */
#include "invoices/books/dug_kupca.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "app/workspace.h"
#include "data/code_match.h"
#include "data/placa_racun.h"
#include "invoices/books/kir.h"
#include "invoices/books/knjiga.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

bool kir_konto_duga(std::string_view konto, std::string_view korracpretporez) {
  return data::naplacuje_izlazni(konto, korracpretporez);
}

decimal kir_dospjeli_dug(std::span<const kir_stavka_duga> stavke, const platform::date& datum,
                         std::string_view korracpretporez, vrsta_duga vrsta) {
  decimal dug;
  for (const kir_stavka_duga& s : stavke) {
    if (!kir_konto_duga(s.konto, korracpretporez)) continue;
    if (vrsta == vrsta_duga::prije_datuma) {
      if (!(s.datum < datum)) continue;
    } else {
      if (s.datum > datum) continue;
      // An empty due date holds nothing back. With `datum` 10 March, a posting dated 1 March and
      // due 15 March is skipped here, while `prije_datuma` counts it.
      if (!s.valuta.empty() && s.valuta > datum) continue;
    }
    dug += s.duguje - s.potrazuje;
  }
  return dug;
}

namespace {

// The due date of the invoice of `book` numbered `broj`, found through the
// number order; empty when none is.
result<platform::date> valuta_racuna(dbf::view& books, const kir_polja& f, int64_t book,
                                     int64_t broj) {
  auto found = books.seek(decimal(broj));
  if (!found) return found.error();
  for (; *found && !books.eof();) {
    const dbf::record_view r = books.current().view();
    if (r.whole(f.brojkir) != broj) break;
    // Books can share a number, so the loop steps through the run of equal numbers until the book
    // matches too.
    if (knjiga(r.whole(f.vrstakir)) == book) return r.day(f.valuta);
    if (auto st = books.next(); !st.ok()) return st;
  }
  return platform::date();
}

}  // namespace

result<decimal> dug_kupca(const app::workspace& ws, std::string_view skom,
                          const platform::date& datum, int64_t book, vrsta_duga vrsta,
                          std::optional<novi_racun_duga> novi) {
  decimal dug;
  const std::string_view want = platform::trim(skom, platform::field_padding);
  if (want.empty()) return dug;
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  auto books = ws.tables.require("kir");
  if (!books) return books.error();
  const dbf::layout& l = (*promet)->fields();
  const int skomf = l.find("skom"), racun = l.find("racun"), datumf = l.find("datum"),
            valuta = l.find("valuta"), ifaufa = l.find("ifaufa"), duguje = l.find("duguje"),
            potrazuje = l.find("potrazuje");
  if (skomf < 0 || racun < 0 || datumf < 0 || ifaufa < 0 || duguje < 0 || potrazuje < 0)
    return status(platform::error_kind::invalid_input,
                  "Tablici promet nedostaju polja za dug kupca.", "promet");
  const kir_polja f((*books)->fields());
  dbf::view by_number(*books);
  if (auto st = by_number.set_order("brojkir"); !st.ok()) return st;
  // Each invoice's due date read once per computation.
  std::unordered_map<int64_t, platform::date> rokovi;
  // The invoice being appended is not in the book yet, so its date is put in the cache first and
  // the lookup below never searches for it. Number 0 stands for a posting without an invoice and
  // must not be cached.
  if (novi && novi->brojkir != 0) rokovi[novi->brojkir] = novi->valuta;

  // The partner's postings, found from the partner order and read a run
  // at a time, in record order.
  std::vector<std::pair<uint32_t, platform::date>> changed;
  // The callback can only stop the walk by returning false, so the reason is kept here and checked
  // after the walk's own status.
  status failed;
  auto st = data::each_holding_while(**promet, "skom", want, [&](const dbf::record_view& r) {
    const std::string konto(platform::trim(r.text(racun), platform::field_padding));
    if (!kir_konto_duga(konto, ws.settings.korracpretporez)) return true;
    const int64_t broj = r.whole(ifaufa);
    platform::date due;
    if (broj != 0) {
      auto at = rokovi.find(broj);
      if (at == rokovi.end()) {
        auto v = valuta_racuna(by_number, f, book, broj);
        if (!v) {
          failed = v.error();
          return false;
        }
        at = rokovi.emplace(broj, *v).first;
      }
      due = at->second;
    }
    // A posting with no invoice has an empty `due`, so a leftover date in its copy is cleared as
    // well.
    if (valuta >= 0 && r.day(valuta) != due) changed.push_back({r.recno(), due});
    bool ok_d = true, ok_p = true;
    const decimal d = r.number(duguje, &ok_d);
    const decimal p = r.number(potrazuje, &ok_p);
    if (!ok_d || !ok_p) {
      failed = status(platform::error_kind::invalid_input, "Neispravan iznos u tablici promet.",
                      "promet, zapis " + std::to_string(r.recno()));
      return false;
    }
    const kir_stavka_duga s{konto, r.day(datumf), due, d, p};
    dug += kir_dospjeli_dug({&s, 1}, datum, ws.settings.korracpretporez, vrsta);
    return true;
  });
  if (!st.ok()) return st;
  if (!failed.ok()) return failed;
  // Updating after the walk keeps the records unchanged while they are being read. If an update
  // fails, the debt is not returned, but the copies already written stay.
  for (const auto& [recno, due] : changed)
    if (auto st =
            (*promet)->update(recno, [&](dbf::record& r) { return r.set_date("valuta", due); });
        !st.ok())
      return st;
  return dug;
}

}  // namespace invoices
