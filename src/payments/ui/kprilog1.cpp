/*
 * Binds the order category and the viewer choice to the settings, then on its button writes the
 * cover sheet and passes the result to the base dialog's hand_over.
 */
#include "payments/ui/kprilog1.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "payments/prilog1.h"

namespace payments::ui {

kprilog1::kprilog1(app::workspace& ws, std::string tip, bool samo_oznaceni,
                   app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent),
      tip_(std::move(tip)),
      samo_oznaceni_(samo_oznaceni) {
  vrsta_ = app::ui::option_group(
      this, body(), "",
      {QString::fromUtf8("plaća"), QString::fromUtf8("jubilarne, smjenski i slično"),
       QString::fromUtf8("tekući izdaci")},
      ws_.settings.korprilog1, 1);
  add_viewers(ws_.settings.korpr_kprilog1);
  QPushButton* button = add_print(QString::fromUtf8("piši"));
  connect(button, &QPushButton::clicked, this, [this] { (void)ispis(); });
}

// The category is not an argument here; the option group is bound to `korprilog1` in the settings
// that `ws_` carries.
bool kprilog1::ispis() { return hand_over(ispis_priloga1(ws_, tip_, samo_oznaceni_)); }

}  // namespace payments::ui
