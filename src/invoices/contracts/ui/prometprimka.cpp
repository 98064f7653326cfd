/*
 * Edits one order's lines directly in the table, with no separate save step: a cell or button
 * calls a function that writes, and the grid and totals are then read back. reload fetches the
 * lines, fills the model, places the cursor and hands over to moved, which completes the line
 * reached and remembers the one left in on_, left_ and o_.porezold. novi_red relies on that
 * remembered rate. The otvorena_narudzba is held by reference, so it must outlive the window.
 * Closing ends in done, which finishes the cell edit before the order is closed.
 */
#include "invoices/contracts/ui/prometprimka.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/ui/bound_controls.h"
#include "app/ui/button_row.h"
#include "app/ui/entry_grid.h"
#include "app/ui/failure.h"
#include "app/ui/grid.h"
#include "app/ui/keys.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/ui/stopu.h"
#include "invoices/contracts/ui/kprometprimka.h"
#include "invoices/contracts/ui/trazi2nar.h"
#include "invoices/entry/ui/prozor_stavaka.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace invoices::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using app::ui::s;
using platform::status;

namespace {

// The position in this table is the column number: the edit handler turns a column into a field
// through fields_, and izbor_stavke returns to column 2, "kol.". Reordering the rows means
// changing that number too.
constexpr stupac_grida stupci[] = {
    {"naziv", "imeosa", -1}, {"j.mj.", "jmj", -1},         {"kol.", "kol", 3},
    {"iznos", "iznos", 5},   {"%pop.", "rabat", 2},        {"izn.popusta", "rabatiz", 2},
    {"%PDV", "porez", 2},    {"za platiti", "ukupnop", 2}, {"napomena", "napomena", -1},
};

}  // namespace

prometprimka::prometprimka(app::workspace& ws, otvorena_narudzba& o, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), o_(o) {
  setWindowTitle(q("narudžbenica " + platform::trimmed(o_.z.brojufa)));
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  grid_ = new app::ui::entry_grid(this);
  auto t = ws_.tables.require("prometm");
  model_ = postavi_grid(
      this, grid_, t, stupci_grida(stupci, fields_), 90,
      [this](uint32_t recno, int column, const QString& text) -> status {
        if (column < 0 || column >= static_cast<int>(fields_.size())) return {};
        app::breadcrumb mrvica(ws_, "PROMETPRIMKA.grid1.valid.");
        auto changed =
            upisi_celiju_narudzbe(ws_, recno, fields_[static_cast<size_t>(column)], s(text));
        if (!changed) return changed.error();
        // Redraws the whole grid, because one typed amount can move the other amounts of its line.
        model_->refresh();
        show_totals();
        return {};
      },
      [this](const status& st) { failed(st); });
  if (!t) failed(t.error());
  grid_->on_moved = [this](int row, int column) { moved(row, column); };
  grid_->on_down_from_last = [this] {
    grid_->finish_edit();
    auto added = prazna_linija_narudzbe(ws_, o_.z.codedok);
    if (!added) return failed(added.error());
    reload(*added);
  };
  layout->addWidget(grid_, 1);

  auto* totals = new QHBoxLayout;
  totals->addStretch(1);
  for (QLabel** l : {&ukupno_, &ukupnop_}) {
    *l = new QLabel(this);
    (*l)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (*l)->setMinimumWidth(140);
    (*l)->setFrameShape(QFrame::Panel);
    (*l)->setFrameShadow(QFrame::Sunken);
    totals->addWidget(*l);
  }
  layout->addLayout(totals);

  auto* boxes = new QGridLayout;
  auto header_box = [&](int row, const char* label, std::string& stored, const char* polje) {
    boxes->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
    auto* b = new app::ui::entry_box(this);
    b->setText(q(stored));
    boxes->addWidget(b, row, 1);
    // This handler runs long after the constructor has returned, so it takes the field name by
    // value; the pointer stays valid because the calls below pass string literals.
    spremi_pri_izlasku(this, b, stored, [this, polje](const std::string& v) {
      auto ok = upisi_zaglavlje_narudzbe(ws_, o_.z.codedok, polje, v);
      if (!ok) failed(ok.error());
    });
    return b;
  };
  imetem_ = header_box(0, "napomena:", o_.z.imetem, "imetem");
  odobrio_ = header_box(1, "odobrio/la:", o_.z.odobrio, "odobrio");
  inicirao_ = header_box(2, "inicirao/la:", o_.z.inicirao, "inicirao");
  layout->addLayout(boxes);

  auto* buttons = new QHBoxLayout;
  auto add = [&](const char* caption, std::function<void()> run) {
    return app::ui::add_button(this, buttons, QString::fromUtf8(caption), std::move(run));
  };
  add("briši", [this] { brisi(); });
  add("piši", [this] { pisi(); });
  add("vrh", [this] { vrh(); });
  add("dno", [this] { dno(); });
  add("izbor stavke", [this] { izbor_stavke(); });
  add("novi red", [this] { novi_red(); });
  add("pošalji na e-mail dobavljača", [this] { posalji(); });
  buttons->addStretch(1);
  QPushButton* x = add("X", [this] { reject(); });
  x->setToolTip("Kraj");
  layout->addLayout(buttons);
  app::ui::bind_keys(this, {{QKeySequence(Qt::Key_F7), [this] { brisi(); }}});

  pitaj = [this](const std::string& question) { return app::ui::stopu(this, question); };
  izbor = [this](const std::string& prenos3) -> std::optional<std::string> {
    trazi2nar picker(ws_, prenos3, this);
    picker.exec();
    return picker.odgovor();
  };
  ispis = [this](const zapis_ugovora& z) { otvori_kprometprimka(this, ws_, z); };
  slanje = [this](const zapis_ugovora& z) { posalji_narudzbu(this, ws_, z); };

  auto lines = linije_narudzbe(ws_, o_.z.codedok);
  if (!lines) failed(lines.error());
  // An order without lines gives 0, which matches no row: reload then shows the totals and leaves
  // the cursor unset.
  reload(lines && !lines->empty() ? lines->front().recno : 0);
  resize(1100, 600);
  grid_->setFocus(Qt::OtherFocusReason);
}

prometprimka::~prometprimka() = default;

// A failed read comes back as an empty list without a message, so a caller cannot tell it from an
// order with no lines. reload reads for itself because it has to report the failure.
std::vector<linija_narudzbe> prometprimka::linije() const {
  auto l = linije_narudzbe(ws_, o_.z.codedok);
  return l ? std::move(*l) : std::vector<linija_narudzbe>{};
}

uint32_t prometprimka::current() const {
  const QModelIndex at = grid_->currentIndex();
  return at.isValid() && model_ ? model_->recno_at(at.row()) : 0;
}

void prometprimka::failed(const status& st) {
  if (st.ok()) return;
  app::ui::message_ui m(this);
  app::ui::show_failure(ws_, m, st);
}

void prometprimka::show_totals() {
  const zbroj_narudzbe z = zbroji_narudzbu(linije());
  ukupno_->setText(q(app::zarez(z.ukupno)));
  ukupnop_->setText(q(app::zarez(z.ukupnop)));
}

void prometprimka::reload(uint32_t recno, int column) {
  if (!model_) return;
  auto lines = linije_narudzbe(ws_, o_.z.codedok);
  if (!lines) return failed(lines.error());
  std::vector<uint32_t> rows;
  for (const linija_narudzbe& l : *lines) rows.push_back(l.recno);
  model_->set_rows(std::move(rows));
  model_->refresh();
  show_totals();
  const int row = model_->row_of(recno);
  if (row >= 0) {
    grid_->setCurrentIndex(model_->index(row, column));
    // Called directly so that the line is completed even if the cursor was already on this cell
    // and setCurrentIndex changed nothing. If the grid reported the move too, on_ already holds
    // this recno and the log gets no second entry.
    moved(row, column);
  }
}

void prometprimka::moved(int row, int) {
  if (!model_ || row < 0 || row >= static_cast<int>(model_->rows().size())) return;
  app::breadcrumb mrvica(ws_, "PROMETPRIMKA.grid1.afterrowcolchange.");
  const uint32_t recno = model_->recno_at(row);
  // Going from record 5 to record 7 makes this true: 5 is read again into left_, its rate goes to
  // o_.porezold, and 7 becomes on_. A step sideways within 7 makes it false, and the line is
  // completed without a predecessor.
  const bool other_line = !on_ || on_->recno != recno;
  if (other_line && on_) {
    // The line left, as it now stands: a new line takes its rate and
    // discount, "novi red" its rate.
    for (const linija_narudzbe& l : linije())
      if (l.recno == on_->recno) {
        left_ = l;
        o_.porezold = l.iznosi.porez;
      }
  }
  if (auto st =
          dopuni_liniju_narudzbe(ws_, recno, o_.z.codedok, other_line && left_ ? &*left_ : nullptr);
      !st.ok())
    return failed(st);
  model_->refresh();
  show_totals();
  // Read again after the completion, so the log entry and on_ carry the values just filled in.
  for (const linija_narudzbe& l : linije())
    if (l.recno == recno) {
      if (other_line) failed(app::log_action(ws_, "PROMETPRIMKA.Grid " + opis_linije_narudzbe(l)));
      on_ = l;
    }
}

void prometprimka::brisi() {
  app::breadcrumb mrvica(ws_, "PROMETPRIMKA.brisi.");
  // The open cell is finished before the line is read, so that the question describes the line
  // with what was typed.
  grid_->finish_edit();
  const uint32_t recno = current();
  if (!recno) return;
  const int row = grid_->currentIndex().row();
  std::optional<linija_narudzbe> line;
  for (const linija_narudzbe& l : linije())
    if (l.recno == recno) line = l;
  if (!line || pitaj(pitanje_brisanja_linije(*line)) != "Da") return;
  if (auto st = brisi_liniju_narudzbe(ws_, recno); !st.ok()) return failed(st);
  // Forgets the deleted line, so the next moved treats the line it reaches as a new one and does
  // not look for this one as the line left. left_ keeps its earlier value.
  on_.reset();
  const auto rest = linije();
  if (rest.empty()) {
    reload(0);
    return;
  }
  // Goes to the line above the deleted one. With five lines, deleting row 3 leaves four and picks
  // min(2, 3) = 2; deleting row 0 gives max(-1, 0) = 0, the new first line.
  reload(rest[static_cast<size_t>(
                  std::min<int>(std::max(row - 1, 0), static_cast<int>(rest.size()) - 1))]
             .recno);
}

void prometprimka::pisi() {
  grid_->finish_edit();
  // A failure to log is shown, but printing goes on.
  failed(app::log_action(ws_, "PROMETPRIMKA.PIŠI"));
  ispis(o_.z);
}

void prometprimka::vrh() {
  if (model_ && !model_->rows().empty()) grid_->setCurrentIndex(model_->index(0, 0));
  grid_->setFocus();
}

void prometprimka::dno() {
  if (model_ && !model_->rows().empty())
    grid_->setCurrentIndex(model_->index(static_cast<int>(model_->rows().size()) - 1, 0));
  grid_->setFocus();
}

void prometprimka::izbor_stavke() {
  grid_->finish_edit();
  const uint32_t recno = current();
  if (!recno) return;
  app::breadcrumb mrvica(ws_, "PROMETPRIMKA.izbor.");
  std::string prenos3;
  for (const linija_narudzbe& l : linije())
    if (l.recno == recno) prenos3 = platform::trimmed(l.imeosa);
  const auto chosen = izbor(prenos3);
  // An empty name is still a choice and is passed on; a picker closed without an answer leaves the
  // line unchanged. In both cases the cursor ends on the quantity.
  if (chosen) {
    if (auto st = preuzmi_stavku(ws_, recno, *chosen); !st.ok()) failed(st);
  }
  reload(recno, 2);
  grid_->setFocus();
}

void prometprimka::novi_red() {
  grid_->finish_edit();
  app::breadcrumb mrvica(ws_, "PROMETPRIMKA.novi red.");
  // o_.porezold is set in moved when a line is left, so the new line gets the rate of the line
  // left last, not of the one under the cursor.
  auto added = novi_red_narudzbe(ws_, o_.z.codedok, o_.porezold, o_.z.datumtem);
  if (!added) return failed(added.error());
  reload(*added, 0);
  grid_->setFocus();
}

void prometprimka::posalji() {
  grid_->finish_edit();
  slanje(o_.z);
}

void prometprimka::reject() { done(QDialog::Rejected); }

void prometprimka::done(int r) {
  app::breadcrumb mrvica(ws_);
  // The flag is set before any work, so a second call arriving while a message is open goes
  // straight to the base class. The edit is finished before zatvori_narudzbu, so a name still
  // being typed counts when the nameless lines are deleted.
  if (!closing_) {
    closing_ = true;
    grid_->finish_edit();
    mrvica("PROMETPRIMKA.form1.unload.");
    failed(zatvori_narudzbu(ws_, o_.z.codedok));
  }
  app::ui::dialog::done(r);
}

}  // namespace invoices::ui
