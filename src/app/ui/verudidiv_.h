// The main menu window: the one window open for the whole run. Every other
// window opens from it, modally. It opens with the login panel; the buttons
// come after a good login. Closing it ends the program.
#pragma once

#include <QWidget>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/workspace.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QGridLayout;

namespace app::ui {

class verudidiv_ : public QWidget {
  Q_OBJECT

 public:
  explicit verudidiv_(workspace& ws, QWidget* parent = nullptr);
  ~verudidiv_() override;

  // "KNJIŽENJE ", the date of the program file, a blank and its time.
  static QString caption_for(const QString& program_file);

  // For tests: the controls of the panel and the buttons by window name.
  QComboBox* users() const { return users_; }
  QLineEdit* password() const { return password_; }
  QPushButton* button(const std::string& window) const;
  bool logged_in() const { return logged_in_; }
  // Where the window's messages go; the message boxes unless set (tests
  // give a recorder so that no box waits for a click).
  void set_messages(startup_ui* ui) { messages_ = ui; }
  // Where the maker's address goes on a double click on the maker's label
  // ("RUZUVIVA"); the desktop unless set.
  void set_opener(opener* o) { opener_ = o; }
  QLabel* maker() const { return maker_; }

  // Alt+F4 from any window: every window over the menu closes at once, then
  // the menu with its closing steps. Ctrl+F11: the breadcrumb `procedura`
  // in a message that closes itself after two seconds.
  void quit_program();
  void show_breadcrumb();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void activated();
  void check_password(bool by_enter);
  void let_in();
  void press(const std::string& window);
  // What the tables' engine told on its own since (a record saved whose
  // keys did not reach the index file), shown once the step is over.
  void show_notices();

  workspace& ws_;
  startup_ui* messages_ = nullptr;
  opener* opener_ = nullptr;
  bool closing_ = false;
  bool logged_in_ = false;
  bool just_checked_ = false;
  bool notices_due_ = false;
  int quit_rounds_ = 0;
  QLabel* name_label_ = nullptr;
  QComboBox* users_ = nullptr;
  QLabel* password_label_ = nullptr;
  QLineEdit* password_ = nullptr;
  QCheckBox* automatic_ = nullptr;
  QLabel* progress_ = nullptr;
  QLabel* maker_ = nullptr;
  QWidget* buttons_ = nullptr;
  QGridLayout* grid_ = nullptr;
  QTimer* timer_ = nullptr;
  std::vector<std::pair<std::string, QPushButton*>> menu_;
};

}  // namespace app::ui
