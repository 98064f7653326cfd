// The e-invoice window "e-računi" of the outgoing book: the range of book
// numbers "od:" .. "do:", the message "poruka:" that opens each e-invoice's
// note and up to three attachments, each with "odaberi"; "šalji" sends every
// invoice of the range to the state agency's service, "datoteka" saves
// each one's e-invoice file instead. The range is the book window's, which
// keeps it for the run; the message and attachments are the window's own.
// The window stays open after a run; Esc and the close box close it and
// empty the message and attachments, so no later e-invoice carries files
// picked for another.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/books/ispis.h"
#include "invoices/books/kir.h"
#include "invoices/einvoice/slanje.h"
#include "invoices/einvoice/ubl.h"
#include "platform/status.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace invoices::ui {

class finaxml : public app::ui::dialog {
  Q_OBJECT

 public:
  // The work on one invoice of a run: 1 send, 2 save the file, with the
  // window's message and attachments; `demo` is the endpoint a send takes
  // (veza_slanja::demo).
  using slanje_fn = std::function<void(uint32_t recno, const invoices::kir& k, int nacin,
                                       const invoices::poruka_eracuna& poruka, bool demo)>;
  // After each run, with the record number of the last invoice handled (0
  // when the range held none): the book window stands on it and shows its
  // status again.
  using gotovo_fn = std::function<void(uint32_t zadnji)>;

  // The work of the program: `slanje` of the invoice, its messages and
  // questions in boxes over the window in front (else over `parent`),
  // reaching the service as `veza` says when it is called.
  static slanje_fn slanje_racuna(app::workspace& ws, QWidget* parent,
                                 const invoices::veza_slanja& veza);

  // "od:" and "do:" show and set `raspon`; `ui` takes the window's
  // messages (its own boxes when null). Both must outlive the window.
  finaxml(app::workspace& ws, invoices::brojevi_ispisa& raspon, slanje_fn slanje, gotovo_fn gotovo,
          app::startup_ui* ui = nullptr, QWidget* parent = nullptr);
  ~finaxml() override;

  // "šalji" and "datoteka".
  void salji();
  void datoteka();
  // "odaberi" of attachment `n` (0 to 2).
  void pregledaj(int n);

  // The file dialog of "browse": the chosen path, empty when cancelled.
  // Tests answer in its place.
  std::function<QString(int n)> izaberi_datoteku;

  QLineEdit* od() const { return od_; }
  QLineEdit* do_() const { return do__; }
  QPlainTextEdit* poruka() const { return poruka_; }
  QLineEdit* privitak(int n) const { return privitci_[n]; }
  QPushButton* gumb_pregledaj(int n) const { return pregledaj_[n]; }
  QPushButton* gumb_salji() const { return salji_; }
  QPushButton* gumb_datoteka() const { return datoteka_; }
  // The message and attachments the next run takes.
  const invoices::poruka_eracuna& vrijednosti() const { return poruka_eracuna_; }

  void done(int r) override;

 private:
  bool raspon();
  void pokreni(int nacin);
  void postavi_privitak(int n, const QString& path);
  QString dijalog_datoteke(int n);

  app::workspace& ws_;
  invoices::brojevi_ispisa& raspon_;
  invoices::poruka_eracuna poruka_eracuna_;
  slanje_fn slanje_;
  gotovo_fn gotovo_;
  app::startup_ui* ui_;
  std::unique_ptr<app::startup_ui> own_ui_;
  QLineEdit* od_ = nullptr;
  QLineEdit* do__ = nullptr;
  QPlainTextEdit* poruka_ = nullptr;
  std::array<QLineEdit*, 3> privitci_{};
  std::array<QPushButton*, 3> pregledaj_{};
  QPushButton* salji_ = nullptr;
  QPushButton* datoteka_ = nullptr;
};

}  // namespace invoices::ui
