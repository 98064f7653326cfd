// "neplaćeni ulazni računi" / "neplaćeni izlazni računi": the incoming or
// outgoing invoices still open, for the open
// voucher to pay (placanje_ufa.h). The user ticks the invoices being paid
// (a tick proposes the whole open amount, which "plaćeno" can lower to a
// part), and "upiši" writes the payment lines into the voucher; "ispis"
// prints the list, "X" (Esc, the close box) writes nothing. Either way the
// posting window goes back to the line it stood on. "po dokumentu:" and
// "datum:" start as the document and date of the line the posting window
// stands on (for an empty one, those of the last line left, then the
// voucher's date), so the payment lines carry the line being entered.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/print_dialog.h"
#include "app/workspace.h"
#include "invoices/paying/za_placanje.h"
#include "ledger/ui/prozor_trazenja.h"
#include "ledger/ui/register3.h"
#include "platform/dbf/table.h"

namespace invoices::ui {

// The print window of the list: the table rules, the viewer
// (`korpr_kotvkur`) and "piši", over the rows in the order shown.
class kotvkur : public app::ui::ispis_liste {
  Q_OBJECT

 public:
  kotvkur(app::workspace& ws, platform::dbf::table& radna, std::vector<uint32_t> redovi,
          app::startup_ui& messages, app::opener& viewer, QWidget* parent = nullptr);
};

// The same for the outgoing list (`korpr_kotvkir`).
class kotvkir : public app::ui::ispis_liste {
  Q_OBJECT

 public:
  kotvkir(app::workspace& ws, platform::dbf::table& radna, std::vector<uint32_t> redovi,
          app::startup_ui& messages, app::opener& viewer, QWidget* parent = nullptr);
};

// What the posting window hands over.
struct ulaz_ktraziufa1 {
  ledger::ui::kontekst_prometa kontekst;
  platform::decimal erbe;                        // the voucher's highest order key + 1
  platform::date datum;                          // "datum:", the date of the new lines
  std::string naziv;                             // "po dokumentu:", their document
  std::string codepro;                           // the line the posting window stood on
  knjiga_racuna knjiga = knjiga_racuna::ulazna;  // which book's list: "URA" or "IRA"
};

class ktraziufa1 : public ledger::ui::prozor_trazenja {
  Q_OBJECT

 public:
  ktraziufa1(app::workspace& ws, std::shared_ptr<platform::dbf::table> radna, ulaz_ktraziufa1 u,
             app::startup_ui& messages, app::opener& viewer, QWidget* parent = nullptr);
  ~ktraziufa1() override;

  const std::vector<uint32_t>& shown() const { return shown_; }

  bool upisi() override;
  void done(int r) override;

 private:
  void prvi_prikaz() override { reorder(); }
  void reorder();
  void mark_all(bool on) override;
  void print() override;
  bool izlazna() const { return u_.knjiga == knjiga_racuna::izlazna; }
  platform::decimal& redoslijed() const;

  ulaz_ktraziufa1 u_;
  std::vector<uint32_t> shown_;
  std::string vrati_na_;  // the line the posting window goes back to
};

// The grid's "URA": the lock message for a locked voucher, else the list
// built and the window opened over it, modally (an empty list too).
void traziufa1(QWidget* parent, app::workspace& ws, const ledger::ui::kontekst_prometa& k,
               app::startup_ui& messages, app::opener& viewer);
// The grid's "IRA": the same over the outgoing invoices, in the window
// "neplaćeni izlazni računi" (`ktraziifa1`).
void traziifa1(QWidget* parent, app::workspace& ws, const ledger::ui::kontekst_prometa& k,
               app::startup_ui& messages, app::opener& viewer);

}  // namespace invoices::ui
