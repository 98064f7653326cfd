#include "registers/ui/kpoz.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "registers/poz_ispis.h"
#include "registers/ui/kkom.h"
#include "registers/ui/support.h"

namespace registers::ui {

kpoz::kpoz(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ws_(ws),
      messages_(messages),
      viewer_(viewer) {
  setWindowTitle("ispis");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  settings::record& st = ws_.settings;
  crte_ = option_group(this, layout, "", rule_captions(), st.korcrte, 5);
  std::vector<QString> classes;
  for (char c = '0'; c <= '9'; ++c) classes.push_back(QString(QChar(c)));
  classes.push_back("sve");
  klase_ = option_group(this, layout, "", classes, st.korispklasepoz, 11);
  izlaz_ = option_group(this, layout, "", viewer_captions(), st.korpr_kpoz, 5);
  auto* form = new QFormLayout;
  datdo_ = new QLineEdit(q(ws_.period.datdo.to_string()), this);
  datdo_->setMaximumWidth(110);
  form->addRow("na dan:", datdo_);
  layout->addLayout(form);
  QPushButton* go = foot_buttons(this, layout, "Dalje");
  connect(go, &QPushButton::clicked, this, [this] { (void)dalje(); });
  datdo_->setFocus();
  QTimer::singleShot(0, datdo_, [this] { datdo_->selectAll(); });
}

bool kpoz::dalje() {
  // An empty day asks for every posting.
  const QString typed = datdo_->text().trimmed();
  platform::date day;
  if (!typed.isEmpty()) {
    auto d = platform::date::parse(s(typed));
    if (!d) {
      messages_.stop("Neispravan datum.", "ispis");
      datdo_->setFocus();
      return false;
    }
    day = *d;
  }
  ws_.period.datdo = day;
  auto page = registers::poz::ispis(ws_, registers::poz::opcije_ispisa(ws_));
  if (!page) {
    show_failure(ws_, messages_, page.error());
    return false;
  }
  app::hitivanka(ws_, ws_.settings.korpr_kpoz, viewer_);
  return true;
}

}  // namespace registers::ui
