/*
 * Lays out one check box per column of the voucher print and writes each toggle straight into its
 * setting, with no separate step to save or cancel.
 */
#include "ledger/ui/stupci_ispisa.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>

#include "ledger/ispis_temeljnice.h"

namespace ledger::ui {

std::vector<QCheckBox*> dodaj_stupce(QWidget* parent, QBoxLayout* into, settings::record& s,
                                     bool s_pozicijom) {
  auto* box = new QGroupBox(parent);
  auto* ticks = new QGridLayout(box);
  std::vector<QCheckBox*> out;
  int i = 0;
  for (const auto& c : stupci_kpromet()) {
    if (!s_pozicijom && c.stupac == stupac_ispisa::pozicija) continue;
    auto* t = new QCheckBox(QString::fromUtf8(c.kvacica), box);
    bool& setting = s.*c.postavka;
    t->setChecked(setting);
    // The connection is made after `setChecked`, so showing the stored value does not write it
    // back.
    QObject::connect(t, &QCheckBox::toggled, parent, [&setting](bool on) { setting = on; });
    ticks->addWidget(t, i / 5, i % 5);
    out.push_back(t);
    // A skipped column does not raise `i`, so no gap appears: the seventh box has `i` = 6 and
    // lands in row 1, column 1.
    ++i;
  }
  into->addWidget(box);
  return out;
}

}  // namespace ledger::ui
