/*
 * Deletes a single posting and brings the data that depended on it back in line. `brisipromet`
 * copies the posting, asks, logs and removes it, and then works from the copy: it recalculates the
 * paid state of the linked invoices, frees the cash-box document if no other posting came from it,
 * and picks the row the grid should stand on. The recalculation scans the posting table and skips
 * deleted records, so it has to follow the removal. The other public functions word the question
 * and the log text, or do one of these steps on their own.
 */
#include "ledger/brisipromet.h"

#include <algorithm>

#include "app/activity_log.h"
#include "app/workspace.h"
#include "data/dataset.h"
#include "data/placa_racun.h"
#include "data/sibling.h"
#include "ledger/brisi.h"
#include "ledger/imena_registara.h"
#include "ledger/tem.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

std::string pitanje_brisipromet(const promet& p) {
  return "Zaista želite poništiti knjiženje " +
         platform::trimmed(p.racun, platform::spaces_and_tabs) + "?";
}

std::string zapis_stavke(const app::workspace& ws, const promet& p, int64_t brojtem,
                         const std::string& imetem) {
  // Builds the name register for this one row. A caller with several rows can create it once and
  // use the overload that takes it.
  imena_registara imena(ws);
  return zapis_stavke(imena, p, brojtem, imetem);
}

namespace {

std::string prva_skupina(const promet& p, int64_t brojtem, const std::string& imetem) {
  return p.codepro + " " + p.codedok + " " + std::to_string(brojtem) + " " +
         platform::trimmed(imetem, platform::spaces_and_tabs);
}

std::string treca_skupina(const promet& p, int64_t knjiga) {
  // The last number comes from the caller, as the two log texts differ there: one passes the
  // posting's `vrstakur`, the other a value of its own.
  return p.duguje.to_string(2) + " " + p.potrazuje.to_string(2) + " " + p.pozicija + " " +
         std::to_string(knjiga);
}

}  // namespace

std::string zapis_stavke(imena_registara& imena, const promet& p, int64_t brojtem,
                         const std::string& imetem) {
  // Two blanks part the three groups and single blanks the fields inside them. Empty fields still
  // leave their blank, so the text is for reading and cannot be split reliably on blanks.
  return prva_skupina(p, brojtem, imetem) + "  " + p.racun + " " + p.soje + " " + p.skom + " " +
         imena.komitent(p.skom) + " " + platform::trimmed(p.naziv, platform::spaces_and_tabs) +
         " " + p.datum.to_string() + " " +
         platform::trimmed(p.napomena, platform::spaces_and_tabs) + " " + std::to_string(p.ufaifa) +
         " " + std::to_string(p.ifaufa) + "  " + treca_skupina(p, p.vrstakur);
}

std::string zapis_stavke_bez_komitenta(const promet& p, int64_t brojtem, const std::string& imetem,
                                       int64_t knjiga) {
  // Leaves out the partner's code and name and the two invoice numbers, and so needs no name
  // register.
  return prva_skupina(p, brojtem, imetem) + "  " + p.racun + " " + p.soje + " " +
         platform::trimmed(p.naziv, platform::spaces_and_tabs) + " " + p.datum.to_string() + " " +
         platform::trimmed(p.napomena, platform::spaces_and_tabs) + "  " + treca_skupina(p, knjiga);
}

bool placa_racun(const promet& p, bool ulazni, std::string_view korracpretporez) {
  // An incoming invoice is paid by a debit and an outgoing one by a credit. A posting on the right
  // account but with 0 on that side is not a payment.
  return ulazni ? data::placa_ulazni(p.racun) && !p.duguje.is_zero()
                : data::naplacuje_izlazni(p.racun, korracpretporez) && !p.potrazuje.is_zero();
}

result<stanje_placanja> placanje_racuna(const app::workspace& ws, bool ulazni,
                                        const std::string& code) {
  stanje_placanja out;
  const std::string wanted = platform::trimmed_right(code, platform::spaces_and_tabs);
  // A blank code returns the empty result; otherwise all postings without an invoice link would be
  // taken for its payments.
  if (platform::trimmed(wanted, platform::spaces_and_tabs).empty()) return out;
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  const auto& l = (*t)->fields();
  const int link = l.find(ulazni ? "codekur" : "codekir");
  if (link < 0) return out;
  auto bytes = l.page().from_utf8(wanted);
  if (!bytes) return out;
  promet_fields fields(l);
  // Record number of the last payment found so far; 0 means none yet, so the first one is taken
  // whatever its date.
  uint32_t latest = 0;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    // The link is compared as stored bytes before the record is decoded, which spares the full
    // read for postings of other invoices.
    if (r.deleted() || r.raw_text(link) != *bytes) return true;
    promet p = fields.read(r);
    if (!placa_racun(p, ulazni, ws.settings.korracpretporez)) return true;
    const decimal paid = ulazni ? p.duguje : p.potrazuje;
    ++out.placanja;
    // Negative amounts count as well: payments of 100 and -20 give 80 paid in 2 payments.
    out.placeno += paid;
    // The last payment is the latest by date; of one day, the one written last.
    if (latest == 0 || p.datum >= out.placdat) {
      // Payments dated the 5th, 10th and 10th of a month, met in that order, leave the document of
      // the third. One of the 7th met after them adds to the sum but changes neither date nor
      // document.
      latest = p.recno;
      out.placdat = p.datum;
      out.placdok = p.naziv;
    }
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

namespace {

// The record of book `t` whose code field `field` holds `code`; 0 for none.
result<uint32_t> invoice_of(const std::shared_ptr<dbf::table>& t, const char* field,
                            const std::string& code) {
  const int f = t->fields().find(field);
  if (f < 0) return uint32_t{0};
  bool by_order = false;
  // An order named like the field allows a seek; without one the whole table is scanned.
  for (const auto& tag : t->tags()) by_order = by_order || tag.name == field;
  if (by_order) {
    dbf::view v(t);
    if (auto st = v.set_order(field); !st.ok()) return st;
    auto found = v.seek(code, true);
    if (!found) return found.error();
    // The seek may land on a code that merely begins with the wanted one, so the whole code is
    // compared. Looking for "12", the loop steps past "123" and gives up at "13".
    while (*found && !v.eof()) {
      if (platform::trimmed_right(v.current().text(field), platform::spaces_and_tabs) == code)
        return v.recno();
      if (auto st = v.next(); !st.ok()) return st;
      if (v.eof() || platform::trimmed_right(v.current().text(field), platform::spaces_and_tabs)
                             .rfind(code, 0) != 0)
        break;
    }
    return uint32_t{0};
  }
  auto bytes = t->fields().page().from_utf8(code);
  if (!bytes) return uint32_t{0};
  uint32_t hit = 0;
  auto st = t->scan([&](const dbf::record_view& r) {
    if (r.deleted() || r.raw_text(f) != *bytes) return true;
    hit = r.recno();
    // Returning false ends the scan at the first match.
    return false;
  });
  if (!st.ok()) return st;
  return hit;
}

}  // namespace

// Works the paid state out anew from the live postings instead of adding or subtracting a change,
// so it can be repeated without harm to the sums. With no payments left, the amount becomes 0 and
// the date and document are cleared.
status preracunaj_placanje(app::workspace& ws, bool ulazni, const std::string& code,
                           const std::string& codedok_ako_prazan) {
  const std::string wanted = platform::trimmed_right(code, platform::spaces_and_tabs);
  if (platform::trimmed(wanted, platform::spaces_and_tabs).empty()) return {};
  data::mirrored_table& book = ulazni ? ws.tables.kur() : ws.tables.kir();
  if (!book.is_open()) return {};
  auto at = invoice_of(book.table(), ulazni ? "codekur" : "codekir", wanted);
  if (!at) return at.error();
  // No such invoice in the book is not an error: there is simply nothing to update.
  if (*at == 0) return {};
  auto paid = placanje_racuna(ws, ulazni, wanted);
  if (!paid) return paid.error();
  auto r = book.table()->read(*at);
  if (!r) return r.error();
  // All three values go into the record in memory and reach the table with the one `write` at the
  // end, so a failed setter leaves the stored invoice untouched.
  for (auto st : {r->set_number("placeno", paid->placeno),
                  r->set_text("placdok", std::string(platform::first_chars(paid->placdok, 30))),
                  r->set_date("placdat", paid->placdat)})
    if (!st.ok()) return st;
  // Fills the voucher code where the invoice has none; a code already there is kept.
  if (!platform::trimmed(codedok_ako_prazan, platform::spaces_and_tabs).empty() &&
      platform::trimmed(r->text("codedok"), platform::spaces_and_tabs).empty())
    if (auto st = r->set_text("codedok", codedok_ako_prazan); !st.ok()) return st;
  // A paid state worked out from the postings is the local copy's alone:
  // in network mode the shared book keeps what users typed.
  return book.table()->write(*r);
}

status oznaci_dokument_blagajne(app::workspace& ws, const promet& p, bool knjizeno) {
  const std::string code = platform::trimmed_right(p.codebl, platform::spaces_and_tabs);
  if (platform::trimmed(code, platform::spaces_and_tabs).empty()) return {};
  int behaviour = ponasanje_obicna;
  // A voucher that cannot be found leaves the ordinary behaviour, which the folder choice below
  // treats as the first cash desk.
  if (auto found = tem_by_code(ws, p.codedok); found && !found->empty())
    behaviour = ponasanje_vrste(ws.settings, found->front().vrstatem);
  const std::string dir = mapa_blagajne(
      ws, behaviour == ponasanje_blagajna2 ? ponasanje_blagajna2 : ponasanje_blagajna1);
  platform::env& e = ws.env();
  for (auto [name, field] : {std::pair{"kur", "codekur"}, std::pair{"kir", "codekir"}}) {
    const std::string path = data::sibling_table_path(e, dir, name);
    // A missing table is passed over, but one that exists and cannot be opened ends the work with
    // its error.
    if (path.empty()) continue;
    auto t = data::sibling_table::open(e, path);
    if (!t) return t.error();
    const auto& l = (*t)->table().fields();
    const int f = l.find(field), mark = l.find("knjizeno");
    if (f < 0 || mark < 0) continue;
    auto bytes = l.page().from_utf8(code);
    if (!bytes) continue;
    std::vector<uint32_t> hits;
    auto st = (*t)->each([&](const dbf::record_view& r) {
      if (r.raw_text(f) == *bytes) hits.push_back(r.recno());
    });
    if (!st.ok()) return st;
    const bool has_code = l.find("codedok") >= 0;
    for (uint32_t n : hits) {
      auto w = (*t)->mark(n, [&](dbf::record& r) {
        if (auto s = r.set_flag("knjizeno", knjizeno); !s.ok()) return s;
        // The voucher code is written when marking. Unmarking leaves it, so `codedok` still tells
        // which voucher took the document last.
        if (knjizeno && has_code)
          return r.set_text("codedok",
                            platform::trimmed_right(p.codedok, platform::spaces_and_tabs));
        return status();
      });
      if (!w.ok()) return w;
    }
  }
  return {};
}

namespace {

// Whether another live posting than `recno` carries the cash-box code.
result<bool> other_posting_of_document(const app::workspace& ws, const std::string& codebl,
                                       uint32_t recno) {
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  const auto& l = (*t)->fields();
  const int f = l.find("codebl");
  auto bytes = l.page().from_utf8(platform::trimmed_right(codebl, platform::spaces_and_tabs));
  if (f < 0 || !bytes) return false;
  bool found = false;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    // The posting being deleted is left out by its number, so the answer is right whether or not
    // it is already marked deleted.
    if (r.deleted() || r.recno() == recno || r.raw_text(f) != *bytes) return true;
    found = true;
    return false;
  });
  if (!st.ok()) return st;
  return found;
}

}  // namespace

result<ishod_brisanja> brisipromet(app::workspace& ws, uint32_t recno, const pogled_brisanja& v,
                                   app::confirmer& potvrda) {
  app::breadcrumb mrvica(ws, "PROMET.brisipromet.1.");
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  auto r = (*t)->peek(recno);
  if (!r) return r.error();
  // Copied before anything changes: the log text, the invoice links and the cash-box code are all
  // needed after the removal.
  const promet p = promet_fields((*t)->fields()).read(*r);
  ishod_brisanja out;
  out.redovi = v.redovi;
  // For a posting already deleted nothing is asked and the rows come back as they were given.
  if (p.deleted) return out;
  // Any answer other than yes counts as no, and the grid stays on the same row.
  if (potvrda.stopu(pitanje_brisipromet(p), app::pot_ne) != app::pot_da) {
    out.tekuci = recno;
    return out;
  }

  mrvica("PROMET.brisipromet.2.");
  (void)app::log_action(ws, "BRIŠI RED. " + zapis_stavke(ws, p, v.brojtem, v.imetem));
  mrvica("PROMET.brisipromet.3.");
  if (auto st = remove_posting(ws, recno, data::mirror_delete); !st.ok()) return st;
  out.obrisano = true;

  mrvica("PROMET.brisipromet.5.");
  auto at = std::find(out.redovi.begin(), out.redovi.end(), recno);
  size_t place =
      at == out.redovi.end() ? out.redovi.size() : static_cast<size_t>(at - out.redovi.begin());
  if (at != out.redovi.end()) out.redovi.erase(at);
  // The row that moves up into the gap becomes current, or the new last row if the end was
  // deleted. With rows 5, 8, 9, deleting 8 leads to 9 and deleting 9 leads to 8. If the record was
  // not in the list, the last row is taken.
  if (!out.redovi.empty()) out.tekuci = out.redovi[std::min(place, out.redovi.size() - 1)];

  mrvica("PROMET.brisipromet.6.");
  if (auto st = preracunaj_placanje(ws, true, p.codekur); !st.ok()) return st;
  mrvica("PROMET.brisipromet.7.");
  if (auto st = preracunaj_placanje(ws, false, p.codekir); !st.ok()) return st;
  mrvica("PROMET.brisipromet.8.");
  if (!platform::trimmed(p.codebl, platform::spaces_and_tabs).empty()) {
    auto other = other_posting_of_document(ws, p.codebl, recno);
    if (!other) return other.error();
    // A document posted on a debit and a credit account has two postings. Deleting one keeps it
    // marked as posted; deleting the second frees it.
    if (!*other)
      if (auto st = oznaci_dokument_blagajne(ws, p, false); !st.ok()) return st;
  }

  mrvica("PROMET.brisipromet.9.");
  if (!out.redovi.empty()) {
    const std::string wanted = platform::trimmed_right(v.old_codepro, platform::spaces_and_tabs);
    // Record numbers of the first row with the old code and the first with the old date; 0 means
    // not found. The code wins over the date, and the neighbouring row chosen above stands when
    // neither is found.
    uint32_t by_code = 0, by_date = 0;
    promet_fields f((*t)->fields());
    for (uint32_t n : out.redovi) {
      auto row = (*t)->peek(n);
      if (!row) return row.error();
      promet q = f.read(*row);
      if (!platform::trimmed(wanted, platform::spaces_and_tabs).empty() && !by_code &&
          q.codepro == wanted)
        by_code = n;
      if (!v.old_datum.empty() && !by_date && q.datum == v.old_datum) by_date = n;
    }
    if (by_code)
      out.tekuci = by_code;
    else if (by_date)
      out.tekuci = by_date;
  }
  for (auto* m : {&ws.tables.promet(), &ws.tables.kur(), &ws.tables.kir()})
    for (auto& s : m->take_messages()) out.poruke.push_back(std::move(s));
  // The posting table and the two invoice books can report the same trouble, so repeated texts are
  // dropped.
  out.poruke = platform::unique_texts(std::move(out.poruke));
  return out;
}

}  // namespace ledger
