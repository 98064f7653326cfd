// The print dialog "ispis" of one offer or pro-forma invoice: the
// signature, reference, mail and barcode ticks bound to their settings,
// "piši" (also Esc) writing the plain document as PDF and showing it, or
// with "pošalji na e-mail kupca" handing it to the desktop's mail client,
// and "ispis sa uplatnicom na dnu" writing it with the HUB-3 payment slip.
// The window stays open after each print; its close box closes it.
#pragma once

#include <functional>
#include <string>

#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/offers/ispis_ponude.h"
#include "invoices/offers/ponude.h"
#include "platform/print/print.h"

class QCheckBox;
class QWidget;

namespace invoices::ui {

class kponuda : public app::ui::dialog {
  Q_OBJECT

 public:
  kponuda(app::workspace& ws, otvorena_ponuda o, zigovi_racuna z, QWidget* parent = nullptr);
  ~kponuda() override;

  // What the tests answer or watch: the preview of a written document, the
  // question before the mail (true: Yes), the messages shown and the mail
  // handed to the desktop.
  std::function<void(const platform::print::document&, const std::string& naslov)> prikazi;
  std::function<bool(const std::string&)> pitaj;
  std::function<void(const std::string&)> poruka;
  std::function<void(const std::string& path, const std::string& mail)> posalji;

  void pisi();
  void uplatnica();
  const std::string& zadnja_datoteka() const { return zadnja_; }
  const ponuda_za_ispis& zadnji_ispis() const { return ispis_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool napisi(bool uplatnica, const std::string& path);
  void mail(const std::string& path, const std::string& to);
  void failed(const platform::status& st);

  app::workspace& ws_;
  otvorena_ponuda o_;
  zigovi_racuna z_;
  std::string zadnja_;
  ponuda_za_ispis ispis_;
  QWidget* oo_group_ = nullptr;
};

}  // namespace invoices::ui
