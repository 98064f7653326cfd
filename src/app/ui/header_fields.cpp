/*
 * Builds input fields limited in length and characters, and warns through the ui when a date field
 * is left and the working-year check returns a text.
 */
#include "app/ui/header_fields.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "app/ui/qt_text.h"
#include "app/working_year.h"

namespace app::ui {

QLineEdit* polje(QWidget* parent, const std::string& text, int length, const char* allowed) {
  auto* e = new QLineEdit(q(text), parent);
  // This also cuts a longer starting text; the validator, owned by the field, judges only later
  // edits.
  e->setMaxLength(length);
  if (allowed) e->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), e));
  return e;
}

void upozori_na_godinu(workspace& ws, startup_ui& ui, const QLineEdit* datum,
                       const QFocusEvent* left) {
  const auto reason = left->reason();
  if (!datum->window()->isVisible() || reason == Qt::ActiveWindowFocusReason ||
      reason == Qt::PopupFocusReason)
    return;
  // Text that does not parse as a date ends here without a warning.
  auto d = platform::date::parse(s(datum->text()));
  if (!d) return;
  const std::string w = upozorenje_godine(ws.settings, *d);
  if (!w.empty()) ui.info(w, "knjiženje");
}

}  // namespace app::ui
