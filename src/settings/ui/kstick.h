// The windows of the USB stick copies: `kstick`, "SNIMANJE NA STICK", with
// its close box and "snimi", and `kstick1`, "UČITAVANJE SA STICKA", without
// a close box, with "Dalje" and "X" (also Esc). Both choose the stick from
// the mounted removable volumes (the setting `korstick`), show each file's
// name as it is copied, and stay open after their action.
#pragma once

#include <memory>
#include <string>

#include "app/ui/dialog.h"

#include "app/confirm.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "settings/stick.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace settings::ui {

class kstick : public app::ui::dialog {
  Q_OBJECT

 public:
  // `natrag`: the copy back from the stick (`kstick1`).
  kstick(app::workspace& ws, bool natrag, QWidget* parent = nullptr);
  ~kstick() override;

  // Where questions and messages go; the program's own unless set.
  void set_confirmer(app::confirmer* c) { confirmer_ = c; }
  void set_messages(app::startup_ui* ui) { messages_ = ui; }
  // The folder the safety copies go under; the user's "backup" folder
  // unless set.
  void set_backup_dir(std::string dir) { backup_dir_ = std::move(dir); }

  QComboBox* diskovi() const { return drives_; }
  QPushButton* gumb() const { return go_; }
  QLabel* napredak() const { return progress_; }
  const ishod_sticka& ishod() const { return last_; }

  // "snimi" or "Dalje".
  void pokreni();

 private:
  app::workspace& ws_;
  bool natrag_;
  app::confirmer* confirmer_ = nullptr;
  app::startup_ui* messages_ = nullptr;
  std::unique_ptr<app::confirmer> own_confirmer_;
  std::unique_ptr<app::startup_ui> own_messages_;
  std::string backup_dir_;
  QComboBox* drives_;
  QPushButton* go_;
  QLabel* progress_;
  ishod_sticka last_;
};

}  // namespace settings::ui
