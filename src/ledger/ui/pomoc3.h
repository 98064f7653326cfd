// What the print option windows, the journal window and the plain posting
// grid share: the frame of a print window whose choices are settings
// themselves (so a choice is kept with all settings), and showing what a
// step has to say.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QString>

#include "app/report_output.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/messages.h"
#include "app/ui/windows.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "platform/decimal.h"
#include "platform/status.h"
#include "settings/record.h"

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace ledger::ui {

// The captions of the viewers with "chrome" in the place of "k-meleon".
std::vector<QString> natpisi_preglednika_chrome();

// A print window: modal, captioned `title`, its controls one under another
// in `layout_`. The window only gathers choices; the print is the logic's.
class ispis_dijalog : public app::ui::dialog {
  Q_OBJECT

 public:
  QButtonGroup* crte() const { return crte_; }
  QButtonGroup* izlaz() const { return izlaz_; }

 protected:
  // `messages` and `viewer` must outlive the window.
  ispis_dijalog(app::workspace& ws, app::startup_ui& messages, app::opener& viewer, QWidget* parent,
                const QString& title = "ispis");

  // The table rules (`korcrte`), five in a row.
  void dodaj_crte();
  // The viewer, the setting `korpr`, five in a row.
  void dodaj_izlaz(platform::decimal& korpr);
  void dodaj_izlaz(platform::decimal& korpr, const std::vector<QString>& captions);
  // The "piši" button at the right, which runs `pisi`, as F10 does.
  QPushButton* dodaj_pisi(std::function<void()> pisi);
  // The ticks of the voucher print's columns (`korprintpromet*`), five in a
  // row in a frame; the position column only when `s_pozicijom`.
  std::vector<QCheckBox*> dodaj_stupce(bool s_pozicijom);

  // Opens the written print `page` in the viewer chosen by `korpr`, or
  // shows why it was not written; true when it was written.
  bool otvori(const platform::result<std::string>& page, const platform::decimal& korpr);

  app::workspace& ws_;
  app::startup_ui& messages_;
  app::opener& viewer_;
  QVBoxLayout* layout_ = nullptr;
  QButtonGroup* crte_ = nullptr;
  QButtonGroup* izlaz_ = nullptr;
};

// The print of a list a picker of the open voucher shows: the table rules,
// the viewer of the setting `korpr` and "piši", which writes the page
// `pisi` makes, opens it and closes the window.
class ispis_liste : public ispis_dijalog {
  Q_OBJECT

 public:
  // `korpr` must outlive the window.
  ispis_liste(app::workspace& ws, platform::decimal& korpr,
              std::function<platform::result<std::string>()> pisi, app::startup_ui& messages,
              app::opener& viewer, QWidget* parent = nullptr);
  bool pisi();

 private:
  platform::decimal& korpr_;
  std::function<platform::result<std::string>()> pisi_;
};

// Registers the print window W (built on ispis_dijalog) as the window
// `name` of the main menu, over the desktop's message boxes and viewer.
template <class W>
void register_ispis(const char* name) {
  app::ui::register_window(name, [](QWidget* parent, app::workspace& ws) {
    app::ui::message_ui boxes(parent);
    app::ui::desktop_opener viewer(parent);
    W window(ws, boxes, viewer, parent);
    window.exec();
  });
}

// A failed step: a refusal (invalid input, a lock) with the stop icon and
// an empty title, any other failure through the error handler.
void prikazi_gresku(app::workspace& ws, app::startup_ui& ui, const platform::status& st);
// The mirror's messages, each with the stop icon and an empty title.
void prikazi_poruke(app::startup_ui& ui, const std::vector<std::string>& poruke);

}  // namespace ledger::ui
