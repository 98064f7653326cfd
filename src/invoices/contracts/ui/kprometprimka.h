// The print dialog "ispis" of one purchase order: the table rules and the
// viewer of `korpr_kprometprimka` (with "pdf"), "piši" (also Esc) writing
// the order document and opening it; the dialog stays open until its
// close box. Beside it the sending to the supplier: the order drawn by the
// layout `nar2` into a PDF, the question, and the desktop's mail client
// given the supplier's address, the subject and the PDF.
#pragma once

#include <functional>
#include <string>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/print_dialog.h"
#include "app/workspace.h"
#include "invoices/contracts/ispis_narudzbe.h"
#include "platform/mail.h"
#include "platform/print/print.h"

namespace invoices::ui {

class kprometprimka : public app::ui::print_dialog {
  Q_OBJECT

 public:
  kprometprimka(app::workspace& ws, const zapis_ugovora& z, app::startup_ui& messages,
                app::opener& viewer, QWidget* parent = nullptr);

  // "piši": false when nothing was written (the failure shown).
  bool pisi();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  zapis_ugovora z_;
};

void otvori_kprometprimka(QWidget* parent, app::workspace& ws, const zapis_ugovora& z);

// The order `z` by the layout `nar2`.
platform::print::layout nar2(const zapis_ugovora& z, const dobavljac_narudzbe& d,
                             std::vector<linija_narudzbe> linije, const settings::record& k);

// What the sending asks and where it hands the mail, for the tests: the
// question (true: Yes), the mail program's start, and a message box.
struct posta_narudzbe {
  std::function<bool(const std::string&)> pitaj;
  std::function<platform::status(const platform::desktop_mail&)> posalji;
  std::function<void(const std::string&)> poruka;
};
posta_narudzbe posta_desktopa(QWidget* parent, app::workspace& ws);

// "pošalji na e-mail dobavljača": saves the settings, writes the PDF, asks
// "Zaista želite poslati <file>?" and on Yes hands the mail over. Returns
// the PDF's path (empty when none was written).
std::string posalji_narudzbu(app::workspace& ws, const zapis_ugovora& z, const posta_narudzbe& p);
void posalji_narudzbu(QWidget* parent, app::workspace& ws, const zapis_ugovora& z);

}  // namespace invoices::ui
