/*
 * Ties the shared incoming form to spremi_novi_kur(): ok() passes save_with() the storing step and
 * `spremljen_` for the record number.
 */
#include "invoices/entry/ui/novikur.h"

#include "invoices/entry/spremi_kur.h"

namespace invoices::ui {

novikur::novikur(app::workspace& ws, invoices::kur m, int64_t knjiga,
                 invoices::zapamcene_napomene& napomene, int& komizboroibiban, QWidget* parent)
    : obrazac_kur(ws, invoices::unos_kur::prozor::novi, std::move(m),
                  QString::fromUtf8("novi ulazni račun"), komizboroibiban, parent),
      knjiga_(knjiga),
      napomene_(napomene) {}

void novikur::ok() {
  save_with(
      [this](const invoices::kur& m) {
        // `napomene_` is a reference, so notes changed here are changed for the window's opener
        // too.
        return invoices::spremi_novi_kur(ws_, m, knjiga_, napomene_);
      },
      spremljen_);
}

}  // namespace invoices::ui
