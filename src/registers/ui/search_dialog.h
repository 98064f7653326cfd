// The search dialog of the registers, captioned "upišite što želite
// pronaći": a part of the code and a part of the name, opened with the last
// terms searched in any register. "OK" searches; without hits it says so
// ("Nema pronađenih.") and stays open; with hits the register decides.
// "X" (also Esc), where the dialog has it, closes it without a search.
//
// The registers' dialogs (`trazikpl`, `trazikom`) differ in what they
// search, in the caption of the code and in what "OK" does with the hits.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QString>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "platform/status.h"
#include "registers/search.h"
#include "registers/ui/support.h"

class QLineEdit;

namespace registers::ui {

class search_dialog : public app::ui::dialog {
  Q_OBJECT

 public:
  // The register's `trazi1`: trims the terms and puts them in capitals.
  using trazi_fn = std::function<platform::result<std::vector<registers::search_hit>>(
      std::string& trazi01, std::string& trazi02)>;
  // What "OK" does with hits: true closes the dialog (the opener then reads
  // them), false keeps it open for another search.
  using hits_fn = std::function<bool(const std::vector<registers::search_hit>& hits)>;

  void ok();

  QLineEdit* trazi01() const { return trazi01_; }
  QLineEdit* trazi02() const { return trazi02_; }

 protected:
  // How the dialogs differ besides what they search.
  struct form {
    QString code_caption;    // "šifra:", "račun:"
    std::string nema_title;  // the title of the message of a search without hits
    bool x_button = true;    // "X" (also Esc) and no close box
    bool select_all = true;  // the code box opens with its text selected
  };

  // The boxes open with the last terms of `zadnji`, which each search
  // replaces with its own. The references must outlive the dialog.
  search_dialog(app::workspace& ws, pojmovi& zadnji, app::startup_ui& messages, trazi_fn trazi,
                hits_fn on_hits, const form& f, QWidget* parent);

  const std::vector<registers::search_hit>& hits() const { return hits_; }

 private:
  app::workspace& ws_;
  pojmovi& zadnji_;
  app::startup_ui& messages_;
  trazi_fn trazi_;
  hits_fn on_hits_;
  std::string nema_title_;
  std::vector<registers::search_hit> hits_;
  QLineEdit* trazi01_ = nullptr;
  QLineEdit* trazi02_ = nullptr;
};

}  // namespace registers::ui
