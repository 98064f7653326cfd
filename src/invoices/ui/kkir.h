// The print dialog of the book of outgoing invoices, captioned "IZLAZNI
// RAČUNI": which invoices of the book shown (the pages "po broju", "po
// datumu fakture" and "po datumu plaćanja", each with "bez napomene"),
// "samo nezatvoreni računi", the customer, the order of the book, the
// table rules and the viewer; then "ispis knjige", "ispis sa stanjem",
// "ispis kontiranja" (ispis_kir.h) or "usporedi sa prošlom godinom"
// (usporedba.h). "datoteka" opens the invoicing file's window (kugo2.h).
//
// Every control is bound to a setting or to the report period, so the
// choices outlive the dialog; the book numbers are the range `brojod`,
// `brojdo` the book window holds and its "piši" set. A print leaves the dialog open
// for another; Esc and the close box end it. A new order is put on the
// book window at once.
#pragma once

#include <functional>

#include <QString>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/print_dialog.h"
#include "invoices/books/ispis.h"
#include "invoices/prints/ispis_kir.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace app::ui {
class date_box;
}  // namespace app::ui

namespace invoices::ui {

class kkir : public app::ui::print_dialog {
  Q_OBJECT

 public:
  // "od:" and "do:" show and set `raspon`; `poredaj` puts order 1 to 6 on
  // the book window (may be empty); `raspon`, `messages` and `viewer` must
  // outlive the dialog.
  kkir(app::workspace& ws, brojevi_ispisa& raspon, app::startup_ui& messages, app::opener& viewer,
       std::function<void(int64_t)> poredaj = {}, QWidget* parent = nullptr);

  // The prints; true when the page was written and handed on.
  bool ispis_knjige();
  bool ispis_sa_stanjem();
  bool ispis_kontiranja();
  bool usporedi();

  // The controls, for tests.
  QTabWidget* stranice() const { return pages_; }
  QLineEdit* brojod() const { return brojod_; }
  QLineEdit* brojdo() const { return brojdo_; }
  QCheckBox* nezatvoreni() const { return nepl_; }
  QComboBox* kupac() const { return kupac_; }
  QButtonGroup* slaganje() const { return slaganje_; }
  QComboBox* redoslijed() const { return redoslijed_; }
  QPushButton* gumb(const QString& caption) const;

 private:
  QWidget* numbers_page();
  QWidget* dates_page(app::ui::date_box*& od, app::ui::date_box*& do_);
  QCheckBox* napomena_tick(QWidget* page);
  void page_chosen(int index);
  void fill_customers();
  // Takes what the boxes hold; false, with the message shown and the box in
  // focus, when one is not a date or a number.
  bool take_boxes();
  bool print(const std::function<platform::result<std::string>()>& report);

  brojevi_ispisa& raspon_;
  std::function<void(int64_t)> poredaj_;
  QTabWidget* pages_ = nullptr;
  QLineEdit* brojod_ = nullptr;
  QLineEdit* brojdo_ = nullptr;
  app::ui::date_box* datod_ = nullptr;   // "po datumu fakture"
  app::ui::date_box* datdo_ = nullptr;
  app::ui::date_box* placod_ = nullptr;  // "po datumu plaćanja", the same dates
  app::ui::date_box* placdo_ = nullptr;
  std::vector<QCheckBox*> napomena_;     // "bez napomene" of each page
  QCheckBox* nepl_ = nullptr;
  QComboBox* kupac_ = nullptr;
  QButtonGroup* slaganje_ = nullptr;
  QComboBox* redoslijed_ = nullptr;
  std::vector<QPushButton*> buttons_;
  int shown_ = 0;  // the page in front
};

}  // namespace invoices::ui
