// The item picker "izbor" of the order lines: the names of earlier order
// lines in Croatian letter order, a box "PRONADI:" that lists anew the
// names beginning with what is typed, letter by letter, and the row of the
// typed text chosen (else the first). "OK" or a double click answers the
// name chosen ("nema pronađenih" answers an empty name); "X", Esc or any
// other way of closing answers nothing. It has no close box.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ui/dialog.h"
#include "app/workspace.h"

class QLineEdit;
class QListWidget;

namespace invoices::ui {

class trazi2nar : public app::ui::dialog {
  Q_OBJECT

 public:
  // `prenos3`: the name on the current line, shown in the box and chosen.
  trazi2nar(app::workspace& ws, const std::string& prenos3, QWidget* parent = nullptr);

  void ok();
  // The name chosen (`prenos2`, `okej` true); none until "OK" chose one.
  const std::optional<std::string>& odgovor() const { return odgovor_; }
  QLineEdit* pronadji() const { return text_; }
  QListWidget* lista() const { return list_; }

 private:
  void show_rows(const std::string& typed);

  app::workspace& ws_;
  std::vector<std::string> rows_;
  std::optional<std::string> odgovor_;
  QLineEdit* text_ = nullptr;
  QListWidget* list_ = nullptr;
};

}  // namespace invoices::ui
