/*
 * Shows the bill runs and hands the chosen one back to the window's opener, deleting nothing
 * itself.
 */
#include "invoices/pupils/ui/brisikirsuc.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/button_row.h"
#include "app/ui/qt_text.h"
#include "invoices/pupils/ui/novikirsuc.h"

namespace invoices::ui {

brisikirsuc::brisikirsuc(app::workspace& ws, std::vector<obracun_suc> popis, int& redak,
                         QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), redak_(redak), popis_(std::move(popis)) {
  setWindowTitle(QString::fromUtf8("briši izlazni račun"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  list_ = lista_obracuna(this, redak_, popis_);
  layout->addWidget(list_, 1);
  auto* row = new QHBoxLayout;
  QPushButton* b = app::ui::add_button(this, row, QString::fromUtf8("briši"), [this] { brisi(); });
  row->addStretch(1);
  layout->addLayout(row);
  set_ok(b);
  list_->setFocus();
  resize(620, 480);
}

void brisikirsuc::brisi() {
  // Set even when no row is chosen: currentRow() is then -1, position 0 lies outside the list, and
  // the window closes with `obracun_` empty.
  potvrdjeno_ = true;
  obracun_ = odabrani_obracun(popis_, list_->currentRow() + 1);
  accept();
}

}  // namespace invoices::ui
