/*
 * Builds each log entry as one string and hands it to append, which picks the day's file and
 * leaves the writing to append_log_line. log_action and log_event share the short form and differ
 * in the file they reach, while log_long pads the name to a column. Clock, folder and user name
 * are read from the workspace at each call, so no state is kept here.
 */
#include "app/activity_log.h"

#include <cstdio>

#include "app/texts.h"
#include "platform/text.h"

namespace app {

namespace {

std::string stamp(platform::env& e) {
  platform::date_time now = e.now();
  char t[16];
  std::snprintf(t, sizeof t, "%02d:%02d:%02d", now.time.hour, now.time.minute, now.time.second);
  return now.day.to_string() + " " + t;
}

// The day is read at each entry, so a program running past midnight goes on in the new day's file.
platform::status append(const workspace& ws, bool second, const std::string& entry) {
  platform::env& e = ws.env();
  return append_log_line(e, activity_log_path(ws, e.now().day, second), entry);
}

std::string short_form(const workspace& ws, std::string_view tag, std::string_view action) {
  // A line of the log is one line, whatever the action quotes (a note of
  // several lines).
  return std::string(tag) + " " + stamp(ws.env()) + " " + ws.lcthishex + " " +
         platform::trimmed(ws.ime_) + " " + platform::one_line(action);
}

// Width of the user's name in the long form: the name field of the users.
size_t name_width(const workspace& ws) {
  if (auto vod = ws.tables.get("vod")) {
    int f = vod->fields().find("imevod");
    if (f >= 0) return static_cast<size_t>(vod->fields()[f].width);
  }
  // Used when `vod` is not open or has no field `imevod`.
  return 80;
}

}  // namespace

std::string activity_log_path(const std::string& data_dir, const platform::date& day,
                              bool second_file) {
  return platform::join_path(data_dir,
                             std::string(second_file ? "log_" : "log") + day.dtos() + ".txt");
}

std::string activity_log_path(const workspace& ws, const platform::date& day, bool second_file) {
  return activity_log_path(
      ws.settings.korputbaze.empty() ? ws.program_dir() : ws.settings.korputbaze, day, second_file);
}

platform::status log_action(const workspace& ws, std::string_view action, std::string_view tag) {
  return append(ws, false, short_form(ws, tag, action));
}

platform::status log_long(const workspace& ws, std::string_view text, std::string_view tag,
                          const std::string* who) {
  // A pointer to an empty string counts as given and yields a blank column.
  std::string name = who ? *who : ws.ime_;
  // Padded in characters, as the stored name is.
  const size_t chars = platform::char_count(name);
  size_t width = name_width(ws);
  // The lengths are unsigned, so the test keeps the subtraction from wrapping; a longer name stays
  // whole. Width 80 and 5 characters give 75 blanks.
  if (chars < width) name.append(width - chars, ' ');
  return append(ws, false,
                std::string(tag) + "   " + stamp(ws.env()) + " " + ws.lcthishex + " " + name + " " +
                    std::string(text));
}

platform::status log_event(const workspace& ws, std::string_view action) {
  return append(ws, true, short_form(ws, "KNJ", action));
}

}  // namespace app
