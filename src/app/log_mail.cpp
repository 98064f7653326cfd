#include "app/log_mail.h"

#include <climits>
#include <cstdio>
#include <vector>

#include "app/activity_log.h"
#include "platform/decimal.h"
#include "platform/env.h"
#include "platform/text.h"

namespace app {

namespace {

// "         1 text": the error's number right-aligned in ten places. A
// line of the log is one line, whatever the server wrote.
std::string error_line(size_t number, const platform::status& st) {
  char n[32];
  std::snprintf(n, sizeof n, "%10zu", number);
  return std::string(n) + " " + platform::one_line(st.describe());
}

// The steps that may fail, each adding its errors to `errors`; false
// when the mail cannot go out.
bool copy_to_backup(const workspace& ws, const std::string& log, std::string& copy,
                    std::vector<platform::status>& errors) {
  platform::env& e = ws.env();
  std::string backup = platform::join_path(ws.program_dir(), "backup");
  if (e.exists(backup) && !e.is_dir(backup)) {
    errors.emplace_back(platform::error_kind::io,
                        "Mapa \"backup\" nije napravljena: u mapi programa postoji datoteka "
                        "toga imena.",
                        backup);
    return false;
  }
  if (auto st = e.make_dirs(backup); !st.ok()) {
    errors.push_back(std::move(st).with_context(backup));
    return false;
  }
  copy = platform::join_path(backup, platform::file_name(log));
  // The copy replaces the previous one in one step: a mail of the same day
  // that fails half-way leaves the older copy whole.
  if (auto st = e.copy_file(log, copy); !st.ok()) {
    errors.push_back(std::move(st).with_context(log));
    return false;
  }
  return true;
}

bool check_sender_and_server(const platform::mail_message& m, const platform::mail_server& server,
                             std::vector<platform::status>& errors) {
  size_t before = errors.size();
  if (m.from.empty())
    errors.emplace_back(platform::error_kind::invalid_input,
                        "Nije upisana adresa pošiljatelja dnevnika rada (korgmail).", "log mail");
  if (server.host.empty())
    errors.emplace_back(platform::error_kind::invalid_input,
                        "Nije upisan poslužitelj e-pošte (korsmtpserver).", "log mail");
  return errors.size() == before;
}

}  // namespace

std::string log_mail_login_subject(const platform::date& day) {
  return "KNJ ulaz u program " + day.dtos();
}

std::string log_mail_timer_subject(const platform::date& day) { return "KNJ log " + day.dtos(); }

int log_mail_interval_ms(const settings::record& s) {
  if (s.korloginterval.sign() <= 0) return 0;
  platform::decimal ms = (s.korloginterval * platform::decimal(60000)).rounded(0);
  auto whole = ms.to_int64();
  if (!whole || *whole > INT_MAX) return INT_MAX;
  // Less than a minute would send mail after mail and keep the window busy
  // sending: a fraction of a minute counts as one.
  return *whole < 60000 ? 60000 : static_cast<int>(*whole);
}

platform::mail_server log_mail_server(const settings::record& s) {
  platform::mail_server server;
  server.host = platform::trimmed(s.korsmtpserver, platform::spaces_and_tabs);
  server.port = 465;
  server.security = platform::mail_security::ssl;
  server.user = platform::trimmed(s.korgmail, platform::spaces_and_tabs);
  server.password = platform::trimmed(s.korgmailpwd, platform::spaces_and_tabs);
  // The mail runs between the user's events: a server that does not answer
  // may hold the window this long.
  server.timeout_ms = 20000;
  return server;
}

log_mail_outcome mail_day_log(const workspace& ws, std::string_view subject) {
  return mail_day_log(ws, subject, log_mail_server(ws.settings));
}

log_mail_outcome mail_day_log(const workspace& ws, std::string_view subject,
                              const platform::mail_server& server) {
  std::string to = platform::trimmed(ws.settings.korlogmail, platform::spaces_and_tabs);
  if (to.empty()) return log_mail_outcome::off;
  platform::env& e = ws.env();
  std::string log = activity_log_path(ws, e.now().day);
  // Before the day's first entry there is nothing to send; the next tick
  // finds the file.
  if (!e.exists(log)) return log_mail_outcome::no_log;

  std::vector<platform::status> errors;
  platform::mail_message m;
  m.from = platform::trimmed(ws.settings.korgmail, platform::spaces_and_tabs);
  m.to.push_back(to);
  m.subject = std::string(subject);
  m.body = std::string(subject);
  std::string copy;
  if (copy_to_backup(ws, log, copy, errors) && check_sender_and_server(m, server, errors)) {
    m.attachments.push_back({copy, platform::file_name(copy), "text/plain; charset=windows-1250"});
    if (auto st = platform::send_mail(e, server, m); !st.ok()) errors.push_back(std::move(st));
  }
  if (errors.empty()) return log_mail_outcome::sent;
  // A log line that cannot be written has nowhere else to go: the user is
  // not to be stopped by the log mail.
  for (size_t i = 0; i < errors.size(); ++i) (void)log_long(ws, error_line(i + 1, errors[i]));
  return log_mail_outcome::failed;
}

}  // namespace app
