// The voucher print's options, captioned "ispis": the columns to print, the
// table rules, the viewer, the kind line and the address and OIB lines of
// the head, each a setting (`korprintpromet*`, `korcrte`, `korpr_kpromet`,
// `korpisivrstatem`, `koradresavazaglavlje`, `koroibvazaglavlje`). "piši"
// writes "promet.html" of the postings the calling window shows and opens
// it; the window stays open for another print.
#pragma once

#include <cstdint>
#include <vector>

#include "app/ui/print_dialog.h"
#include "ledger/ispis_temeljnice.h"

class QCheckBox;

namespace ledger::ui {

class kpromet : public app::ui::print_dialog {
  Q_OBJECT

 public:
  // `redovi` are the caller's rows in its order. `messages` and `viewer`
  // must outlive the dialog.
  kpromet(app::workspace& ws, std::vector<uint32_t> redovi, zaglavlje_ispisa z,
          app::startup_ui& messages, app::opener& viewer, QWidget* parent = nullptr);

  // "piši"; true when the print was written.
  bool pisi();

  QCheckBox* stupac(stupac_ispisa s) const { return stupci_[static_cast<size_t>(s)]; }

 private:
  std::vector<uint32_t> redovi_;
  zaglavlje_ispisa z_;
  std::vector<QCheckBox*> stupci_;
};

}  // namespace ledger::ui
