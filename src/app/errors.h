// The error handler: one line in the error log of the day and one message
// for the user, for every failure that a step does not handle itself.
//
// The log lies in the program folder, one file a day named by the date as
// eight digits with the extension ".007", in windows-1250; each entry is a
// line break followed by the time, "greška", the error number, the message,
// "ALIAS", the current table's alias in upper case, "RECNO", its record
// number, "FILTER" and its filter, joined by points.
#pragma once

#include <string>
#include <string_view>

#include "platform/env.h"
#include "platform/status.h"

namespace app {

// What was current when the step failed.
struct failure_place {
  std::string alias;  // table of the step, "" when none
  uint32_t recno = 0;
  std::string filter;  // its filter as text
  // The code the user typed, for the duplicate-key messages: a partner code
  // when the partner table `kom` was current, else an account number.
  std::string code;
};

struct shown_message {
  std::string text;
  std::string title;  // "" for the program's default title
  // The failed step was the save of a partner whose code exists (the
  // dialog that tried it answers that nothing was stored).
  bool failed_partner_save = false;
};

// The number the error log gives a failure: 1884 for a duplicate key (the
// number other programs of the family log for it) and numbers of this
// program's own, one per kind of failure, for the rest.
int error_number(const platform::status& st);

// The log file of a day: "<program_dir>/YYYYMMDD.007".
std::string error_log_path(const std::string& program_dir, const platform::date& day);

// Appends the failure to the error log and returns the message to show.
// The breadcrumb `procedura` names the step. When the log cannot be written
// the message says so too, so that nothing is lost in silence.
shown_message grjeska(platform::env& e, const std::string& program_dir, std::string_view procedura,
                      const platform::status& st, const failure_place& place = {});

// Appends a trace line (a line break and `line`) to the error log of the day.
platform::status append_to_error_log(platform::env& e, const std::string& program_dir,
                                     std::string_view line);

// Appends a line break and `line`, in windows-1250, to the log file `path`
// (made when missing): the form of the error log and of the activity log.
platform::status append_log_line(platform::env& e, const std::string& path, std::string_view line);

// The text cut to `n` characters (not bytes).
std::string cut(std::string_view utf8, size_t n);

}  // namespace app
