// The confirmer of the running program: every question opens its dialog
// over the window that asks, in the colours of the settings.
#pragma once

#include <QWidget>

#include "app/confirm.h"
#include "app/workspace.h"

namespace app::ui {

class dialog_confirmer : public confirmer {
 public:
  // Reads `boja1` and `korboja` of `ws` at each question, so a colour
  // changed in the settings window shows at once. Both must outlive it.
  dialog_confirmer(QWidget* parent, const workspace& ws) : parent_(parent), ws_(ws) {}

  std::string stopu(const std::string& stop, const std::string& pot = pot_ne) override;
  stopustorno_odgovor stopustorno(const std::string& stop,
                                  const std::string& pot = pot_ne) override;
  stopu2_odgovor stopu2(const std::string& pot = pot_ne) override;
  std::string stopu1(const std::string& stop, const std::string& pot = pot_zamijeni) override;
  stoputrazi_odgovor stoputrazi(const std::string& trazi1,
                                const std::string& pot = pot_ne) override;
  stopukop_odgovor stopukop(int kop, int virpoz) override;
  int kontrola1(std::vector<kontrola_row>& kontrola) override;
  bool da_ne(const std::string& stop) override;

 private:
  QColor background() const;

  QWidget* parent_;
  const workspace& ws_;
};

}  // namespace app::ui
