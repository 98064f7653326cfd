#include "ledger/ui/pomoc3.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

namespace ledger::ui {

QButtonGroup* grupa_opcija(QWidget* parent, QBoxLayout* into, const QString& title,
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
  auto chosen = setting.rounded(0).to_int64();
  if (auto* b = group->button(chosen ? static_cast<int>(*chosen) : 0)) b->setChecked(true);
  QObject::connect(group, &QButtonGroup::idClicked, parent,
                   [&setting](int id) { setting = platform::decimal(id); });
  into->addWidget(box);
  return group;
}

QCheckBox* kvacica(QWidget* parent, QBoxLayout* into, const QString& caption, bool& setting) {
  auto* box = new QCheckBox(caption, parent);
  box->setChecked(setting);
  QObject::connect(box, &QCheckBox::toggled, parent, [&setting](bool on) { setting = on; });
  into->addWidget(box);
  return box;
}

std::vector<QString> natpisi_crta() {
  return {QString::fromUtf8("mreža"), "vodoravne crte", "okomite crte", "bez crta", "stisnuto"};
}

std::vector<QString> natpisi_preglednika(bool chrome) {
  return {"default browser", "word", "excel", chrome ? "chrome" : "k-meleon", "firefox"};
}

void prikazi_gresku(app::workspace& ws, app::startup_ui& ui, const platform::status& st) {
  if (st.ok()) return;
  if (st.kind() == platform::error_kind::invalid_input ||
      st.kind() == platform::error_kind::locked) {
    ui.stop(st.message(), "");
    return;
  }
  ui.error(ws.report(st));
}

void prikazi_poruke(app::startup_ui& ui, const std::vector<std::string>& poruke) {
  for (const auto& m : poruke) ui.stop(m, "");
}

}  // namespace ledger::ui
