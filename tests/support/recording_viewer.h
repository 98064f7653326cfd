// The desktop of a test: the reports and workbooks a step hands to the
// desktop are recorded instead of opened, and so are its messages.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/report_output.h"
#include "platform/status.h"

namespace testing_support {

// Records the reports handed to the desktop.
struct recording_viewer : app::opener {
  std::vector<std::string> opened;
  std::vector<std::string> messages;
  platform::status open_with_desktop(const std::string& path) override {
    opened.push_back(path);
    return {};
  }
  std::optional<std::string> choose_folder(const std::string&, const std::string&,
                                           const std::string&) override {
    return std::nullopt;
  }
  void show_message(const app::shown_message& m) override { messages.push_back(m.text); }
};

}  // namespace testing_support
