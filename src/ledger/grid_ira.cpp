/*
 * Builds the offer of outgoing invoices in one call: the invoice book is read into memory, sorted
 * by number, rebalanced from the postings if the settings ask for it, and filtered into the rows
 * handed back. Ledger credits are summed in a separate pass and matched by invoice number. A table
 * that fails to open or scan ends the call with its error, so no partial list is returned.
 */
#include "ledger/grid_ira.h"

#include <algorithm>
#include <map>
#include <set>

#include "data/codes.h"
#include "ledger/brisipromet.h"
#include "ledger/support.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// Carries the stored amounts beside the row until the settings decide which becomes its saldo;
// under the ledger setting stored_saldo may be overwritten by a computed balance.
struct invoice {
  ira_redak row;
  decimal svotaifa, placeno, stored_saldo;
};

// Credits on accounts of class 1 other than 129... linked to each outgoing
// invoice number.
result<std::map<int64_t, decimal>> receipts(app::workspace& ws) {
  std::map<int64_t, decimal> out;
  auto t = detail::open_table(ws, "promet");
  if (!t) return t.error();
  const auto& l = (*t)->fields();
  const int racun = l.find("racun"), ifaufa = l.find("ifaufa"), potrazuje = l.find("potrazuje");
  if (racun < 0 || ifaufa < 0 || potrazuje < 0)
    return status(error_kind::damaged, "Tablica promet nema polja racun, ifaufa i potrazuje.",
                  (*t)->path());
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    if (!naplacuje_izlazni(r.text(racun))) return true;
    const int64_t n = r.whole(ifaufa);
    // Postings linked to no invoice are left out. Credits of 300 and 200 linked to invoice 15 add
    // up to 500 under key 15.
    if (n != 0) out[n] += r.number(potrazuje);
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

}  // namespace

result<std::vector<ira_redak>> ira_popis(app::workspace& ws) {
  auto kir = detail::open_table(ws, "kir");
  if (!kir) return kir.error();
  std::vector<invoice> all;
  auto st = (*kir)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    const detail::named_fields f(r);
    invoice v;
    v.row.codekir = detail::trim_right(f.text("codekir"));
    v.row.brojkir = detail::whole(f.number("brojkir"));
    v.row.datumifa = f.day("datumifa");
    v.row.valuta = f.day("valuta");
    v.row.komitent = detail::trim_right(f.text("komitent"));
    v.row.skom = detail::trim(f.text("skom"));
    v.row.napomena = detail::trim_right(f.text("napomena"));
    v.row.vrstakir = detail::whole(f.number("vrstakir"));
    v.svotaifa = f.number("svotaifa");
    v.placeno = f.number("placeno");
    v.stored_saldo = f.number("saldo");
    all.push_back(std::move(v));
    return true;
  });
  if (!st.ok()) return st;
  // Highest number first; the record order stays among equal numbers.
  std::stable_sort(all.begin(), all.end(), [](const invoice& a, const invoice& b) {
    return a.row.brojkir > b.row.brojkir;
  });

  const bool from_ledger = detail::whole(ws.settings.korsaldokir) == 1;
  const bool every = ws.settings.korsvefak;
  if (from_ledger) {
    auto paid = receipts(ws);
    if (!paid) return paid.error();
    std::set<int64_t> done;
    for (auto& v : all) {
      // Relies on the stable sort above: with totals 1000 and 500 under number 15 and 400
      // received, the earlier record gets 600 and the later one keeps its stored saldo.
      if (!done.insert(v.row.brojkir).second) continue;
      // An invoice without a number has nothing linked to it.
      const decimal received = v.row.brojkir == 0 ? decimal() : (*paid)[v.row.brojkir];
      v.stored_saldo = v.svotaifa - received;
    }
  }

  std::vector<ira_redak> out;
  for (auto& v : all) {
    decimal offered;
    if (every)
      offered = v.svotaifa;
    else if (from_ledger)
      offered = v.stored_saldo;
    else
      offered = v.svotaifa - v.placeno;
    // Drops exact zeros only: a total of 1000 with 1200 paid is still offered, as -200.
    if (!every && offered.is_zero()) continue;
    v.row.saldo = offered;
    v.row.codeg = data::new_unique_name(ws.env());
    out.push_back(std::move(v.row));
  }
  return out;
}

}  // namespace ledger
