// The restore window, captioned "povratak brisanih": the open voucher's
// deleted postings in a read-only grid (the stored names, not looked up),
// "Povratak" and F10 restore the current one, "X" and Esc close it; the
// frame's close box does nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "ledger/otvori.h"

class QTableView;

namespace app::ui {
class record_grid_model;
}

namespace ledger::ui {

class povratak : public app::ui::dialog {
  Q_OBJECT

 public:
  // `stavke`: the deleted postings to list (povratakbrisanih).
  povratak(app::workspace& ws, otvorena_temeljnica o, std::vector<uint32_t> stavke,
           app::startup_ui& messages, QWidget* parent = nullptr);

  // "Povratak", F10: restores the current posting.
  void vrati();

  QTableView* grid() const { return grid_; }
  app::ui::record_grid_model* model() const { return model_; }

 private:
  app::workspace& ws_;
  otvorena_temeljnica o_;
  app::startup_ui& messages_;
  app::ui::record_grid_model* model_ = nullptr;
  QTableView* grid_ = nullptr;
};

// The button "povratak brisanih" of the posting windows: the lock message
// or "Nema pobrisanih." through `messages`, or the restore window over
// `parent`. True when the window was shown (postings may have come back).
bool otvori_povratak(QWidget* parent, app::workspace& ws, const otvorena_temeljnica& o,
                     app::startup_ui& messages);

}  // namespace ledger::ui
