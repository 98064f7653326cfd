/*
 * Shows the form print settings in a modal window whose controls write straight into the
 * workspace's settings record, so there is no cancelling. The constructor binds the option groups
 * and the two margin boxes to their settings, and done saves the record when the window closes.
 */
#include "payments/ui/difov.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "payments/ispis_naloga.h"

namespace payments::ui {

difov::difov(app::workspace& ws, app::startup_ui* messages, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), messages_(messages) {
  setWindowTitle("postavke");
  settings::record& s = ws_.settings;
  auto* layout = new QVBoxLayout(this);
  std::vector<QString> vrste;
  for (const vrsta_obrasca& v : vrste_obrazaca) vrste.push_back(QString::fromUtf8(v.naslov));
  vrsta_ = app::ui::option_group(this, layout, "", vrste, s.korvrsta, 2);

  auto* dos = new QHBoxLayout;
  hub_ = app::ui::option_group(this, dos, "", {"HUB1", "HUB1-1", "HUB3"}, s.korprintdoshub, 1);
  cp_ = app::ui::option_group(this, dos, "", {"CP 437", "CP 852", "CZS"}, s.korprintdoscp, 1);
  lpt_ = app::ui::option_group(this, dos, "", {"LPT1", "LPT2", "LPT3"}, s.korprintdoslpt, 1);
  auto* margine = new QFormLayout;
  gornja_ = margina(s.korgornjamargina);
  lijeva_ = margina(s.korlijevamargina);
  margine->addRow("gornja margina:", gornja_);
  margine->addRow("lijeva margina:", lijeva_);
  dos->addLayout(margine);
  layout->addLayout(dos);

  QPushButton* ok = app::ui::add_ok_row(this, layout);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // No button is checked when the stored layout matches none of the choices; the focus then goes
  // to the first, so the list of layouts must not be empty.
  if (auto* b = vrsta_->checkedButton())
    b->setFocus();
  else
    vrsta_->buttons().front()->setFocus();
}

// The box keeps a reference to `setting`, which must outlive it. Typing "07" stores 7, and an
// emptied box stores 0, as toInt gives for no digits.
QLineEdit* difov::margina(platform::decimal& setting) {
  auto* box = new app::ui::entry_box(this);
  box->setMaxLength(2);
  box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), box));
  box->setMaximumWidth(box->fontMetrics().horizontalAdvance("0000") + 12);
  // Filled before the signal is connected, so merely opening the window writes nothing back to the
  // setting.
  box->setText(QString::fromStdString(setting.to_string(0)));
  connect(box, &QLineEdit::textChanged, this, [&setting](const QString& t) {
    setting = platform::decimal(static_cast<int64_t>(t.toInt()));
  });
  return box;
}

void difov::done(int r) {
  if (!closed_) {
    // Set before the save: a second call of done, even while the failure message is open, does not
    // save again.
    closed_ = true;
    if (auto st = zatvori_postavke(ws_); !st.ok()) {
      app::ui::message_ui own(this);
      app::ui::show_failure(ws_, messages_ ? *messages_ : static_cast<app::startup_ui&>(own), st);
    }
  }
  // The window closes even when the save failed; the user has been told by then.
  app::ui::dialog::done(r);
}

void postavke(QWidget* parent, app::workspace& ws, app::startup_ui* messages) {
  difov d(ws, messages, parent);
  d.exec();
}

}  // namespace payments::ui
