/*
 * Shows a stored incoming invoice in the shared entry form, with its number read-only, book
 * buttons and a choice of opening page. Book buttons and the faktura page change only the working
 * copy, which ok() hands to okeditkur. Closing goes through done(), which works out the balance of
 * the row recno_ then names.
 */
#include "invoices/entry/ui/editkur.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "app/ui/bound_controls.h"
#include "app/ui/failure.h"
#include "invoices/books/preracun.h"
#include "invoices/entry/spremi_kur.h"
#include "invoices/attachments/ui/stranica_privici.h"
#include "invoices/entry/ui/unos.h"

namespace invoices::ui {

using invoices::polje_kur;

editkur::editkur(app::workspace& ws, invoices::kur m, uint32_t recno, int64_t knjiga, stranica s,
                 int& komizboroibiban, QWidget* parent)
    : obrazac_kur(ws, invoices::unos_kur::prozor::izmjena, std::move(m),
                  QString::fromUtf8("izmjena ulaznog računa"), komizboroibiban, parent),
      recno_(recno),
      knjiga_(knjiga) {
  if (QLineEdit* number = box({polje_kur::brojkur, 0})) {
    number->setReadOnly(true);
    number->setFocusPolicy(Qt::NoFocus);
  }
  app::ui::set_background(this, ws_.boje.boja3);
  // Every page in the window's colour, its captions readable on it.
  for (int i = 0; i < pages()->count(); ++i)
    app::ui::set_background(pages()->widget(i), ws_.boje.boja3);
  // The page tabs are light whatever the window's colour: their captions
  // keep the dark text.
  if (auto* tabs = pages()->findChild<QTabBar*>()) {
    // A changed copy of the tabs' own palette, so their other colours stay.
    QPalette p = tabs->palette();
    p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    tabs->setPalette(p);
  }

  books_ = dodaj_knjige(this, button_row(), [this](int64_t k) { izaberi_knjigu(k); });
  colour_books();

  connect(pages(), &QTabWidget::currentChanged, this, [this](int page) {
    if (page == 0) faktura_activated();
  });
  // currentChanged comes only when the page changes, so a window opening on faktura has to run its
  // activation itself. Switching to page 1 does emit it, and the handler ignores that page.
  if (s == stranica::privici)
    pages()->setCurrentIndex(1);
  else
    faktura_activated();
}

QPushButton* editkur::book_button(int64_t vrstakur) const { return gumb_knjige(books_, vrstakur); }

void editkur::izaberi_knjigu(int64_t vrstakur) {
  unos().postavi_knjigu(vrstakur);
  colour_books();
}

void editkur::colour_books() { oboji_knjige(books_, unos().radna().vrstakur); }

void editkur::faktura_activated() {
  // Changes the working copy first, then redraws the boxes from it: a line with net 100 and VAT 25
  // shows gross 125.
  unos().bruto_iz_neta();
  show_values();
}

QWidget* editkur::first_field() const {
  // Opened on its attachments, the window starts in their list.
  if (pages()->currentWidget() == privici()) return privici()->list();
  return widget({polje_kur::skom, 0});
}

void editkur::ok() {
  // The record is sought in knjiga_, the book shown, even after another book's button was pressed.
  save_with([this](const invoices::kur& m) { return invoices::okeditkur(ws_, m, knjiga_); },
            recno_);
}

void editkur::done(int r) {
  // The flag keeps a repeated call from working the balance out twice. Row 0 means the invoice
  // left the book shown, so there is none to work out. A failure is shown, but the window closes
  // all the same.
  if (!closed_) {
    closed_ = true;
    if (recno_ != 0)
      if (auto st = invoices::preracunaj_zatvaranje(ws_, recno_); !st.ok())
        app::ui::show_failure(ws_, messages(), st);
  }
  obrazac_kur::done(r);
}

}  // namespace invoices::ui
