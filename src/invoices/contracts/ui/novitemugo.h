// The four dialogs of one record of the contracts and orders register:
// `novitemugo` "novi ugovor" and `edittemugo` "ugovor" for a contract,
// `novitemnar` "nova narudžbenica" and `edittemnar` "narudžbenica" for an
// order. They edit the working values the list window proposed or copied
// from the record; "OK" (F10) stores them (a new record only with a
// number, which keeps the dialog open while it is empty). The new dialogs
// close by their close box without storing; the edit dialogs by "X" or Esc.
//
// The partner: a code typed and left is looked up in the partners (a code
// the register lacks opens "novi komitent" with it); the picker button
// chooses one, the contracts' by name with "PRONAĐI:" (closed without a
// choice, it empties the partner), the orders' by code or name with the
// IBAN (closed without a choice, it leaves the partner as it was).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/pick_lists.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/contracts/registar_ugovora.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace app::ui {
class date_box;
class entry_box;
}  // namespace app::ui

namespace invoices::ui {

class novitemugo : public app::ui::dialog {
  Q_OBJECT

 public:
  // `z` the working values, `izmjena` the edit dialog of the record.
  novitemugo(app::workspace& ws, vrsta_ugovora v, zapis_ugovora z, bool izmjena,
             QWidget* parent = nullptr);
  ~novitemugo() override;

  // The registers' windows, or what a test answers: "novi komitent" for a
  // missing code (the code its box held when it closed), and the partner
  // picker (none: closed without a choice).
  std::function<std::string(const std::string& code)> novikom;
  std::function<std::optional<app::pick_answer>()> izbor;

  void sifra_napustena();
  void izaberi();
  void ok();

  const zapis_ugovora& zapis() const { return z_; }
  // The record the new dialog stored; 0 when none.
  uint32_t upisan() const { return upisan_; }

  QLineEdit* broj() const;
  QLineEdit* sifra() const;
  QLineEdit* ime() const;
  QLineEdit* iznos() const;
  QLineEdit* napomena() const;

  void reject() override;

 private:
  void take();
  void failed(const platform::status& st);

  app::workspace& ws_;
  const vrsta_ugovora v_;
  zapis_ugovora z_;
  const bool izmjena_;
  uint32_t upisan_ = 0;
  app::ui::entry_box* broj_ = nullptr;
  app::ui::date_box* datum_ = nullptr;
  app::ui::entry_box* imetem_ = nullptr;
  app::ui::entry_box* skom_ = nullptr;
  QLineEdit* komitent_ = nullptr;
  app::ui::entry_box* istek_ = nullptr;
  app::ui::entry_box* iznos_ = nullptr;
  app::ui::entry_box* inicirao_ = nullptr;
  app::ui::entry_box* odobrio_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// The partner picker of the contract dialogs: every partner by name in
// Croatian letter order, the row of `komitent` chosen, with "PRONAĐI:".
std::optional<app::pick_answer> izbor_komitenta_ugovora(QWidget* parent, app::workspace& ws,
                                                        const std::string& komitent);

}  // namespace invoices::ui
