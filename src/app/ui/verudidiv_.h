// The main menu window: the one window open for the whole run. Every other
// window opens from it, modally. It opens with the login panel; the buttons
// come after a good login. Closing it ends the program.
#pragma once

#include <QWidget>

#include "app/workspace.h"

namespace app::ui {

class verudidiv_ : public QWidget {
  Q_OBJECT

 public:
  explicit verudidiv_(workspace& ws, QWidget* parent = nullptr);

  // "KNJIŽENJE ", the date of the program file, a blank and its time.
  static QString caption_for(const QString& program_file);

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void activated();

  workspace& ws_;
  bool closing_ = false;
};

}  // namespace app::ui
