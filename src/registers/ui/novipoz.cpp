/*
 * Lets the user enter a budget position's code and name and adds the position to the register;
 * `novipoz` wraps the dialog for windows that only need to know whether one was stored and under
 * which code.
 */
#include "registers/ui/novipoz.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "platform/text.h"
#include "registers/poz.h"
#include "registers/ui/support.h"

using app::ui::q;
using app::ui::s;

namespace registers::ui {

novipoz_dialog::novipoz_dialog(app::workspace& ws, const std::string& pozicija,
                               const std::string& imepoz, app::startup_ui& messages,
                               QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), messages_(messages) {
  setWindowTitle("nova pozicija");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  pozicija_ = new QLineEdit(q(pozicija), this);
  pozicija_->setMaxLength(10);
  imepoz_ = new QLineEdit(q(imepoz), this);
  imepoz_->setMaxLength(80);
  imepoz_->setMinimumWidth(420);
  form->addRow("pozicija:", pozicija_);
  form->addRow("naziv:", imepoz_);
  layout->addLayout(form);
  auto* button = new QPushButton("OK", this);
  // Buttons in a dialog are auto-default in Qt, so without this Enter in the code field would
  // press "OK" before a name is typed.
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, &novipoz_dialog::ok);
  layout->addWidget(button, 0, Qt::AlignRight);
  set_ok(button);
  pozicija_->setFocus();
  to_right_edge(this);
}

// A refusal is shown under the caption held in the setting `korime1` and returns before `accept`,
// so `dodan_` keeps its 0.
void novipoz_dialog::ok() {
  auto added = registers::poz::novipoz(ws_, s(pozicija_->text()), s(imepoz_->text()));
  if (!added) return app::ui::refuse_new(this, ws_, messages_, added.error(), ws_.settings.korime1);
  dodan_ = *added;
  accept();
}

app::ui::new_record novipoz(QWidget* parent, app::workspace& ws,
                            const app::ui::new_record_request& r) {
  // Checked before the dialog is built, so that nobody types a position that has no table to go
  // to.
  if (auto t = ws.tables.require("poz"); !t) {
    app::ui::message_ui(parent).error(ws.report(t.error()));
    return {};
  }
  app::ui::message_ui boxes(parent);
  novipoz_dialog dialog(ws, r.code, "", boxes, parent);
  dialog.exec();
  // The record number becomes a plain yes or no, and the code loses its field padding so that the
  // caller gets the bare text.
  return {dialog.dodan() != 0,
          std::string(platform::trim(s(dialog.pozicija()->text()), platform::field_padding))};
}

}  // namespace registers::ui
