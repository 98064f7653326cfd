// The result picker of a partner search, captioned "izbor": the hits, and a
// type-ahead box "PRONAĐI:" that lists the whole register anew by the
// typed part of a name; it opens empty. "OK" (the default button, so Enter
// chooses) or a double click answers with the row: its code and its text;
// Esc or the close box give no answer. The
// contract and purchase-order voucher dialogs use it as their partner
// choice too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/pick_lists.h"
#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/workspace.h"
#include "registers/kom_ispis.h"

class QLineEdit;
class QListWidget;

namespace registers::ui {

class trazi2kom : public app::ui::dialog {
  Q_OBJECT

 public:
  // `redovi` are the rows to start with (`artrazi`); the first whose text
  // is `komitent` (the working name) is preselected, else the first.
  // `messages` must outlive the dialog.
  trazi2kom(app::workspace& ws, std::vector<registers::kom::pogodak> redovi,
            const std::string& komitent, app::startup_ui& messages, QWidget* parent = nullptr);

  void ok();
  // The row chosen; nothing until "OK" or a double click chose one.
  const std::optional<app::pick_answer>& odgovor() const { return odgovor_; }
  const std::vector<registers::kom::pogodak>& redovi() const { return rows_; }
  QLineEdit* pronadji() const { return text_; }
  QListWidget* lista() const { return list_; }

 private:
  void typed(const QString& text);
  void show_rows(size_t current);

  app::workspace& ws_;
  app::startup_ui& messages_;
  std::vector<registers::kom::pogodak> rows_;
  std::optional<app::pick_answer> odgovor_;
  QLineEdit* text_ = nullptr;
  QListWidget* list_ = nullptr;
};

}  // namespace registers::ui
