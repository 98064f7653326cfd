// Message boxes and input boxes of the start-up and of every step that
// reports through a startup_ui.
#pragma once

#include <string>
#include <vector>

#include <QMessageBox>
#include <QWidget>

#include "app/startup.h"

namespace app::ui {

// The program's name, which its frame carries, and the title of every
// message box and question that has no title of its own: the desktop
// would put a word of its own there ("Untitled").
inline constexpr const char* program_title = "RUZUVIVA knjiženje";

// The title a box shows: `title`, or the program's name when it is empty.
QString box_title(const QString& title);
QString box_title(const std::string& title);

// A message's text for a box: its lines joined by carriage returns (as
// the log and the other programs of the family join them) become line
// feeds.
QString message_text(const std::string& s);

// A message with `icon` and `title` (empty: the program's) that closes by itself
// after a second and a half (or when the user closes it first); it does
// not wait.
void passing_message(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                     const QString& title = {});

class message_ui : public startup_ui {
 public:
  explicit message_ui(QWidget* parent = nullptr) : parent_(parent) {}

  std::optional<std::string> ask(const std::string& title, const std::string& prompt) override;
  void info(const std::string& text, const std::string& title) override;
  void stop(const std::string& text, const std::string& title) override;
  void error(const shown_message& m) override;
  void progress(const std::string& text) override;

 private:
  QWidget* parent_;
};

// The messages a step returns: `obavijesti` with the information icon,
// then `poruke` (the network mirror's) with the stop icon, all with an
// empty title, each shown once.
void show_all(startup_ui& ui, const std::vector<std::string>& poruke);
void show_all(startup_ui& ui, const std::vector<std::string>& obavijesti,
              const std::vector<std::string>& poruke);

}  // namespace app::ui
