// The backup-list picker `trazi2uni1`, titled "izbor": the archives found
// on the backup service under the headings "datum", "vrijeme" and
// "veličina", the newest current. "OK", Enter, F10 or a double click choose
// the current archive; Esc and the close box choose none.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ui/dialog.h"

class QListWidget;
class QPushButton;

namespace settings::ui {

class trazi2uni1 : public app::ui::dialog {
  Q_OBJECT

 public:
  // `artrazi`: the display texts, in the order to show them.
  explicit trazi2uni1(const std::vector<std::string>& artrazi, QWidget* parent = nullptr);

  // The row chosen (from 0); nothing unless "OK" or a double click closed it.
  std::optional<size_t> izbor() const { return izbor_; }

  QListWidget* popis() const { return list_; }
  QPushButton* ok() const { return ok_; }

 private:
  void choose();

  QListWidget* list_;
  QPushButton* ok_;
  std::optional<size_t> izbor_;
};

}  // namespace settings::ui
