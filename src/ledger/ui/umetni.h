// The window "umetni iz..." the posting grid's "umetni" opens over the
// open voucher: one button per outside source of postings. "umetni izvod
// iz TXT" asks for a bank statement file (in the folder chosen last, with
// the extension `korsufizvodi`), writes it into the voucher and closes the
// window, also after refusing a locked voucher. The cash-desk buttons set
// the working period to the voucher's postings and open "nadodaj
// blagajnu" for their cash desk (its "OK" closes this window too). The
// payroll buttons prepare the payroll program's tables and give this
// window's place to "umetni obračun" or "umetni isplatu"; a missing
// payroll table is told ("Ne mogu pronaći datoteku …") and the window
// stays. The fixed-asset and small-inventory buttons do the same with the
// other program's "promet.dbf" and "tem.dbf" and give their place to
// "umetni amortizaciju" or "umetni rashod". "umetni promet blagajne iz
// Excela" asks for a cash register's workbook (in the folder chosen last,
// `kordirblex`), writes its takings into the voucher and closes the
// window, also after refusing a locked voucher.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "ledger/ui/register3.h"

class QPushButton;

namespace ledger::ui {

class umetni : public app::ui::dialog {
  Q_OBJECT

 public:
  // Asks for a file: start folder and the filter; nothing when cancelled.
  using chooser = std::function<std::optional<std::string>(const std::string& start,
                                                           const std::string& filter)>;

  umetni(app::workspace& ws, const kontekst_prometa& k, app::startup_ui& messages,
         QWidget* parent = nullptr, chooser choose = {});

  QPushButton* button(const std::string& caption) const;

  void izvod();
  void excel();

 protected:
  void changeEvent(QEvent* e) override;

 private:
  std::optional<std::string> choose(const std::string& start, const std::string& filter);
  void blagajna(int koja);
  void osa(int vrsta);
  void place(const char* vrsta);
  bool nema_datoteke(const platform::status& st);
  std::string skom_tekuceg() const;
  std::string codedok() const;

  app::workspace& ws_;
  const kontekst_prometa& k_;
  app::startup_ui& messages_;
  chooser chooser_;
  std::vector<std::pair<std::string, QPushButton*>> buttons_;
};

}  // namespace ledger::ui
