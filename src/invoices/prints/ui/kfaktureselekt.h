// The range print "ispis" of the outgoing book: every invoice of the book
// shown whose book number lies in "od:" .. "do:", in the list's order, into
// one document with running page numbers: "piši" (also Esc) the plain
// invoices as one RTF document, the two slip buttons the invoices with the
// HUB-3 payment slip as one PDF document. The options are the settings the
// single invoice's print reads, with the debt sentence of the balance
// before each invoice's date. The window stays open after each run; only
// its close box closes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/books/ispis.h"
#include "platform/print/print.h"
#include "platform/status.h"
#include "settings_record/record.h"

class QLineEdit;
class QVBoxLayout;
class QPushButton;
class QWidget;

namespace invoices::ui {

// The range prints' options, added to `layout`: the eight ticks bound to
// their settings (the partner's note, the three signatures, no payment
// reference, the barcode, the debt, the debt added) and the signature
// title, shown while "potpis odgovorne osobe" is ticked.
void opcije_raspona(QWidget* parent, QVBoxLayout* layout, settings::record& k);

class kfaktureselekt : public app::ui::dialog {
  Q_OBJECT

 public:
  // "od:" and "do:" show and set `raspon`, the book window's range, which
  // must outlive the window.
  kfaktureselekt(app::workspace& ws, brojevi_ispisa& raspon, QWidget* parent = nullptr);
  ~kfaktureselekt() override;

  // The preview of a written document; the tests watch it.
  std::function<void(const platform::print::document&, const std::string& naslov)> prikazi;

  // "piši", and the slip buttons (`v2`: the second version).
  void pisi();
  void uplatnice(bool v2);
  // The file the last run wrote; empty when it wrote none.
  const std::string& zadnja_datoteka() const { return zadnja_; }

  QLineEdit* od() const { return od_; }
  QLineEdit* do_() const { return do__; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool raspon();
  void failed(const platform::status& st);
  // The invoices of the range left out for having no lines, told.
  void bez_stavaka(const std::vector<int64_t>& brojevi);

  app::workspace& ws_;
  brojevi_ispisa& raspon_;
  std::string zadnja_;
  QLineEdit* od_ = nullptr;
  QLineEdit* do__ = nullptr;
  QPushButton* pisi_ = nullptr;
};

}  // namespace invoices::ui
