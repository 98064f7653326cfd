// The activity log: one line per user action that opens a window or
// changes data, in a file per day in the data folder ("log" + YYYYMMDD +
// ".txt", windows-1250, only ever appended to). Attachment and backup events
// go to a second file of the day ("log_" + YYYYMMDD + ".txt").
#pragma once

#include <string>
#include <string_view>

#include "app/workspace.h"

namespace app {

std::string activity_log_path(const std::string& data_dir, const platform::date& day,
                              bool second_file = false);
// The same in the folder the log is written to: the data folder, or the
// program folder before one is set.
std::string activity_log_path(const workspace& ws, const platform::date& day,
                              bool second_file = false);

// The short form: "KNJ", the date and time, the machine's address, the
// user's name trimmed and the action ("ulazim u RAČUNSKI PLAN").
platform::status log_action(const workspace& ws, std::string_view action,
                            std::string_view tag = "KNJ");

// The long form: "KNJ", three blanks, the date and time, the address, the
// user's name padded to the width of the user table's name, the text. For
// the login panel and the errors of the log mail; the typed password never
// comes here.
// `who` stands in place of the user's name when given (the new programme's
// line names its code there).
platform::status log_long(const workspace& ws, std::string_view text, std::string_view tag = "KNJ",
                          const std::string* who = nullptr);

// A line of the second file (attachments, backups): the short form.
platform::status log_event(const workspace& ws, std::string_view action);

}  // namespace app
