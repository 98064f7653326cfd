// The boxes and choosers the settings window opens: messages, the yes-or-no
// question, the settings password, the folder, file and colour choosers and
// the user dialog `editvod`.
//
// The window asks through this interface so that tests can answer instead
// of a box waiting for a click; the program passes `qt_dialogs`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/errors.h"
#include "settings/users.h"
#include "settings_record/difo_boje.h"

class QWidget;

namespace settings::ui {

class difo_dialogs {
 public:
  virtual ~difo_dialogs() = default;
  virtual void info(const std::string& text) = 0;
  // A warning that closes by itself after a moment ("Korisnik se ne može
  // pobrisati.").
  virtual void warning(const std::string& text) = 0;
  // A failure the workspace's error handler reported.
  virtual void error(const app::shown_message& m) = 0;
  // The shared question with "Da" and "Ne", "Ne" preselected. True for "Da".
  virtual bool yes_no(const std::string& question) = 0;
  // The same with yes preselected.
  virtual bool yes_no_yes(const std::string& question) { return yes_no(question); }
  // A note that closes by itself after 1.5 seconds ("učitano.").
  virtual void passing(const std::string& text) { info(text); }
  // The backup-list picker `trazi2uni1` over the display texts; the chosen
  // row, nothing when closed without a choice.
  virtual std::optional<size_t> trazi2uni1(const std::vector<std::string>&) { return std::nullopt; }
  // A masked box; nothing when cancelled.
  virtual std::optional<std::string> password(const std::string& prompt) = 0;
  // The system's choosers, starting at `start`; nothing when cancelled.
  virtual std::optional<std::string> folder(const std::string& start) = 0;
  virtual std::optional<std::string> file(const std::string& start) = 0;
  virtual std::optional<rgb> colour(const rgb& start) = 0;
  // `editvod` for the user named `imevod`; nothing when closed without "OK".
  virtual std::optional<izmjena_korisnika> editvod(const std::string& imevod) = 0;
};

// The boxes of the running program, over `parent`.
class qt_dialogs : public difo_dialogs {
 public:
  explicit qt_dialogs(QWidget* parent) : parent_(parent) {}

  void info(const std::string& text) override;
  void warning(const std::string& text) override;
  void error(const app::shown_message& m) override;
  bool yes_no(const std::string& question) override;
  bool yes_no_yes(const std::string& question) override;
  void passing(const std::string& text) override;
  std::optional<size_t> trazi2uni1(const std::vector<std::string>& rows) override;
  std::optional<std::string> password(const std::string& prompt) override;
  std::optional<std::string> folder(const std::string& start) override;
  std::optional<std::string> file(const std::string& start) override;
  std::optional<rgb> colour(const rgb& start) override;
  std::optional<izmjena_korisnika> editvod(const std::string& imevod) override;

 private:
  QWidget* parent_;
};

}  // namespace settings::ui
