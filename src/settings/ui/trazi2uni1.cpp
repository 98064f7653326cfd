/*
 * Builds a modal list from ready display texts and keeps the position of the row the user settles
 * on. The button, a double click and item activation all lead to choose(), which stores the row
 * and closes the dialog; closing it another way leaves the result empty.
 */
#include "settings/ui/trazi2uni1.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace settings::ui {

trazi2uni1::trazi2uni1(const std::vector<std::string>& artrazi, QWidget* parent)
    : app::ui::dialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QString::fromUtf8("izbor"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  // The display texts are laid out in columns by blanks: a fixed font keeps
  // them under their headings.
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  auto* headings = new QLabel(QString::fromUtf8("datum      vrijeme    veličina"), this);
  headings->setFont(fixed);
  layout->addWidget(headings);
  list_ = new QListWidget(this);
  list_->setFont(fixed);
  for (const auto& t : artrazi) list_->addItem(QString::fromStdString(t));
  // Makes the first text current, so confirming at once picks it; an empty list keeps row -1.
  if (list_->count() > 0) list_->setCurrentRow(0);
  layout->addWidget(list_, 1);
  auto* row = new QHBoxLayout;
  ok_ = new QPushButton("OK", this);
  ok_->setAutoDefault(false);
  row->addStretch(1);
  row->addWidget(ok_);
  layout->addLayout(row);
  connect(ok_, &QPushButton::clicked, this, &trazi2uni1::choose);
  connect(list_, &QListWidget::itemDoubleClicked, this, &trazi2uni1::choose);
  connect(list_, &QListWidget::itemActivated, this, &trazi2uni1::choose);
  set_ok(ok_);
  resize(520, 360);
  // Against the right edge of the screen.
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    // Needs the size set by resize() above: with a free area 1040 high, the 360 high window starts
    // 340 below its top.
    QRect r = s->availableGeometry();
    move(r.right() - width(), r.top() + (r.height() - height()) / 2);
  }
  list_->setFocus();
}

void trazi2uni1::choose() {
  const int row = list_->currentRow();
  // With nothing to choose the dialog stays open, so an accepted dialog always carries a row.
  if (row < 0) return;
  izbor_ = static_cast<size_t>(row);
  accept();
}

}  // namespace settings::ui
