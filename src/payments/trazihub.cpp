/*
 * Posts a batch of payment orders into an open voucher, one order after another. trazihub reads
 * the orders, indexes this year's book by number and hands each order whose invoice it finds to
 * upisihubkur, which writes one posting per share. Both work on one tijek_huba, which carries the
 * amount to share out, the line number and the order key, so numbering runs on across orders. Last
 * year's book is opened only when a number is not in this year's. The tidy of the voucher comes
 * last, after every order has been posted.
 */
#include "payments/trazihub.h"

#include <memory>
#include <unordered_map>

#include "app/activity_log.h"
#include "app/lanjska_baza.h"
#include "data/veza_racuna.h"
#include "invoices/paying/oktrazi2.h"
#include "invoices/paying/placanje_ufa.h"
#include "ledger/pometi.h"
#include "ledger/promet.h"
#include "ledger/tem.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace payments {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

std::string bez_praznina(std::string_view s) {
  return platform::trimmed(s, platform::spaces_and_tabs);
}

// The first live invoice of each book number of `knjiga`, in record order.
result<std::unordered_map<int64_t, uint32_t>> po_broju(dbf::table& knjiga) {
  std::unordered_map<int64_t, uint32_t> out;
  const int b = knjiga.fields().find("brojkur");
  if (b < 0)
    return status(error_kind::invalid_input, "Knjizi ulaznih računa nedostaje polje brojkur.",
                  knjiga.path());
  // try_emplace leaves an entry already there alone: with book number 15 in records 3 and 8 the
  // map keeps 3.
  auto st = platform::dbf::for_each_live(
      knjiga, [&](const dbf::record_view& r) { out.try_emplace(r.whole(b), r.recno()); });
  if (!st.ok()) return st;
  return out;
}

// The orders of batch `tip`: book number and amount, in record order.
struct nalog {
  int64_t brojkur = 0;
  decimal iznos;
};
// `tip` must come already trimmed, since only the stored text is trimmed before the two are
// compared.
result<std::vector<nalog>> nalozi_serije(const app::workspace& ws, const std::string& tip) {
  auto t = ws.tables.require("virman");
  if (!t) return t.error();
  const auto& l = (*t)->fields();
  const int f_tip = l.find("tip"), f_broj = l.find("brojkur"), f_iznos = l.find("iznos");
  std::vector<nalog> out;
  // A table lacking one of the three fields gives an empty batch, not an error; trazihub then
  // posts nothing but still tidies the voucher.
  if (f_tip < 0 || f_broj < 0 || f_iznos < 0) return out;
  auto st = platform::dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    if (bez_praznina(r.text(f_tip)) == tip) out.push_back({r.whole(f_broj), r.number(f_iznos)});
  });
  if (!st.ok()) return st;
  return out;
}

// Last year's book, opened at the first order that needs it: null when
// the folder or its book is missing (those orders are skipped).
struct lanjska_knjiga {
  // Set before the attempt, so a missing folder or book is looked for once in a run and not again
  // for each order.
  bool otvarana = false;
  std::shared_ptr<dbf::table> t;
  std::unordered_map<int64_t, uint32_t> racuni;

  // A null table is a normal answer and an error is not: only a book that is not found lets the
  // run go on, while one that cannot be opened or read ends it.
  result<dbf::table*> otvori(const app::workspace& ws) {
    if (!otvarana) {
      otvarana = true;
      const std::string folder = app::pripremljen_korputlane(ws.settings.korputlane);
      if (!folder.empty()) {
        auto k = app::otvori_lanjsku_tablicu(ws.env(), folder, "kur", {"brojkur"});
        if (k) {
          auto m = po_broju(**k);
          if (!m) return m.error();
          t = *k;
          racuni = std::move(*m);
        } else if (k.error().kind() != error_kind::not_found) {
          return k.error();
        }
      }
    }
    return t.get();
  }
};

}  // namespace

// Expects `t.iznosold` to hold the order's whole amount. The line number is raised before use, so
// a voucher whose highest line is 12 gets its first posting as 13.
status upisihubkur(app::workspace& ws, const upis_huba& u, const invoices::kur& k,
                   const racun_huba& v, tijek_huba& t, ishod_huba& out,
                   ledger::imena_registara& imena) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  invoices::placanje_kur p{bez_praznina(u.codedok), u.datumold, u.nazivold, v.napomena, v.ufaifa};
  p.pozicija = false;
  p.brfakture = false;
  // Looked up once here, because all postings of the order belong to the same invoice and so to
  // the same partner number.
  const std::string komitent = imena.komitent(k.skom);
  for (const invoices::udio_linije& d : invoices::udjeli_placanja(k, t.iznosold)) {
    t.rb += 1;
    t.erbe = t.erbe + decimal(1);
    dbf::record r = (*promet)->blank();
    if (auto st = invoices::stavka_placanja(r, k, d, t.rb, t.erbe, p, komitent, imena); !st.ok())
      return st;
    auto added = ledger::insert_posting(ws, r, data::mirror_insert);
    if (!added) return added.error();
    ++out.stavki;
    // The line the grid goes to: the last that the tidy keeps.
    if (!d.iznos.is_zero()) out.zadnji_codepro = bez_praznina(r.text("codepro"));
  }
  // The order is used up. trazihub sets the amount anew for the next one, while `rb` and `erbe`
  // keep their values.
  t.iznosold = decimal();
  return {};
}

result<ishod_huba> trazihub(app::workspace& ws, const upis_huba& u) {
  app::breadcrumb mrvica(ws, "PROMET.trazihub.start.");
  if (u.lokot) return status(error_kind::locked, ledger::poruka_zakljucana(ws.settings), u.codedok);
  ishod_huba out;
  const std::string tip = bez_praznina(u.tip);
  // An empty batch name would match the orders whose own batch field is blank, so it ends the run
  // before anything is posted.
  if (tip.empty()) return out;
  (void)app::log_action(ws, "TEMELJNICA.Upiši HUB " + tip);

  auto nalozi = nalozi_serije(ws, tip);
  if (!nalozi) return nalozi.error();
  auto kur_t = ws.tables.require("kur");
  if (!kur_t) return kur_t.error();
  auto ovogodisnji = po_broju(**kur_t);
  if (!ovogodisnji) return ovogodisnji.error();
  auto lines = ledger::read_voucher(ws, u.codedok);
  if (!lines) return lines.error();
  tijek_huba t;
  for (const auto& l : *lines) t.rb = std::max(t.rb, l.rb);
  t.erbe = u.erbe;
  const int korgodina = std::atoi(bez_praznina(ws.settings.korgodina).c_str());
  lanjska_knjiga lani;
  ledger::imena_registara imena(ws);

  for (const nalog& n : *nalozi) {
    // Set before the checks below; the amount of a skipped order is overwritten here by the next
    // one and never spills into its postings.
    t.iznosold = n.iznos;
    // An order without an invoice number pays no invoice.
    if (n.brojkur == 0) {
      ++out.preskoceno;
      continue;
    }
    if (auto it = ovogodisnji->find(n.brojkur); it != ovogodisnji->end()) {
      // Read before the paid amount is raised, so the shares are worked out from the invoice as it
      // stood before this order. A second order for the same invoice reads the record again and
      // sees the first payment.
      auto k = invoices::procitaj_kur(**kur_t, it->second);
      if (!k) return k.error();
      // Each order raises the paid amount, whatever the invoice's first
      // line holds.
      if (auto st = invoices::zapisi_placanje_racuna(**kur_t, it->second, n.iznos, u.datumold,
                                                     u.nazivold);
          !st.ok())
        return st;
      ++out.naloga;
      if (auto st = upisihubkur(ws, u, *k, {k->napomena, k->brojkur}, t, out, imena); !st.ok())
        return st;
      continue;
    }
    auto stara = lani.otvori(ws);
    if (!stara) return stara.error();
    auto it = lani.racuni.find(n.brojkur);
    // Two cases count as skipped: there is no last year's book at all, or the book has no such
    // number.
    if (!*stara || it == lani.racuni.end()) {
      ++out.preskoceno;
      continue;
    }
    auto k = invoices::procitaj_kur(**stara, it->second);
    if (!k) return k.error();
    ++out.naloga;
    // In 2024, invoice 57 of last year's book gets a description starting "57/2023 ", followed by
    // the invoice's own note.
    const racun_huba v{
        std::to_string(k->brojkur) + "/" + std::to_string(korgodina - 1) + " " + k->napomena,
        data::prenesena_veza(korgodina, k->brojkur)};
    if (auto st = upisihubkur(ws, u, *k, v, t, out, imena); !st.ok()) return st;
  }

  // Runs even when every order was skipped. Shares of zero were posted like the others and go
  // here, which is why upisihubkur does not take their code for `zadnji_codepro`.
  auto pometeno = ledger::pometi_temeljnicu(ws, u.codedok, "HUB.duguje+potrazuje=0");
  if (!pometeno) return pometeno.error();
  out.prazna_dodana = *pometeno;
  out.poruke = platform::unique_texts(ledger::mirror_messages(ws));
  mrvica.ostavi("PROMET.trazihub.end.");
  return out;
}

}  // namespace payments
