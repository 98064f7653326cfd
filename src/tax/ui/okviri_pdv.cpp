#include "tax/ui/okviri_pdv.h"

#include <QEvent>
#include <QFocusEvent>
#include <QIntValidator>
#include <QLabel>
#include <QMessageBox>

#include "app/texts.h"
#include "app/ui/amount_input.h"
#include "app/ui/messages.h"
#include "ledger/upis.h"

namespace tax::ui {

namespace {

// The box's text of a value by its mask.
QString tekst(const platform::decimal& v, maska m) {
  switch (m) {
    case maska::broj:
      return QString::fromStdString(v.rounded(0).to_string(0));
    case maska::postotak:
      return QString::fromStdString(app::zarez3(v));
    case maska::iznos:
      break;
  }
  return QString::fromStdString(app::zarez(v));
}

// Runs `act` when the watched widget gets the focus.
class na_fokus : public QObject {
 public:
  na_fokus(QWidget* w, std::function<void()> act) : QObject(w), act_(std::move(act)) {
    w->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) act_();
    return QObject::eventFilter(o, e);
  }

 private:
  std::function<void()> act_;
};

// A refusal said as a box is left: it does not wait for an answer, and it
// stays until the user closes it.
void odbij(QWidget* parent, const QString& text) {
  auto* box = new QMessageBox(QMessageBox::Warning, app::ui::box_title(QString()), text,
                              QMessageBox::Ok, parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

}  // namespace

okvir_broja::okvir_broja(platform::decimal& target, maska m, QWidget* parent)
    : entry_box(parent), target_(target), maska_(m) {
  switch (m) {
    case maska::broj:
      setValidator(new QIntValidator(0, 9999, this));
      setMaxLength(4);
      break;
    case maska::postotak:
      app::ui::take_amounts(this);
      setMaxLength(7);
      break;
    case maska::iznos:
      // Room for a value wider than the mask, which is shown whole.
      app::ui::take_amounts(this);
      setMaxLength(16);
      break;
  }
  setAlignment(Qt::AlignRight);
  connect(this, &QLineEdit::textEdited, this, [this] { upisano_ = true; });
  prikazi();
}

void okvir_broja::prikazi() { setText(tekst(target_, maska_)); }

void okvir_broja::focusInEvent(QFocusEvent* e) {
  old_ = target_;
  upisano_ = false;
  entry_box::focusInEvent(e);
}

void okvir_broja::focusOutEvent(QFocusEvent* e) {
  entry_box::focusOutEvent(e);
  uzmi();
}

void okvir_broja::uzmi() {
  if (!upisano_) return;
  upisano_ = false;
  auto v = ledger::iznos_upisa(text().toStdString(), maska_ == maska::postotak ? 3 : 2);
  if (v) target_ = maska_ == maska::broj ? v->rounded(0) : *v;
  prikazi();
  if (target_ != old_ && promjena) promjena();
}

okvir_datuma::okvir_datuma(platform::date& target, QWidget* parent)
    : date_box(target, parent), target_(target) {}

void okvir_datuma::focusInEvent(QFocusEvent* e) {
  old_ = target_;
  date_box::focusInEvent(e);
}

void okvir_datuma::focusOutEvent(QFocusEvent* e) {
  date_box::focusOutEvent(e);
  if (!take()) {
    const QString typed = text().trimmed();
    target_ = old_;
    // Said when the user moves on, not when another window takes the focus.
    const Qt::FocusReason r = e->reason();
    if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
      odbij(window(),
          QString::fromUtf8("Neispravan datum: %1. Datum se upisuje kao 31.03.2026, 31.3.2026, "
                            "31032026 ili 310326.")
              .arg(typed));
  }
  show_date();
  if (target_ != old_) {
    old_ = target_;
    if (promjena) promjena();
  }
}

void oznake::dodaj(QLabel* natpis) { svi_.push_back(natpis); }

void oznake::vezi(QWidget* okvir, std::vector<QLabel*> natpisi) {
  new na_fokus(okvir, [this, natpisi = std::move(natpisi)] { oznaci(natpisi); });
}

void oznake::oznaci(const std::vector<QLabel*>& natpisi) {
  for (QLabel* l : svi_) {
    const bool da = std::find(natpisi.begin(), natpisi.end(), l) != natpisi.end();
    // Dark on light whatever the window's colour, so a marked caption reads.
    l->setStyleSheet(da ? "QLabel { background: #ffff80; color: black; font-weight: bold; }" : "");
    l->setProperty("oznacen", da);
  }
}

bool oznake::oznacen(const QLabel* natpis) { return natpis->property("oznacen").toBool(); }

}  // namespace tax::ui
