#include "app/ui/amount_input.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace app::ui {

namespace {

// "1.234,56", "1234,56", "-12", and a point as the decimal mark of a
// number typed without a comma ("1234.56"). The grouping itself and the
// number of decimals are the parser's to judge, with a message.
const QRegularExpression& amount_pattern() {
  static const QRegularExpression p("-?[0-9.]*(,[0-9]*)?");
  return p;
}

class amount_delegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* box = qobject_cast<QLineEdit*>(editor)) take_amounts(box);
    return editor;
  }
};

}  // namespace

QValidator* amount_validator(QObject* parent) {
  return new QRegularExpressionValidator(amount_pattern(), parent);
}

void take_amounts(QLineEdit* box) { box->setValidator(amount_validator(box)); }

void amount_column(QAbstractItemView* view, int column) {
  view->setItemDelegateForColumn(column, new amount_delegate(view));
}

bool is_amount_column(const QAbstractItemView* view, int column) {
  return dynamic_cast<const amount_delegate*>(view->itemDelegateForColumn(column)) != nullptr;
}

int amount_room(const QAbstractItemView* view) {
  return view->fontMetrics().horizontalAdvance("99.999.999,99") + 12;
}

}  // namespace app::ui
