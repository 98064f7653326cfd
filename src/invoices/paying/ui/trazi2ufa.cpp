/*
 * Spreads the amount of one posting over unpaid invoices in a modal window. otvori reads the
 * posting and builds the payment state, the constructor shows its list, and both buttons and the
 * double click end in plati, which hands the amount to plati_jedan and then renews the row text
 * and the captions. p_ is the state they share: the selection signal keeps its izabran in step
 * with the list, and the payment and caption code reads the chosen row from there.
 */
#include "invoices/paying/ui/trazi2ufa.h"

#include <QFocusEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/ui/bound_controls.h"
#include "app/ui/confirm.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "invoices/books/ui/ktrazi2ifa.h"
#include "ledger/tem.h"
#include "platform/text.h"

namespace invoices::ui {

using app::ui::q;
using platform::decimal;

trazi2ufa::trazi2ufa(app::workspace& ws, placanje_jednog p, app::startup_ui& messages,
                     app::confirmer* c, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), p_(std::move(p)), messages_(messages) {
  // own_confirm_ holds a dialog only when the caller passed none; confirm_ is a plain pointer in
  // both cases, so a confirmer passed in stays the caller's.
  if (!c) {
    own_confirm_ = std::make_unique<app::ui::dialog_confirmer>(this, ws);
    c = own_confirm_.get();
  }
  confirm_ = c;
  setWindowTitle("izbor");
  setModal(true);
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                 ~(Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint));
  app::ui::set_background(this, ws.boje.boja1);
  auto* layout = new QVBoxLayout(this);
  popis_ = new QListWidget(this);
  // The rows are columns of fixed width: number, date, name, open amount.
  popis_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  popis_->setMinimumWidth(460);
  if (p_.popis)
    for (const app::pick_row& r : *p_.popis) popis_->addItem(q(r.text));
  // Set before currentRowChanged is connected: the handler calls natpisi, which writes on two
  // buttons that do not exist yet at this point.
  if (popis_->count() > 0) popis_->setCurrentRow(static_cast<int>(p_.izabran));
  popis_->installEventFilter(this);
  layout->addWidget(popis_);
  puni_ = new QPushButton(this);
  dio_ = new QPushButton(this);
  for (QPushButton* b : {puni_, dio_}) {
    // Qt makes the push buttons of a dialog auto-default, so Enter in the list would press one and
    // record a payment.
    b->setAutoDefault(false);
    layout->addWidget(b);
  }
  auto* row = new QHBoxLayout;
  row->addStretch();
  x_ = new QPushButton("X", this);
  x_->setAutoDefault(false);
  row->addWidget(x_);
  layout->addLayout(row);
  connect(puni_, &QPushButton::clicked, this, &trazi2ufa::plati_puno);
  connect(dio_, &QPushButton::clicked, this, &trazi2ufa::plati_dio);
  connect(x_, &QPushButton::clicked, this, &QDialog::reject);
  connect(popis_, &QListWidget::currentRowChanged, this, [this](int r) {
    // Qt reports row -1 when no row is current. Cast to size_t that would be a huge index, so the
    // last chosen row is kept.
    if (r >= 0) p_.izabran = static_cast<size_t>(r);
    natpisi();
  });
  connect(popis_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    p_.izabran = static_cast<size_t>(std::max(popis_->row(item), 0));
    plati_puno();
    x_->setFocus();
  });
  // prenos3 is read after exec has returned, while the dialog object still lives; an empty
  // optional makes plati_dio record nothing.
  pitaj_dio = [this](const decimal& prijedlog) -> std::optional<decimal> {
    ktrazi2ufa d(ws_, prijedlog, messages_, this);
    d.exec();
    return d.prenos3();
  };
  natpisi();
  popis_->setFocus();
}

trazi2ufa::~trazi2ufa() = default;

void trazi2ufa::natpisi() {
  puni_->setText(q(natpis_punog(p_)));
  dio_->setText(q(natpis_djelomicnog(p_)));
}

bool trazi2ufa::eventFilter(QObject* o, QEvent* e) {
  if (o == popis_ && e->type() == QEvent::FocusIn) natpisi();
  return app::ui::dialog::eventFilter(o, e);
}

void trazi2ufa::showEvent(QShowEvent* e) {
  app::ui::dialog::showEvent(e);
  // Against the right edge of the screen, as the lists of the voucher sit.
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // QRect::right() is the last pixel inside, hence the + 1: on an area from 0 to 1919 a window 500
  // wide goes to 1420 and covers 1420 to 1919. A window wider than the area starts at its left
  // edge.
  move(std::max(area.left(), area.right() - frameGeometry().width() + 1),
       std::max(area.top(), y()));
}

void trazi2ufa::plati(const decimal& iznos, bool dio) {
  auto done = plati_jedan(ws_, p_, iznos, dio, *confirm_);
  if (!done) return app::ui::show_failure(ws_, messages_, done.error());
  // The row text is rewritten only when plati_jedan answers true; the captions are renewed after
  // false as well, but not after an error.
  if (*done && p_.popis && p_.izabran < p_.popis->size())
    if (QListWidgetItem* item = popis_->item(static_cast<int>(p_.izabran)))
      item->setText(q((*p_.popis)[p_.izabran].text));
  natpisi();
}

void trazi2ufa::plati_puno() { plati(p_.ostatak, false); }

void trazi2ufa::plati_dio() {
  // The chosen row is checked before the proposal is worked out, so an empty list never opens the
  // question.
  if (!p_.popis || p_.izabran >= p_.popis->size()) return;
  const std::optional<decimal> b = pitaj_dio ? pitaj_dio(prijedlog_dijela(p_)) : std::nullopt;
  if (b) plati(*b, true);
}

namespace {

void otvori(QWidget* parent, app::workspace& ws, const ledger::ui::kontekst_prometa& k,
            app::startup_ui& messages, app::pick_list& neplaceni, bool izlazni) {
  if (k.temeljnica.lokot) {
    messages.info(ledger::poruka_zakljucana(ws.settings), "");
    return;
  }
  if (k.tekuci == 0) return;
  auto promet = ws.tables.require("promet");
  if (!promet) return app::ui::show_failure(ws, messages, promet.error());
  auto r = (*promet)->read(k.tekuci);
  if (!r) return app::ui::show_failure(ws, messages, r.error());
  // Either side of the posting can carry the payment: 0.00 debit and 125.50 credit give -125.50,
  // which goes on as 125.50.
  decimal iznos = r->number("duguje") - r->number("potrazuje");
  if (iznos.sign() < 0) iznos = -iznos;
  if (iznos.is_zero()) return;
  auto p = otvori_placanje_jednog(
      neplaceni, iznos, platform::trimmed_right(r->text("naziv"), platform::spaces_and_tabs),
      r->day("datum"), izlazni);
  trazi2ufa w(ws, std::move(p), messages, nullptr, parent);
  w.exec();
}

}  // namespace

void traziufa(QWidget* parent, app::workspace& ws, const ledger::ui::kontekst_prometa& k,
              app::startup_ui& messages, app::pick_list& neplaceni) {
  otvori(parent, ws, k, messages, neplaceni, false);
}

void traziifa(QWidget* parent, app::workspace& ws, const ledger::ui::kontekst_prometa& k,
              app::startup_ui& messages, app::pick_list& neplaceni) {
  otvori(parent, ws, k, messages, neplaceni, true);
}

}  // namespace invoices::ui
