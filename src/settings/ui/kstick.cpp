#include "settings/ui/kstick.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/confirm.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "platform/machine.h"

using app::ui::q;

namespace settings::ui {

kstick::kstick(app::workspace& ws, bool natrag, QWidget* parent)
    : app::ui::dialog(parent, natrag ? Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                             : Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ws_(ws),
      natrag_(natrag) {
  setWindowTitle(QString::fromUtf8(natrag ? "UČITAVANJE SA STICKA" : "SNIMANJE NA STICK"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QString::fromUtf8("oznaka sticka:"), this));
  drives_ = new QComboBox(this);
  for (const auto& d : kolikojediski(ws_.settings.korstick)) drives_->addItem(q(d));
  const int at = drives_->findText(q(ws_.settings.korstick));
  if (at >= 0) drives_->setCurrentIndex(at);
  connect(drives_, &QComboBox::currentTextChanged, this,
          [this](const QString& t) { ws_.settings.korstick = t.toStdString(); });
  ws_.settings.korstick = drives_->currentText().toStdString();
  row->addWidget(drives_, 1);
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout;
  go_ = new QPushButton(QString::fromUtf8(natrag ? "Dalje" : "snimi"), this);
  go_->setAutoDefault(true);
  go_->setDefault(true);
  buttons->addWidget(go_);
  connect(go_, &QPushButton::clicked, this, &kstick::pokreni);
  if (natrag) {
    auto* x = new QPushButton("X", this);
    x->setAutoDefault(false);
    connect(x, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(x);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  progress_ = new QLabel(this);
  layout->addWidget(progress_);
  set_ok(go_);
  resize(460, 150);
  drives_->setFocus();
}

kstick::~kstick() = default;

void kstick::pokreni() {
  if (!confirmer_) {
    own_confirmer_ = std::make_unique<app::ui::dialog_confirmer>(this, ws_);
    confirmer_ = own_confirmer_.get();
  }
  if (!messages_) {
    own_messages_ = std::make_unique<app::ui::message_ui>(this);
    messages_ = own_messages_.get();
  }
  stick_veze v;
  v.confirmer = confirmer_;
  v.ui = messages_;
  v.napredak = [this](const std::string& s) {
    progress_->setText(q(s));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  v.status = [this](const std::string& s) {
    progress_->setText(q(s));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  v.poruka = [this](const std::string& text, const std::string& title) {
    messages_->info(text, title);
  };
  std::string home = platform::home_dir();
  v.backup_dir = !backup_dir_.empty() ? backup_dir_
                 : home.empty()       ? platform::join_path(ws_.program_dir(), "backup")
                                      : platform::join_path(home, "backup");
  go_->setEnabled(false);
  last_ = natrag_ ? ucitaj_sa_sticka(ws_, v) : snimi_na_stick(ws_, v);
  go_->setEnabled(true);
  if (!last_.poruka.empty()) messages_->info(last_.poruka, "");
  if (!last_.greske.empty()) {
    // The count and names, then why, for the first few.
    std::string text = zavrsetak(last_) + "\n";
    for (size_t i = 0; i < last_.greske.size() && i < 5; ++i) text += "\n" + last_.greske[i].text;
    messages_->stop(text, "");
  }
}

}  // namespace settings::ui
