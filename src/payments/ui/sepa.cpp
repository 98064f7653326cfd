#include "payments/ui/sepa.h"

#include <QFileDialog>
#include <QMessageBox>

#include <optional>

#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"

using app::ui::q;

namespace payments::ui {

namespace {

// The file written, or nothing after the message that says why not.
std::optional<sepa_datoteka> napisi(app::workspace& ws, app::startup_ui& poruke,
                                    const sepa_pogled& p, sepa_gumb gumb) {
  auto d = napisi_sepa(ws, p, gumb);
  if (!d) {
    app::ui::show_failure(ws, poruke, d.error());
    return std::nullopt;
  }
  if (!d->poruka.empty()) {
    if (d->poruka == nema_oznacenih)
      poruke.info(d->poruka, "");
    else
      poruke.stop(d->poruka, "");
    return std::nullopt;
  }
  return *d;
}

}  // namespace

QString izaberi_mapu(QWidget* parent) {
  return QFileDialog::getExistingDirectory(
      parent, QString::fromUtf8("odaberite mapu za datoteku"), QString(),
      QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

void datoteka(QWidget* parent, app::workspace& ws, app::startup_ui& poruke, const sepa_pogled& p,
              const izbor_mape& mapa) {
  auto d = napisi(ws, poruke, p, sepa_gumb::datoteka);
  if (!d) return;
  const std::string folder = mapa(parent).toStdString();
  // The chooser hands back a path; the messages of the copy pass by.
  for (const auto& m : kopiraj_sepa(ws, *d, folder))
    app::ui::passing_message(parent, QMessageBox::Information, q(m));
}

void snimanje_na_cd(QWidget* parent, app::workspace& ws, app::startup_ui& poruke,
                    platform::programs& programi, const sepa_pogled& p) {
  // Without a program to burn with, no file is written.
  if (auto st = program_za_cd(ws); !st.ok()) return poruke.stop(st.message(), "");
  auto d = napisi(ws, poruke, p, sepa_gumb::cd);
  if (!d) return;
  const auto st = snimi_na_cd(ws, programi, *d);
  if (st.kind() == platform::error_kind::not_found)
    app::ui::passing_message(parent, QMessageBox::Information, q(st.message()));
  else if (!st.ok())
    poruke.stop(st.message(), "");
}

}  // namespace payments::ui
