#include "registers/ui/trazikpl.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace registers::ui {

trazikpl::trazikpl(app::workspace& ws, pojmovi& zadnji, app::startup_ui& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ws_(ws),
      zadnji_(zadnji),
      messages_(messages) {
  setWindowTitle(QString::fromUtf8("upišite što želite pronaći"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  trazi01_ = new QLineEdit(q(zadnji_.trazi01), this);
  trazi02_ = new QLineEdit(q(zadnji_.trazi02), this);
  for (auto* e : {trazi01_, trazi02_}) {
    e->setMaxLength(40);
    e->setMinimumWidth(300);
  }
  form->addRow(QString::fromUtf8("račun:"), trazi01_);
  form->addRow("naziv:", trazi02_);
  layout->addLayout(form);
  auto* row = new QHBoxLayout;
  auto* ok = new QPushButton("OK", this);
  auto* x = new QPushButton("X", this);
  ok->setAutoDefault(false);
  x->setAutoDefault(false);
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(x);
  layout->addLayout(row);
  connect(ok, &QPushButton::clicked, this, &trazikpl::ok);
  connect(x, &QPushButton::clicked, this, &QDialog::reject);
  trazi01_->setFocus();
  to_right_edge(this);
}

void trazikpl::ok() {
  std::string t01 = s(trazi01_->text()), t02 = s(trazi02_->text());
  auto hits = registers::kpl::trazi1(ws_, t01, t02);
  // The terms stay as searched, for the next search of any register.
  zadnji_.trazi01 = t01;
  zadnji_.trazi02 = t02;
  trazi01_->setText(q(t01));
  trazi02_->setText(q(t02));
  if (!hits) {
    show_failure(ws_, messages_, hits.error());
    return;
  }
  if (hits->empty()) {
    messages_.info(registers::kpl::nema_pronadjenih, "");
    return;
  }
  pogoci_ = std::move(*hits);
  accept();
}

}  // namespace registers::ui
