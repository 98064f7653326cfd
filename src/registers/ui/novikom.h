// The new-partner dialog `novikom`, captioned "novi komitent", and the form
// it shares with the edit dialog `editkom`: the page "komitent" with the
// partner's identity and contact data and the page "platitelj" with the
// payer's. F10 does what "OK" does; "OK" is no default button, so Enter
// saves nothing; the close box closes without saving.
//
// The partners window, the universal picker and the invoice, contract,
// order, offer and card windows open it; those that meet a code missing
// from the register call `novikom` with that code and read whether a
// partner was stored.
#pragma once

#include <cstdint>
#include <string>

#include "app/startup.h"
#include "app/ui/dialog.h"
#include "app/ui/lent_windows.h"
#include "app/workspace.h"
#include "registers/kom_unos.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace registers::ui {

// The two pages of a partner; `ok()` is the dialog's own.
class kom_obrazac : public app::ui::dialog {
  Q_OBJECT

 public:
  // What the boxes hold now (`ziro` and `sifracov` as they were given).
  registers::kom::komitent upisano() const;
  virtual void ok() = 0;

  QLineEdit* box(const char* field) const;
  QCheckBox* jn() const { return jn_; }
  QPlainTextEdit* napomenaku() const { return napomenaku_; }
  QTabWidget* stranice() const { return pages_; }

 protected:
  // `m` is what the boxes start with; `messages` must outlive the dialog.
  kom_obrazac(app::workspace& ws, const registers::kom::komitent& m, app::startup_ui& messages,
              bool code_fixed, QWidget* parent);
  bool eventFilter(QObject* watched, QEvent* e) override;

  app::workspace& ws_;
  app::startup_ui& messages_;
  registers::kom::komitent m_;

 private:
  std::vector<std::pair<const char*, QLineEdit*>> boxes_;
  QCheckBox* jn_ = nullptr;
  QPlainTextEdit* napomenaku_ = nullptr;
  QTabWidget* pages_ = nullptr;
};

class novikom_dialog : public kom_obrazac {
  Q_OBJECT

 public:
  novikom_dialog(app::workspace& ws, const registers::kom::komitent& m, app::startup_ui& messages,
                 QWidget* parent = nullptr);

  // "OK" (`oknovikom`): a refused code or OIB keeps the dialog open with
  // what was typed; with `one_try` (the partner picker of the
  // bulk-invoicing imports) a code in use closes it.
  void ok() override;
  void one_try(bool on) { one_try_ = on; }
  // The record stored; 0 when none was.
  uint32_t dodan() const { return dodan_; }

 private:
  uint32_t dodan_ = 0;
  bool one_try_ = false;
};

// Shows each line of `text` as a message of its own (the OIB tests give
// one a line), with the stop icon and an empty title.
void show_lines(app::startup_ui& ui, const std::string& text);

// Opens `novikom` modally over `parent` with the code of `r` and every
// other box empty, as the windows that meet a missing partner code do:
// whether a partner was stored, and the code the box held when the dialog
// closed.
app::ui::new_record novikom(QWidget* parent, app::workspace& ws,
                            const app::ui::new_record_request& r);

}  // namespace registers::ui
