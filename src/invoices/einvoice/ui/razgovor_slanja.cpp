/*
 * Answers the sending code's requests with desktop dialogs placed over `parent_`, and produces the
 * invoice PDF by writing it to disk and reading it back. The calls do not depend on one another.
 */
#include "invoices/einvoice/ui/razgovor_slanja.h"

#include <QMessageBox>
#include <QString>

#include "app/ui/desktop_opener.h"
#include "app/ui/messages.h"
#include "app/ui/pitanje.h"
#include "invoices/prints/ispis_racuna.h"
#include "invoices/einvoice/ubl.h"
#include "invoices/prints/ui/obrasci_faktura.h"
#include "platform/print/print.h"

namespace invoices::ui {

namespace {

// The switch has no default; the plain kind leaves it by `break` and shares the final return,
// which gives a box without an icon.
QMessageBox::Icon ikona(znak_poruke z) {
  switch (z) {
    case znak_poruke::upozorenje:
      return QMessageBox::Warning;
    case znak_poruke::pitanje:
      return QMessageBox::Question;
    case znak_poruke::informacija:
      return QMessageBox::Information;
    case znak_poruke::greska:
      return QMessageBox::Critical;
    case znak_poruke::obican:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

// A message with `sama` set goes to the passing box; any other waits in exec() until the user
// closes it, so the sending stands still meanwhile.
void razgovor_slanja_prozor::poruka(const poruka_slanja& p) {
  if (p.sama)
    return app::ui::passing_message(parent_, ikona(p.znak), app::ui::message_text(p.tekst),
                                    app::ui::message_text(p.naslov));
  QMessageBox box(ikona(p.znak), app::ui::box_title(p.naslov), app::ui::message_text(p.tekst),
                  QMessageBox::Ok, parent_);
  box.exec();
}

bool razgovor_slanja_prozor::da_ne(const std::string& pitanje) {
  return app::ui::da_ne(parent_, pitanje);
}

// A set `odaberi_mapu` replaces the dialog entirely, and its answer is returned unchanged, an
// empty optional included.
std::optional<std::string> razgovor_slanja_prozor::mapa(const std::string& pocetak) {
  if (odaberi_mapu) return odaberi_mapu(pocetak);
  return app::ui::desktop_opener(parent_).choose_folder("Snimanje e-računa", "mapa:", pocetak);
}

// Every way of failing, from preparing to reading back, gives the same empty result, so the caller
// cannot tell them apart.
std::optional<std::string> razgovor_slanja_prozor::pdf_racuna(const kir& k) {
  // The document goes without its PDF when the print fails; the print says
  // nothing of its own here.
  auto r = pripremi_racun(ws_, k.codekir, ispis_jednog::pisi);
  if (!r || r->bez_stavki) return std::nullopt;
  // The file name follows from `brojifa`, and the file stays in the program folder after its bytes
  // are returned.
  const std::string path = platform::join_path(ws_.program_dir(), ime_pdf_racuna(k.brojifa));
  platform::print::document doc;
  doc.set_title(k.brojifa);
  doc.add(render(obrazac::faktura1, r->v));
  if (!doc.write_pdf(ws_.env(), path, platform::print::pdf_mode::archive).ok()) return std::nullopt;
  auto bajtovi = ws_.env().read_file(path);
  if (!bajtovi) return std::nullopt;
  return std::move(*bajtovi);
}

}  // namespace invoices::ui
