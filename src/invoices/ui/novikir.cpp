/*
 * Stores a new outgoing invoice in the book `knjiga_`; the window closes, with the record number
 * in `spremljen_`, only when `tell` returns true.
 */
#include "invoices/ui/novikir.h"

namespace invoices::ui {

novikir::novikir(app::workspace& ws, invoices::kir m, int64_t knjiga, QWidget* parent)
    : obrazac_kir(ws, invoices::unos_kir::prozor::novi, std::move(m),
                  QString::fromUtf8("novi izlazni račun"), parent),
      knjiga_(knjiga) {}

void novikir::ok() {
  finish_typing();
  auto out = invoices::oknovikir(ws_, unos().radna(), knjiga_);
  if (!tell(out)) return;
  spremljen_ = out->recno;
  accept();
}

}  // namespace invoices::ui
