/*
 * Builds the shared parts of a search window and leaves the rows, the ticking of all rows, the
 * printing and the writing to the derived class. A derived window sets up the grid through
 * `postavi_mrezu` before it is shown, because the first show event calls `prvi_prikaz` and then
 * focuses that grid. Failures from cells and from ticking all rows end in `failed`. `moze_upis`
 * stands apart from the class and decides whether a window may open at all.
 */
#include "ledger/ui/prozor_trazenja.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTableView>

#include "app/texts.h"
#include "app/ui/bound_controls.h"
#include "app/ui/button_row.h"
#include "app/ui/failure.h"
#include "app/ui/qt_text.h"
#include "app/ui/tick_model.h"
#include "ledger/tem.h"

namespace ledger::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using platform::status;

prozor_trazenja::prozor_trazenja(app::workspace& ws, std::shared_ptr<dbf::table> radna,
                                 app::startup_ui& messages, app::opener& viewer, QWidget* parent)
    : app::ui::dialog(parent),
      ws_(ws),
      radna_(std::move(radna)),
      messages_(messages),
      viewer_(viewer) {}

prozor_trazenja::~prozor_trazenja() = default;

QPushButton* prozor_trazenja::button(const QString& caption) const {
  return app::ui::button_of(buttons_, caption);
}

// The returned row belongs to no layout yet, so the caller has to add it to one.
QHBoxLayout* prozor_trazenja::red_dokumenta(std::string& naziv, platform::date& datum) {
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("po dokumentu:", this));
  top->addWidget(new app::ui::text_box(naziv, 80, this), 2);
  top->addWidget(new QLabel("datum:", this));
  auto* date = new app::ui::date_box(datum, this);
  app::ui::wheel_moves_day(date);
  // The width is measured on a text one digit longer than a full date, plus 16 pixels, so the
  // stretch goes to the document box.
  date->setMaximumWidth(date->fontMetrics().horizontalAdvance("00.00.00000") + 16);
  top->addWidget(date);
  top->addSpacing(12);
  return top;
}

void prozor_trazenja::dodaj_poredak(QHBoxLayout* row, const std::vector<std::string>& poreci) {
  order_ = new QComboBox(this);
  for (const auto& t : poreci) order_->addItem(q(t));
  row->addWidget(order_, 2);
}

void prozor_trazenja::postavi_mrezu(QBoxLayout* layout, std::vector<app::ui::grid_column> columns,
                                    int mark, tick_fn on_tick, edit_fn edit,
                                    const QString& odznaci) {
  model_ =
      new app::ui::tick_model(radna_, std::move(columns), {{0, mark}}, std::move(on_tick), this);
  model_->set_editor(std::move(edit));
  model_->on_error = [this](const status& st) {
    // Out of the cell's write: a box there would close the editor under the grid.
    QMetaObject::invokeMethod(
        this, [this, st] { failed(st); }, Qt::QueuedConnection);
  };
  grid_ = app::ui::make_grid(this, model_);
  app::ui::fit_when_shown(grid_);
  layout->addWidget(grid_, 1);

  QPushButton* write = nullptr;
  layout->addLayout(app::ui::red_oznacivanja(
      this, buttons_, odznaci, [this](bool on) { mark_all(on); }, [this] { print(); },
      [this] { (void)upisi(); }, write));
  // `write` starts as null and is filled while the row of buttons is built, so `set_ok` has to
  // come after it.
  set_ok(write);
}

void prozor_trazenja::oznaceno_sve(const status& st, bool prazno) {
  if (!st.ok()) return failed(st);
  model_->refresh();
  // With no rows there is no index (0, 0) to stand on, so only the focus moves.
  if (!prazno) grid_->setCurrentIndex(model_->index(0, 0));
  grid_->setFocus();
}

void prozor_trazenja::showEvent(QShowEvent* e) {
  app::ui::dialog::showEvent(e);
  // A window can be shown more than once, but its rows are loaded only the first time. The load
  // waits for the showing because a virtual call from the base constructor would not reach the
  // derived class.
  if (opened_) return;
  opened_ = true;
  prvi_prikaz();
  grid_->setFocus();
}

void prozor_trazenja::failed(const status& st) { app::ui::show_failure(ws_, messages_, st); }

std::function<QColor(const dbf::record_view&)> prozor_trazenja::oznaceni(int mark) {
  return
      [mark](const dbf::record_view& r) { return r.flag(mark) ? QColor(144, 238, 144) : QColor(); };
}

// The function keeps the pointer and not a copy of the text, so `field` must outlive the grid, as
// a string literal does.
std::function<QString(const dbf::record_view&)> prozor_trazenja::iznos(const char* field) {
  return [field](const dbf::record_view& r) {
    return q(app::zarez(r.number(r.fields().find(field))));
  };
}

bool moze_upis(app::workspace& ws, const kontekst_prometa& k, app::startup_ui& messages,
               platform::decimal& erbe) {
  // The lock is tested first, so a locked voucher never asks for an order key.
  if (k.temeljnica.lokot) {
    messages.info(poruka_zakljucana(ws.settings), "");
    return false;
  }
  // Without a `sljedeci_erbe` function the answer is still true and `erbe` keeps the value the
  // caller gave it.
  if (k.sljedeci_erbe) {
    auto e = k.sljedeci_erbe();
    if (!e) {
      app::ui::show_failure(ws, messages, e.error());
      return false;
    }
    erbe = *e;
  }
  return true;
}

}  // namespace ledger::ui
