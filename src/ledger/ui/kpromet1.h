// The card-style print's options, captioned "ispis": the table rules, the
// short form (`korskrispis`: without the names of the account and the
// unit) and the viewer (`korpr_kpromet1`). "piši" saves the settings, then
// writes "promet1.html" of the postings the calling window shows and opens
// it; the window stays open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/print_dialog.h"

class QCheckBox;

namespace ledger::ui {

class kpromet1 : public app::ui::print_dialog {
  Q_OBJECT

 public:
  kpromet1(app::workspace& ws, std::vector<uint32_t> redovi, std::string imedok,
           app::startup_ui& messages, app::opener& viewer, QWidget* parent = nullptr);

  bool pisi();

  QCheckBox* skraceno() const { return skraceno_; }

 private:
  std::vector<uint32_t> redovi_;
  std::string imedok_;
  QCheckBox* skraceno_ = nullptr;
};

}  // namespace ledger::ui
