// The search dialog of the chart of accounts: the registers' search dialog
// over a part of the number and a part of the name. With hits it closes and
// leaves them to the chart window (one hit: the chart moves to it; more:
// the list `trazi2`). It always has "X".
#pragma once

#include <vector>

#include "app/startup.h"
#include "app/workspace.h"
#include "registers/kpl_ispis.h"
#include "registers/ui/search_dialog.h"
#include "registers/ui/support.h"

namespace registers::ui {

class trazikpl : public search_dialog {
  Q_OBJECT

 public:
  // The boxes open with the last terms of `zadnji`, which each search
  // replaces with its own (trimmed, in capitals). Both references must
  // outlive the dialog.
  trazikpl(app::workspace& ws, pojmovi& zadnji, app::startup_ui& messages,
           QWidget* parent = nullptr);

  const std::vector<registers::kpl::pogodak>& pogoci() const { return pogoci_; }

 private:
  std::vector<registers::kpl::pogodak> pogoci_;
};

}  // namespace registers::ui
