// The units window, captioned "jedinice": every live unit in code order
// with its funding source and consolidation group, edited in place (a new
// code is the code change that rewrites every reference; the source and
// the group are picked from their lists), and the units' actions: new,
// delete, print, search and the postings of a unit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "registers/ui/register_list.h"
#include "registers/ui/support.h"

namespace registers::ui {

class oje : public register_list {
  Q_OBJECT

 public:
  enum column { c_soje, c_poje, c_izvor, c_kons };

  // The units must be open. `zadnji` as for the partners window.
  explicit oje(app::workspace& ws, pojmovi* zadnji = nullptr, QWidget* parent = nullptr);
  ~oje() override;

  // The actions of the buttons and keys; the print and postings buttons
  // log first, their keys do not.
  void novi();             // "novi", F5
  void brisi();            // "briši", F7
  void pisi(bool gumb);    // "piši", F11
  void promet(bool gumb);  // "promet", F12
  void trazi();            // F3

 private:
  platform::result<std::vector<uint32_t>> rows() override;
  void activated() override;
  std::string message_title() const override { return "jedinice"; }
  platform::status edit(uint32_t recno, int column, const QString& text) override;
};

}  // namespace registers::ui
