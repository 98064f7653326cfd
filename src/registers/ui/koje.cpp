#include "registers/ui/koje.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "registers/oje_ispis.h"
#include "registers/ui/kkom.h"
#include "registers/ui/support.h"

namespace registers::ui {

koje::koje(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : QDialog(parent), ws_(ws), messages_(messages), viewer_(viewer) {
  setWindowTitle("ispis");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  crte_ = option_group(this, layout, "", rule_captions(), ws_.settings.korcrte, 5);
  izlaz_ = option_group(this, layout, "", viewer_captions(), ws_.settings.korpr_koje, 5);
  auto* button = new QPushButton(QString::fromUtf8("piši"), this);
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this] { (void)pisi(); });
  layout->addWidget(button, 0, Qt::AlignRight);
}

bool koje::pisi() {
  auto v = ws_.settings.korcrte.rounded(0).to_int64();
  auto page = registers::oje::ispis(ws_, v ? static_cast<int>(*v) : 2);
  if (!page) {
    show_failure(ws_, messages_, page.error());
    return false;
  }
  app::hitivanka(ws_, ws_.settings.korpr_koje, viewer_);
  return true;
}

}  // namespace registers::ui
