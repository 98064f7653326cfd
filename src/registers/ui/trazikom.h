// The search dialog of the partners (`trazikom`), units (`trazioje`) and
// budget positions (`trazipoz`), captioned "upišite što želite pronaći": a
// part of the code and a part of the name. The three differ only in what
// they search and in what "OK" does with the hits, which the opener gives.
// Without hits it says so ("Nema pronađenih.") and stays open.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDialog>

#include "app/startup.h"
#include "app/workspace.h"
#include "platform/status.h"
#include "registers/detail.h"
#include "registers/ui/support.h"

class QLineEdit;

namespace registers::ui {

class trazikom : public QDialog {
  Q_OBJECT

 public:
  // The register's `trazi1`: trims the terms and puts them in capitals.
  using trazi_fn = std::function<platform::result<std::vector<detail::search_hit>>(
      std::string& trazi01, std::string& trazi02)>;
  // What "OK" does with hits: true closes the dialog (the opener then reads
  // `pogoci()`), false keeps it open for another search.
  using hits_fn = std::function<bool(const std::vector<detail::search_hit>& hits)>;

  // The boxes open with the last terms of `zadnji`, which each search
  // replaces with its own. `nema_title` titles the message of a search
  // without hits. `x_button`: the dialog has "X" (also Esc) and no close
  // box. The references must outlive the dialog.
  trazikom(app::workspace& ws, pojmovi& zadnji, app::startup_ui& messages, trazi_fn trazi,
           hits_fn on_hits, std::string nema_title = {}, bool x_button = true,
           QWidget* parent = nullptr);

  void ok();

  const std::vector<detail::search_hit>& pogoci() const { return pogoci_; }
  QLineEdit* trazi01() const { return trazi01_; }
  QLineEdit* trazi02() const { return trazi02_; }

 private:
  app::workspace& ws_;
  pojmovi& zadnji_;
  app::startup_ui& messages_;
  trazi_fn trazi_;
  hits_fn on_hits_;
  std::string nema_title_;
  std::vector<detail::search_hit> pogoci_;
  QLineEdit* trazi01_ = nullptr;
  QLineEdit* trazi02_ = nullptr;
};

}  // namespace registers::ui
