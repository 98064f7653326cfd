#include "invoices/ui/unos.h"

#include <QPointer>
#include <QPushButton>

#include "app/ui/keys.h"

namespace invoices::ui {

void ef10(QWidget* window, QPushButton* ok) {
  QPointer<QPushButton> button(ok);
  app::ui::bind_keys(window, {{Qt::Key_F10, [button] {
                                 if (!button || !button->isEnabled()) return;
                                 button->setFocus(Qt::OtherFocusReason);
                                 button->click();
                               }}});
}

}  // namespace invoices::ui
