/*
 * Posts a payment or a receipt in a fixed sequence: refuse a locked voucher, find the invoice,
 * raise its paid amount, then build and insert the postings one at a time. Both entry points share
 * the invoice lookup, the balance update and the insert that counts postings. The caller's
 * parameter struct is also state: its line number and order key move on with the postings, so the
 * same struct can serve the next call. A receipt's postings are first worked out as plain rows
 * without touching a table, and its voucher is numbered and swept at the end, even when no invoice
 * was asked for.
 */
#include "invoices/paying/oktrazi2.h"

#include <utility>

#include "app/texts.h"
#include "ledger/imena_registara.h"
#include "ledger/pometi.h"
#include "ledger/promet.h"
#include "ledger/tem.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "registers/kom.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// Strips spaces and tabs from both ends, so padded table text can be compared with empty and
// stored as a bare code.
std::string bez_praznina(std::string_view s) {
  return platform::trimmed(s, platform::spaces_and_tabs);
}

// Fits free text to the field's width, which is read from the table itself. A table without the
// field counts as success and the text is left out, so use it only where that is acceptable.
status set_cut(dbf::record& r, const char* field, std::string_view text) {
  const int f = r.fields().find(field);
  if (f < 0) return {};
  return r.set_text(f, app::cut(text, static_cast<size_t>(r.fields()[f].width)));
}

// Called before any table is touched, so a locked voucher leaves both the invoice's balance and
// the postings unchanged. The error carries the voucher's code as its detail.
status odbij_zakljucanu(const app::workspace& ws, const otvorena_za_placanje& t) {
  if (!t.lokot) return {};
  return status(error_kind::locked, ledger::poruka_zakljucana(ws.settings), t.codedok);
}

// The first invoice of the book with number `broj` (of book `knjiga`, any
// when 0), in record order; 0 when there is none.
result<uint32_t> prvi_racun(dbf::table& knjiga_t, const char* polje_broja, const char* polje_knjige,
                            int64_t broj, int64_t knjiga) {
  const int b = knjiga_t.fields().find(polje_broja), v = knjiga_t.fields().find(polje_knjige);
  if (b < 0 || v < 0)
    return status(error_kind::invalid_input,
                  std::string("Knjizi računa nedostaje polje ") + polje_broja + ".");
  // DBF records are numbered from 1, so 0 is free to mean "not found yet". The scan runs over the
  // live records to the end, and the test on `recno` keeps the first match: with matches at
  // records 12 and 40 the answer is 12.
  uint32_t recno = 0;
  auto st = platform::dbf::for_each_live(knjiga_t, [&](const dbf::record_view& r) {
    if (recno == 0 && r.whole(b) == broj && (knjiga == 0 || r.whole(v) == knjiga))
      recno = r.recno();
  });
  if (!st.ok()) return st;
  return recno;
}

// Writes `r` through the ledger's write path.
status dodaj(app::workspace& ws, dbf::record& r, ishod_placanja1& out) {
  auto added = ledger::insert_posting(ws, r, data::mirror_insert);
  if (!added) return added.error();
  ++out.stavki;
  // Read from the record after the insert, so the outcome names the line code of the last posting
  // written.
  out.zadnji_codepro = platform::trimmed_right(r.text("codepro"), platform::spaces_and_tabs);
  return {};
}

// The voucher's lines without a line number get their record number, which
// the mirror carries to the shared copy with the line: both copies number
// the line alike.
status numeriraj(app::workspace& ws, const std::string& codedok) {
  auto lines = ledger::read_voucher(ws, codedok);
  if (!lines) return lines.error();
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  for (const auto& l : *lines) {
    if (l.rb != 0) continue;
    auto r = (*t)->read(l.recno);
    if (!r) return r.error();
    if (auto st = r->set_number("rb", decimal(static_cast<int64_t>(l.recno))); !st.ok()) return st;
    if (auto st = ledger::write_posting(ws, *r, data::mirror_quiet_change); !st.ok()) return st;
  }
  return {};
}

}  // namespace

// On the workstation's copy of the book: a balance of the postings.
status zapisi_placanje_racuna(dbf::table& knjiga, uint32_t recno, const decimal& a,
                              platform::date datum, const std::string& naziv) {
  // `a` is added to what is already paid: 100,00 paid and 50,00 more gives 150,00. The date and
  // document are replaced, so they describe the latest payment only.
  return knjiga.update(recno, [&](dbf::record& r) -> status {
    for (auto st : {r.set_number("placeno", r.number("placeno") + a), r.set_date("placdat", datum),
                    set_cut(r, "placdok", naziv)})
      if (!st.ok()) return st;
    return {};
  });
}

result<ishod_placanja1> oktrazi2ufa1(app::workspace& ws, placanje_ufa1& p) {
  app::breadcrumb mrvica(ws, "oktrazi2ufa1.start");
  if (auto st = odbij_zakljucanu(ws, p.temeljnica); !st.ok()) return st;
  ishod_placanja1 out;
  // With no invoice number the call succeeds with `nadjen` false and nothing posted. An unknown
  // number ends the same way further down.
  if (p.prenos3 == 0) return out;
  auto kur_t = ws.tables.require("kur");
  if (!kur_t) return kur_t.error();
  // The postings table is obtained before the balance is raised, so a failure to get it stops the
  // call with nothing written.
  auto promet_t = ws.tables.require("promet");
  if (!promet_t) return promet_t.error();
  auto recno = prvi_racun(**kur_t, "brojkur", "vrstakur", p.prenos3, p.knjiga);
  if (!recno) return recno.error();
  if (*recno == 0) return out;
  auto k = procitaj_kur(**kur_t, *recno);
  if (!k) return k.error();
  out.nadjen = true;
  if (auto st = zapisi_placanje_racuna(**kur_t, *recno, p.iznos, p.datum, p.naziv); !st.ok())
    return st;

  ledger::imena_registara imena(ws);
  const std::string komitent = imena.komitent(k->skom);
  placanje_kur pk{bez_praznina(p.temeljnica.codedok), p.datum, p.naziv, k->napomena, k->brojkur};
  pk.brfakture = false;
  for (const udio_linije& d : udjeli_placanja(*k, p.iznos)) {
    p.temeljnica.rb += 1;
    p.temeljnica.erbe = p.temeljnica.erbe + decimal(1);
    dbf::record r = (*promet_t)->blank();
    if (auto st =
            stavka_placanja(r, *k, d, p.temeljnica.rb, p.temeljnica.erbe, pk, komitent, imena);
        !st.ok())
      return st;
    if (auto st = dodaj(ws, r, out); !st.ok()) return st;
  }
  // Several postings can bring the same mirror message, so repeats are dropped before the caller
  // shows them.
  out.poruke = platform::unique_texts(ledger::mirror_messages(ws));
  mrvica.ostavi("oktrazi2ufa1.end");
  return out;
}

// --- Receipts ----------------------------------------------------------------

namespace {

// The account's class is its first character after trimming. A blank account gives '\0', which
// matches no class the caller tests for, so such a line is skipped.
char razred(std::string_view racun) {
  racun = platform::trim(racun);
  return racun.empty() ? '\0' : racun.front();
}

// The share's part of the invoice's VAT, to the cent; the whole VAT when
// the invoice's gross amount is 0.
decimal pdv_udjela(const kir& k, const decimal& udio) {
  // A gross of 0 has no ratio to work with and would mean dividing by zero. Otherwise, gross
  // 125,00 with VAT 25,00 and a share of 50,00 gives 25 × 50 / 125 = 10,00. A division that fails
  // falls back to the whole VAT too.
  if (k.svotaifa.is_zero()) return k.porez23;
  auto q = decimal::divide(k.porez23 * udio, k.svotaifa, 2);
  return q ? *q : k.porez23;
}

}  // namespace

// Builds rows only; the caller writes them. With `rb` at 4 and the one line of an invoice of gross
// 125,00 and VAT 25,00 taking a share of 50,00, the rows are 5: credit 50,00 on the debit account,
// 6: credit 40,00 on the revenue account, 7: debit 40,00 on the credit account.
std::vector<stavka_primitka> stavke_oktrazi2ifa1(const kir& k, decimal& ostatak, int64_t& rb,
                                                 decimal& erbe,
                                                 const std::optional<decimal>& prvi) {
  std::vector<stavka_primitka> out;
  auto sljedeci = [&] {
    rb += 1;
    erbe = erbe + decimal(1);
  };
  for (size_t i = 0; i < k.linije.size(); ++i) {
    const kir_linija& l = k.linije[i];
    const char d = razred(l.racund);
    if (d != '1' && d != '6' && d != '9') continue;
    // `prvi` applies to the invoice's first line only, and only if that line passed the class test
    // above; it does not pass on to a later line. Other lines draw their share from `ostatak`.
    const decimal S = i == 0 && prvi ? *prvi : udio_placanja(l.iznos, ostatak);
    const std::string racund = bez_praznina(l.racund), prihod = bez_praznina(l.prihod),
                      racunp = bez_praznina(l.racunp);
    sljedeci();
    out.push_back({i, rb, erbe, racund, decimal(), S, true, true});
    // The transfer needs both accounts, because its two rows carry the same net amount on opposite
    // sides. With either one blank, the receipt row stands alone and uses one number.
    if (prihod.empty() || racunp.empty()) continue;
    // The net is the share less its rounded VAT, not a second rounding, so net and VAT add up to
    // the share exactly.
    const decimal neto = S - pdv_udjela(k, S);
    sljedeci();
    out.push_back({i, rb, erbe, prihod, decimal(), neto, false, false});
    sljedeci();
    out.push_back({i, rb, erbe, racunp, neto, decimal(), false, false});
  }
  return out;
}

result<ishod_placanja1> oktrazi2ifa1(app::workspace& ws, primitak_ifa1& p) {
  app::breadcrumb mrvica(ws, "oktrazi2ifa1.start");
  if (auto st = odbij_zakljucanu(ws, p.temeljnica); !st.ok()) return st;
  ishod_placanja1 out;
  const std::string codedok = bez_praznina(p.temeljnica.codedok);
  // Obtained before the branches, since both the invoice's postings and the lone statement line
  // start from its blank record.
  auto promet_t = ws.tables.require("promet");
  if (!promet_t) return promet_t.error();

  if (p.prenos3 != 0) {
    auto kir_t = ws.tables.require("kir");
    if (!kir_t) return kir_t.error();
    auto recno = prvi_racun(**kir_t, "brojkir", "vrstakir", p.prenos3, p.knjiga);
    if (!recno) return recno.error();
    if (*recno != 0) {
      auto k = procitaj_kir(**kir_t, *recno);
      if (!k) return k.error();
      out.nadjen = true;
      // Remembered in the caller's struct: a later statement line whose invoice is not found is
      // posted with this book.
      p.vrstakir = k->vrstakir;
      if (auto st = zapisi_placanje_racuna(**kir_t, *recno, p.iznosold, p.datumold, p.nazivold);
          !st.ok())
        return st;
      const std::string kupac = bez_praznina(registers::kojikomitent(ws, k->skom, k->svrha2));
      const std::string napomena = napomene_kir(*k);
      ledger::imena_registara imena(ws);
      // A local copy is shared out, so `p.iznosold` still holds the full amount received after the
      // call.
      decimal ostatak = p.iznosold;
      const std::optional<decimal> prvi =
          p.iztxt ? std::optional<decimal>(p.izvod.potrazuje) : std::nullopt;
      // The rows are all worked out before the first one is written, so the caller's number and
      // order key already stand at the last row when the inserts begin.
      for (const stavka_primitka& x :
           stavke_oktrazi2ifa1(*k, ostatak, p.temeljnica.rb, p.temeljnica.erbe, prvi)) {
        const std::string soje = bez_praznina(k->linije[x.linija].soje);
        dbf::record r = (*promet_t)->blank();
        // The setters all run before the first status is checked, and an error stops the call
        // before this row is inserted. Names and notes are cut to the field's width, while codes
        // and accounts are set as they are.
        for (auto st :
             {r.set_text("codedok", codedok), r.set_number("rb", decimal(x.rb)),
              r.set_number("erbe", x.erbe), r.set_date("datum", p.datumold),
              set_cut(r, "naziv", p.nazivold), r.set_text("racun", x.racun),
              r.set_text("soje", soje), set_cut(r, "napomena", napomena),
              r.set_number("duguje", x.duguje), r.set_number("potrazuje", x.potrazuje),
              r.set_number("ifaufa", decimal(k->brojkir)), r.set_text("codekir", k->codekir),
              r.set_text("veza", "XXX"), r.set_number("vrstakur", decimal(k->vrstakir))})
          if (!st.ok()) return st;
        // The row's flags decide which names it gets: the receipt row carries account, unit and
        // buyer, the two transfer rows none of them.
        if (x.imena)
          for (auto st : {set_cut(r, "imerac", imena.racun(x.racun)),
                          set_cut(r, "poje", imena.jedinica(soje))})
            if (!st.ok()) return st;
        if (x.kupac)
          for (auto st : {r.set_text("skom", k->skom), set_cut(r, "komitent", kupac)})
            if (!st.ok()) return st;
        if (auto st = dodaj(ws, r, out); !st.ok()) return st;
      }
    }
  }

  // A statement line whose invoice is not in the book goes in as it is,
  // once: the mode ends with it.
  if (p.prenos3 != 0 && !out.nadjen && p.iztxt) {
    // Turned off before the insert, so a repeated call with the same struct does not add the
    // statement line again, even if this insert fails.
    p.iztxt = false;
    p.temeljnica.rb += 1;
    p.temeljnica.erbe = p.temeljnica.erbe + decimal(1);
    const stavka_izvoda& s = p.izvod;
    dbf::record r = (*promet_t)->blank();
    // The line keeps its own line code, date, texts and both amounts. Voucher code, number and
    // order key come from the open voucher, and no invoice number or code is set.
    for (auto st :
         {r.set_text("codepro", bez_praznina(s.codepro)), r.set_text("codedok", codedok),
          r.set_number("rb", decimal(p.temeljnica.rb)), r.set_number("erbe", p.temeljnica.erbe),
          set_cut(r, "naziv", s.naziv), r.set_date("datum", s.datum),
          set_cut(r, "napomena", s.napomena), r.set_number("duguje", s.duguje),
          r.set_number("potrazuje", s.potrazuje), set_cut(r, "komitent", s.komitent),
          r.set_text("veza", "XXX"), r.set_number("vrstakur", decimal(p.vrstakir))})
      if (!st.ok()) return st;
    if (auto st = dodaj(ws, r, out); !st.ok()) return st;
  }

  // Reached with or without an invoice, so a call with `prenos3` 0 still tidies the voucher. It
  // must follow the inserts, so that the lines added above are numbered and swept with the rest.
  if (auto st = numeriraj(ws, codedok); !st.ok()) return st;
  auto pometeno = ledger::pometi_temeljnicu(ws, codedok, "IFA.duguje+potrazuje=0");
  if (!pometeno) return pometeno.error();
  out.prazna_dodana = *pometeno;
  out.poruke = platform::unique_texts(ledger::mirror_messages(ws));
  mrvica.ostavi("oktrazi2ifa1.end");
  return out;
}

}  // namespace invoices
