/*
 * Fits the register window it derives from to contracts: the buttons and F3 call the inherited
 * actions, while two callbacks supply what differs, the edit dialog and the print.
 */
#include "invoices/contracts/ui/ugo.h"

#include <QHBoxLayout>

#include "app/ui/keys.h"
#include "app/ui/messages.h"
#include "app/ui/print_dialog.h"
#include "invoices/contracts/ui/ktemugo.h"
#include "invoices/contracts/ui/novitemugo.h"

namespace invoices::ui {

ugo::ugo(app::workspace& ws, QWidget* parent) : prozor_registra(ws, vrsta_ugovora::ugovor, parent) {
  QHBoxLayout* row = button_row();
  add(row, "novi", [this] { novi(); });
  add(row, "promjeni", [this] { promjeni(); });
  add(row, QString::fromUtf8("briši"), [this] { brisi(); });
  add(row, QString::fromUtf8("piši"), [this] { pisi(); });
  row->addStretch(1);
  dijalog = [this](zapis_ugovora& z, bool novi) {
    novitemugo d(ws_, v_, z, !novi, this);
    d.exec();
    // The record is taken back however the dialog closed, since the result of exec is not looked
    // at.
    z = d.zapis();
  };
  ispis = [this] { otvori_ktemugo(this, ws_); };
  // The keys act while the window is the active one.
  app::ui::bind_keys(this, {{QKeySequence(Qt::Key_F3), [this] { isci(); }}});
}

}  // namespace invoices::ui
