// The form print settings, captioned "postavke": the layout of the HUB-3
// forms (`korvrsta`, laser and inkjet or dot-matrix variants) and the
// settings of a character-mode form print (layout, code page, port and the
// top and left margins). The controls change the settings at once; closing
// the window, by "OK", F10, Esc, "X" or its close box alike, logs the
// layout and saves the settings record when the organisation has a name.
#pragma once

#include <QButtonGroup>
#include <QLineEdit>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"

namespace payments::ui {

class difov : public app::ui::dialog {
  Q_OBJECT

 public:
  // `messages` tells a failed save; the program's boxes when null. Both
  // must outlive the window.
  explicit difov(app::workspace& ws, app::startup_ui* messages = nullptr,
                 QWidget* parent = nullptr);

  void done(int r) override;

  QButtonGroup* vrsta() const { return vrsta_; }
  QButtonGroup* hub() const { return hub_; }
  QButtonGroup* kodna_stranica() const { return cp_; }
  QButtonGroup* port() const { return lpt_; }
  QLineEdit* gornja() const { return gornja_; }
  QLineEdit* lijeva() const { return lijeva_; }

 private:
  QLineEdit* margina(platform::decimal& setting);

  app::workspace& ws_;
  app::startup_ui* messages_;
  QButtonGroup* vrsta_;
  QButtonGroup* hub_;
  QButtonGroup* cp_;
  QButtonGroup* lpt_;
  QLineEdit* gornja_;
  QLineEdit* lijeva_;
  bool closed_ = false;
};

// Opens "postavke" modally over `parent`.
void postavke(QWidget* parent, app::workspace& ws, app::startup_ui* messages = nullptr);

}  // namespace payments::ui
