/*
 * Makes a letter or a workbook for an invoice by copying a blank template and writing the firm's
 * heading into the copy. novi_dokument runs the steps in order: test the template, make the
 * folder, copy, head, attach, open. Errors up to the copy end the work, while an error in the
 * heading is held back until the file is attached and handed to the desktop. The template itself
 * is only read.
 */
#include "invoices/attachments/novi_dokument.h"

#include "app/texts.h"
#include "data/codes.h"
#include "invoices/attachments/privici.h"
#include "platform/docx.h"
#include "platform/text.h"
#include "platform/xlsx.h"

namespace invoices {

using platform::result;
using platform::status;

namespace {

struct zaglavlje {
  std::string ime, adresa, mjesto, ravnatelj;
};

zaglavlje firma(const app::workspace& ws) {
  const auto& k = ws.settings;
  // With both address parts empty the address is a single blank, not an empty text.
  return {platform::trimmed(k.korime1),
          platform::trimmed(k.korime2a) + " " + platform::trimmed(k.korime2b),
          platform::trimmed(k.kormjesto), platform::trimmed(k.kordisa)};
}

status napisi_pismo(platform::env& e, const std::string& put, const zaglavlje& z) {
  auto doc = platform::docx::document::open(put);
  if (!doc) return doc.error();
  platform::docx::format f;
  f.font = "Tahoma";
  f.size_pt = 12;
  f.bold = true;
  doc->clear();
  for (const std::string* line : {&z.ime, &z.adresa, &z.mjesto}) doc->add_paragraph(*line, f);
  // The one format is changed in place between the calls, so their order decides which paragraphs
  // are bold and which are centred.
  f.bold = false;
  for (int i = 0; i < 3; ++i) doc->add_paragraph("", f);
  // The table stands in the last paragraph, which is centred with space
  // after it; its cells take that paragraph's form in the smaller size.
  f.align = platform::docx::alignment::center;
  f.space_after_pt = 6;
  platform::docx::format cell = f;
  cell.size_pt = 9;
  doc->add_table(
      {{"", "Ravnatelj:\n\n\n" + std::string(23, '_') + "\n/    " + z.ravnatelj + "    /"}}, 240,
      cell);
  doc->add_paragraph("", f);
  return doc->save(e, put);
}

status napisi_tablicu(platform::env& e, const std::string& put, const zaglavlje& z) {
  auto book = platform::xlsx::workbook::open(put);
  if (!book) return book.error();
  // All four calls run before the first status is looked at. A failure returns before the save, so
  // the copy on disk stays as it was copied.
  for (status s : {book->set_text(1, "A1", z.ime), book->set_text(1, "A2", z.adresa),
                   book->set_text(1, "A3", z.mjesto), book->select(1, "A4")})
    if (!s.ok()) return s;
  return book->save(e, put);
}

}  // namespace

std::string prazni_obrazac(const app::workspace& ws, vrsta_dokumenta v) {
  return platform::join_path(
      ws.program_dir(), v == vrsta_dokumenta::word ? "obrasci/prazno.docx" : "obrasci/prazno.xlsx");
}

result<std::string> novi_dokument(app::workspace& ws, std::string_view codekur, vrsta_dokumenta v,
                                  app::opener& desktop) {
  platform::env& e = ws.env();
  const bool word = v == vrsta_dokumenta::word;
  const std::string obrazac = prazni_obrazac(ws, v);
  // A folder that bears the template's name counts as a missing template.
  if (!e.exists(obrazac) || e.is_dir(obrazac))
    return status(platform::error_kind::not_found,
                  "Nema praznog obrasca " +
                      std::string(word ? "obrasci/prazno.docx" : "obrasci/prazno.xlsx") +
                      " u mapi programa, pa novi dokument nije napravljen.",
                  obrazac);
  const std::string mapa = mapa_privitaka(ws);
  if (!mapa.empty() && !e.is_dir(mapa))
    if (status s = e.make_dirs(mapa); !s.ok()) return s;
  const std::string put = platform::join_path(
      mapa, (word ? "doc" : "tab") + data::new_unique_name(e) + (word ? ".docx" : ".xlsx"));
  // A copy broken off halfway could leave part of a file behind. The result of the removal is
  // ignored so that the copy's own error is the one returned.
  if (status s = e.copy_file(obrazac, put); !s.ok()) {
    (void)e.remove(put);
    return s;
  }
  const zaglavlje z = firma(ws);
  // A heading that cannot be written leaves the blank copy, which the user
  // still gets to write in.
  const status napisano = word ? napisi_pismo(e, put, z) : napisi_tablicu(e, put, z);
  // When the log line or the record fails, the new file stays in the folder but is not opened.
  if (status s = dodaj_novi_privitak(ws, codekur, put,
                                     word ? "novi word dokument" : "novi excel dokument");
      !s.ok())
    return s;
  const status otvoreno = desktop.open_with_desktop(put);
  // If both the heading and the opening failed, the heading's error is the one reported; the path
  // comes back only when neither did.
  if (!napisano.ok()) return napisano;
  if (!otvoreno.ok()) return otvoreno;
  return put;
}

}  // namespace invoices
