/*
 * Turns the kind names into radio buttons and the checked button back into a kind number. The
 * constructor checks the option for `m_.vrstatem`; `dalje` hands the chosen kind to the ledger
 * logic, keeps the answer in `otprema_` and accepts the dialog.
 */
#include "ledger/ui/novitem1.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/ui/qt_text.h"

using app::ui::q;

namespace ledger::ui {

novitem1::novitem1(app::workspace& ws, nova_temeljnica& m, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), m_(m) {
  setWindowTitle(q(naslov_novitem1(ws_.settings)));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* options = new QGridLayout;
  auto* group = new QButtonGroup(this);
  const auto names = natpisi_vrsta(ws_.settings);
  for (int k = 1; k <= 20; ++k) {
    // A kind with a blank name keeps an empty caption and can still be
    // picked.
    auto* b = new QRadioButton(q(names[static_cast<size_t>(k - 1)]), this);
    group->addButton(b, k);
    // Fills column by column: kind 10 goes to row 9, column 0, and kind 11 to row 0, column 1.
    options->addWidget(b, (k - 1) % 10, (k - 1) / 10);
    opcije_.push_back(b);
  }
  if (m_.vrstatem >= 1 && m_.vrstatem <= 20)
    opcije_[static_cast<size_t>(m_.vrstatem - 1)]->setChecked(true);
  layout->addLayout(options);
  auto* next = new QPushButton("dalje", this);
  next->setDefault(true);
  layout->addWidget(next, 0, Qt::AlignRight);
  connect(next, &QPushButton::clicked, this, &novitem1::dalje);
  set_ok(next);
}

QRadioButton* novitem1::opcija(int k) const {
  return k >= 1 && k <= 20 ? opcije_[static_cast<size_t>(k - 1)] : nullptr;
}

void novitem1::dalje() {
  // With no option checked, the kind already in `m_` goes on unchanged.
  int64_t kind = m_.vrstatem;
  for (size_t i = 0; i < opcije_.size(); ++i)
    if (opcije_[i]->isChecked()) kind = static_cast<int64_t>(i) + 1;
  app::breadcrumb mrvica(ws_, "TEM.novi.2.");
  // Qualified because a plain `dalje` would find this member, which takes no arguments.
  otprema_ = ledger::dalje(ws_, m_, kind);
  accept();
}

}  // namespace ledger::ui
