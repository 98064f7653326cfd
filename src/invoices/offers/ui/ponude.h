// The lines window "ponuda / predračun" of one offer: the grid of its lines
// (the net price and rate columns for a VAT payer only) kept in step by the
// invoice lines' arithmetic, the running total, the note and the two
// printed texts, "briši", "piši" (the first print's stamps and the print
// dialog), "vrh", "dno" and the line templates. Only "X" and Esc close it
// (the close box does nothing); closing stores the texts and removes the
// lines with a zero total.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "invoices/books/fakture.h"
#include "invoices/offers/ponude.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace app::ui {
class entry_grid;
class record_grid_model;
}  // namespace app::ui

namespace invoices::ui {

class ponude : public app::ui::dialog {
  Q_OBJECT

 public:
  ponude(app::workspace& ws, otvorena_ponuda o, QWidget* parent = nullptr);
  ~ponude() override;

  // What the tests answer: the question before a delete, the file names of
  // the two template dialogs (none: cancelled), and the print dialog "piši"
  // opens.
  std::function<std::string(const std::string&)> pitaj;
  std::function<std::optional<std::string>(const std::string& predlozeno)> ime_za_spremanje;
  std::function<std::optional<std::string>()> ime_za_ucitavanje;
  std::function<void(const otvorena_ponuda&, const zigovi_racuna&)> ispis;

  app::ui::entry_grid* grid() const { return grid_; }
  QLabel* total_label() const { return total_; }
  std::vector<uint32_t> rows() const;
  const otvorena_ponuda& ponuda() const { return o_; }

  void brisi();
  void pisi();
  void vrh();
  void dno();
  void spremi_predlozak();
  void ucitaj_predlozak();

  void reject() override;
  void done(int r) override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void reload(uint32_t current);
  std::optional<std::vector<linija_fakture>> show_rows();
  void moved(int row, int column);
  platform::status edit(uint32_t recno, int column, const QString& text);
  void show_total(const platform::decimal& sum);
  void failed(const platform::status& st);

  app::workspace& ws_;
  otvorena_ponuda o_;
  bool pdv_;
  std::vector<std::string> fields_;
  app::ui::record_grid_model* model_ = nullptr;
  app::ui::entry_grid* grid_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* total_ = nullptr;
  QPlainTextEdit* napomena_ = nullptr;
  QLineEdit* natemelju_ = nullptr;
  QLineEdit* nacinpl_ = nullptr;
  bool closing_ = false;
  bool x_ = false;
};

}  // namespace invoices::ui
