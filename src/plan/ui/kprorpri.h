// The print windows of a budget's line grids, captioned "ispis":
// - `kprorpri` (revenue) and its twin `kprorras` (expenses), the grids'
//   "ispiši proračun": "piši" writes the first year of the grid's rows into
//   "proracun_prihodi.html" or "proracun_rashodi.html" and opens it; the
//   window stays open for another print;
// - the projection window of "ispiši projekciju": "piši" writes
//   "projekcija_prihodi.html" or "projekcija_rashodi.html", opens it and
//   closes the window.
// Both hold the table rules (`korcrte`) and the viewer of their side
// (`korpr_kpropri` for revenue, `korpr_kproras` for expenses), each a
// setting itself.
#pragma once

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/print_dialog.h"
#include "app/workspace.h"
#include "plan/proracun.h"
#include "plan/proracun_ispis.h"

class QEvent;
class QPushButton;

namespace plan::ui {

// A print of the budget windows handed on: the failure shown when it was
// not written; else each budget it could not print reported, the notes
// told, and the page opened by `korpr`. True when the page was written.
bool predaj_ispis(app::workspace& ws, app::startup_ui& messages, app::opener& viewer,
                  const platform::result<ispis>& r, const platform::decimal& korpr);

class kprorpri : public app::ui::print_dialog {
  Q_OBJECT

 public:
  // `o`, `messages` and `viewer` must outlive the window; side `v` picks
  // the twin (vrsta::rashodi is `kprorras`), `projekcija` the projection.
  kprorpri(app::workspace& ws, const otvoreni_proracun& o, vrsta v, bool projekcija,
           app::startup_ui& messages, app::opener& viewer, QWidget* parent = nullptr);

  // "piši": true when the page was written and handed to its viewer.
  bool pisi();
  QPushButton* gumb_pisi() const { return pisi_; }

 protected:
  bool event(QEvent* e) override;

 private:
  const otvoreni_proracun& o_;
  vrsta vrsta_;
  bool projekcija_;
  QPushButton* pisi_ = nullptr;
};

}  // namespace plan::ui
