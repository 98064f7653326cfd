// The universal picker, captioned "izbor": one record of a register (an
// account, a unit, a partner, a budget position), a financial plan or a
// payment-order batch, of the kind the caller asks for.
//
// It shows the kind's pick list as the caller left it, on the row of the
// code the caller asks it to open on; every change of the search text
// rebuilds the list from the register and narrows it to the rows holding
// the text; the order options switch `kortrazi2uni` (a change of the
// setting itself) and rebuild in the new order; "novi" adds a missing
// record through its register's new-record dialog and searches for its
// code. "OK", Enter or a double click answer with the current row (its
// code and its text); Esc closes without an answer. The rebuilt list stays
// in the workspace afterwards.
#pragma once

#include <optional>
#include <string>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "registers/picker.h"

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace registers::ui {

class trazi2uni : public app::ui::dialog {
  Q_OBJECT

 public:
  // `r` names the kind, the code to open on and what other windows keep
  // for the picker (the partner rows' OIB or IBAN, the plan kind's
  // position).
  trazi2uni(app::workspace& ws, const app::pick_request& r, QWidget* parent = nullptr);

  // Where a failing rebuild is told; message boxes unless set. It must
  // outlive the window.
  void set_messages(app::startup_ui* ui);

  // "OK": answers with the current row, the first when none is current.
  void ok();
  // A double click: the current row, or empty texts when none is current.
  void dvoklik();
  // "novi".
  void novi();
  // The order options: 1 by code, 2 by name.
  void redoslijed(int kortrazi2uni);

  // The row chosen; nothing until "OK", Enter or a double click (and for
  // no kind).
  const std::optional<app::pick_answer>& odgovor() const { return odgovor_; }
  // The kind asked for.
  int john() const { return john_; }

  QLineEdit* tekst() const { return tekst_; }
  QListWidget* lista() const { return list_; }
  QPushButton* novi_gumb() const { return novi_; }
  QRadioButton* po_sifri() const { return by_code_; }
  QRadioButton* po_nazivu() const { return by_name_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void show_list(int current);
  void typed(const QString& text);
  void rebuild(bool keep_row);
  void answer(int row);

  app::workspace& ws_;
  int john_;
  uvjeti_izbora uvjeti_;
  std::optional<app::pick_answer> odgovor_;
  app::startup_ui* messages_ = nullptr;
  std::unique_ptr<app::startup_ui> boxes_;
  QLineEdit* tekst_ = nullptr;
  QListWidget* list_ = nullptr;
  QButtonGroup* order_ = nullptr;
  QRadioButton* by_code_ = nullptr;
  QRadioButton* by_name_ = nullptr;
  QPushButton* novi_ = nullptr;
};

// The picker's "novi" for the register of `popis`: its new-record dialog,
// found by name, opened over `parent` with the register's next code (an
// account's empty), and the code the dialog's box held when it closed,
// whether a record was stored or not. Nothing when no dialog of that
// register is declared. `one_try`: a code in use closes the dialog.
std::optional<std::string> novi_zapis_izbora(QWidget* parent, app::workspace& ws, izbor_popis popis,
                                             bool one_try = false);

// Opens the picker modally over `parent` for `r` and returns its answer
// when it closes.
std::optional<app::pick_answer> otvori_trazi2uni(QWidget* parent, app::workspace& ws,
                                                 const app::pick_request& r);

}  // namespace registers::ui
