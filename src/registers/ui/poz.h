// The budget positions window, captioned "pozicije": every live position in
// the order of `kororderpozicija` with its count of postings and, for
// expenses ("RASHODI") and revenues ("PRIHODI"), the plan, the realised
// amount up to the report-period end `datdo` and their difference. The
// code, the name and both plans are edited in place (a new code is the
// code change that rewrites every reference). The positions' actions: new,
// delete, print, search and the postings of a position.
//
// The sums come from one pass over the postings each time the window
// becomes active and after each change, so they follow what the windows it
// opened changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "registers/poz.h"
#include "registers/ui/register_list.h"
#include "registers/ui/support.h"

namespace registers::ui {

class poz : public register_list {
  Q_OBJECT

 public:
  enum column {
    c_pozicija,
    c_naziv,
    c_stavki,
    c_planirano,
    c_ostvareno,
    c_razlika,
    c_planiranop,
    c_ostvarenop,
    c_razlikap
  };

  // The positions must be open. `zadnji` as for the partners window.
  explicit poz(app::workspace& ws, pojmovi* zadnji = nullptr, QWidget* parent = nullptr);
  ~poz() override;

  // The actions of the buttons and keys; the print button logs first, its
  // key does not.
  void novi();           // "novi", F5
  void brisi();          // "briši", F7
  void pisi(bool gumb);  // "piši", F11
  void trazi();          // "traži", F3
  void promet();         // "promet"

 private:
  platform::result<std::vector<uint32_t>> rows() override;
  void sums() override;
  std::string message_title() const override { return ws_.settings.korime1; }
  platform::status edit(uint32_t recno, int column, const QString& text) override;

  salda_pozicija salda_;
};

}  // namespace registers::ui
