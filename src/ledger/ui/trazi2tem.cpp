/*
 * Offers several hits as rows of one list and reports back only the number of the row picked. The
 * caller finds the hit by that number in the vector it passed, whose order the rows keep.
 */
#include "ledger/ui/trazi2tem.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/button_row.h"
#include "app/ui/qt_text.h"

using app::ui::q;

namespace ledger::ui {

trazi2tem::trazi2tem(const std::vector<pogodak>& artrazi, int i, QWidget* parent)
    : trazi2tem(tekstovi(artrazi), i, parent) {}

trazi2tem::trazi2tem(const std::vector<std::string>& retci, int i, QWidget* parent)
    : app::ui::dialog(parent) {
  setWindowTitle("izbor");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  // The numbers are right-aligned in ten characters: a fixed font keeps
  // them in a column.
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  for (const auto& t : retci) list_->addItem(q(t));
  // Rows count from 1 outside and from 0 in Qt, so 3 selects row 2; a number out of range selects
  // nothing here.
  if (i >= 1 && i <= list_->count()) list_->setCurrentRow(i - 1);
  layout->addWidget(list_);
  auto* ok = app::ui::ok_x(this, layout);
  auto choose = [this] {
    if (list_->currentRow() >= 0) accept();
  };
  connect(ok, &QPushButton::clicked, this, choose);
  connect(list_, &QListWidget::itemDoubleClicked, this, choose);
  list_->setFocus();
}

// Qt gives -1 when no row is current, which comes out as 0.
int trazi2tem::i() const { return list_->currentRow() + 1; }

}  // namespace ledger::ui
