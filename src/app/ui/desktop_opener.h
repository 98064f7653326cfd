// The report opener's desktop side: the desktop opens files with the
// programs it associates with their kinds, asks for folders and shows
// messages.
#pragma once

#include <QWidget>

#include "app/report_output.h"

namespace app::ui {

class desktop_opener : public opener {
 public:
  explicit desktop_opener(QWidget* parent = nullptr) : parent_(parent) {}

  platform::status open_with_desktop(const std::string& path) override;
  std::optional<std::string> choose_folder(const std::string& title, const std::string& prompt,
                                           const std::string& start) override;
  void show_message(const shown_message& m) override;

 private:
  QWidget* parent_;
};

}  // namespace app::ui
