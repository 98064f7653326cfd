// The mail of the day's activity log.
//
// When the settings name an address for it (`korlogmail`), the day's log is
// mailed there once after each good login and then at the interval of
// `korloginterval` minutes, from the sender mailbox `korgmail` (which is also
// the SMTP login, with `korgmailpwd`). The file goes out as a copy kept in
// the "backup" folder of the program folder, replaced by each mail, so that
// the attachment is a still picture of a log other workstations keep
// appending to.
//
// A mail that cannot go out is never shown to the user: each error becomes a
// numbered long-form line of the activity log and the program goes on; the
// next tick tries again.
#pragma once

#include <string>
#include <string_view>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/mail.h"
#include "settings_record/record.h"

namespace app {

// "KNJ ulaz u program 20240315": the mail after a good login.
std::string log_mail_login_subject(const platform::date& day);
// "KNJ log 20240315": the mail of a timer tick.
std::string log_mail_timer_subject(const platform::date& day);

// The interval of the timer in milliseconds: `korloginterval` minutes, 0
// (no timer) for 0 or less, at least one minute, at most what a timer can
// take.
int log_mail_interval_ms(const settings::record& s);

// The mail server of the log mail: host `korsmtpserver`, port 465 with TLS
// from the first byte, login `korgmail` / `korgmailpwd` (trimmed).
platform::mail_server log_mail_server(const settings::record& s);

enum class log_mail_outcome {
  off,     // `korlogmail` is empty: nothing done, no folder made
  no_log,  // no entry has been written today: nothing to mail yet
  sent,
  failed,  // the errors are in the activity log
};

// Mails the day's log with `subject` as subject and text. Blocks until the
// server has answered or the time-out of the server has passed. Writes the
// "backup" folder and its copy of the log, and the error lines.
log_mail_outcome mail_day_log(const workspace& ws, std::string_view subject);
// The same through a server of the caller's choice.
log_mail_outcome mail_day_log(const workspace& ws, std::string_view subject,
                              const platform::mail_server& server);

}  // namespace app
