/*
 * Lists a voucher's deleted postings and brings one of them back. povratakbrisanih decides whether
 * there is anything to show, and povratakbrisanih1 takes one record number from that list, clears
 * its deletion mark and then updates what depends on the posting. Both check the lock before they
 * touch the table, and both get their rows from pobrisane_stavke.
 */
#include "ledger/povratak.h"

#include "app/activity_log.h"
#include "app/workspace.h"
#include "ledger/brisipromet.h"
#include "ledger/promet.h"
#include "ledger/tem.h"
#include "platform/text.h"

namespace ledger {

using platform::error_kind;
using platform::result;
using platform::status;

result<std::vector<uint32_t>> pobrisane_stavke(const app::workspace& ws,
                                               const std::string& codedok) {
  std::vector<uint32_t> out;
  // A blank code would match the postings stored without a voucher code, so it ends here with an
  // empty list.
  if (platform::trimmed(codedok, platform::spaces_and_tabs).empty()) return out;
  auto lines = read_voucher(ws, codedok, true);
  if (!lines) return lines.error();
  // read_voucher returns record order and the filter keeps it: of records 5, 8 and 12 with 8 and
  // 12 deleted, the result is 8, 12.
  for (const auto& l : *lines)
    if (l.deleted) out.push_back(l.recno);
  return out;
}

result<otvaranje_povratka> povratakbrisanih(const app::workspace& ws,
                                            const otvorena_temeljnica& o) {
  app::breadcrumb mrvica(ws, "PROMET.povratakbrisanih.1.");
  otvaranje_povratka out;
  if (o.lokot) {
    out.poruka = poruka_zakljucana(ws.settings);
    return out;
  }
  mrvica("PROMET.povratakbrisanih.2.");
  auto rows = pobrisane_stavke(ws, o.codedok);
  if (!rows) return rows.error();
  if (rows->empty())
    out.poruka = nema_pobrisanih;
  else
    out.stavke = std::move(*rows);
  return out;
}

result<ishod_povratka> povratakbrisanih1(app::workspace& ws, const otvorena_temeljnica& o,
                                         uint32_t recno) {
  app::breadcrumb mrvica(ws, "PROMET.povratakbrisanih1.1.");
  ishod_povratka out;
  if (o.lokot) {
    out.poruka = poruka_zakljucana(ws.settings);
    return out;
  }
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  auto r = (*t)->read(recno);
  if (!r) return r.error();
  const promet p = promet_fields((*t)->fields()).read(r->view());
  // Nothing has been written yet at this point. A posting restored in the meantime is no longer
  // deleted, so a second attempt on the same row is refused here.
  if (!p.deleted || platform::trimmed_right(p.codedok, platform::spaces_and_tabs) !=
                        platform::trimmed_right(o.codedok, platform::spaces_and_tabs))
    return status(error_kind::invalid_input, "Ta stavka nije pobrisana stavka ove temeljnice.",
                  "promet " + std::to_string(recno));

  mrvica("PROMET.povratakbrisanih1.2.");
  r->set_deleted(false);
  // write_posting reads the stored record again before writing, so the voucher totals gain one
  // line and its amounts. The invoice steps below must follow this write, as they have to find the
  // posting live.
  if (auto st = write_posting(ws, *r, data::mirror_delete); !st.ok()) return st;
  out.vraceno = true;
  mrvica("PROMET.povratakbrisanih1.4.");
  promet logged = p;
  logged.codedok = o.codedok;
  (void)app::log_action(ws, "POVRATAK BRISANIH. " + zapis_stavke(ws, logged, o.brojtem, o.imetem));

  mrvica("PROMET.povratakbrisanih1.5.");
  // A posting on the invoice's own cost or revenue lines posts the invoice
  // in this voucher; a payment says nothing about where it was posted.
  const std::string mark_kur = placa_racun(p, true, ws.settings.korracpretporez)
                                   ? ""
                                   : platform::trimmed_right(p.codedok, platform::spaces_and_tabs);
  if (auto st = preracunaj_placanje(ws, true, p.codekur, mark_kur); !st.ok()) return st;
  mrvica("PROMET.povratakbrisanih1.6.");
  const std::string mark_kir = placa_racun(p, false, ws.settings.korracpretporez)
                                   ? ""
                                   : platform::trimmed_right(p.codedok, platform::spaces_and_tabs);
  if (auto st = preracunaj_placanje(ws, false, p.codekir, mark_kir); !st.ok()) return st;
  if (auto st = oznaci_dokument_blagajne(ws, p, true); !st.ok()) return st;

  mrvica("PROMET.povratakbrisanih1.7.");
  // Read again after the write, so the restored posting is gone from the list. An empty list is a
  // normal result here and sets no message.
  auto rows = pobrisane_stavke(ws, o.codedok);
  if (!rows) return rows.error();
  out.stavke = std::move(*rows);
  for (auto* m : {&ws.tables.promet(), &ws.tables.kur(), &ws.tables.kir()})
    for (auto& s : m->take_messages()) out.poruke.push_back(std::move(s));
  out.poruke = platform::unique_texts(std::move(out.poruke));
  return out;
}

}  // namespace ledger
