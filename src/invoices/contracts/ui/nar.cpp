/*
 * Sets up the orders window on top of the shared register window: buttons and keys call its
 * operations, and these reach the other windows through the functions `dijalog`, `ispis` and
 * `stavke`, which can be replaced.
 */
#include "invoices/contracts/ui/nar.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "app/activity_log.h"
#include "app/ui/keys.h"
#include "invoices/contracts/ui/ktemugo.h"
#include "invoices/contracts/ui/novitemugo.h"
#include "invoices/contracts/ui/prometprimka.h"

namespace invoices::ui {

nar::nar(app::workspace& ws, QWidget* parent)
    : prozor_registra(ws, vrsta_ugovora::narudzbenica, parent) {
  QHBoxLayout* row = button_row();
  add(row, "novi", [this] { novi(); });
  add(row, "promjeni", [this] { promjeni(); });
  add(row, QString::fromUtf8("briši"), [this] { brisi(); });
  add(row, "otvori", [this] { otvori(); });
  add(row, QString::fromUtf8("piši"), [this] { pisi(); });
  row->addStretch(1);
  QPushButton* x = add(row, "X", [this] { reject(); });
  x->setToolTip("Kraj");
  dijalog = [this](zapis_ugovora& z, bool novi) {
    novitemugo d(ws_, v_, z, !novi, this);
    d.exec();
    // The dialog edits its own copy, so the record is fetched back after it closes, however it was
    // closed.
    z = d.zapis();
  };
  ispis = [this] { otvori_ktemnar(this, ws_); };
  stavke = [this](otvorena_narudzba& o) {
    prometprimka w(ws_, o, this);
    w.exec();
  };
  // The keys act while the window is the active one.
  app::ui::bind_keys(this, {{QKeySequence(Qt::Key_F3), [this] { isci(); }},
                            {QKeySequence(Qt::Key_F7), [this] { brisi(); }}});
}

void nar::otvori() {
  const uint32_t recno = tekuci();
  // Record number 0 means that no order is current.
  if (!recno) return;
  app::breadcrumb mrvica(ws_, "NAR.otvori.");
  auto o = otvori_narudzbu(ws_, recno);
  if (!o) return failed(o.error());
  m_ = o->z;
  stavke(*o);
  // Loaded again only after the lines window has closed, since it can change the order's header
  // texts.
  reload(recno);
}

}  // namespace invoices::ui
