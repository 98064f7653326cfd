/*
 * Builds the print dialog's pages and controls from the settings and the report period, and turns
 * what they hold into a print. Ticks and list choices go into the settings as soon as they change,
 * while typed numbers and dates wait in their boxes. Dates are taken when their page is left;
 * numbers and dates are both taken by `take_boxes` when a print starts. The three book prints
 * share one path: `print` takes the boxes, runs the report on the selection made from the settings
 * and the number range, and gives the result to `hand_over`. The comparison with last year goes to
 * `hand_over` directly.
 */
#include "invoices/ui/kkir.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/button_row.h"
#include "app/ui/qt_text.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/prints/ui/kkur.h"
#include "invoices/bulk/ui/kugo2.h"
#include "invoices/prints/usporedba.h"

namespace invoices::ui {

using app::ui::q;

kkir::kkir(app::workspace& ws, brojevi_ispisa& raspon, app::startup_ui& messages,
           app::opener& viewer, std::function<void(int64_t)> poredaj, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent, QString::fromUtf8("IZLAZNI RAČUNI")),
      raspon_(raspon),
      poredaj_(std::move(poredaj)) {
  settings::record& s = ws_.settings;
  // The order of the pages is fixed: `page_chosen` and `take_boxes` know them by index, 0 for
  // numbers, 1 for invoice dates and 2 for payment dates.
  pages_ = new QTabWidget(this);
  pages_->addTab(numbers_page(), "po broju");
  pages_->addTab(dates_page(datod_, datdo_), "po datumu fakture");
  pages_->addTab(dates_page(placod_, placdo_), QString::fromUtf8("po datumu plaćanja"));
  body()->addWidget(pages_);
  nepl_ = app::ui::tick(this, QString::fromUtf8("samo nezatvoreni računi"), s.kornepl);
  body()->addWidget(nepl_);

  const partner_i_poredak p = dodaj_partnera_i_poredak(
      this, body(), "kupac:", QString::fromUtf8("složi kupce po šifri"),
      QString::fromUtf8("složi kupce po abecedi"), s.korporkkir, arporkir());
  kupac_ = p.partner;
  slaganje_ = p.slaganje;
  redoslijed_ = p.redoslijed;
  add_rules();
  add_viewers(s.korpr_kkir);

  // "ispis knjige" has to stay the first of these, because `set_ok` below takes
  // `buttons_.front()`.
  QBoxLayout* row = red_ispisa(this, buttons_,
                               {
                                   {"ispis knjige", [this] { (void)ispis_knjige(); }},
                                   {"ispis sa stanjem", [this] { (void)ispis_sa_stanjem(); }},
                                   {"ispis kontiranja", [this] { (void)ispis_kontiranja(); }},
                                   {"usporedi sa prošlom godinom", [this] { (void)usporedi(); }},
                               });
  app::ui::add_button(this, row, buttons_, "datoteka", [this] {
    kugo2 w(ws_, this);
    w.exec();
  });
  body()->addLayout(row);
  // F10 and Enter after the last field print the book itself.
  set_ok(buttons_.front());

  fill_customers();
  // `activated` comes only from a choice by the user, so refilling the list in `fill_customers`
  // does not write over `korskom`.
  connect(kupac_, qOverload<int>(&QComboBox::activated), this,
          [this](int i) { ws_.settings.korskom = kupac_->itemText(i).toStdString(); });
  connect(slaganje_, &QButtonGroup::idClicked, this, [this](int) { fill_customers(); });
  postavi_poredak(redoslijed_, s.korporkir);
  connect(redoslijed_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    app::breadcrumb mrvica(ws_, "TEM.combo1.valid.start.");
    // The list counts from 0 and the orders from 1: the third entry gives i = 2, stored and put on
    // the book as order 3.
    ws_.settings.korporkir = platform::decimal(i + 1);
    if (poredaj_) poredaj_(i + 1);
    mrvica.ostavi("TEM.combo1.valid.end.");
  });
  // Connected after the pages were added, so adding them does not reach `page_chosen`. Page 0 is
  // already in front by then and `setCurrentIndex` sends no signal, hence the direct call that
  // stores the first page in the settings.
  connect(pages_, &QTabWidget::currentChanged, this, &kkir::page_chosen);
  pages_->setCurrentIndex(0);
  page_chosen(0);
  svijetle_stranice(this, pages_, ws_.boje.boja2);
}

QCheckBox* kkir::napomena_tick(QWidget* page) {
  auto* t = new QCheckBox("bez napomene", page);
  t->setChecked(ws_.settings.korbeznapomene);
  // One setting for the three pages: each tick shows it.
  connect(t, &QCheckBox::toggled, this, [this](bool on) {
    ws_.settings.korbeznapomene = on;
    for (QCheckBox* other : napomena_) {
      // Without the block, each box changed here would run this handler again.
      const QSignalBlocker quiet(other);
      other->setChecked(on);
    }
  });
  napomena_.push_back(t);
  return t;
}

QWidget* kkir::numbers_page() {
  auto* page = new QWidget(this);
  brojod_ = okvir_broja(raspon_.brojod, page);
  brojdo_ = okvir_broja(raspon_.brojdo, page);
  return stranica_od_do(page, brojod_, brojdo_, napomena_tick(page));
}

QWidget* kkir::dates_page(app::ui::date_box*& od, app::ui::date_box*& do_) {
  auto* page = new QWidget(this);
  // Both date pages start from the same period, which is why dates taken from one page can be
  // shown on the other.
  od = new app::ui::date_box(ws_.period.datod, page);
  do_ = new app::ui::date_box(ws_.period.datdo, page);
  return stranica_od_do(page, od, do_, napomena_tick(page));
}

void kkir::page_chosen(int index) {
  // The dates typed on the page left are the dates of the page shown; a
  // text that is not a date stays in its box until a print asks for it.
  if (shown_ == 1 || shown_ == 2) {
    // `shown_` still names the page being left here; `index` is the new one. The number page has
    // no dates to take.
    const bool placanje = shown_ == 2;
    if (!app::ui::take_dates({placanje ? placod_ : datod_, placanje ? placdo_ : datdo_}))
      for (app::ui::date_box* b : {datod_, datdo_, placod_, placdo_}) b->show_date();
  }
  shown_ = index;
  ws_.settings.korpobrdat = platform::decimal(index + 1);
}

void kkir::fill_customers() {
  napuni_partnere(kupac_, ws_, messages_, "kir", ws_.settings.korporkkir, "svi kupci");
}

QPushButton* kkir::gumb(const QString& caption) const {
  return app::ui::button_of(buttons_, caption);
}

bool kkir::take_boxes() {
  if (!uzmi_brojeve(pages_, messages_, brojod_, brojdo_, raspon_.brojod, raspon_.brojdo))
    return false;
  // The boxes of the page shown hold the dates.
  const bool placanje = pages_->currentIndex() == 2;
  // With the number page in front these are the invoice date boxes, so their text must be a date
  // for a print by number too.
  app::ui::date_box* od = placanje ? placod_ : datod_;
  app::ui::date_box* do_ = placanje ? placdo_ : datdo_;
  if (app::ui::date_box* bad = app::ui::take_dates({od, do_})) {
    // The page comes to the front first, so that the box given the focus can be seen.
    pages_->setCurrentIndex(placanje ? 2 : 1);
    messages_.stop("Neispravan datum.", "");
    bad->setFocus();
    return false;
  }
  for (app::ui::date_box* b : {datod_, datdo_, placod_, placdo_}) b->show_date();
  return true;
}

bool kkir::print(const std::function<platform::result<std::string>()>& report) {
  if (!take_boxes()) return false;
  // The report is passed as a function so that it runs only now, after `take_boxes` has put the
  // typed numbers and dates in place.
  return hand_over(report(), ws_.settings.korpr_kkir);
}

bool kkir::ispis_knjige() {
  return print([this] {
    return invoices::ispis_knjige_kir(ws_, izbor_kir_iz(ws_, raspon_.brojod, raspon_.brojdo));
  });
}

bool kkir::ispis_sa_stanjem() {
  return print([this] {
    return invoices::ispis_sa_stanjem_kir(ws_, izbor_kir_iz(ws_, raspon_.brojod, raspon_.brojdo));
  });
}

bool kkir::ispis_kontiranja() {
  return print([this] {
    return invoices::ispis_kontiranja_kir(ws_, izbor_kir_iz(ws_, raspon_.brojod, raspon_.brojdo));
  });
}

bool kkir::usporedi() {
  messages_.info(poruka_lanjske_knjige(lanjska_knjiga(ws_)), "");
  const QString caption = windowTitle();
  // The comparison does not read the boxes, so `take_boxes` is not called. The caption shows the
  // customer being worked on; events are processed to repaint it, without user input, so that no
  // click can start another print or close the dialog midway.
  auto page = usporedba(ws_, ws_.env().now().day, [this](const std::string& kupac) {
    setWindowTitle(q(kupac));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  // Put back before the result is looked at, so a failed comparison also leaves the dialog with
  // its own caption.
  setWindowTitle(caption);
  return hand_over(page, ws_.settings.korpr_kkir);
}

}  // namespace invoices::ui
