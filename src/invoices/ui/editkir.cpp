/*
 * Edits an existing outgoing invoice on the shared entry form, adding four buttons that move it to
 * another book. The choice changes the working copy only; ok stores it and keeps the record number
 * the save returns, which the caller then reads.
 */
#include "invoices/ui/editkir.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "invoices/ui/unos.h"

namespace invoices::ui {

using invoices::vrsta_kir;

editkir::editkir(app::workspace& ws, invoices::kir m, uint32_t recno, int64_t knjiga,
                 QWidget* parent)
    : obrazac_kir(ws, invoices::unos_kir::prozor::izmjena, std::move(m),
                  QString::fromUtf8("izmjena izlaznog računa"), parent),
      recno_(recno),
      knjiga_(knjiga) {
  // The invoice number is shown but cannot be typed or reached with the Tab key here.
  if (QLineEdit* number = box({vrsta_kir::brojkir, 0})) {
    number->setReadOnly(true);
    number->setFocusPolicy(Qt::NoFocus);
  }
  QHBoxLayout* row = button_row();
  int at = 0;
  row->insertWidget(at++, new QLabel("knjiga:", this));
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(QString::number(i + 1), this);
    b->setAutoDefault(false);
    b->setFixedWidth(32);
    connect(b, &QPushButton::clicked, this, [this, i] { izaberi_knjigu(i + 1); });
    books_[static_cast<size_t>(i)] = b;
    row->insertWidget(at++, b);
  }
  row->insertSpacing(at, 16);
  // Comes after the loop, since colour works on the buttons in books_.
  colour();
}

QPushButton* editkir::book_button(int64_t vrstakir) const {
  if (vrstakir < 1 || vrstakir > 4) return nullptr;
  return books_[static_cast<size_t>(vrstakir - 1)];
}

void editkir::izaberi_knjigu(int64_t vrstakir) {
  unos().postavi_knjigu(vrstakir);
  colour();
}

void editkir::colour() {
  obrazac_kir::colour();
  oboji_knjige(books_, unos().radna().vrstakir);
}

void editkir::ok() {
  // Text still in an open editor must reach the working copy before it is saved. If the save
  // fails, the window stays open with everything typed.
  finish_typing();
  auto out = invoices::okeditkir(ws_, unos().radna(), knjiga_);
  if (!tell(out)) return;
  recno_ = out->recno;
  accept();
}

}  // namespace invoices::ui
