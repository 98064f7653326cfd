/*
 * Turns one row of a built voucher into a posting record held in memory; the caller gets it back
 * and does the writing. Field positions are looked up once per layout and reused for every row.
 * The table check has to pass before the first row is made, since the setters use the positions as
 * they stand.
 */
#include "ledger/izrada.h"

#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

// A position below zero means the layout lacks the field. The layout is kept by reference, so it
// has to outlive this object.
polja_izrade::polja_izrade(const dbf::layout& l)
    : l(l),
      codedok(l.find("codedok")),
      racun(l.find("racun")),
      imerac(l.find("imerac")),
      datum(l.find("datum")),
      duguje(l.find("duguje")),
      potrazuje(l.find("potrazuje")),
      napomena(l.find("napomena")),
      rb(l.find("rb")),
      skom(l.find("skom")),
      komitent(l.find("komitent")),
      soje(l.find("soje")),
      poje(l.find("poje")),
      pozicija(l.find("pozicija")),
      ufaifa(l.find("ufaifa")),
      ifaufa(l.find("ifaufa")),
      vrstakur(l.find("vrstakur")),
      brfakture(l.find("brfakture")),
      erbe(l.find("erbe")),
      naziv(l.find("naziv")),
      codekur(l.find("codekur")),
      codekir(l.find("codekir")),
      codebl(l.find("codebl")) {}

status polja_izrade::check(const std::string& path) const {
  // codebl is left out of the list: a table without it still serves rows that carry no such code.
  for (int f : {codedok, racun,    imerac,    datum, duguje, potrazuje, napomena,
                rb,      skom,     komitent,  soje,  poje,   pozicija,  ufaifa,
                ifaufa,  vrstakur, brfakture, erbe,  naziv,  codekur,   codekir})
    if (f < 0)
      return status(error_kind::invalid_input, "Tablica promet nema sva polja stavke.", path);
  return {};
}

std::string polja_izrade::fitted(int f, const std::string& text) const {
  // An absent field has no width to cut to, and l must not be indexed with a negative position.
  return f < 0 ? text : std::string(platform::first_chars(text, static_cast<size_t>(l[f].width)));
}

result<dbf::record> stavka_izrade(dbf::table& t, const polja_izrade& f, const std::string& codedok,
                                  platform::date datum, const std::string& napomena,
                                  const redak_izrade& r, int64_t rb, imena_registara& imena) {
  dbf::record rec = t.blank();
  // All setters run, left to right, before the loop looks at a status, so the first failure in
  // this order is returned. Codes such as racun and pozicija are handed over uncut, unlike names
  // and notes. With rb 7, a row whose own rb is 0 gets 7, one with 3 keeps 3.
  for (auto st : {
           rec.set_text(f.codedok, codedok),
           rec.set_text(f.racun, r.racun),
           rec.set_text(f.imerac, r.bez_imena ? "" : f.fitted(f.imerac, imena.racun(r.racun))),
           rec.set_date(f.datum, r.datum.empty() ? datum : r.datum),
           rec.set_number(f.duguje, r.duguje),
           rec.set_number(f.potrazuje, r.potrazuje),
           rec.set_text(f.napomena,
                        f.fitted(f.napomena, r.napomena.empty() ? napomena : r.napomena)),
           rec.set_number(f.rb, decimal(r.rb != 0 ? r.rb : rb)),
           rec.set_text(f.skom, r.skom),
           rec.set_text(f.komitent, f.fitted(f.komitent, r.komitent)),
           rec.set_text(f.soje, r.soje),
           rec.set_text(f.poje, f.fitted(f.poje, r.poje)),
           rec.set_text(f.pozicija, r.pozicija),
           rec.set_number(f.ufaifa, decimal(r.ufaifa)),
           rec.set_number(f.ifaufa, decimal(r.ifaufa)),
           rec.set_number(f.vrstakur, decimal(r.vrstakur)),
           rec.set_text(f.brfakture, f.fitted(f.brfakture, r.brfakture)),
           rec.set_text(f.naziv, f.fitted(f.naziv, r.naziv)),
           rec.set_text(f.codekur, r.codekur),
           rec.set_text(f.codekir, r.codekir),
       })
    if (!st.ok()) return st;
  // Tested per row, because check() lets a table without codebl through.
  if (!r.codebl.empty()) {
    if (f.codebl < 0)
      return status(error_kind::invalid_input, "Tablica promet nema polje codebl.", t.path());
    if (auto st = rec.set_text(f.codebl, r.codebl); !st.ok()) return st;
  }
  // A zero key is not set, so the field keeps what blank() gave it.
  if (!r.erbe.is_zero())
    if (auto st = rec.set_number(f.erbe, r.erbe); !st.ok()) return st;
  return rec;
}

}  // namespace ledger
