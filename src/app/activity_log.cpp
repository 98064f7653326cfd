#include "app/activity_log.h"

#include <cstdio>

#include "app/texts.h"
#include "platform/codepage.h"

namespace app {

namespace {

std::string stamp(platform::env& e) {
  platform::date_time now = e.now();
  char t[16];
  std::snprintf(t, sizeof t, "%02d:%02d:%02d", now.time.hour, now.time.minute, now.time.second);
  return now.day.to_string() + " " + t;
}

platform::status append(workspace& ws, bool second, const std::string& entry) {
  platform::env& e = ws.env();
  const std::string& dir =
      ws.settings.korputbaze.empty() ? ws.program_dir() : ws.settings.korputbaze;
  auto f = e.open(activity_log_path(dir, e.now().day, second), platform::open_mode::append);
  if (!f) return f.error();
  std::string bytes = "\r\n" + platform::codepage::cp1250().from_utf8_lossy(entry);
  return (*f)->write_at(0, bytes.data(), bytes.size());
}

// Width of the user's name in the long form: the name field of the users.
size_t name_width(workspace& ws) {
  if (auto vod = ws.tables.get("vod")) {
    int f = vod->fields().find("imevod");
    if (f >= 0) return static_cast<size_t>(vod->fields()[f].width);
  }
  return 80;
}

}  // namespace

std::string activity_log_path(const std::string& data_dir, const platform::date& day,
                              bool second_file) {
  return platform::join_path(data_dir,
                             std::string(second_file ? "log_" : "log") + day.dtos() + ".txt");
}

platform::status log_action(workspace& ws, std::string_view action, std::string_view tag) {
  return append(ws, false,
                std::string(tag) + " " + stamp(ws.env()) + " " + ws.lcthishex + " " +
                    trim_blanks(ws.ime_) + " " + std::string(action));
}

platform::status log_long(workspace& ws, std::string_view text, std::string_view tag) {
  std::string name = ws.ime_;
  // Padded in characters, as the stored name is.
  size_t chars = 0;
  for (size_t i = 0; i < name.size(); ++i)
    if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) ++chars;
  size_t width = name_width(ws);
  if (chars < width) name.append(width - chars, ' ');
  return append(ws, false,
                std::string(tag) + "   " + stamp(ws.env()) + " " + ws.lcthishex + " " + name + " " +
                    std::string(text));
}

platform::status log_event(workspace& ws, std::string_view action) {
  return append(ws, true,
                "KNJ " + stamp(ws.env()) + " " + ws.lcthishex + " " + trim_blanks(ws.ime_) + " " +
                    std::string(action));
}

}  // namespace app
