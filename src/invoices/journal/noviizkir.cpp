/*
 * Turns a range of outgoing invoices into voucher rows held in memory. `retci_kir` selects and
 * reads the invoices, fetches their item descriptions in one pass over `fakture`, then calls
 * `retci_jednog_kir` for each, which appends to one shared row list and hands back the invoice's
 * totals for checking. The row counter `rb` runs on from invoice to invoice. No table is written
 * directly here: `noviizkir` leaves the marks to `pripremi`, and `oknovitemkir` hands `retci_kir`
 * to `oknovitem`, which writes the result.
 */
#include "invoices/journal/noviizkir.h"

#include <algorithm>
#include <unordered_map>

#include "app/texts.h"
#include "app/workspace.h"
#include "invoices/books/kir.h"
#include "invoices/books/veza.h"
#include "ledger/account_level.h"
#include "ledger/imena_registara.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"
#include "registers/kom.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// The first item description of each invoice that has one, by `codekir`,
// in the table's stored order.
result<std::unordered_map<std::string, std::string>> opisi_stavki(
    const app::workspace& ws, const std::vector<std::string>& kljucevi) {
  std::unordered_map<std::string, std::string> out;
  auto t = ws.tables.require("fakture");
  if (!t) return out;  // no item lines: the notes serve
  // Serves as a set of the wanted keys, so a single pass over the item table is enough for any
  // number of invoices.
  std::unordered_map<std::string, bool> trazeni;
  for (const std::string& k : kljucevi) trazeni[k] = true;
  const int code = (*t)->fields().find("codekir"), naziv = (*t)->fields().find("naziv");
  if (code < 0 || naziv < 0) return out;
  auto st = dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    std::string k(platform::trim(r.raw_text(code)));
    // The first description that is not blank wins: an item with a blank one is not stored, so a
    // later item of the same invoice can still supply the text.
    if (!trazeni.count(k) || out.count(k)) return;
    std::string text(platform::trim(r.text(naziv)));
    if (!text.empty()) out[k] = std::move(text);
  });
  if (!st.ok()) return st;
  return out;
}

}  // namespace

result<osvjezavanje> noviizkir(app::workspace& ws, ledger::nova_temeljnica& m, raspon_racuna& r) {
  return pripremi(ws, knjiga_izlaznih(), knjiga(platform::whole_part(ws.settings.korvrstakir)), m,
                  r);
}

result<izrada_racuna> retci_kir(app::workspace& ws, const raspon_racuna& r) {
  const settings::record& s = ws.settings;
  const int64_t knjiga_temeljnice = knjiga(platform::whole_part(s.korvrstakir));
  auto izbor = izaberi_racune(ws, knjiga_izlaznih(), knjiga_temeljnice, r);
  if (!izbor) return izbor.error();
  dbf::table& t = *izbor->knjiga;
  const kir_polja f(t.fields());
  // All invoices are read before any row is built, so that the item lines are searched once for
  // all keys. `racuni` keeps the order of `izbor->redovi`; the loop below pairs the two by the
  // same index `n`.
  std::vector<kir> racuni;
  std::vector<std::string> kljucevi;
  for (uint32_t recno : izbor->redovi) {
    auto k = procitaj_kir(t, f, recno);
    if (!k) return k.error();
    kljucevi.push_back(k->codekir);
    racuni.push_back(std::move(*k));
  }
  auto opisi = opisi_stavki(ws, kljucevi);
  if (!opisi) return opisi.error();

  const size_t najmanje = ledger::minimum_account_length(s);
  izrada_racuna out;
  // Raised by one before each invoice, so the first row gets 101. An invoice with a debit, a VAT
  // row and a credit gets 101, 102 and 102, and the next invoice starts at 104.
  int64_t rb = 100;
  for (size_t n = 0; n < racuni.size(); ++n) {
    const kir& k = racuni[n];
    auto opis = opisi->find(k.codekir);
    const std::string napomena = opis != opisi->end() ? opis->second : napomene_kir(k);
    const std::string kupac(platform::trim(registers::kojikomitent(ws, k.skom, k.svrha2)));
    auto z = retci_jednog_kir(s, k, knjiga_temeljnice, najmanje, napomena, kupac, rb, out.retci,
                              nullptr);
    if (!z) return z.error();
    // Whether the account is needed is known only after the rows are built. The setting must be
    // chosen exactly as in `retci_jednog_kir`; returning here drops `out`, and with it the VAT row
    // that has no account.
    if (z->pdv_redak &&
        platform::trimmed(s.korobveznikpdvponaplati ? s.korracobavezapdvne : s.korracobavezapdv,
                          platform::spaces_and_tabs)
            .empty())
      return s.korobveznikpdvponaplati
                 ? nema_postavke("Račun obveze PDV-a koja još nije dospjela", "korracobavezapdvne")
                 : nema_postavke("Račun obveze PDV-a", "korracobavezapdv");
    if (z->duguje != z->potrazuje)
      return neuravnotezen("Izlazni", k.brojkir, z->duguje, z->potrazuje, k.codekir);
    out.racuni.push_back(izbor->redovi[n]);
  }
  return out;
}

// Example: one line of 125 debits 1200 and credits 7500, with V = 25 and S = 125. The debit takes
// 125, the credit 125 - 25 * 125 / 125 = 100 and the VAT row 25, so both sides come to 125.
result<zbroj_retka> retci_jednog_kir(const settings::record& s, const kir& k,
                                     int64_t knjiga_temeljnice, size_t najmanje,
                                     const std::string& napomena, const std::string& kupac,
                                     int64_t& rb, std::vector<ledger::redak_izrade>& retci,
                                     std::vector<izvor_retka>* izvori) {
  const std::string porezni =
      platform::trimmed(s.korobveznikpdvponaplati ? s.korracobavezapdvne : s.korracobavezapdv,
                        platform::spaces_and_tabs);
  const std::string naziv = (s.korura ? "" : "ira ") + std::to_string(k.brojkir);
  const platform::date datum = u_godini(s, k.datumifa);
  const decimal V = k.porez23, S = k.svotaifa;

  // The counted amounts, the taxable sum and the first line with an amount.
  std::array<decimal, 8> A{};
  decimal oporezivo, N;
  // The array's size stands for "no line with an amount yet"; if it stays so, no VAT row is
  // written.
  size_t prva = A.size();
  for (size_t i = 0; i < A.size(); ++i) {
    const kir_linija& l = k.linije[i];
    const bool broji = !platform::trim(l.racund).empty() || !platform::trim(l.racunp).empty() ||
                       !platform::trim(l.prihod).empty();
    if (!broji) continue;
    A[i] = l.iznos;
    if (k.pdv > 1 && !l.pdv)
      N += A[i];
    else
      oporezivo += A[i];
    if (prva == A.size() && !A[i].is_zero()) prva = i;
  }
  // With untaxed lines the VAT is shared over the taxable sum alone. For a taxable 125, an untaxed
  // 50 and V = 25 the divisor is 125 and the share 25; dividing by S = 175 would give about 17.86
  // and leave the rows unbalanced.
  const decimal osnovica = N.is_zero() ? S : oporezivo;

  ++rb;
  zbroj_retka z;
  const size_t pocetak = retci.size();
  // An index and not a pointer, because `retci` grows and may move its rows.
  std::optional<size_t> zadnja_neto;
  for (size_t i = 0; i < A.size(); ++i) {
    if (A[i].is_zero()) continue;
    const kir_linija& l = k.linije[i];
    const bool oporeziva = !(k.pdv > 1 && !l.pdv);
    for (bool dug : {true, false}) {
      const std::string racun =
          platform::trimmed(dug ? l.racund : l.racunp, platform::spaces_and_tabs);
      if (!racun.empty() && racun.size() >= najmanje) {
        ledger::redak_izrade row;
        row.racun = racun;
        decimal iznos = A[i];
        const bool potrazivanje = racun.starts_with("1");
        if (!potrazivanje && oporeziva && !osnovica.is_zero()) {
          auto udio = decimal::divide(V * A[i], osnovica, 10);
          if (!udio) return udio.error();
          iznos = (A[i] - *udio).rounded(2);
          zadnja_neto = retci.size();
        }
        (dug ? row.duguje : row.potrazuje) = iznos;
        row.soje = l.soje;
        if (potrazivanje || s.kork2ufif) {
          row.skom = k.skom;
          row.komitent = kupac;
        }
        row.naziv = naziv;
        row.datum = datum;
        row.codekir = k.codekir;
        row.napomena = napomena;
        row.ifaufa = k.brojkir;
        row.brfakture = platform::trimmed(k.brojifa, platform::spaces_and_tabs);
        row.pozicija = l.poz;
        row.vrstakur = knjiga_temeljnice;
        row.rb = rb++;
        retci.push_back(std::move(row));
        if (izvori) izvori->push_back({static_cast<int>(i), dug});
      }
      // Stands outside the account test, so the VAT row is written even when this line's debit
      // account is empty or too short.
      if (dug && i == prva && !V.is_zero()) {
        ledger::redak_izrade row;
        row.racun = porezni;
        row.potrazuje = V;
        row.naziv = naziv;
        row.datum = datum;
        // Linked as the invoice's other lines are, so that the open items
        // and the cards pair it: its number, book, unit and position.
        row.codekir = k.codekir;
        row.napomena = napomena;
        row.ifaufa = k.brojkir;
        row.brfakture = platform::trimmed(k.brojifa, platform::spaces_and_tabs);
        row.soje = l.soje;
        row.pozicija = l.poz;
        row.vrstakur = knjiga_temeljnice;
        // The counter is not advanced here, so the next line posting of the invoice shares this
        // number.
        row.rb = rb;
        retci.push_back(std::move(row));
        if (izvori) izvori->push_back({});
        z.pdv_redak = true;
      }
    }
  }
  for (size_t i = pocetak; i < retci.size(); ++i) {
    z.duguje += retci[i].duguje;
    z.potrazuje += retci[i].potrazuje;
  }
  // What the rounding of the nets left goes to the last net posting.
  if (zadnja_neto && z.duguje != z.potrazuje) {
    ledger::redak_izrade& last = retci[*zadnja_neto];
    const decimal razlika = z.duguje - z.potrazuje;
    // At most a cent for each posting: a larger difference is no rounding.
    const decimal granica =
        *decimal::parse("0.01") * decimal(static_cast<int64_t>(retci.size() - pocetak));
    // Example: lines of 33.33, 33.33 and 33.34 with V = 10 give nets of 30.00, 30.00 and 30.01, so
    // the credits are 100.01 against debits of 100.00. The last net drops to 30.00. With seven
    // rows the limit is 0.07; beyond it the totals stay unequal and `retci_kir` refuses the
    // invoice.
    if ((razlika.sign() < 0 ? -razlika : razlika) <= granica) {
      if (!last.potrazuje.is_zero())
        last.potrazuje += razlika, z.potrazuje += razlika;
      else
        last.duguje -= razlika, z.duguje -= razlika;
    }
  }
  return z;
}

result<std::optional<ledger::tem>> oknovitemkir(app::workspace& ws, ledger::nova_temeljnica& m,
                                                const raspon_racuna& r,
                                                std::vector<std::string>& poruke) {
  return oknovitem(ws, knjiga_izlaznih(), m, r, retci_kir, "nova temeljnica izlaznih faktura",
                   poruke);
}

}  // namespace invoices
