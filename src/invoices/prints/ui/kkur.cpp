/*
 * Builds the print dialog of the incoming invoices' book, together with the helpers that a book's
 * print dialog is put together from. The constructor binds the controls to the settings and the
 * report period in the workspace, while the two book numbers live in the dialog itself. A print
 * first takes the typed numbers and dates, then gathers the choices, builds the report and hands
 * it over. That order matters, because the choices are read from the stored values and not from
 * the boxes.
 */
#include "invoices/prints/ui/kkur.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/button_row.h"
#include "app/ui/failure.h"
#include "app/ui/qt_text.h"
#include "app/ui/selection_grid.h"
#include "invoices/prints/ispis_knjige.h"
#include "invoices/prints/ispis_stanja.h"
#include "invoices/books/kur_knjiga.h"
#include "invoices/prints/ui/kkurkon.h"

namespace invoices::ui {

using app::ui::q;

QLineEdit* okvir_broja(int64_t value, QWidget* parent) {
  auto* box = new QLineEdit(q(std::to_string(value)), parent);
  // The ten characters include the minus.
  box->setMaxLength(10);
  box->setMaximumWidth(110);
  // The pattern also lets through an empty text and a lone minus, which come up while a number is
  // being typed, so broj_u_okviru has to check the text again. The box is the validator's parent
  // and deletes it.
  box->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]*"), box));
  return box;
}

std::optional<int64_t> broj_u_okviru(const QLineEdit* box) {
  const std::string t = box->text().trimmed().toStdString();
  if (t.empty()) return 0;
  try {
    size_t used = 0;
    const long long n = std::stoll(t, &used);
    // std::stoll stops at the first character it can't use: "12a" gives 12 with 2 of 3 characters
    // used and is refused here. A lone "-" or a number too large for the type makes it throw,
    // which ends as nullopt too.
    if (used != t.size()) return std::nullopt;
    return n;
  } catch (...) {
    return std::nullopt;
  }
}

QWidget* stranica_od_do(QWidget* page, QWidget* od, QWidget* do_, QWidget* dodatak) {
  auto* form = new QHBoxLayout(page);
  form->addWidget(new QLabel("od:", page));
  form->addWidget(od);
  form->addWidget(new QLabel("do:", page));
  form->addWidget(do_);
  if (dodatak) form->addWidget(dodatak);
  form->addStretch(1);
  return page;
}

bool uzmi_brojeve(QTabWidget* pages, app::startup_ui& messages, QLineEdit* od_box,
                  QLineEdit* do_box, int64_t& od, int64_t& do_) {
  // `od` is stored before the second box is read, so a bad "do:" returns false with the first
  // number already taken.
  for (QLineEdit* box : {od_box, do_box}) {
    auto n = broj_u_okviru(box);
    if (!n) {
      // The page comes forward before the message and the focus is set after it, so the user
      // returns to the wrong number in view. Index 0 relies on the numbers being the first page.
      pages->setCurrentIndex(0);
      messages.stop("Neispravan broj.", "");
      box->setFocus();
      return false;
    }
    (box == od_box ? od : do_) = *n;
  }
  return true;
}

void napuni_partnere(QComboBox* box, app::workspace& ws, app::startup_ui& messages,
                     const char* alias, const platform::decimal& poredak, const char* svi) {
  // The order is a decimal setting: its fraction is cut, so 2.7 asks for order 2, and a value that
  // doesn't convert falls back to 1.
  auto entries = popis_partnera(ws, alias, poredak.truncated(0).to_int64().value_or(1), svi);
  // Cleared before the result is checked, so a failed query leaves the box empty rather than with
  // the entries of the former order.
  box->clear();
  if (!entries) {
    app::ui::show_failure(ws, messages, entries.error());
    return;
  }
  // Stays 0, the first entry, when no text matches `korskom`; of equal texts the last one wins.
  // count() before addItem is the index the entry is about to get.
  int current = 0;
  for (const app::pick_row& e : *entries) {
    if (e.text == ws.settings.korskom) current = box->count();
    box->addItem(q(e.text));
  }
  box->setCurrentIndex(current);
}

partner_i_poredak dodaj_partnera_i_poredak(QWidget* dialog, QBoxLayout* into, const QString& naslov,
                                           const QString& po_sifri, const QString& po_abecedi,
                                           platform::decimal& slaganje,
                                           const std::vector<std::string>& poretci) {
  // The partner box is returned empty, for napuni_partnere to fill, and the order box has its
  // entries but not yet the stored order, which postavi_poredak selects.
  partner_i_poredak out;
  auto* form = new QFormLayout;
  out.partner = new QComboBox(dialog);
  out.partner->setMinimumWidth(380);
  form->addRow(naslov, out.partner);
  into->addLayout(form);
  out.slaganje = app::ui::option_group(dialog, into, "", {po_sifri, po_abecedi}, slaganje, 2);
  auto* order = new QFormLayout;
  out.redoslijed = new QComboBox(dialog);
  for (const std::string& o : poretci) out.redoslijed->addItem(q(o));
  order->addRow("redoslijed ispisa:", out.redoslijed);
  into->addLayout(order);
  return out;
}

QBoxLayout* red_ispisa(QWidget* dialog, std::vector<QPushButton*>& buttons,
                       const std::vector<std::pair<const char*, std::function<void()>>>& ispisi) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (const auto& [caption, run] : ispisi)
    app::ui::add_button(dialog, row, buttons, QString::fromUtf8(caption), run);
  return row;
}

void postavi_poredak(QComboBox* box, const platform::decimal& poredak) {
  const int64_t p = poredak.truncated(0).to_int64().value_or(1);
  // The setting counts from 1 and the box from 0: with four entries, 4 selects index 3, while 0 or
  // 5 gives -1, which leaves nothing selected.
  box->setCurrentIndex(p >= 1 && p <= box->count() ? static_cast<int>(p) - 1 : -1);
}

void svijetle_stranice(QWidget* window, QTabWidget* pages, const platform::decimal& boja2) {
  app::ui::set_background(window, boja2);
  QPalette light = pages->palette();
  // A role set on the pages themselves holds against a palette inherited from the window, so this
  // is done once and kkur::event sets just the background again.
  light.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
  pages->setPalette(light);
}

kkur::kkur(app::workspace& ws, brojevi_ispisa brojevi, app::startup_ui& messages,
           app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent, QString::fromUtf8("ULAZNI RAČUNI")),
      brojevi_(brojevi) {
  settings::record& s = ws_.settings;
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  // The tab signal is connected near the end, because addTab already makes the first page current,
  // and page_chosen needs the paid-state group and the date boxes to exist.
  pages_ = new QTabWidget(this);
  pages_->addTab(numbers_page(), "BROJEVI");
  pages_->addTab(dates_page(), "DATUMI");
  pages_->addTab(due_page(), "VALUTA");
  left->addWidget(pages_);
  stanje_ = app::ui::option_group(
      this, left, "",
      {QString::fromUtf8("samo neplaćeni računi"), QString::fromUtf8("samo plaćeni računi"),
       QString::fromUtf8("svi računi")},
      s.kornepl123, 1);

  const partner_i_poredak p = dodaj_partnera_i_poredak(
      this, left, QString::fromUtf8("dobavljač:"), QString::fromUtf8("složi dobavljače po šifri"),
      QString::fromUtf8("složi dobavljače po abecedi"), s.korporkkur, arporkur());
  dobavljac_ = p.partner;
  slaganje_ = p.slaganje;
  redoslijed_ = p.redoslijed;
  left->addStretch(1);
  top->addLayout(left);
  jedinice_ = new app::ui::selection_panel(ws_.iis, "JEDINICE:", "jedinica", this);
  top->addWidget(jedinice_, 1);
  body()->addLayout(top, 1);
  add_rules();
  add_viewers(s.korpr_kkur);

  body()->addLayout(red_ispisa(this, buttons_,
                               {
                                   {"ispis knjige", [this] { (void)ispis_knjige(); }},
                                   {"ispis sa stanjem", [this] { (void)ispis_sa_stanjem(); }},
                                   {"ispis kontiranja", [this] { (void)ispis_kontiranja(); }},
                               }));
  // F10 and Enter after the last field print the book itself.
  set_ok(buttons_.front());

  fill_suppliers();
  // `activated` comes from the user's choice alone, so refilling the box in fill_suppliers doesn't
  // overwrite `korskom`; a signal for every index change would.
  connect(dobavljac_, qOverload<int>(&QComboBox::activated), this,
          [this](int i) { ws_.settings.korskom = dobavljac_->itemText(i).toStdString(); });
  // fill_suppliers reads the order from the setting, so the group's binding has to store the click
  // before this runs.
  connect(slaganje_, &QButtonGroup::idClicked, this, [this](int) { fill_suppliers(); });
  postavi_poredak(redoslijed_, s.korporkur);
  // The stored order counts from 1: the third entry, index 2, is stored as 3. postavi_poredak does
  // the reverse.
  connect(redoslijed_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    app::breadcrumb mrvica(ws_, "TEM.combo1.valid.start.");
    // The book window takes the new order when it is active again.
    ws_.settings.korporkur = platform::decimal(i + 1);
    mrvica.ostavi("TEM.combo1.valid.end.");
  });
  connect(pages_, &QTabWidget::currentChanged, this, &kkur::page_chosen);
  pages_->setCurrentIndex(0);
  // The first page is already current, so setCurrentIndex(0) sends no signal and page_chosen has
  // to be called by hand.
  page_chosen(0);
  svijetle_stranice(this, pages_, ws_.boje.boja2);
}

QWidget* kkur::numbers_page() {
  auto* page = new QWidget(this);
  brojod_ = okvir_broja(brojevi_.brojod, page);
  brojdo_ = okvir_broja(brojevi_.brojdo, page);
  return stranica_od_do(page, brojod_, brojdo_);
}

QWidget* kkur::dates_page() {
  auto* page = new QWidget(this);
  datod_ = new app::ui::date_box(ws_.period.datod, page);
  datdo_ = new app::ui::date_box(ws_.period.datdo, page);
  return stranica_od_do(page, datod_, datdo_);
}

QWidget* kkur::due_page() {
  auto* page = new QWidget(this);
  auto* form = new QHBoxLayout(page);
  // Bound to the same date of the period as the end date of the page "DATUMI": one stored value
  // stands behind both boxes.
  valuta_ = new app::ui::date_box(ws_.period.datdo, page);
  form->addWidget(
      new QLabel(QString::fromUtf8("nezatvoreni računi kojima je rok plaćanja do:"), page));
  form->addWidget(valuta_);
  form->addStretch(1);
  return page;
}

void kkur::page_chosen(int index) {
  // Stored as 1 for "BROJEVI", 2 for "DATUMI" and 3 for "VALUTA".
  ws_.settings.korpobrdat = platform::decimal(index + 1);
  // "VALUTA" takes the open invoices whatever the group says.
  for (QAbstractButton* b : stanje_->buttons()) b->setEnabled(index != 2);
  // The two boxes of the period's end show one date.
  datdo_->show_date();
  valuta_->show_date();
}

void kkur::fill_suppliers() {
  napuni_partnere(dobavljac_, ws_, messages_, "kur", ws_.settings.korporkkur, "svi dobavljači");
}

bool kkur::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    app::ui::set_background(this, ws_.boje.boja2);
    // Stores the page again, so a `korpobrdat` set by another window in the meantime gives way to
    // the page shown here, and shows the end date anew.
    page_chosen(pages_->currentIndex());
  }
  return app::ui::print_dialog::event(e);
}

QPushButton* kkur::gumb(const QString& caption) const {
  return app::ui::button_of(buttons_, caption);
}

// The numbers are the ones last taken from the boxes, not the text being typed, so a print calls
// take_boxes first.
izbor_ispisa kkur::izbor() const { return izbor_iz(ws_, brojevi_.brojod, brojevi_.brojdo); }

bool kkur::take_boxes() {
  if (!uzmi_brojeve(pages_, messages_, brojod_, brojdo_, brojevi_.brojod, brojevi_.brojdo))
    return false;
  // The boxes are taken whatever page is in front, so a bad date on a hidden page stops the print
  // too and brings its page forward.
  for (app::ui::date_box* box : {datod_, datdo_, valuta_}) {
    if (!box->take()) {
      pages_->setCurrentIndex(box == valuta_ ? 2 : 1);
      messages_.stop("Neispravan datum.", "");
      box->setFocus();
      return false;
    }
  }
  return true;
}

// `report` is a function and not a finished result, so that it runs after take_boxes has stored
// the typed values. The units' selection is reset after a failed report as well, but not when a
// box was refused.
bool kkur::print(const std::function<platform::result<std::string>()>& report) {
  if (!take_boxes()) return false;
  const bool written = hand_over(report(), ws_.settings.korpr_kkur);
  // The selection goes back to its first row after a print.
  if (jedinice_->model()->rowCount() > 0)
    jedinice_->grid()->setCurrentIndex(jedinice_->model()->index(0, 0));
  return written;
}

bool kkur::ispis_knjige() {
  // The qualified name is needed: inside the class the plain one would find this method.
  return print([this] { return invoices::ispis_knjige(ws_, izbor()); });
}

bool kkur::ispis_sa_stanjem() {
  return print([this] { return invoices::ispis_sa_stanjem(ws_, izbor()); });
}

bool kkur::ispis_kontiranja() {
  // Doesn't go through print(), as the choices are copied into the second window when it opens.
  // exec() blocks until that window closes, and napisano() then tells whether it wrote the page.
  if (!take_boxes()) return false;
  kkurkon dialog(ws_, izbor(), messages_, viewer_, this);
  dialog.exec();
  return dialog.napisano();
}

}  // namespace invoices::ui
