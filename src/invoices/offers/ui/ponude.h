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

#include "app/workspace.h"
#include "invoices/books/fakture.h"
#include "invoices/entry/ui/prozor_stavaka.h"
#include "invoices/offers/ponude.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace app::ui {
class entry_grid;
class record_grid_model;
}  // namespace app::ui

namespace invoices::ui {

class ponude : public prozor_stavaka {
  Q_OBJECT

 public:
  ponude(app::workspace& ws, otvorena_ponuda o, QWidget* parent = nullptr);
  ~ponude() override;

  // What the tests answer beside the frame's dialogs: the print dialog
  // "piši" opens.
  std::function<void(const otvorena_ponuda&, const zigovi_racuna&)> ispis;

  const otvorena_ponuda& ponuda() const { return o_; }

  void brisi();
  void pisi();

  void reject() override;
  void done(int r) override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void moved(int row, int column) override;
  platform::status edit(uint32_t recno, int column, const QString& text) override;
  std::string kupac_predloska() const override { return o_.kupac.komitent; }

  otvorena_ponuda o_;
  QPlainTextEdit* napomena_ = nullptr;
  QLineEdit* natemelju_ = nullptr;
  QLineEdit* nacinpl_ = nullptr;
  bool closing_ = false;
  bool x_ = false;
};

}  // namespace invoices::ui
