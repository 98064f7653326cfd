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

}  // namespace app::ui
