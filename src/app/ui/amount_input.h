// Boxes and grid cells that take an amount: they accept while typed only
// what an amount can be (digits, one decimal comma, a leading minus, points
// between thousands), so a letter never gets in. What the box holds is
// still read by the logic's parser, which refuses a text it cannot read
// with the amount message and keeps the old value.
#pragma once

class QAbstractItemView;
class QLineEdit;
class QObject;
class QValidator;

namespace app::ui {

// The validator of an amount box, owned by `parent`.
QValidator* amount_validator(QObject* parent);

// Gives `box` the amount validator.
void take_amounts(QLineEdit* box);

// Makes the editors of column `column` of `view` amount boxes.
void amount_column(QAbstractItemView* view, int column);

// Whether amount_column() made `column` of `view` an amount column.
bool is_amount_column(const QAbstractItemView* view, int column);

// The width an amount in the millions takes in `view`: the least an
// amount column gets when the columns are fitted, so that an amount typed
// later is read whole, not elided.
int amount_room(const QAbstractItemView* view);

}  // namespace app::ui
