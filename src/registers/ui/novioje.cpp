/*
 * Lets the user enter a unit's code and name and adds the unit to the register, either from a
 * window that builds the dialog itself or through `novioje`, which runs it modally and reports the
 * outcome.
 */
#include "registers/ui/novioje.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "platform/text.h"
#include "registers/oje.h"
#include "registers/ui/support.h"

using app::ui::q;
using app::ui::s;

namespace registers::ui {

// `CustomizeWindowHint` turns off the default title bar hints and only the title is asked for
// again, which is why there is no close box.
novioje_dialog::novioje_dialog(app::workspace& ws, const std::string& soje, const std::string& poje,
                               app::startup_ui& messages, QWidget* parent)
    : app::ui::dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ws_(ws),
      messages_(messages) {
  setWindowTitle("nova jedinica");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  soje_ = new QLineEdit(q(soje), this);
  soje_->setMaxLength(10);
  poje_ = new QLineEdit(q(poje), this);
  poje_->setMaxLength(80);
  poje_->setMinimumWidth(420);
  form->addRow(QString::fromUtf8("šifra:"), soje_);
  form->addRow("naziv:", poje_);
  layout->addLayout(form);
  connect(add_ok_row(this, layout, "OK (F10)"), &QPushButton::clicked, this, &novioje_dialog::ok);
  soje_->setFocus();
  to_right_edge(this);
}

// The qualified name picks the register's function that adds the unit, not the opener of the same
// name below.
void novioje_dialog::ok() {
  auto added = registers::oje::novioje(ws_, s(soje_->text()), s(poje_->text()));
  if (!added) return app::ui::refuse_new(this, ws_, messages_, added.error(), "jedinice");
  dodan_ = *added;
  accept();
}

app::ui::new_record novioje(QWidget* parent, app::workspace& ws,
                            const app::ui::new_record_request& r) {
  // Without the table the error is shown and the caller gets an empty result; no dialog is opened.
  if (auto t = ws.tables.require("oje"); !t) {
    app::ui::message_ui(parent).error(ws.report(t.error()));
    return {};
  }
  app::ui::message_ui boxes(parent);
  novioje_dialog dialog(ws, r.code, "", boxes, parent);
  dialog.exec();
  // The code is read from the box after the dialog has closed, so it may differ from `r.code`, and
  // it is returned whether or not a unit was added.
  return {dialog.dodan() != 0,
          std::string(platform::trim(s(dialog.soje()->text()), platform::field_padding))};
}

}  // namespace registers::ui
