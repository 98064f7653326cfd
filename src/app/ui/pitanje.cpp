/*
 * Builds modal question dialogs and turns the way one is closed into a string answer. A caller
 * constructs the frame with a preset, adds the question and the buttons, runs exec() and then
 * reads pot(); in between, only a clicked button or reject() changes the answer. ask_or_x and
 * yes_or_no pack that sequence into one call and keep the dialog on the stack, so its child
 * widgets go with it.
 */
#include "app/ui/pitanje.h"

#include <utility>

#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/confirm.h"
#include "app/texts.h"
#include "app/ui/bound_controls.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"

namespace app::ui {

pitanje::pitanje(QWidget* parent, const QString& title, std::string pot, std::string esc,
                 const QColor& background)
    : dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      pot_(std::move(pot)),
      esc_(std::move(esc)),
      body_(new QVBoxLayout(this)) {
  setWindowTitle(box_title(title));
  setModal(true);
  set_enter_answers(true);
  // The layout holds the dialog at its size hint, so controls added after construction still
  // enlarge it while the user cannot.
  body_->setSizeConstraint(QLayout::SetFixedSize);
  if (background.isValid()) set_background(this, background);
}

void pitanje::add_question(const std::string& stop) {
  auto* box = new QPlainTextEdit(q(stop), this);
  box->setReadOnly(true);
  // Keeps Tab off the read-only text, so the keyboard moves among the controls that can be
  // answered.
  box->setFocusPolicy(Qt::NoFocus);
  // A longer question scrolls inside the box instead of stretching the dialog.
  box->setFixedSize(360, 72);
  body_->addWidget(box);
}

QPushButton* pitanje::add_answer(QBoxLayout* row, const QString& caption, bool keep) {
  auto* b = new QPushButton(caption, this);
  // Enter presses the button with the focus (dialog.h), which a question
  // opens on its safe answer; a button never becomes the default by
  // taking the focus.
  b->setAutoDefault(false);
  row->addWidget(b);
  // The caption is captured by value because the click comes after this call has returned. done()
  // does not go through reject(), so the Esc answer cannot overwrite the one just set; every
  // button gives the same result code, and only pot() tells them apart.
  connect(b, &QPushButton::clicked, this, [this, caption, keep] {
    if (!keep) pot_ = caption.toStdString();
    done(QDialog::Accepted);
  });
  return b;
}

// QDialog brings both Esc and a window close here. With the preset "Ne" and esc_ "X" the answer
// becomes "X"; with esc_ empty the preset stays.
void pitanje::reject() {
  if (!esc_.empty()) pot_ = esc_;
  dialog::reject();
}

std::string ask_or_x(QWidget* parent, const std::string& stop, const std::string& pot,
                     const QColor& background, std::initializer_list<const char*> answers) {
  pitanje d(parent, "?", pot, pot_x, background);
  d.add_question(stop);
  auto* row = new QHBoxLayout;
  d.body()->addLayout(row);
  for (const char* a : answers) d.add_answer(row, a);
  QPushButton* x = d.add_answer(row, pot_x);
  x->setDefault(true);
  x->setFocus();
  d.exec();
  return d.pot();
}

namespace {

// The preset and the Esc answer are both "Ne", so closing the dialog in any way but a click on
// "Da" gives false, whichever button has the focus.
bool yes_or_no(QWidget* parent, const std::string& stop, const QString& title,
               const QColor& background, bool yes_first) {
  pitanje d(parent, title, pot_ne, pot_ne, background);
  d.add_question(stop);
  auto* row = new QHBoxLayout;
  d.body()->addLayout(row);
  QPushButton* da = d.add_answer(row, pot_da);
  QPushButton* ne = d.add_answer(row, pot_ne);
  QPushButton* first = yes_first ? da : ne;
  first->setDefault(true);
  first->setFocus();
  d.exec();
  return d.pot() == pot_da;
}

}  // namespace

bool da_ne(QWidget* parent, const std::string& stop, const QString& title,
           const QColor& background) {
  return yes_or_no(parent, stop, title, background, false);
}

bool da_ne_da(QWidget* parent, const std::string& stop, const QString& title,
              const QColor& background) {
  return yes_or_no(parent, stop, title, background, true);
}

QColor colour(const platform::decimal& number) {
  rgb c = colour_of(number);
  return QColor(c.red, c.green, c.blue);
}

}  // namespace app::ui
