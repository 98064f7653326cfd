#include "registers/ui/kkom.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "registers/kom_ispis.h"
#include "registers/ui/support.h"

namespace registers::ui {

QButtonGroup* option_group(QWidget* parent, QBoxLayout* into, const QString& title,
                           const std::vector<QString>& captions, platform::decimal& setting,
                           int columns) {
  auto* box = new QGroupBox(title, parent);
  auto* grid = new QGridLayout(box);
  auto* group = new QButtonGroup(parent);
  for (size_t i = 0; i < captions.size(); ++i) {
    auto* b = new QRadioButton(captions[i], box);
    group->addButton(b, static_cast<int>(i) + 1);
    grid->addWidget(b, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
  }
  auto v = setting.rounded(0).to_int64();
  if (auto* b = v ? group->button(static_cast<int>(*v)) : nullptr) b->setChecked(true);
  QObject::connect(group, &QButtonGroup::idClicked, parent,
                   [&setting](int id) { setting = platform::decimal(id); });
  into->addWidget(box);
  return group;
}

const std::vector<QString>& rule_captions() {
  static const std::vector<QString> c = {QString::fromUtf8("mreža"), "vodoravne crte",
                                         "okomite crte", "bez crta", "stisnuto"};
  return c;
}

const std::vector<QString>& viewer_captions() {
  static const std::vector<QString> c = {"default browser", "word", "excel", "k-meleon", "firefox"};
  return c;
}

QPushButton* foot_buttons(QDialog* d, QBoxLayout* into, const QString& first) {
  auto* row = new QHBoxLayout;
  auto* go = new QPushButton(first, d);
  auto* x = new QPushButton("X", d);
  go->setAutoDefault(false);
  x->setAutoDefault(false);
  row->addStretch(1);
  row->addWidget(go);
  row->addWidget(x);
  into->addLayout(row);
  QObject::connect(x, &QPushButton::clicked, d, &QDialog::reject);
  return go;
}

kkom::kkom(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ws_(ws),
      messages_(messages),
      viewer_(viewer) {
  setWindowTitle("ispis");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  settings::record& st = ws_.settings;
  crte_ = option_group(this, layout, "", rule_captions(), st.korcrte, 5);
  izlaz_ = option_group(this, layout, "", viewer_captions(), st.korpr_kkom, 5);
  samo_ = option_group(this, layout, "", {"svi", "samo koji imaju saldo", "samo koji imaju promet"},
                       st.korkomsamo, 3);
  QPushButton* go = foot_buttons(this, layout, "Dalje");
  connect(go, &QPushButton::clicked, this, [this] { (void)dalje(); });
}

bool kkom::dalje() {
  auto page = registers::kom::ispis(ws_, registers::kom::opcije_ispisa(ws_));
  if (!page) {
    show_failure(ws_, messages_, page.error());
    return false;
  }
  app::hitivanka(ws_, ws_.settings.korpr_kkom, viewer_);
  return true;
}

}  // namespace registers::ui
