/*
 * Builds the return on a copy of the caller's record: the chosen basis fills its lines, `zbrojevi`
 * totals them, and the copy then replaces the original. A failing basis returns before that
 * assignment, which is what leaves the record untouched. The trace is collected along the way and
 * written last, so an early return writes none, and a failed write is handed back beside the
 * finished result.
 */
#include "tax/pdv.h"

#include "platform/codepage.h"
#include "platform/env.h"
#include "tax/knjige_godina.h"
#include "tax/po_izdanim.h"
#include "tax/po_naplati.h"
#include "tax/zbrojevi.h"

namespace tax {

using platform::decimal;
using platform::result;
using platform::status;

namespace {

// The lines every run starts again from zero; the others keep what they
// hold unless the basis fills them.
void ocisti(obrazac_pdv& o) {
  // Apart from 100, 200 and 300, `po_naplati` adds to each of these, so without the reset a second
  // run would count its payments on top of the first. I.1, I.3, II.1 and II.5 to II.7 stay out
  // because the payment basis must leave them alone.
  for (decimal* d : {&o.podatak100,  &o.podatak200v, &o.podatak200p, &o.podatak300v, &o.podatak300p,
                     &o.podatak108,  &o.podatak202v, &o.podatak202p, &o.podatak203v, &o.podatak203p,
                     &o.podatak301v, &o.podatak302v, &o.podatak303v, &o.podatak301p, &o.podatak302p,
                     &o.podatak303p, &o.podatak305v, &o.podatak306v, &o.podatak307v, &o.podatak305p,
                     &o.podatak306p, &o.podatak307p})
    *d = decimal();
}

status pisi_trag(const app::workspace& ws, const std::vector<std::string>& trag) {
  std::string tekst;
  for (const std::string& red : trag) {
    if (!tekst.empty()) tekst += "\r\n";
    tekst += red;
  }
  // Text the code page cannot hold is written unconverted, so the trace is not lost.
  auto b = platform::codepage::cp1250().from_utf8(tekst);
  return ws.env().write_file_atomic(platform::join_path(ws.program_dir(), ime_traga),
                                    b ? *b : tekst);
}

}  // namespace

result<ishod_pdv> pdv(app::workspace& ws, obrazac_pdv& zapis) {
  app::breadcrumb mrvica(ws, "PDV.start.");
  const platform::date_time sada = ws.env().now();
  std::vector<std::string> trag = {sada.day.to_string() + " " + sada.time.to_string()};
  const razdoblje r{ws.settings.kordatod, ws.settings.kordatdo};
  obrazac_pdv o = zapis;
  ishod_pdv out;
  if (!ws.settings.korobveznikpdvponaplati) {
    mrvica("PDV.1.");
    ocisti(o);
    mrvica("PDV.obveznikpoizdanim.start.");
    auto p = po_izdanim(ws, o, r);
    if (!p) return p.error();
    out.provjere = std::move(*p);
  } else {
    mrvica("PDV.0.1.");
    auto knjige = knjige_godina::otvori(ws);
    if (!knjige) return knjige.error();
    mrvica("PDV.1.");
    ocisti(o);
    if (auto st = po_naplati(ws, o, r, *knjige, trag); !st.ok()) return st;
  }
  zbrojevi(o, ws.settings);
  zapis = o;
  out.trag = pisi_trag(ws, trag);
  mrvica.ostavi("PDV.end.");
  return out;
}

}  // namespace tax
