/*
 * Builds rows of push buttons whose clicks run a function the caller hands over. The add_button()
 * variants switch off the auto-default a button has inside a dialog, so Enter does not press them,
 * while ok_x() makes "OK" the default. Windows that pass a `buttons` list can later look a button
 * up by its text with button_of().
 */
#include "app/ui/button_row.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "app/ui/dialog.h"

namespace app::ui {

QPushButton* ok_x(QDialog* dialog, QBoxLayout* into) {
  QPushButton* ok = add_ok_row(dialog, into, "OK");
  ok->setDefault(true);
  return ok;
}

QPushButton* add_button(QWidget* parent, QBoxLayout* row, const QString& caption,
                        std::function<void()> run) {
  auto* b = new QPushButton(caption, parent);
  b->setAutoDefault(false);
  // `run` is moved into the connection and lives as long as it does; with `parent` as context,
  // nothing runs once the parent is gone. An empty `run` would throw at the click.
  QObject::connect(b, &QPushButton::clicked, parent, [run = std::move(run)] { run(); });
  row->addWidget(b);
  return b;
}

QPushButton* add_button(QWidget* parent, QBoxLayout* row, std::vector<QPushButton*>& buttons,
                        const QString& caption, std::function<void()> run) {
  QPushButton* b = add_button(parent, row, caption, std::move(run));
  buttons.push_back(b);
  return b;
}

QPushButton* add_button(QWidget* parent, QGridLayout* grid, int columns,
                        std::vector<QPushButton*>& buttons, const QString& caption,
                        std::function<void()> run) {
  auto* b = new QPushButton(caption, parent);
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, parent, [run = std::move(run)] { run(); });
  // The count before adding gives the cell: with four columns and five buttons present, the new
  // one goes to row 1, column 1. `buttons` must therefore hold this grid's buttons only.
  const int n = static_cast<int>(buttons.size());
  grid->addWidget(b, n / columns, n % columns);
  buttons.push_back(b);
  return b;
}

QBoxLayout* red_oznacivanja(QDialog* dialog, std::vector<QPushButton*>& buttons,
                            const QString& odznaci, std::function<void(bool)> oznaci,
                            std::function<void()> ispis, std::function<void()> upisi,
                            QPushButton*& upisi_gumb) {
  // The row has no parent yet; the caller has to add it to a layout.
  auto* row = new QHBoxLayout;
  // Both ticking buttons keep their own copy of `oznaci`, so it is copied here and not moved.
  add_button(dialog, row, buttons, QString::fromUtf8("označi sve"), [oznaci] { oznaci(true); });
  add_button(dialog, row, buttons, odznaci, [oznaci] { oznaci(false); });
  add_button(dialog, row, buttons, "ispis", std::move(ispis));
  row->addStretch(1);
  upisi_gumb = add_button(dialog, row, buttons, QString::fromUtf8("upiši"), std::move(upisi));
  add_button(dialog, row, buttons, "X", [dialog] { dialog->reject(); });
  return row;
}

// The match is exact and the first one wins; a button whose text was changed is found only by its
// new text.
QPushButton* button_of(const std::vector<QPushButton*>& buttons, const QString& caption) {
  for (QPushButton* b : buttons)
    if (b->text() == caption) return b;
  return nullptr;
}

}  // namespace app::ui
