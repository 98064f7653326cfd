/*
 * Runs one write-and-send of the invoicing file from a small modal form with a number range and a
 * recipient. The range reaches the file writer through the settings, since the writer gets just
 * the workspace, so datoteka() has to store both numbers before it calls the writer. Writing comes
 * first, and a failed write ends the run with nothing sent.
 */
#include "invoices/bulk/ui/kugo2.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "invoices/bulk/kugo2.h"
#include "invoices/pupils/slanje_racuna.h"
#include "invoices/prints/ui/kkur.h"
#include "platform/decimal.h"

namespace invoices::ui {

using app::ui::q;

kugo2::kugo2(app::workspace& ws, QWidget* parent) : app::ui::dialog(parent), ws_(ws) {
  setWindowTitle("ispis");
  setModal(true);
  app::breadcrumb mrvica(ws_, "KIR.datoteka.start.");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  od_ = okvir_broja(platform::whole_part(ws_.settings.korbrojkirod), this);
  do__ = okvir_broja(platform::whole_part(ws_.settings.korbrojkirdo), this);
  auto* range = new QLabel("redni brojevi od - do:", this);
  range->setBuddy(od_);
  grid->addWidget(range, 0, 0);
  grid->addWidget(od_, 0, 1);
  grid->addWidget(new QLabel("do", this), 0, 2);
  grid->addWidget(do__, 0, 3);
  auto* label = new QLabel("E-MAIL PRIMATELJA", this);
  mail_ = new app::ui::text_box(ws_.settings.kordatotekamail, 100, this);
  label->setBuddy(mail_);
  grid->addWidget(label, 1, 0);
  grid->addWidget(mail_, 1, 1, 1, 3);
  layout->addLayout(grid);
  QPushButton* ok = app::ui::add_ok_row(this, layout, "datoteka");
  connect(ok, &QPushButton::clicked, this, [this] { (void)datoteka(); });
  set_ok(ok);
  resize(520, 150);
}

std::string kugo2::datoteka() {
  app::ui::message_ui m(this);
  // Both boxes are checked before either setting changes, so a bad second number leaves the stored
  // range as it was.
  for (QLineEdit* box : {od_, do__})
    if (!broj_u_okviru(box)) {
      m.stop("Upišite broj.", "");
      box->setFocus();
      return {};
    }
  ws_.settings.korbrojkirod = platform::decimal(*broj_u_okviru(od_));
  ws_.settings.korbrojkirdo = platform::decimal(*broj_u_okviru(do__));
  app::breadcrumb mrvica(ws_, "KIR.datoteka.0.1.");
  auto path = pisi_datoteku_fakturiranja(ws_);
  mrvica("KIR.datoteka.3.");
  if (!path) {
    app::ui::show_failure(ws_, m, path.error());
    return {};
  }
  auto naslov = [this](const std::string& t) {
    setWindowTitle(q(t));
    // Processing events lets the new caption paint during the sending; user input is held back, so
    // a second press cannot start a run inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  auto error = posalji_datoteku_fakturiranja(
      ws_, *path, has_server_ ? server_ : posluzitelj_racuna(ws_.settings), naslov);
  mail_->setText(q(ws_.settings.kordatotekamail));
  // The file already exists at this point, so a failed sending shows its message and the path is
  // still returned.
  if (error) m.stop(*error, "");
  mrvica.ostavi("KIR.datoteka.end.");
  return *path;
}

}  // namespace invoices::ui
