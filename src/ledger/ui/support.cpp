#include "ledger/ui/support.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "app/ui/dialog.h"
#include "ledger/tem.h"

namespace ledger::ui {

void show_failure(app::workspace& ws, app::startup_ui& ui, const platform::status& st) {
  if (st.ok()) return;
  if (st.kind() == platform::error_kind::invalid_input) {
    ui.stop(st.message(), "knjiženje");
    return;
  }
  ui.error(ws.report(st));
}

void show_all(app::startup_ui& ui, const std::vector<std::string>& obavijesti,
              const std::vector<std::string>& poruke) {
  for (const auto& m : obavijesti) ui.info(m, "");
  for (const auto& m : poruke) ui.stop(m, "");
}

QPushButton* ok_x(QDialog* dialog, QBoxLayout* into) {
  QPushButton* ok = app::ui::add_ok_row(dialog, into, "OK");
  ok->setDefault(true);
  return ok;
}

QPushButton* add_button(QWidget* parent, QBoxLayout* row, std::vector<QPushButton*>& buttons,
                        const QString& caption, std::function<void()> run) {
  auto* b = new QPushButton(caption, parent);
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, parent, [run = std::move(run)] { run(); });
  row->addWidget(b);
  buttons.push_back(b);
  return b;
}

std::string unos_stavki_kasnije(const settings::record& s) {
  return std::string("Unos stavki ") + (nalog(s) ? "naloga" : "temeljnice") +
         " dolazi u sljedećoj verziji programa.";
}

std::string ispis_kasnije(const settings::record& s) {
  return std::string("Ispis ") + (nalog(s) ? "naloga" : "temeljnica") +
         " dolazi u sljedećoj verziji programa.";
}

}  // namespace ledger::ui
