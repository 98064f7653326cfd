// The frame every dialog of the program is built on: how the keyboard
// finishes it and what its close box does.
//
// Accountants work from the keyboard, so every dialog behaves alike:
// - Tab goes from field to field in the order they are laid out;
// - Enter in a field moves to the next field; Enter in the last field moves
//   to the dialog's confirming button (its "OK", "piši", "traži" ...), or,
//   where it has none, to its default button;
// - Enter on a focused button presses that button;
// - F10 presses the confirming button, wherever the focus is;
// - Esc and the close box (the title-bar button, or the window manager's
//   Alt+F4) run `reject()`, which is what the dialog's "X" does: a dialog
//   whose "X" has steps of its own (questions, saving) overrides
//   `reject()`, and the close box runs them too. A dialog whose steps keep
//   it open stays open, whichever way it was asked to close.
//
// A dialog opens inside the screen: one larger than the screen's free area
// is made to fit it, and one placed partly off it is moved onto it. An
// option button without a caption (a voucher kind without a name) shows
// the caption of its group, or of the window, as its tooltip.
//
// A widget that takes Enter itself (a multi-line text, a grid while it
// edits a cell, a dialog's own key handling) keeps it: the frame acts only
// on the keys the focused widget leaves.
//
// Captions stay readable on whatever colours a dialog is given: the tab
// bars, which paint their own tabs, keep the standard tab colours with a
// caption colour chosen against them (keep_captions_readable), whenever a
// dialog or a part of it changes colour.
#pragma once

#include <QColor>
#include <QDialog>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace app::ui {

class dialog : public QDialog {
  Q_OBJECT

 public:
  explicit dialog(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

  // The button F10 presses and Enter in the last field moves to. None by
  // default: F10 then does nothing, and Enter in the last field goes to
  // the default button.
  void set_ok(QPushButton* ok);
  QPushButton* ok_button() const { return ok_; }

  // Where Enter in the field `from` takes the focus: the next field in the
  // Tab order, or after the last one the confirming (else the default)
  // button. Null when there is nowhere to go.
  QWidget* after_enter(QWidget* from) const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  // The small question dialogs answer Enter in their one box with their
  // default button, as a message box does, instead of moving on.
  void set_enter_answers(bool on) { enter_answers_ = on; }

 private:
  QPushButton* ok_ = nullptr;
  bool enter_answers_ = false;
  bool placed_ = false;
};

// The closing row at the foot of `into`: the confirming button `caption`
// and, with `x`, "X" beside it, both on the right. "X" runs reject(); the
// confirming button is the dialog's (F10, Enter after the last field) when
// `d` is built on the frame above. Neither is pressed by Enter in a field.
// Returns the confirming button for the caller to connect.
QPushButton* add_ok_row(QDialog* d, QBoxLayout* into, const QString& caption = "OK", bool x = true);

// Centres `w` on its screen (the modal windows that sit in the middle).
void centre_on_screen(QWidget* w);

// The text colour readable on `background`: black or white, whichever
// contrasts more (by the relative luminance of the two colours).
QColor readable_on(const QColor& background);
// The contrast ratio of two colours, 1 (none) to 21 (black on white).
double contrast_ratio(const QColor& a, const QColor& b);
// The tab bars inside `root` get the standard tab colours and a caption
// colour readable on them, whatever colours `root` and its parts were
// given; so do the captions of the tabs' pages that have no colour of
// their own (they show on the tab pane the style paints).
void keep_captions_readable(QWidget* root);

}  // namespace app::ui
