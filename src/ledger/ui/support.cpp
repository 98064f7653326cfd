#include "ledger/ui/support.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "app/ui/dialog.h"
#include "ledger/novi.h"
#include "ledger/tem.h"
#include "ledger/upis.h"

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

QBoxLayout* red_oznacivanja(QDialog* dialog, std::vector<QPushButton*>& buttons,
                            const QString& odznaci, std::function<void(bool)> oznaci,
                            std::function<void()> ispis, std::function<void()> upisi,
                            QPushButton*& upisi_gumb) {
  auto* row = new QHBoxLayout;
  add_button(dialog, row, buttons, QString::fromUtf8("označi sve"), [oznaci] { oznaci(true); });
  add_button(dialog, row, buttons, odznaci, [oznaci] { oznaci(false); });
  add_button(dialog, row, buttons, "ispis", std::move(ispis));
  row->addStretch(1);
  upisi_gumb = add_button(dialog, row, buttons, QString::fromUtf8("upiši"), std::move(upisi));
  add_button(dialog, row, buttons, "X", [dialog] { dialog->reject(); });
  return row;
}

QPushButton* button_of(const std::vector<QPushButton*>& buttons, const QString& caption) {
  for (QPushButton* b : buttons)
    if (b->text() == caption) return b;
  return nullptr;
}

QLineEdit* polje(QWidget* parent, const std::string& text, int length, const char* allowed) {
  auto* e = new QLineEdit(q(text), parent);
  e->setMaxLength(length);
  if (allowed) e->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), e));
  return e;
}

void upozori_na_godinu(app::workspace& ws, app::startup_ui& ui, const QLineEdit* datum,
                       const QFocusEvent* left) {
  const auto reason = left->reason();
  if (!datum->window()->isVisible() || reason == Qt::ActiveWindowFocusReason ||
      reason == Qt::PopupFocusReason)
    return;
  auto d = datum_upisa(s(datum->text()));
  if (!d) return;
  const std::string w = upozorenje_godine(ws.settings, *d);
  if (!w.empty()) ui.info(w, "knjiženje");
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
