// The card-style print's options, captioned "ispis": the table rules, the
// short form (`korskrispis`: without the names of the account and the
// unit) and the viewer (`korpr_kpromet1`). "piši" saves the settings, then
// writes "promet1.html" of the postings the calling window shows and opens
// it; the window stays open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/workspace.h"

class QButtonGroup;
class QCheckBox;

namespace ledger::ui {

class kpromet1 : public QDialog {
  Q_OBJECT

 public:
  kpromet1(app::workspace& ws, std::vector<uint32_t> redovi, std::string imedok,
           app::startup_ui& messages, app::opener& viewer, QWidget* parent = nullptr);

  bool pisi();

  QButtonGroup* crte() const { return crte_; }
  QButtonGroup* izlaz() const { return izlaz_; }
  QCheckBox* skraceno() const { return skraceno_; }

 private:
  app::workspace& ws_;
  std::vector<uint32_t> redovi_;
  std::string imedok_;
  app::startup_ui& messages_;
  app::opener& viewer_;
  QButtonGroup* crte_ = nullptr;
  QButtonGroup* izlaz_ = nullptr;
  QCheckBox* skraceno_ = nullptr;
};

}  // namespace ledger::ui
