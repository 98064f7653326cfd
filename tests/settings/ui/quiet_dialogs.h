// The settings window's dialogs for a test that presses no button through:
// every message is kept, every question is answered no or left unanswered.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/ui/difo.h"

struct quiet_dialogs : settings::ui::difo_dialogs {
  std::vector<std::string> said;
  void info(const std::string& t) override { said.push_back(t); }
  void warning(const std::string& t) override { said.push_back(t); }
  void error(const app::shown_message& m) override { said.push_back(m.text); }
  bool yes_no(const std::string&) override { return false; }
  std::optional<std::string> password(const std::string&) override { return {}; }
  std::optional<std::string> folder(const std::string&) override { return {}; }
  std::optional<std::string> file(const std::string&) override { return {}; }
  std::optional<settings::rgb> colour(const settings::rgb&) override { return {}; }
  std::optional<settings::izmjena_korisnika> editvod(const std::string&) override { return {}; }
};
