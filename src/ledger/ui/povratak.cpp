/*
 * Lists a voucher's deleted postings and brings them back one at a time. `otvori_povratak` asks
 * the ledger logic for the record numbers and opens the window only if there is neither an error
 * nor a message. In the window, `vrati` restores the current record and reloads the grid from the
 * list that the logic returns, so the window never works out itself what is still deleted.
 */
#include "ledger/ui/povratak.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/ui/failure.h"
#include "app/ui/grid.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "ledger/povratak.h"

using app::ui::q;

namespace ledger::ui {

namespace dbf = platform::dbf;

povratak::povratak(app::workspace& ws, otvorena_temeljnica o, std::vector<uint32_t> stavke,
                   app::startup_ui& messages, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), o_(std::move(o)), messages_(messages) {
  setWindowTitle("povratak brisanih");
  setModal(true);
  // Takes the close button off the frame; the window is left through "X" or Esc.
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
  auto table = ws_.tables.get("promet");
  const auto& l = table->fields();
  // The positions are looked up once and copied into the cell functions, which run later, when
  // these locals no longer exist.
  const int duguje = l.find("duguje"), potrazuje = l.find("potrazuje"), datum = l.find("datum");
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  std::vector<app::ui::grid_column> columns = {
      {.header = QString::fromUtf8("račun "), .field = "racun"},
      {.header = "jedi", .field = "soje"},
      {.header = "nica", .field = "poje"},
      {.header = "komi", .field = "skom"},
      {.header = "tent", .field = "komitent"},
      {.header = "dokument", .field = "naziv"},
      {.header = "datum",
       .text = [datum](const dbf::record_view& r) { return q(r.day(datum).to_string()); }},
      {.header = "napomena", .field = "napomena"},
      {.header = "duguje",
       .text = [duguje](const dbf::record_view& r) { return q(app::zarez(r.number(duguje))); },
       .align = right},
      {.header = QString::fromUtf8("potražuje"),
       .text =
           [potrazuje](const dbf::record_view& r) { return q(app::zarez(r.number(potrazuje))); },
       .align = right},
  };
  model_ = new app::ui::record_grid_model(table, std::move(columns), this);
  // The rows are record numbers in "promet"; the cell texts are read from those records.
  model_->set_rows(std::move(stavke));
  grid_ = app::ui::make_grid(this, model_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  auto* row = new QHBoxLayout;
  auto* back = new QPushButton("Povratak", this);
  auto* close = new QPushButton("X", this);
  close->setToolTip("Kraj");
  for (auto* b : {back, close}) {
    // Keeps Enter in the grid from pressing one of these buttons, so a posting is not restored by
    // accident.
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  layout->addLayout(row);
  connect(back, &QPushButton::clicked, this, [this] { vrati(); });
  connect(close, &QPushButton::clicked, this, &povratak::reject);
  set_ok(back);
  // Makes the first posting current, so that "Povratak" has a record to work on straight away.
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
  resize(900, 420);
}

void povratak::vrati() {
  const uint32_t recno = model_->recno_at(grid_->currentIndex().row());
  // Record number 0 means that no posting stands at the current row, so nothing is restored.
  if (recno == 0) return;
  auto out = povratakbrisanih1(ws_, o_, recno);
  if (!out) return app::ui::show_failure(ws_, messages_, out.error());
  // A message here ends the step: the grid keeps its rows and its current posting.
  if (!out->poruka.empty()) {
    messages_.info(out->poruka, "");
    return;
  }
  app::ui::show_all(messages_, out->poruke);
  // Taken before the reload, which replaces the rows and can lose the current index.
  const int row = std::max(0, grid_->currentIndex().row());
  model_->set_rows(out->stavke);
  // Stays at the same place, or moves to the new last row. After restoring row 4 of five postings,
  // four remain and min(4, 3) selects row 3. An emptied grid gets no current row.
  if (model_->rowCount() > 0)
    grid_->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1), 0));
  grid_->setFocus();
}

bool otvori_povratak(QWidget* parent, app::workspace& ws, const otvorena_temeljnica& o,
                     app::startup_ui& messages) {
  auto opened = povratakbrisanih(ws, o);
  if (!opened) {
    app::ui::show_failure(ws, messages, opened.error());
    return false;
  }
  if (!opened->poruka.empty()) {
    messages.info(opened->poruka, "");
    return false;
  }
  povratak window(ws, o, opened->stavke, messages, parent);
  window.exec();
  // True even if nothing was restored: it says that the window was shown, so the caller should be
  // ready for changed postings.
  return true;
}

}  // namespace ledger::ui
