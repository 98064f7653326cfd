// The header dialogs of the offer list: "nova ponuda" (a new offer, whose
// "OK" stores it) and "izmjena" (the current offer, whose "OK" stores the
// changes), with the partner box that opens the new-partner dialog for a
// code missing from the register, the picker "izbor kupca", the mouse
// wheel on the dates and the renumbering by the tick "predračun"; the close
// box stores nothing. Beside them the search dialog "upišite što želite
// pronaći" and the picker of several hits.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/offers/ponude.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace app::ui {
class date_box;
}

namespace invoices::ui {

class novikpo : public app::ui::dialog {
  Q_OBJECT

 public:
  // `izmjena` picks the edit dialog.
  novikpo(app::workspace& ws, radna_ponuda p, bool izmjena, QWidget* parent = nullptr);
  ~novikpo() override;

  // The new-partner dialog for a missing code (true when a partner was
  // stored) and the partner picker (the code chosen; empty when it was
  // closed): the registers' windows found by name, or what a test answers.
  std::function<bool(const std::string& code)> novikom;
  std::function<std::string()> izbor_kupca;

  // The partner code box left.
  void sifra_napustena();
  void izaberi_kupca();
  // The wheel over the date (`datum` true) or the valid-until box: `korak`
  // days forward (above 0) or back.
  void kotacic(bool datum, int korak);
  void ok();

  const radna_ponuda& ponuda() const { return p_; }
  // The record "OK" of "nova ponuda" stored; 0 when none.
  uint32_t upisana() const { return upisana_; }

  QLineEdit* sifra() const { return skom_; }
  QLineEdit* ime() const { return komitent_; }
  QLineEdit* broj() const { return broj_; }
  app::ui::date_box* datum() const { return datum_; }
  app::ui::date_box* valuta() const { return valuta_; }
  QCheckBox* predracun() const { return predracun_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void show_values();
  void failed(const platform::status& st);

  app::workspace& ws_;
  radna_ponuda p_;
  bool izmjena_;
  uint32_t upisana_ = 0;
  QLineEdit* skom_ = nullptr;
  QLineEdit* komitent_ = nullptr;
  QLineEdit* broj_ = nullptr;
  app::ui::date_box* datum_ = nullptr;
  app::ui::date_box* valuta_ = nullptr;
  QPlainTextEdit* napomena_ = nullptr;
  QCheckBox* predracun_ = nullptr;
};

// The partner picker's rows of the offer dialogs into `ws.ardob` (code, the
// first 28 characters of the name, the IBAN), then the universal picker;
// the code chosen, empty when it was closed without one.
std::string izbor_kupca_ponude(QWidget* parent, app::workspace& ws);

// "upišite što želite pronaći": the text typed (at most 40 characters,
// starting from `ws.trazi02`); none when the dialog was closed.
std::optional<std::string> trazi_ponudu_dialog(QWidget* parent, app::workspace& ws);

// The picker "izbor" of several offers found: number and date of each; the
// offer chosen, none when it was closed.
std::optional<uint32_t> trazi2kpo(QWidget* parent, app::workspace& ws,
                                  const std::vector<uint32_t>& hits);

}  // namespace invoices::ui
