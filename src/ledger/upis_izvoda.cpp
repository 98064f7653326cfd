/*
 * Turns a bank statement into posting records and puts them into a voucher. upisi_izvod refuses a
 * locked voucher or a bad file first, then parses the bytes, loads trazilice once and builds all
 * records in memory before one call of insert_postings. trazilice finds the partner of each
 * transaction among the partners and incoming invoices. The tidying and the gathering of messages
 * come last and also run when there was nothing to insert.
 */
#include "ledger/upis_izvoda.h"

#include <algorithm>
#include <unordered_map>

#include "app/activity_log.h"
#include "app/errors.h"
#include "ledger/imena_registara.h"
#include "ledger/izvod.h"
#include "ledger/pometi.h"
#include "ledger/promet.h"
#include "ledger/tem.h"
#include "platform/codepage.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

std::string desno(std::string_view s) {
  return platform::trimmed_right(s, platform::spaces_and_tabs);
}

// The way through code page 1250 lets letters such as "š" and "ž" be raised too, not just the
// ASCII ones.
std::string velika(std::string_view utf8) {
  const auto& cp = platform::codepage::cp1250();
  return cp.to_utf8(cp.upper(cp.from_utf8_lossy(utf8)));
}

// The partners and incoming invoices as the four look-ups ask for them,
// read once: the first record of a key answers, as a seek would.
struct trazilice {
  std::unordered_map<std::string, std::string> po_oibu, po_ibanu;  // -> skom
  std::unordered_map<std::string, std::string> ime_padded;         // skom -> komitent, as stored
  std::unordered_map<int64_t, std::string> po_broju;               // brojkur -> skom
  struct racun {
    decimal svota;
    std::string skom;
  };
  std::vector<racun> racuni;  // in the order of the table

  // Partners are read before invoices. A missing field is no error here: without `oib` or `iban`
  // just that look-up stays empty, without the partner's `skom` all of them do, and without one of
  // the three invoice fields the two invoice look-ups do.
  status ucitaj(app::workspace& ws) {
    auto kom = ws.tables.require("kom");
    if (!kom) return kom.error();
    const auto& l = (*kom)->fields();
    const int skom = l.find("skom"), oib = l.find("oib"), iban = l.find("iban"),
              ime = l.find("komitent");
    if (skom < 0) return {};
    auto st = (*kom)->scan([&](const dbf::record_view& r) {
      // Returning true goes on to the next record, so deleted ones and those without a code are
      // passed over.
      if (r.deleted()) return true;
      const std::string s = desno(r.text(skom));
      if (s.empty()) return true;
      if (oib >= 0) {
        const std::string o = desno(r.text(oib));
        // emplace leaves a key that is already there alone, which is what lets the first record
        // win; an assignment would let the last one win.
        if (!o.empty()) po_oibu.emplace(o, s);
      }
      if (iban >= 0) {
        const std::string i = desno(r.text(iban));
        if (!i.empty()) po_ibanu.emplace(i, s);
      }
      // The name as the field holds it, blanks to its width included.
      if (ime >= 0) {
        std::string n = desno(r.text(ime));
        // Width and length are both taken in characters, since the text is UTF-8. A name of 12
        // characters in a field of 30 gets 18 blanks, so a name from the statement that ends in
        // blanks can still be found inside it.
        const size_t w = static_cast<size_t>(l[ime].width), c = platform::char_count(n);
        if (c < w) n.append(w - c, ' ');
        ime_padded.emplace(s, std::move(n));
      }
      return true;
    });
    if (!st.ok()) return st;
    auto kur = ws.tables.require("kur");
    if (!kur) return kur.error();
    const auto& k = (*kur)->fields();
    const int broj = k.find("brojkur"), kskom = k.find("skom"), svota = k.find("svotaufa");
    if (broj < 0 || kskom < 0 || svota < 0) return {};
    return (*kur)->scan([&](const dbf::record_view& r) {
      if (r.deleted()) return true;
      const std::string s = desno(r.text(kskom));
      po_broju.emplace(r.whole(broj), s);
      racuni.push_back({r.number(svota), s});
      return true;
    });
  }

  // The partner of a transaction, "" when none is found.
  std::string partner(const izvod_promet& p) const {
    // The look-ups run from the surest key to the loosest and the first hit ends the search: the
    // OIB in the payee's reference (money in, "20"), the IBAN, the invoice number in the payer's
    // reference (money out, "10"), and last the amount together with the name.
    if (p.smjer == "20") {
      const std::string o = oib_iz_poziva(p.poziv_primatelja);
      if (!o.empty())
        if (auto it = po_oibu.find(o); it != po_oibu.end()) return it->second;
    }
    if (auto it = po_ibanu.find(desno(p.iban)); it != po_ibanu.end()) return it->second;
    const int64_t broj = p.smjer == "10" ? broj_racuna_iz_poziva(p.poziv_platitelja) : 0;
    if (auto it = po_broju.find(broj); it != po_broju.end()) return it->second;
    const decimal duguje = p.smjer == "10" ? p.iznos : decimal();
    const std::string ime = velika(p.komitent);
    // Both must fit: a payment of 125,00 takes the first invoice of exactly 125,00 whose partner's
    // stored name contains the statement's name. An invoice whose partner has no stored name is
    // skipped.
    for (const auto& r : racuni) {
      if (r.svota != duguje) continue;
      auto it = ime_padded.find(r.skom);
      if (it != ime_padded.end() && it->second.find(ime) != std::string::npos) return r.skom;
    }
    return {};
  }
};

// Shortens the text to the field's width before it is stored. A field the table lacks counts as
// done, so such a column doesn't stop the import.
status set_cut(dbf::record& r, const char* field, std::string_view text) {
  const int f = r.fields().find(field);
  if (f < 0) return {};
  return r.set_text(f, app::cut(text, static_cast<size_t>(r.fields()[f].width)));
}

}  // namespace

result<ishod_izvoda> upisi_izvod(app::workspace& ws, const upis_izvoda& u, std::string_view bytes) {
  app::breadcrumb mrvica(ws, "PROMET.umetnitxt.start.");
  if (u.lokot)
    return status(platform::error_kind::locked, poruka_zakljucana(ws.settings), u.codedok);
  const std::string codedok = desno(u.codedok);
  if (!u.datoteka.empty() && bytes.empty())
    return status(platform::error_kind::invalid_input,
                  "Datoteka " + platform::file_name(u.datoteka) +
                      " je prazna: nije izvod banke. Ništa nije upisano.",
                  u.datoteka);
  ishod_izvoda out;
  auto promet_t = ws.tables.require("promet");
  if (!promet_t) return promet_t.error();
  dbf::table& t = **promet_t;
  // The statement's amounts are checked against the width and decimals of the column they will go
  // into; 20 and 2 serve just when the table has no `duguje`.
  platform::strict::number_field iznos{20, 2, "duguje"};
  if (const int f = t.fields().find("duguje"); f >= 0)
    iznos = {t.fields()[f].width, t.fields()[f].decimals, "duguje"};
  if (auto st = provjeri_izvod(bytes, platform::file_name(u.datoteka), iznos); !st.ok())
    return st;

  const izvod iz = procitaj_izvod(bytes, ws.settings.korprefizvodi);
  std::vector<dbf::record> nove;
  if (!bytes.empty()) {
    auto lines = read_voucher(ws, codedok);
    if (!lines) return lines.error();
    decimal erbe;
    for (const auto& l : *lines) erbe = std::max(erbe, l.erbe);
    trazilice tr;
    if (auto st = tr.ucitaj(ws); !st.ok()) return st;
    imena_registara imena(ws);
    const std::string ziro = platform::trimmed(ws.settings.korracziro, platform::spaces_and_tabs);

    // With a highest key of 7 the bank posting gets 9 and the transactions 10, 11 and so on; in a
    // voucher without postings they start at 2 and 3.
    erbe = erbe + decimal(2);
    dbf::record b = t.blank();
    // All setters run before the loop looks at their results, and the first failure is returned.
    // The record exists only in memory, so leaving here has written nothing.
    for (auto st : {b.set_text("codedok", codedok), b.set_number("erbe", erbe),
                    b.set_number("rb", decimal(u.rb_tekuceg + 1)), b.set_text("racun", ziro),
                    set_cut(b, "imerac", imena.racun(ziro)), b.set_text("napomena", "promet"),
                    set_cut(b, "naziv", iz.naziv), b.set_date("datum", iz.datum),
                    b.set_number("duguje", iz.ulaz), b.set_number("potrazuje", iz.izlaz)})
      if (!st.ok()) return st;
    nove.push_back(std::move(b));
    for (const auto& p : iz.prometi) {
      erbe = erbe + decimal(1);
      dbf::record r = t.blank();
      // Money out goes to the debit side, money in to the credit side, opposite to the totals on
      // the bank posting. Any other `smjer` leaves both at zero.
      const decimal duguje = p.smjer == "10" ? p.iznos : decimal(),
                    potrazuje = p.smjer == "20" ? p.iznos : decimal();
      for (auto st :
           {r.set_text("codedok", codedok), r.set_number("erbe", erbe),
            r.set_number("rb", decimal(u.rb_tekuceg + 2 + static_cast<int64_t>(p.linija))),
            set_cut(r, "naziv", p.naziv), r.set_date("datum", p.datum),
            set_cut(r, "napomena", p.napomena), r.set_number("duguje", duguje),
            r.set_number("potrazuje", potrazuje), r.set_text("skom", tr.partner(p)),
            set_cut(r, "komitent", p.komitent)})
        if (!st.ok()) return st;
      nove.push_back(std::move(r));
    }
  }

  // The result of the log entry is dropped, so a log that can't be written doesn't hold up the
  // postings.
  if (!nove.empty()) {
    (void)app::log_action(ws, "TEMELJNICA.upis izvoda");
    // Nothing of a statement stays half written.
    auto upisano = insert_postings(ws, nove);
    if (!upisano) return upisano.error();
    out.stavki = *upisano;
  }
  // Has to follow the insert, so that lines without an amount which the statement itself brought
  // are swept out as well.
  auto pometeno = pometi_temeljnicu(ws, codedok, "IZVOD.duguje+potrazuje=0");
  if (!pometeno) return pometeno.error();
  out.poruke = platform::unique_texts(mirror_messages(ws));
  // Left only when every step went through; each earlier return leaves the start mark without its
  // end.
  mrvica.ostavi("PROMET.umetnitxt.end.");
  return out;
}

}  // namespace ledger
