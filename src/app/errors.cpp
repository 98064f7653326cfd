/*
 * Turns a failed status into a line of the day's error log and a message for the user. grjeska
 * does both, writing the log first and keeping the outcome, so that a failed write can be told at
 * the end of the message. append_log_line is the shared writer, which the activity log uses as
 * well.
 */
#include "app/errors.h"

#include <cctype>
#include <cstdio>

#include "app/texts.h"
#include "platform/codepage.h"
#include "platform/text.h"

namespace app {

using platform::error_kind;

namespace {

std::string two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

}  // namespace

int error_number(const platform::status& st) {
  switch (st.kind()) {
    case error_kind::none:
      return 0;
    case error_kind::duplicate_key:
      return 1884;
    case error_kind::not_found:
      return 9001;
    case error_kind::locked:
      return 9002;
    case error_kind::invalid_input:
      return 9003;
    case error_kind::damaged:
      return 9004;
    case error_kind::io:
      return 9005;
    case error_kind::refused:
      return 9006;
    case error_kind::unsupported:
      return 9007;
  }
  // Reached by a kind that no case above names.
  return 9000;
}

std::string error_log_path(const std::string& program_dir, const platform::date& day) {
  std::string name = day.empty() ? std::string("00000000") : day.dtos();
  return platform::join_path(program_dir, name + ".007");
}

// Whole code points are stepped over, so no character is split: "Račun" cut to 3 gives "Rač",
// which is 4 bytes. A shorter text comes back whole.
std::string cut(std::string_view utf8, size_t n) {
  size_t pos = 0, count = 0;
  while (pos < utf8.size() && count < n) {
    (void)platform::next_code_point(utf8, pos);
    ++count;
  }
  return std::string(utf8.substr(0, pos));
}

platform::status append_log_line(platform::env& e, const std::string& path, std::string_view line) {
  auto f = e.open(path, platform::open_mode::append);
  if (!f) return f.error();
  // The break comes before the line, so the file's last line has none after it.
  std::string bytes = "\r\n" + platform::codepage::cp1250().from_utf8_lossy(line);
  // The file is open for appending, so the 0 does not send the bytes to its start.
  return (*f)->write_at(0, bytes.data(), bytes.size());
}

platform::status append_to_error_log(platform::env& e, const std::string& program_dir,
                                     std::string_view line) {
  return append_log_line(e, error_log_path(program_dir, e.now().day), line);
}

shown_message grjeska(platform::env& e, const std::string& program_dir, std::string_view procedura,
                      const platform::status& st, const failure_place& place) {
  const int number = error_number(st);
  platform::date_time now = e.now();
  std::string message = st.message();
  if (!st.context().empty()) message += " [" + st.context() + "]";
  std::string entry = two(now.time.hour) + ":" + two(now.time.minute) + ":" + two(now.time.second) +
                      ".greška." + std::to_string(number) + "." + message + ".ALIAS." +
                      platform::ascii_upper(place.alias) + ".RECNO." + std::to_string(place.recno) +
                      ".FILTER." + place.filter;
  platform::status logged = append_to_error_log(e, program_dir, entry);

  shown_message out;
  // Only a duplicate key has this number. Code 1200 outside `kom` gives "Račun *1200* već
  // postoji." after the breadcrumb.
  if (number == 1884) {
    bool partner = platform::ascii_upper(place.alias) == "KOM";
    out.text = cut(std::string(procedura) + (partner ? " Komitent *" : " Račun *") + place.code +
                       "* već postoji.",
                   240);
    out.title = "knjiženje";
    out.failed_partner_save = partner;
  } else {
    // Only the breadcrumb is cut here, so a long one cannot push out the reason for the failure.
    out.text = cut(procedura, 240) + " " + u_rijecima(st);
  }
  if (!logged.ok())
    out.text += "\n\n(Zapis o grešci nije upisan u dnevnik grešaka: " + logged.message() + ")";
  return out;
}

}  // namespace app
