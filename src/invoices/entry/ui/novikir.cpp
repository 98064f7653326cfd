/*
 * Ties the shared outgoing form to oknovikir(): ok() passes save_with() the storing step for book
 * `knjiga_`, along with `spremljen_` to receive the record number.
 */
#include "invoices/entry/ui/novikir.h"

namespace invoices::ui {

novikir::novikir(app::workspace& ws, invoices::kir m, int64_t knjiga, int& komizboroibiban,
                 QWidget* parent)
    : obrazac_kir(ws, invoices::unos_kir::prozor::novi, std::move(m),
                  QString::fromUtf8("novi izlazni račun"), komizboroibiban, parent),
      knjiga_(knjiga) {}

void novikir::ok() {
  save_with([this](const invoices::kir& m) { return invoices::oknovikir(ws_, m, knjiga_); },
            spremljen_);
}

}  // namespace invoices::ui
