// The search dialog of the chart of accounts, captioned "upišite što
// želite pronaći": a part of the number and a part of the name. "OK"
// searches; without hits it says so and stays open, with hits it closes
// and leaves them to the chart window (one hit: the chart moves to it;
// more: the list `trazi2`). "X" and Esc close it without a search.
#pragma once

#include <QDialog>

#include <vector>

#include "app/startup.h"
#include "app/workspace.h"
#include "registers/kpl_ispis.h"
#include "registers/ui/support.h"

class QLineEdit;

namespace registers::ui {

class trazikpl : public QDialog {
  Q_OBJECT

 public:
  // The boxes open with the last terms of `zadnji`, which each search
  // replaces with its own (trimmed, in capitals). Both references must
  // outlive the dialog.
  trazikpl(app::workspace& ws, pojmovi& zadnji, app::startup_ui& messages,
           QWidget* parent = nullptr);

  void ok();

  const std::vector<registers::kpl::pogodak>& pogoci() const { return pogoci_; }
  QLineEdit* trazi01() const { return trazi01_; }
  QLineEdit* trazi02() const { return trazi02_; }

 private:
  app::workspace& ws_;
  pojmovi& zadnji_;
  app::startup_ui& messages_;
  std::vector<registers::kpl::pogodak> pogoci_;
  QLineEdit* trazi01_ = nullptr;
  QLineEdit* trazi02_ = nullptr;
};

}  // namespace registers::ui
