// "izbor": the amount of one payment posting recorded as paid on one
// invoice, incoming (`trazi2ufa`, over `arufa`) or outgoing (`trazi2ifa`,
// over `arifa`), without writing a posting (placanje_ufa.h). The list
// chooses the invoice; the first button records the whole amount left,
// the second asks a part in "iznos" (`ktrazi2ufa`) and records that; a
// double click on a row is the whole amount on that row. An invoice with a
// paid amount asks whether to replace it or to add to it. What is left of
// the amount can go on further invoices before "X" (Esc) closes the window,
// which has no close box.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/confirm.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/paying/placanje_ufa.h"
#include "ledger/ui/register3.h"
#include "platform/decimal.h"

class QListWidget;
class QPushButton;

namespace invoices::ui {

class trazi2ufa : public app::ui::dialog {
  Q_OBJECT

 public:
  // `p` over the list of its book (`otvori_placanje_jednog`); the
  // question of replacing or adding goes to `c`, the program's own dialog
  // over this window when null. `ws`, `messages`, `c` and the list must
  // outlive the window.
  trazi2ufa(app::workspace& ws, placanje_jednog p, app::startup_ui& messages,
            app::confirmer* c = nullptr, QWidget* parent = nullptr);
  ~trazi2ufa() override;

  QListWidget* popis() const { return popis_; }
  QPushButton* puni() const { return puni_; }
  QPushButton* dio() const { return dio_; }
  QPushButton* x() const { return x_; }
  const placanje_jednog& placanje() const { return p_; }

  // The whole amount left, and a part of it, on the row chosen.
  void plati_puno();
  void plati_dio();

  // Asks the part to record, proposing `prijedlog`; nothing after "X". The
  // window "iznos" unless a test puts its own here.
  std::function<std::optional<platform::decimal>(const platform::decimal& prijedlog)> pitaj_dio;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void natpisi();
  void plati(const platform::decimal& iznos, bool dio);

  app::workspace& ws_;
  placanje_jednog p_;
  std::unique_ptr<app::confirmer> own_confirm_;
  app::confirmer* confirm_;
  app::startup_ui& messages_;
  QListWidget* popis_;
  QPushButton* puni_;
  QPushButton* dio_;
  QPushButton* x_;
};

// The voucher's procedures that open it for the posting the grid stands
// on: its amount (debit less credit, without the sign), document and date.
// A locked voucher gets the lock message; a posting of no amount opens
// nothing. `neplaceni` is the list of the book's unpaid invoices the main
// menu built when it opened the book (`arufa`; a payment changes its
// row); `traziifa` is the same over the outgoing invoices (`arifa`).
void traziufa(QWidget* parent, app::workspace& ws, const ledger::ui::kontekst_prometa& k,
              app::startup_ui& messages, app::pick_list& neplaceni);
void traziifa(QWidget* parent, app::workspace& ws, const ledger::ui::kontekst_prometa& k,
              app::startup_ui& messages, app::pick_list& neplaceni);

}  // namespace invoices::ui
