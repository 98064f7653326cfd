// The print window "ispis" of the invoice whose lines window is open: the
// signatures, payment reference, barcode and debt options bound to the
// settings, the two layout versions, the firm's logo, the invoice's time of
// issue and operator; "piši" (also Esc) writes the invoice as PDF into the
// program folder and shows it, or with "pošalji na e-mail kupca" hands it
// to the desktop's mail client as a new mail to the customer; "ispis sa
// uplatnicom na dnu" prints it with the HUB-3 payment slip. The window
// stays open after each print; only its close box closes it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/prints/ui/obrasci_faktura.h"
#include "platform/print/print.h"
#include "platform/status.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace invoices::ui {

// A tick of the print windows bound to a setting: it shows it and changes
// it at once.
QCheckBox* tick(QWidget* parent, const char* caption, bool& setting);

class kfakture : public app::ui::dialog {
  Q_OBJECT

 public:
  // The invoice of the lines window: its key, the window's title and the
  // stamps of issue it shows.
  struct racun {
    std::string codekir, imedok, vrifi, soper;
  };
  kfakture(app::workspace& ws, racun r, QWidget* parent = nullptr);
  ~kfakture() override;

  // What the tests answer or watch: the preview of a written document, the
  // question before the mail (true: Yes), the logo file chosen by "dodaj"
  // (none: cancelled) and the messages shown.
  std::function<void(const platform::print::document&, const std::string& naslov)> prikazi;
  std::function<bool(const std::string&)> pitaj;
  std::function<std::optional<std::string>()> izaberi_logo;
  std::function<void(const std::string&)> poruka;

  void pisi();
  void uplatnica();
  // The file the last print wrote; empty when it wrote none.
  const std::string& zadnja_datoteka() const { return zadnja_; }

  QCheckBox* mail_tick() const { return mail_; }
  QPushButton* pisi_button() const { return pisi_; }
  QLineEdit* vrijeme() const { return vrijeme_; }
  QLineEdit* operater() const { return operater_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void aktiviraj();
  void pokazi_logo();
  void posalji(const std::string& path, const std::string& mail);
  // Writes invoice `v` by layout `o` as the archival PDF `path`; nothing
  // after an error (shown).
  std::optional<platform::print::document> napisi(obrazac o, const podaci_fakture& v,
                                                  const std::string& path);
  void failed(const platform::status& st);

  app::workspace& ws_;
  racun r_;
  std::string zadnja_;
  QCheckBox* mail_ = nullptr;
  QCheckBox* oo_ = nullptr;
  QWidget* oo_group_ = nullptr;
  QWidget* logo_group_ = nullptr;
  QLabel* logo_ = nullptr;
  QLineEdit* vrijeme_ = nullptr;
  QLineEdit* operater_ = nullptr;
  QString vrijeme_prije_, operater_prije_;
  QPushButton* pisi_ = nullptr;
};

}  // namespace invoices::ui
