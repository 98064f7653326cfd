// The desktop side of sending an e-invoice (invoices/einvoice/slanje.h): its
// messages as message boxes (the passing ones close after a second and a
// half), the public-buyer question with "Ne" preselected, the folder
// dialog of saving, and the invoice PDF in the plain layout.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/workspace.h"
#include "invoices/einvoice/slanje.h"

class QWidget;

namespace invoices::ui {

class razgovor_slanja_prozor : public invoices::razgovor_slanja {
 public:
  razgovor_slanja_prozor(QWidget* parent, app::workspace& ws) : parent_(parent), ws_(ws) {}

  // The folder dialog, for tests to answer; the desktop's when not set.
  std::function<std::optional<std::string>(const std::string& pocetak)> odaberi_mapu;

  void poruka(const poruka_slanja& p) override;
  bool da_ne(const std::string& pitanje) override;
  std::optional<std::string> mapa(const std::string& pocetak) override;
  std::optional<std::string> pdf_racuna(const kir& k) override;

 private:
  QWidget* parent_;
  app::workspace& ws_;
};

}  // namespace invoices::ui
