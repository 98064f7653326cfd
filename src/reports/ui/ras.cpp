/*
 * Builds the window's controls over the workspace and turns a button press into a call of the
 * matching report function in `reports`. Such a run first takes both period dates and ends with an
 * empty or false result when one is wrong. Most runs then hand over the workspace and a set of
 * tools in which the window itself is the `ui`, so a report can call back into `status`,
 * `choose_template` or `stop` while the button's handler is still running. `izvzafinupr` instead
 * gets a finished page back and opens it here.
 */
#include "reports/ui/ras.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/selection_grid.h"
#include "reports/aktivnost.h"
#include "reports/izvzafinupr.h"
#include "reports/lika.h"
#include "reports/neprofitne.h"
#include "reports/raniji.h"
#include "reports/row_table.h"
#include "reports/sdz1.h"
#include "reports/ui/support.h"
#include "reports/workbook_fill.h"

namespace reports::ui {

ras::ras(app::workspace& ws, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), questions_(this, ws) {
  setWindowTitle("S-PR-RAS i PR-RAS");
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // A reference, not a copy: the ticks below are bound to the fields of this record, and a copy
  // would be gone when the constructor ends.
  settings::record& k = ws_.settings;
  auto* columns = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  auto* period = new QGroupBox("PERIOD:", this);
  auto* dates = new QHBoxLayout(period);
  datodp_ = new date_box(ws_.period.datodp, period);
  datdop_ = new date_box(ws_.period.datdop, period);
  dates->addWidget(new QLabel("od:", period));
  dates->addWidget(datodp_);
  dates->addWidget(new QLabel("do:", period));
  dates->addWidget(datdop_);
  dates->addStretch(1);
  left->addWidget(period);

  left->addWidget(tick(this, "ne popunjavaj bilancu", k.kornebil));
  left->addWidget(tick(this, "ne popunjavaj lanjsku godinu", k.kornelani));
  left->addWidget(new QLabel("polja koja se ne popune automatski:", this));
  left->addWidget(new QLabel("PR-RAS: 280, 281, 645-649 (0 u E649-E651, E653-E657)", this));
  left->addWidget(new QLabel("PR-RAS-NPF: 129, 130, 138, 145-149, 156", this));

  proracun_ = new QPushButton(QString::fromUtf8("Proračun"), this);
  // A push button in a QDialog is auto-default unless told otherwise, and Enter would then press
  // whichever one has the focus. The other buttons of this column switch it off for the same
  // reason.
  proracun_->setAutoDefault(false);
  connect(proracun_, &QPushButton::clicked, this, [this] { (void)proracun(); });
  set_ok(proracun_);
  left->addWidget(proracun_);
  neprofitne_ = new QPushButton("Neprofitne", this);
  neprofitne_->setAutoDefault(false);
  connect(neprofitne_, &QPushButton::clicked, this, [this] { (void)neprofitne(); });
  left->addWidget(neprofitne_);
  raniji_ = new QPushButton(QString::fromUtf8("Proračun, raniji obrasci"), this);
  raniji_->setAutoDefault(false);
  connect(raniji_, &QPushButton::clicked, this, [this] { (void)raniji_obrasci(); });
  left->addWidget(raniji_);
  sdz_ = new QPushButton(QString::fromUtf8("tablica za SDŽ"), this);
  finupr_ = new QPushButton(QString::fromUtf8("izvještaj za fin. upravljanje"), this);
  for (QPushButton* b : {sdz_, finupr_}) b->setAutoDefault(false);
  connect(sdz_, &QPushButton::clicked, this, [this] { (void)tablica_sdz(); });
  connect(finupr_, &QPushButton::clicked, this, [this] { (void)izvzafinupr(); });
  left->addWidget(sdz_);
  left->addWidget(finupr_);
  lika_ = new QPushButton("tablica za Rozed izodevo zadivade", this);
  lika_->setAutoDefault(false);
  connect(lika_, &QPushButton::clicked, this, [this] { (void)tablica_lika(); });
  left->addWidget(lika_);
  // Each row table that describes a button of its own brings it, in the
  // buttons' order.
  for (const row_table* t : tables_with_buttons()) {
    // The caption goes over with its length, so it need not end in a null character.
    auto* b = new QPushButton(
        QString::fromUtf8(t->fill->button.data(), static_cast<qsizetype>(t->fill->button.size())),
        this);
    b->setAutoDefault(false);
    // The handler keeps the table's name and looks the table up again at each press. Only the view
    // is copied, not the characters, so the name's text must outlive the window, here and in
    // `table_buttons_`.
    const std::string_view name = t->name;
    connect(b, &QPushButton::clicked, this, [this, name] { (void)table_fill(name); });
    left->addWidget(b);
    table_buttons_.emplace_back(name, b);
  }
  label6_ = new QLabel(this);
  label6_->setMinimumWidth(220);
  left->addWidget(label6_);
  left->addStretch(1);

  // The selections come after the left column in the Tab order: from the
  // period the user reaches the ticks and the buttons first.
  auto* grids = new QVBoxLayout;
  jedinice_ = new selection_panel(ws_.iis, "JEDINICE:", "jedinica", this);
  pozicije_ = new selection_panel(ws_.iis1, "POZICIJE:", "pozicija", this);
  grids->addWidget(jedinice_, 1);
  grids->addWidget(pozicije_, 1);

  columns->addLayout(left);
  columns->addLayout(grids, 1);
  resize(820, 560);
  set_background(this, ws_.boje.boja3);
}

bool ras::event(QEvent* e) {
  // The colour is read from the workspace again at each activation, so a change made while another
  // window was in front shows on return.
  if (e->type() == QEvent::WindowActivate) set_background(this, ws_.boje.boja3);
  return app::ui::dialog::event(e);
}

void ras::showEvent(QShowEvent* e) {
  app::ui::dialog::showEvent(e);
  centre_on_screen(this);
}

// The boxes are taken in order and the first wrong one ends the loop with the focus in it. With a
// good "od:" and a wrong "do:", the first box has therefore been taken already although the result
// is false.
bool ras::take_period() {
  for (date_box* box : {datodp_, datdop_}) {
    if (!box->take()) {
      (messages_ ? *messages_ : boxes_).stop("Neispravan datum.", "S-PR-RAS i PR-RAS");
      box->setFocus();
      return false;
    }
  }
  return true;
}

// Put together anew for each run, so a replacement set after construction still counts; without
// one the window's own member serves. The pointers lead into this window, so the tools must not be
// kept beyond its life.
proracun_tools ras::tools() {
  proracun_tools tools;
  tools.ui = this;
  tools.confirm = confirm_ ? confirm_ : &questions_;
  tools.desktop = viewer_ ? viewer_ : &desktop_;
  tools.programs = &programs_;
  tools.desktop_dir = desktop_dir_;
  return tools;
}

proracun_ishod ras::proracun() {
  if (!take_period()) return {};
  return reports::proracun(ws_, tools());
}

proracun_ishod ras::neprofitne() {
  if (!take_period()) return {};
  return reports::neprofitne(ws_, tools());
}

proracun_ishod ras::raniji_obrasci() {
  if (!take_period()) return {};
  return reports::raniji_obrasci(ws_, tools());
}

proracun_ishod ras::tablica_lika() {
  if (!take_period()) return {};
  return reports::tablica_lika(ws_, tools());
}

// The table is checked before the dates: an unknown name, or a table without a fill, gives an
// empty result with no message and leaves the period as it was.
proracun_ishod ras::table_fill(std::string_view layout) {
  const row_table* t = find_row_table(layout);
  if (!t || !t->fill || !take_period()) return {};
  return reports::table_fill(ws_, tools(), *t);
}

// Names are compared by their text, so a caller may pass its own string and need not hold the
// table's.
QPushButton* ras::table_button(std::string_view layout) const {
  for (const auto& [name, b] : table_buttons_)
    if (name == layout) return b;
  return nullptr;
}

bool ras::izvzafinupr() {
  if (!take_period()) return false;
  app::startup_ui& shown = messages_ ? *messages_ : boxes_;
  app::opener& desktop = viewer_ ? *viewer_ : desktop_;
  std::string warning;
  auto page = reports::izvzafinupr(ws_, &warning);
  // Shown before the result is looked at, so a warning reaches the user even when no page was
  // written.
  if (!warning.empty()) shown.info(warning, "S-PR-RAS i PR-RAS");
  if (!page) {
    app::ui::show_failure(ws_, shown, page.error(), "S-PR-RAS i PR-RAS");
    return false;
  }
  // The page is already written here, so a desktop that fails to open it does not turn the result
  // false. The message gains a line saying where the page was written, and the user can open it by
  // hand.
  if (platform::status st = desktop.open_with_desktop(*page); !st.ok()) {
    app::shown_message m = ws_.report(st);
    m.text += "\r" + app::where_written(*page);
    desktop.show_message(m);
  }
  return true;
}

aktivnost_ishod ras::tablica_sdz() {
  if (!take_period()) return {};
  aktivnost_tools tools;
  tools.ui = this;
  tools.desktop = viewer_ ? viewer_ : &desktop_;
  tools.desktop_dir = desktop_dir_;
  return reports::aktivnost(ws_, tools);
}

void ras::stop(const std::string& text) { (messages_ ? *messages_ : boxes_).stop(text, ""); }

// A receiver set with `set_messages` gets the text as an ordinary `info`; only without one does a
// passing message appear over the window.
void ras::passing(const std::string& text) {
  if (messages_)
    messages_->info(text, "");
  else
    app::ui::passing_message(this, QMessageBox::Information, q(text));
}

void ras::status(const std::string& text) {
  label6_->setText(q(text));
  // The run holds the window's thread: the text shows now, not after it.
  label6_->repaint();
  // Called after the label is repainted, with the same text, once for each status.
  if (watch_) watch_(text);
}

// A dialog closed without a choice gives an empty name, which becomes nullopt, so the caller can
// tell a cancelled choice from a path. A chooser that is set replaces the dialog and its file
// filter entirely.
std::optional<std::string> ras::choose_template(const std::string& start) {
  if (chooser_) return chooser_(start);
  QString chosen =
      QFileDialog::getOpenFileName(this, QString(), q(start), QString::fromUtf8(odabir_obrasca));
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

void ras::refuse(const std::string& text) {
  app::ui::passing_message(this, QMessageBox::Critical, q(text));
}

}  // namespace reports::ui
