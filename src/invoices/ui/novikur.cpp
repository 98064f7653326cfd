/*
 * Enters a new incoming invoice: the window opens at the right edge of the screen, and `ok` stores
 * the working invoice, shows the messages that come back and closes only if the outcome says so.
 * `napomene_` refers to the caller's remembered notes, which must therefore outlive the window.
 */
#include "invoices/ui/novikur.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

#include "data/mirror.h"
#include "invoices/spremi_kur.h"
#include "ledger/ui/support.h"

namespace invoices::ui {

novikur::novikur(app::workspace& ws, invoices::kur m, int64_t knjiga,
                 invoices::zapamcene_napomene& napomene, QWidget* parent)
    : obrazac_kur(ws, invoices::unos_kur::prozor::novi, std::move(m),
                  QString::fromUtf8("novi ulazni račun"), parent),
      knjiga_(knjiga),
      napomene_(napomene) {}

void novikur::showEvent(QShowEvent* e) {
  obrazac_kur::showEvent(e);
  if (placed_) return;
  placed_ = true;
  if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // On a screen spanning 0 to 1919 a window 800 wide goes to 1919 - 800 + 1 = 1120. One wider
    // than the screen starts at its left edge.
    move(std::max(area.left(), area.right() - frameGeometry().width() + 1),
         std::max(area.top(), y()));
  }
}

void novikur::ok() {
  finish_typing();
  auto out = invoices::spremi_novi(ws_, unos().radna(), knjiga_, napomene_);
  if (!out) {
    ledger::ui::show_failure(ws_, messages(), out.error());
    return;
  }
  for (const auto& p : out->poruke) {
    if (p.stop)
      messages().stop(p.tekst, p.naslov);
    else
      messages().info(p.tekst, p.naslov);
  }
  // What the shared book of network mode could not take yet.
  if (data::mirrored_table* m = ws_.tables.mirrored("kur"))
    ledger::ui::show_all(messages(), {}, m->take_messages());
  if (!out->zatvori) return;
  spremljen_ = out->recno;
  accept();
}

}  // namespace invoices::ui
