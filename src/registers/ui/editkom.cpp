/*
 * Connects the edit form of a partner to its saving: `ok` hands the typed values to
 * `rk::okeditkom`, and the kind of result decides whether the dialog stays open, closes as
 * rejected or closes as accepted.
 */
#include "registers/ui/editkom.h"

#include <QLineEdit>

#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "registers/ui/support.h"

namespace registers::ui {

namespace rk = ::registers::kom;
using app::ui::q;
using platform::error_kind;

editkom::editkom(app::workspace& ws, const rk::komitent& m, app::startup_ui& messages,
                 QWidget* parent)
    : kom_obrazac(ws, m, messages, true, parent) {
  setWindowTitle("promjeni");
  connect(box("iban"), &QLineEdit::editingFinished, this, &editkom::iban_left);
}

void editkom::iban_left() {
  QLineEdit* iban = box("iban");
  // A box with only blanks counts as empty. Other text stays as typed, even when it differs from
  // the derived IBAN.
  if (!iban->text().trimmed().isEmpty()) return;
  iban->setText(q(rk::iban_iz_ziro(m_.ziro)));
}

void editkom::ok() {
  app::breadcrumb mrvica(ws_, "KOM.okeditkom.");
  auto saved = rk::okeditkom(ws_, upisano());
  if (!saved) {
    const platform::status& st = saved.error();
    if (st.kind() == error_kind::invalid_input) return show_lines(messages_, st.message());
    // A partner gone meanwhile leaves nothing to save: the dialog stays.
    app::ui::show_failure(ws_, messages_, st, "komitenti");
    // Failures other than refused input and a missing record close the dialog as rejected, once
    // the message was shown.
    if (st.kind() != error_kind::not_found) reject();
    return;
  }
  app::ui::show_all(messages_, saved->upozorenja);
  accept();
}

}  // namespace registers::ui
