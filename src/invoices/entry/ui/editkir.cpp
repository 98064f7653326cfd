/*
 * Shows a stored outgoing invoice in the shared entry form, with its number read-only and a row of
 * book buttons. A button changes only the working copy; the record moves when ok() saves.
 */
#include "invoices/entry/ui/editkir.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "invoices/entry/ui/unos.h"

namespace invoices::ui {

using invoices::vrsta_kir;

editkir::editkir(app::workspace& ws, invoices::kir m, uint32_t recno, int64_t knjiga,
                 int& komizboroibiban, QWidget* parent)
    : obrazac_kir(ws, invoices::unos_kir::prozor::izmjena, std::move(m),
                  QString::fromUtf8("izmjena izlaznog računa"), komizboroibiban, parent),
      recno_(recno),
      knjiga_(knjiga) {
  if (QLineEdit* number = box({vrsta_kir::brojkir, 0})) {
    number->setReadOnly(true);
    number->setFocusPolicy(Qt::NoFocus);
  }
  books_ = dodaj_knjige(this, button_row(), [this](int64_t k) { izaberi_knjigu(k); });
  // A virtual call made in the base constructor would not reach this override, so it is called
  // here, once books_ is filled.
  colour();
}

QPushButton* editkir::book_button(int64_t vrstakir) const { return gumb_knjige(books_, vrstakir); }

void editkir::izaberi_knjigu(int64_t vrstakir) {
  unos().postavi_knjigu(vrstakir);
  colour();
}

void editkir::colour() {
  obrazac_kir::colour();
  oboji_knjige(books_, unos().radna().vrstakir);
}

void editkir::ok() {
  // knjiga_ stays the book shown, where the record is looked up; the chosen book travels in the
  // working copy.
  save_with([this](const invoices::kir& m) { return invoices::okeditkir(ws_, m, knjiga_); },
            recno_);
}

}  // namespace invoices::ui
