/*
 * Small helpers for the entry windows, each working only on what it is handed. They bind a key,
 * place a window, sort focus reasons, give the character pattern of a box and tell the outcome of
 * a save.
 */
#include "invoices/ui/unos.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include "app/ui/keys.h"
#include "data/mirror.h"
#include "ledger/ui/support.h"

namespace invoices::ui {

void ef10(QWidget* window, QPushButton* ok) {
  // The key binding may outlive the button; the QPointer turns null when the button is destroyed,
  // and F10 then does nothing.
  QPointer<QPushButton> button(ok);
  app::ui::bind_keys(window, {{Qt::Key_F10, [button] {
                                 if (!button || !button->isEnabled()) return;
                                 button->setFocus(Qt::OtherFocusReason);
                                 button->click();
                               }}});
}

void uz_desni_rub(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // `QRect::right()` is the last column inside the area, hence the + 1: with columns 0 to 1919 and
  // a frame 400 wide, x is 1520. A window wider than the area starts at its left edge.
  window->move(std::max(area.left(), area.right() - window->frameGeometry().width() + 1),
               std::max(area.top(), window->y()));
}

bool fokus_prozora(Qt::FocusReason r) {
  return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason ||
         r == Qt::MenuBarFocusReason;
}

const char* dopusteni_znakovi(invoices::oblik o) {
  using invoices::oblik;
  switch (o) {
    case oblik::broj:
      return "[0-9]*";
    case oblik::iznos:
      return "-?[0-9.,]*";
    case oblik::postotak:
    case oblik::tecaj:
      return "[0-9.,]*";
    case oblik::datum:
      return "[0-9. ]*";
    default:
      return nullptr;
  }
}

bool javi_ishod(app::workspace& ws, app::startup_ui& messages,
                const platform::result<invoices::ishod_spremanja>& out, const char* alias) {
  if (!out) {
    ledger::ui::show_failure(ws, messages, out.error());
    return false;
  }
  // Messages are told even when the window is to stay open.
  for (const auto& p : out->poruke) {
    if (p.stop)
      messages.stop(p.tekst, p.naslov);
    else
      messages.info(p.tekst, p.naslov);
  }
  if (data::mirrored_table* m = ws.tables.mirrored(alias))
    ledger::ui::show_all(messages, {}, m->take_messages());
  return out->zatvori;
}

}  // namespace invoices::ui
