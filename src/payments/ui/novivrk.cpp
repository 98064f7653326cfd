/*
 * Edits a new batch in place through boxes bound to the caller's object, and accepts only once
 * both dates have been taken from their boxes.
 */
#include "payments/ui/novivrk.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"

namespace payments::ui {

novivrk::novivrk(nova_serija& m, QWidget* parent) : app::ui::dialog(parent), m_(m) {
  setWindowTitle("virmani");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* datum = new app::ui::date_box(m_.datum, this);
  auto* datumv = new app::ui::date_box(m_.datumv, this);
  // Both dates get the same display, wheel behaviour and width.
  for (auto* d : {datum, datumv}) {
    d->show_date();
    app::ui::wheel_moves_day(d);
    d->setMaximumWidth(d->fontMetrics().horizontalAdvance("00.00.00000") + 16);
  }
  datum_ = datum;
  datumv_ = datumv;
  opis_ = new app::ui::text_box(m_.opis, 80, this);
  opis_->setMinimumWidth(opis_->fontMetrics().horizontalAdvance(QString(40, 'x')));
  form->addRow("datum:", datum_);
  form->addRow("opis:", opis_);
  form->addRow("valuta:", datumv_);
  layout->addLayout(form);
  QPushButton* ok_button = app::ui::add_ok_row(this, layout);
  connect(ok_button, &QPushButton::clicked, this, [this] { ok(); });
  datum_->setFocus();
}

void novivrk::ok() {
  // The casts hold because the constructor stores nothing but date boxes in these two fields; the
  // header knows them only as line edits.
  auto* d = static_cast<app::ui::date_box*>(datum_);
  auto* v = static_cast<app::ui::date_box*>(datumv_);
  // A null result means both dates were taken; otherwise the returned box is selected for
  // retyping.
  if (app::ui::date_box* wrong = app::ui::take_dates({d, v})) {
    wrong->setFocus();
    wrong->selectAll();
    return;
  }
  accept();
}

}  // namespace payments::ui
