// The window "piši izlazni račun": the bill runs that invoices name (on the
// row last chosen in the run windows), a progress line and the buttons that
// print the chosen run's invoices into one PDF document ("ispis faktura"
// the plain invoices, the four "fakture sa uplatnicom na dnu" with the
// payment slip), list them ("popis", which leaves the window open), make a
// batch of payment orders of them ("uplatnice", or a double click on a
// row) and mail each to its buyer ("pošalji na e-mail"); the tick "ispis
// barkoda" adds the HUB-3 barcode to the prints and mails. Every button
// but "popis" closes the window when its work is done; without a chosen
// run nothing happens.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/report_output.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/pupils/pisikirsuc.h"
#include "invoices/pupils/slanje_racuna.h"
#include "invoices/pupils/suc.h"
#include "invoices/prints/ui/obrasci_faktura.h"
#include "platform/print/print.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace invoices::ui {

class pisikirsuc : public app::ui::dialog {
  Q_OBJECT

 public:
  // `redak` is the row last chosen (lista_obracuna).
  pisikirsuc(app::workspace& ws, suc& s, std::vector<obracun_suc> popis, int& redak,
             QWidget* parent = nullptr);
  ~pisikirsuc() override;

  // The buttons' steps.
  void ispis(obrazac o);  // "ispis faktura" (faktura1) and the four slip buttons
  void popis();           // "popis"
  void uplatnice(virmani_iz kako);
  void posalji();         // "pošalji na e-mail"

  // What the window shows and hands on, for tests: the PDF written is
  // shown through `prikazi`, files through `opener` (the desktop's), the
  // new batch through `otvori_seriju` (the payment orders' window); the
  // mail goes through `posluzitelj` (the settings' invoice mailbox).
  std::function<void(const platform::print::document&, const std::string& path)> prikazi;
  std::function<void(const std::string& tip)> otvori_seriju;
  app::opener* opener = nullptr;
  std::function<platform::mail_server()> posluzitelj;
  // The document the last print wrote; empty when none.
  const std::string& zadnja_datoteka() const { return zadnja_; }

  QListWidget* list() const { return list_; }
  QLabel* progress() const { return napredak_; }
  QCheckBox* barcode_tick() const { return barkod_; }
  QPushButton* button(const QString& caption) const;

 private:
  std::optional<obracun_suc> odabrani() const;
  void failed(const platform::status& st);
  void pokazi(const std::string& tekst);
  void otvori(const std::string& path);

  app::workspace& ws_;
  int& redak_;
  suc& suc_;
  std::vector<obracun_suc> popis_;
  QListWidget* list_ = nullptr;
  QLabel* napredak_ = nullptr;
  QCheckBox* barkod_ = nullptr;
  std::vector<QPushButton*> buttons_;
  std::unique_ptr<app::opener> own_opener_;
  std::string zadnja_;
};

// Writes `v` by `faktura2` in the form `o` into `path` (the mails' render).
platform::status izradi_fakturu2(platform::env& e, const podaci_fakture& v, oblik_slanja o,
                                 const std::string& path);

// Mails invoices from window `w` through `posluzitelj`: `posalji` is given
// how (each invoice written by izradi_fakturu2, the progress shown in the
// window's caption) and runs under the wait cursor; the window's own
// caption comes back after.
platform::result<ishod_slanja_racuna> posalji_iz_prozora(
    QWidget* w, platform::env& e, const platform::mail_server& posluzitelj,
    const std::function<platform::result<ishod_slanja_racuna>(const nacin_slanja_racuna&)>& posalji);

}  // namespace invoices::ui
