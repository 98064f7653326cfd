// The frame every question dialog shares.
//
// A question dialog is small, modal and fixed in size, has no close,
// minimise or maximise box, and is closed by one of its buttons or by Esc.
// Each button leaves its caption as the answer (`pot`); Esc (and closing the
// window through the window manager) leaves the answer the dialog names for
// it. The dialog decides nothing: its caller acts on the answer.
//
// Every question of the program goes through this frame, so each one shows
// Croatian captions and finishes from the keyboard as every dialog does
// (dialog.h): Enter presses the focused button, Tab goes to the next one.
#pragma once

#include <initializer_list>
#include <string>

#include <QColor>
#include <QString>

#include "app/ui/dialog.h"
#include "platform/decimal.h"

class QBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace app::ui {

class pitanje : public dialog {
  Q_OBJECT

 public:
  // `pot` is the caller's preset, kept when no button closes the dialog;
  // `esc` is the answer of Esc, or empty to keep `pot` on Esc as well. An
  // invalid `background` keeps the palette's colour.
  pitanje(QWidget* parent, const QString& title, std::string pot, std::string esc,
          const QColor& background);

  const std::string& pot() const { return pot_; }

  // The column the dialog's contents go into, top to bottom.
  QVBoxLayout* body() const { return body_; }
  // A read-only box with the question.
  void add_question(const std::string& stop);
  // A button in `row` that closes the dialog leaving `caption` as the
  // answer; with `keep` set it closes and leaves the answer as it was.
  QPushButton* add_answer(QBoxLayout* row, const QString& caption, bool keep = false);

  void reject() override;

 private:
  std::string pot_;
  std::string esc_;
  QVBoxLayout* body_;
};

// The question dialog titled "?" with the question `stop` and a row of the
// buttons `answers` followed by "X"; "X" is the default and has the focus,
// so Enter and Esc both answer "X" and a key pressed twice does nothing.
// Returns the caption pressed; `pot` when no button closed the dialog.
std::string ask_or_x(QWidget* parent, const std::string& stop, const std::string& pot,
                     const QColor& background, std::initializer_list<const char*> answers);

// The question `stop` with the buttons "Da" and "Ne"; "Ne" is the default
// and has the focus, and Esc answers "Ne". True only for "Da". `title` is
// the window's caption (empty: none).
bool da_ne(QWidget* parent, const std::string& stop, const QString& title = {},
           const QColor& background = {});
// The same with "Da" the default and focused (Esc still answers "Ne"), for
// the questions whose usual answer is yes ("Želite li napraviti zaštitu
// podataka na internet?").
bool da_ne_da(QWidget* parent, const std::string& stop, const QString& title = {},
              const QColor& background = {});

// A colour number as the settings keep it (red in the lowest byte).
QColor colour(const platform::decimal& number);

}  // namespace app::ui
