// The labels of a window's head, each known by a name: the window sets
// them by name and tests read them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QString>

class QGridLayout;
class QLabel;
class QWidget;

namespace app::ui {

class named_labels {
 public:
  // A label `name` showing `text` in cell (`row`, `column`) of `grid`,
  // aligned right when `right`.
  QLabel* add(QWidget* parent, QGridLayout* grid, const char* name, int row, int column,
              bool right = false, const QString& text = {});
  // The text of label `name`; empty for a name it lacks.
  QString text(std::string_view name) const;
  // Sets the text of label `name`; nothing for a name it lacks.
  void set(std::string_view name, const QString& text);
  // Every label but `except` in a fixed-width font.
  void monospace(std::string_view except = {});

 private:
  std::vector<std::pair<std::string, QLabel*>> labels_;
};

}  // namespace app::ui
