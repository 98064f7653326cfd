/*
 * Shows the hits as a list and lets the user choose one; the button, a double click and activating
 * a row all go through ok(). The caller reads i() after exec() returned Accepted.
 */
#include "registers/ui/trazi2.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/qt_text.h"
#include "registers/ui/support.h"

using app::ui::q;

namespace registers::ui {

trazi2::trazi2(const std::vector<std::string>& redovi, int i, QWidget* parent)
    : app::ui::dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle("izbor");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  // The hits begin with the number padded to its ten characters: a fixed
  // font keeps the names in one column.
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  for (const auto& r : redovi) list_->addItem(q(r));
  // An `i` out of range sets no row here.
  if (i >= 1 && i <= list_->count()) list_->setCurrentRow(i - 1);
  list_->setMinimumWidth(520);
  layout->addWidget(list_, 1);
  connect(add_ok_row(this, layout, "OK"), &QPushButton::clicked, this, &trazi2::ok);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { ok(); });
  connect(list_, &QListWidget::itemActivated, this, [this] { ok(); });
  to_right_edge(this);
}

// currentRow() is -1 without a current row, which gives 0; the first row gives 1.
int trazi2::i() const { return list_->currentRow() + 1; }

// Without a current row the dialog stays open.
void trazi2::ok() {
  if (i() >= 1) accept();
}

}  // namespace registers::ui
