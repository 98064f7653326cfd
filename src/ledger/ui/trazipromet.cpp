/*
 * Gathers two search texts and returns them as typed, without checking them. pitaj_trazenje seeds
 * the dialog with the last search, runs it and writes the texts back into the same object, so the
 * caller can pass that object in again next time.
 */
#include "ledger/ui/trazipromet.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ui/button_row.h"

namespace ledger::ui {

namespace {

// A box whose text is selected whole each time it is entered.
class whole_line : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* e) override {
    QLineEdit::focusInEvent(e);
    // A click that brings the focus also places the cursor, which would clear a selection made
    // right here; the zero timer selects once that click has been handled.
    QTimer::singleShot(0, this, [this] { selectAll(); });
  }
};

}  // namespace

trazipromet::trazipromet(const trazenje_prometa& zadnje, QWidget* parent)
    : app::ui::dialog(parent) {
  setWindowTitle(QString::fromUtf8("upišite što želite pronaći"));
  setModal(true);
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) &
                 ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  racun_ = new whole_line(QString::fromStdString(zadnje.trazi01), this);
  naziv_ = new whole_line(QString::fromStdString(zadnje.trazi02), this);
  for (auto* e : {racun_, naziv_}) e->setMaxLength(40);
  form->addRow(QString::fromUtf8("račun:"), racun_);
  form->addRow("naziv:", naziv_);
  layout->addLayout(form);
  auto* ok = app::ui::ok_x(this, layout);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // The move below uses the width and height, so the size must be settled first: with 1000 pixels
  // of free height and a dialog of 200, it stands 400 below the top.
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.right() - width(), area.top() + (area.height() - height()) / 2);
  }
}

trazenje_prometa trazipromet::trazenje() const {
  return {racun_->text().toStdString(), naziv_->text().toStdString()};
}

bool pitaj_trazenje(QWidget* parent, const std::function<bool(trazenje_prometa&)>& zamjena,
                    trazenje_prometa& t) {
  if (zamjena) return zamjena(t);
  trazipromet dialog(t, parent);
  const bool asked = dialog.exec() == QDialog::Accepted;
  // The texts are copied back after a cancel too; only the return value tells whether to search.
  t = dialog.trazenje();
  return asked;
}

}  // namespace ledger::ui
