/*
 * Reads a voucher's header and postings into the state the posting windows work from, and turns
 * away changes to a locked voucher. The opening goes from the header to the lines, inserts a first
 * posting when there are none, and then takes the previous-line values from the line that comes
 * first in the table's default order. A failed read or insert ends it with that error, while
 * messages for the user travel inside the returned state. The lock check works from the flag
 * copied at opening and does not read the header again.
 */
#include "ledger/otvori.h"

#include "app/activity_log.h"
#include "app/workspace.h"
#include "ledger/popis.h"
#include "ledger/promet.h"
#include "platform/date.h"
#include "platform/dbf/order.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// The first of `lines` in the posting table's order of the windows (the
// record order when it has none).
const promet* first_line(const app::workspace& ws, const std::vector<promet>& lines) {
  if (lines.empty()) return nullptr;
  auto t = ws.tables.get("promet");
  const std::string& name = ws.tables.default_order("promet");
  const dbf::tag_def* def = nullptr;
  if (t)
    for (const auto& d : t->tags())
      if (d.name == name) def = &d;
  // With no such tag, a tag that does not compile, or no line with a key, the answer falls back to
  // the first line as read, so null comes back solely for an empty list.
  if (!def) return &lines.front();
  auto by = dbf::order::compile(*def, t->fields());
  if (!by) return &lines.front();
  const promet* best = nullptr;
  std::string best_key, key;
  for (const auto& l : lines) {
    auto r = t->peek(l.recno);
    if (!r || !by->entry_of(*r, key)) continue;
    // The strict comparison keeps the earlier line on equal keys: with keys B, A, A the second
    // line wins, not the third.
    if (!best || key < best_key) best = &l, best_key = key;
  }
  return best ? best : &lines.front();
}

}  // namespace

status provjeri_lokot(const app::workspace& ws, const otvorena_temeljnica& o) {
  if (!o.lokot) return {};
  return status(error_kind::locked, poruka_zakljucana(ws.settings), o.codedok);
}

result<otvorena_temeljnica> otvori(app::workspace& ws, uint32_t recno) {
  app::breadcrumb mrvica(ws, "TEM.otvori.1.");
  auto h = read_tem(ws, recno);
  if (!h) return h.error();
  otvorena_temeljnica o;
  o.recno = recno;
  o.vrstatem = h->vrstatem;
  o.codedok = o.old_codedok = h->codedok;
  // A blank code ends here, before the log entry and before anything is inserted; the record, kind
  // and code are filled in and `otvorena` stays false.
  if (platform::trimmed(h->codedok, platform::spaces_and_tabs).empty()) return o;
  o.otvorena = true;

  mrvica("TEM.otvori.3.");
  (void)app::log_action(ws, "OTVARAM temeljnicu " + opis_za_dnevnik(*h));
  o.brojtem = h->brojtem;
  o.imetem = h->imetem;
  o.datumtem = h->datumtem;
  // The test is on the sum, so 100 and -100 count as no totals, just as two zeros do. The flag
  // also decides below whether an inserted first posting gets an account and amounts.
  o.upisizvoda = !(h->tduguje + h->tpotrazuje).is_zero();
  o.datumold = h->datumtem;
  o.lokot = h->lokot;
  o.imedok = imedok(ws.settings, h->brojtem);

  mrvica("TEM.otvori.5.");
  auto lines = read_voucher(ws, h->codedok);
  if (!lines) return lines.error();
  if (lines->empty()) {
    mrvica("TEM.otvori.6.");
    auto t = ws.tables.require("promet");
    if (!t) return t.error();
    auto r = (*t)->blank();
    // The list is built in full before the loop looks at it, so both fields are set, and the first
    // failure is returned before the insert.
    for (auto st : {r.set_text("codedok", h->codedok), r.set_date("datum", h->datumtem)})
      if (!st.ok()) return st;
    if (o.upisizvoda) {
      for (auto st : {r.set_text("racun", ws.settings.korracziro),
                      r.set_number("duguje", h->tduguje), r.set_number("potrazuje", h->tpotrazuje)})
        if (!st.ok()) return st;
    }
    auto n = insert_posting(ws, r);
    if (!n) return n.error();
    // Read again because the year check and `first_line` below work on this list, which would
    // otherwise still be empty.
    lines = read_voucher(ws, h->codedok);
    if (!lines) return lines.error();
  }

  mrvica("TEM.otvori.7.");
  const std::string year = platform::trimmed(ws.settings.korgodina, platform::spaces_and_tabs);
  // A blank year would match no posting and raise the notice for nothing, so it switches the check
  // off.
  if (ws.settings.kork1 && !year.empty()) {
    for (const auto& l : *lines)
      if (std::to_string(l.datum.year()) != year) {
        o.obavijesti.push_back("imate knjiženja van aktivne godine.");
        break;
      }
  }

  mrvica("TEM.otvori.8.");
  if (const promet* first = first_line(ws, *lines)) {
    o.prva_stavka = first->recno;
    prethodna_stavka& p = o.prethodna;
    p.rbold = first->rb;
    p.erbeold = first->erbe;
    p.racun_old = first->racun;
    p.soje_old = first->soje;
    p.skom_old = first->skom;
    p.naziv_old = first->naziv;
    p.datum_old = first->datum;
    p.napomena_old = first->napomena;
    p.pozicija_old = first->pozicija;
    p.dugujeold = first->duguje;
    p.potrazujeold = first->potrazuje;
    p.codeproold = first->codepro;
    p.vezaold = first->veza;
    // Starts equal to `datum_old`; when the first posting has no date, the step below may fill
    // this one from the header while `datum_old` stays empty.
    p.datum_ponavljanja = first->datum;
  }
  // Without a dated line the voucher's own date, when it is of the year.
  if (o.prethodna.datum_ponavljanja.empty() && !o.datumtem.empty() &&
      std::to_string(o.datumtem.year()) ==
          platform::trimmed(ws.settings.korgodina, platform::spaces_and_tabs))
    o.prethodna.datum_ponavljanja = o.datumtem;
  o.prozor = ws.settings.korbezkomi ? "promet2" : "promet";
  o.poruke = platform::unique_texts(mirror_messages(ws));
  mrvica.ostavi("TEM.otvori.9.");
  return o;
}

}  // namespace ledger
