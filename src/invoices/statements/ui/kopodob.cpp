/*
 * Lists partners with a tick and an amount each, lets the user change both and hands the rows to
 * the print. The window owns the rows and the model only refers to them, so code that writes to
 * the rows directly must call changed_all before the grid follows. The date and threshold boxes
 * work through the settings: the event filter notes the value on entry, and date_left or
 * threshold_left acts on a difference once the focus goes. pisi settles a box still in focus
 * first, then picks the print by the kind of window.
 */
#include "invoices/statements/ui/kopodob.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/texts.h"
#include "app/ui/amount_input.h"
#include "app/ui/bound_controls.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/ui/selection_grid.h"
#include "invoices/statements/opomene.h"
#include "ledger/grid.h"

namespace invoices::ui {

using app::ui::q;

// Keeps a reference to the caller's vector, not a copy: edits made in the grid land in the
// window's own rows, and the vector has to stay alive while the model is in use.
iis_model::iis_model(std::vector<iis_redak>& rows, QString amount_header, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), amount_header_(std::move(amount_header)) {}

void iis_model::tick_all(bool on) {
  for (auto& r : rows_) r.dali = on;
  changed_all();
}

// With no rows the last index would be row -1, hence the test. dataChanged announces new cell
// contents only; a change in the number of rows would need a model reset instead.
void iis_model::changed_all() {
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 2));
}

// A valid parent means a cell, and cells of a flat table have no children, so Qt expects 0 there.
int iis_model::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int iis_model::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant iis_model::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const iis_redak& r = rows_[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::CheckStateRole:
      if (index.column() == 0) return r.dali ? Qt::Checked : Qt::Unchecked;
      return {};
    // The editor opens with the same text the cell shows, so what app::zarez writes is what
    // setData gets back to parse when the user confirms without typing.
    case Qt::DisplayRole:
    case Qt::EditRole:
      if (index.column() == 1) return q(r.ime);
      if (index.column() == 2) return q(app::zarez(r.iznos));
      return {};
    case Qt::TextAlignmentRole:
      if (index.column() == 2) return int(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    case Qt::BackgroundRole:
      return r.dali ? QColor(255, 198, 226) : QColor(Qt::white);
    default:
      return {};
  }
}

QVariant iis_model::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == 0 ? QString(" ?") : section == 1 ? QString(" ") : amount_header_;
}

Qt::ItemFlags iis_model::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
  if (index.column() == 2) f |= Qt::ItemIsEditable;
  return f;
}

// Takes just two edits: the tick in column 0 and the amount in column 2. False tells the view that
// nothing was stored.
bool iis_model::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  iis_redak& r = rows_[static_cast<size_t>(index.row())];
  if (index.column() == 0 && role == Qt::CheckStateRole) {
    r.dali = static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
  } else if (index.column() == 2 && role == Qt::EditRole) {
    // A text that is no amount keeps the amount as it was.
    auto v = ledger::iznos_iz_teksta(value.toString().toStdString());
    if (!v) return false;
    r.iznos = *v;
  } else {
    return false;
  }
  // The whole row is announced, since a tick also changes the background of the other two cells.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), 2));
  return true;
}

namespace {

QString caption(vrsta_izvoda v, const char* dobavljaci, const char* kupci) {
  return QString::fromUtf8(v == vrsta_izvoda::dobavljaci ? dobavljaci : kupci);
}

}  // namespace

kopodob::kopodob(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, vrsta_izvoda v,
                 std::vector<iis_redak> rows, size_t current, platform::date& datum_ios,
                 QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent,
                            v == vrsta_izvoda::opomene ? QString("ispis opomena") : QString("IOS")),
      vrsta_(v),
      rows_(std::move(rows)),
      datum_ios_(datum_ios) {
  // The date box further down is bound to s.kordatdo. datum_izvoda is called before that box is
  // built, and its answer is dropped here; date_left likewise calls it before showing the date
  // again.
  settings::record& s = ws_.settings;
  (void)datum_izvoda(ws_);
  model_ = new iis_model(rows_, caption(v, "iznos", "saldo"), this);
  grid_ = new QTableView(this);
  grid_->setModel(model_);
  grid_->verticalHeader()->hide();
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  grid_->setTabKeyNavigation(false);
  app::ui::tick_with_space(grid_);
  app::ui::amount_column(grid_, 2);
  grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  grid_->setColumnWidth(2, app::ui::amount_room(grid_) + 20);
  body()->addWidget(grid_, 1);

  auto* buttons = new QHBoxLayout;
  // Auto-default is off so that Enter does not press whichever of these buttons happens to have
  // the focus.
  auto add = [&](const QString& text, auto&& f) {
    auto* b = new QPushButton(text, this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, f);
    buttons->addWidget(b);
    return b;
  };
  add(QString::fromUtf8("označi sve"), [this] { oznaci_sve(true); });
  add(caption(v, "makni sve oznake", "odznači sve"), [this] { oznaci_sve(false); });
  body()->addLayout(buttons);

  auto* boxes = new QGridLayout;
  date_ = new app::ui::date_box(s.kordatdo, this);
  date_->show_date();
  threshold_ = app::ui::amount_box(this, s.koropominiz, 12);
  boxes->addWidget(new QLabel(caption(v, "valuta do:", "stanje na dan:"), this), 0, 0);
  boxes->addWidget(date_, 0, 1);
  boxes->addWidget(new QLabel(caption(v, "najmanji iznos:", "najmanji saldo:"), this), 1, 0);
  boxes->addWidget(threshold_, 1, 1);
  // The filter goes on these two boxes alone. The IOS date and the note below change no amount and
  // no tick, so leaving them starts no work.
  date_->installEventFilter(this);
  threshold_->installEventFilter(this);
  if (v != vrsta_izvoda::opomene) {
    auto* ios = new app::ui::date_box(datum_ios_, this);
    ios->show_date();
    boxes->addWidget(new QLabel("datum IOS:", this), 2, 0);
    boxes->addWidget(ios, 2, 1);
    auto* note = new QPlainTextEdit(q(s.kornapomemaios), this);
    note->setTabChangesFocus(true);
    note->setMaximumHeight(70);
    // The note goes into the settings with each change of its text, so there is no leaving step
    // for it and pisi needs none.
    connect(note, &QPlainTextEdit::textChanged, this,
            [this, note] { ws_.settings.kornapomemaios = note->toPlainText().toStdString(); });
    boxes->addWidget(new QLabel("napomena na dnu IOS:", this), 3, 0);
    boxes->addWidget(note, 3, 1);
  }
  boxes->setColumnStretch(2, 1);
  body()->addLayout(boxes);
  add_viewers(s.korpr_kopo);

  auto* print = new QHBoxLayout;
  print->addStretch(1);
  auto print_button = [&](const QString& text, int verzija) {
    auto* b = new QPushButton(text, this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, verzija] { (void)pisi(verzija); });
    print->addWidget(b);
    return b;
  };
  if (v == vrsta_izvoda::opomene) {
    set_ok(print_button("opomena v.1", 1));
    print_button("opomena v.2", 2);
  } else {
    set_ok(print_button(caption(v, "piši", "izvod otvorenih stavki"), 1));
  }
  body()->addLayout(print);
  // Only the suppliers' window has this label; in the others status_ stays nullptr, and pisi
  // touches it under the same condition.
  if (v == vrsta_izvoda::dobavljaci) {
    status_ = new QLabel(this);
    status_->setObjectName("status");
    body()->addWidget(status_);
  }
  app::ui::set_background(this, ws_.boje.boja3);
  resize(720, 640);
  go_to(current);
  grid_->setFocus();
}

// A row past the end is ignored, which also covers an empty list, where even row 0 does not exist.
void kopodob::go_to(size_t row) {
  if (row < rows_.size()) grid_->setCurrentIndex(model_->index(static_cast<int>(row), 0));
}

// Remembers the stored value when a box gets the focus, so that leaving it can tell a real change
// from a mere visit. The event is passed on in either case, as the boxes still need it for their
// own focus handling.
bool kopodob::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusIn) {
    if (o == date_) date_at_entry_ = ws_.settings.kordatdo;
    if (o == threshold_) threshold_at_entry_ = ws_.settings.koropominiz;
  } else if (e->type() == QEvent::FocusOut) {
    if (o == date_) date_left();
    if (o == threshold_) threshold_left();
  }
  return app::ui::print_dialog::eventFilter(o, e);
}

void kopodob::oznaci_sve(bool on) {
  model_->tick_all(on);
  if (!on) go_to(0);
}

// Text that is no amount is told and replaced by the stored threshold. A valid one is stored, but
// the rows are ticked again only if it differs from the value on entry: going from 100 to 250
// ticks anew, while passing through with 100 keeps ticks set by hand.
void kopodob::threshold_left() {
  auto v = ledger::iznos_iz_teksta(threshold_->text().toStdString());
  if (!v) {
    messages_.stop(v.error().message(), "");
    threshold_->setText(q(app::zarez(ws_.settings.koropominiz)));
    return;
  }
  ws_.settings.koropominiz = *v;
  if (*v == threshold_at_entry_) return;
  // The new value becomes the entry value, so a second call for the same stay in the box, as after
  // pisi, finds no change and does nothing.
  threshold_at_entry_ = *v;
  go_to(oznaci_po_pragu(rows_, *v));
  model_->changed_all();
}

// An invalid date is told and the date on entry comes back into both the setting and the box. A
// changed valid one has the amounts worked out again, which replaces amounts typed over in the
// grid; an unchanged one returns before that.
void kopodob::date_left() {
  if (!date_->take()) {
    messages_.stop("Neispravan datum.", "");
    ws_.settings.kordatdo = date_at_entry_;
    date_->show_date();
    return;
  }
  const platform::date now = datum_izvoda(ws_);
  date_->show_date();
  if (now == date_at_entry_) return;
  date_at_entry_ = now;
  auto current = preracunaj(ws_, vrsta_, rows_);
  // Messages gathered by the table are shown and the grid is refreshed before the result is
  // tested, so both happen after a failed run too, when some rows may already have changed.
  app::ui::show_all(messages_, ws_.tables.kir().take_messages());
  model_->changed_all();
  if (!current) return app::ui::show_failure(ws_, messages_, current.error());
  go_to(*current);
}

bool kopodob::pisi(int verzija) {
  // F10 in a box does not leave it: what leaving does comes first.
  if (QApplication::focusWidget() == date_) date_left();
  if (QApplication::focusWidget() == threshold_) threshold_left();
  // Stays empty for the customers' statements and for version 2 of the reminders, which then print
  // without showing progress.
  tijek_ispisa tijek;
  if (vrsta_ == vrsta_izvoda::dobavljaci)
    tijek = [this](const std::string& t) {
      status_->setText(q(t));
      // The print runs inside this call, so the event loop gets no turn to paint; without repaint
      // the label would not show the steps as they pass.
      status_->repaint();
    };
  else if (vrsta_ == vrsta_izvoda::opomene && verzija == 1)
    tijek = [this](const std::string& t) { setWindowTitle(q(t)); };
  auto page = vrsta_ == vrsta_izvoda::opomene
                  ? pisi_opomene(ws_, verzija, rows_, tijek)
                  : pisi_izvode(ws_, vrsta_ == vrsta_izvoda::dobavljaci, rows_, datum_ios_, tijek);
  return hand_over(page, ws_.settings.korpr_kopo);
}

// Returns when the window closes. The message boxes and the opener are declared first because the
// window refers to them and locals are destroyed in reverse order. Ticks and typed amounts end
// with the window's rows, whereas the IOS date lives on in the caller's variable.
void otvori_iis(QWidget* parent, app::workspace& ws, vrsta_izvoda v, std::vector<iis_redak> rows,
                size_t current, platform::date& datum_ios) {
  app::ui::message_ui boxes(parent);
  app::ui::desktop_opener viewer(parent);
  kopodob window(ws, boxes, viewer, v, std::move(rows), current, datum_ios, parent);
  window.exec();
}

}  // namespace invoices::ui
