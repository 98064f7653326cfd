// The frame of a print window, captioned "ispis" unless it has a caption of
// its own: modal, its controls one under another, and its choices option
// groups bound to the settings themselves (the table rules `korcrte`, the
// window's viewer `korpr_*`, a class of codes), so a choice is kept with
// all settings. The window only gathers choices; the print is the logic's,
// and the written page goes to the chosen viewer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QString>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "platform/decimal.h"
#include "platform/status.h"

class QButtonGroup;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace app::ui {

class print_dialog : public dialog {
  Q_OBJECT

 public:
  QButtonGroup* crte() const { return crte_; }
  QButtonGroup* izlaz() const { return izlaz_; }

 protected:
  // `messages` and `viewer` must outlive the window. Without `close_box`
  // the window is closed by its "X" and Esc only.
  print_dialog(workspace& ws, startup_ui& messages, opener& viewer, QWidget* parent,
               const QString& title = "ispis", bool close_box = true);

  // The column the controls go into, top to bottom.
  QVBoxLayout* body() const { return body_; }
  // The table rules (`korcrte`), five in a row.
  void add_rules();
  // The viewers of the setting `korpr`, five in a row, by the usual
  // captions or by `captions`; `korpr` must outlive the window.
  void add_viewers(platform::decimal& korpr);
  void add_viewers(platform::decimal& korpr, const std::vector<QString>& captions);
  // The classes "0" to "9" and "sve" (11) of `setting`, in one row.
  QButtonGroup* add_classes(const QString& title, platform::decimal& setting);
  // The button that writes the print, alone at the right; F10 presses it.
  // It runs `run` when one is given (else the caller connects it).
  QPushButton* add_print(const QString& caption, std::function<void()> run = {});
  // The same followed by "X" in a row at the foot.
  QPushButton* add_print_and_x(const QString& caption);

  // The written print `page` opened in the viewer of `add_viewers` (or of
  // `korpr`); false, the failure shown, when it was not written.
  bool hand_over(const platform::result<std::string>& page);
  bool hand_over(const platform::result<std::string>& page, const platform::decimal& korpr);

  workspace& ws_;
  startup_ui& messages_;
  opener& viewer_;

 private:
  QVBoxLayout* body_ = nullptr;
  QButtonGroup* crte_ = nullptr;
  QButtonGroup* izlaz_ = nullptr;
  const platform::decimal* korpr_ = nullptr;
};

// The print of a list a picker shows: the table rules, the viewer of the
// setting `korpr` and "piši", which writes the page `pisi` makes, opens it
// and closes the window.
class ispis_liste : public print_dialog {
  Q_OBJECT

 public:
  // `korpr` must outlive the window.
  ispis_liste(workspace& ws, platform::decimal& korpr,
              std::function<platform::result<std::string>()> pisi, startup_ui& messages,
              opener& viewer, QWidget* parent = nullptr);
  bool pisi();

 private:
  std::function<platform::result<std::string>()> pisi_;
};

}  // namespace app::ui
