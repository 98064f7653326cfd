// The report opener's desktop side: the desktop opens files with the
// programs it associates with their kinds, asks for folders and shows
// messages.
//
// A file goes to the desktop's opener `xdg-open`, which is watched for a
// moment: a program that refuses to show the file (a browser that will not
// run for the administrator) is told, not passed over in silence. Without
// `xdg-open` Qt's own opener is asked. A web address ("http:" or "https:")
// goes to the desktop's browser the same way.
#pragma once

#include <QWidget>

#include "app/report_output.h"

namespace app::ui {

class desktop_opener : public opener {
 public:
  explicit desktop_opener(QWidget* parent = nullptr, int watch_ms = report_tools{}.viewer_watch_ms)
      : parent_(parent), watch_ms_(watch_ms) {}

  platform::status open_with_desktop(const std::string& path) override;
  std::optional<std::string> choose_folder(const std::string& title, const std::string& prompt,
                                           const std::string& start) override;
  void show_message(const shown_message& m) override;

 private:
  QWidget* parent_;
  int watch_ms_;
};

}  // namespace app::ui
