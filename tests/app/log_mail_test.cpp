#include "app/log_mail.h"

#include <gtest/gtest.h>

#include <climits>

#include "app/activity_log.h"
#include "platform/codepage.h"
#include "platform/secret.h"
#include "support/smtp_server.h"
#include "support/temp_dir.h"

using app::log_mail_outcome;
using platform::default_env;
using testing_support::closed_port;
using testing_support::decode_mail;
using testing_support::smtp_options;
using testing_support::smtp_server;
using testing_support::temp_dir;

namespace {

// The program folder and, apart from it, the data folder with the log.
struct fixture {
  temp_dir dir;
  app::workspace ws{default_env(), dir.file("program"), *platform::secret_key::random()};

  fixture() {
    EXPECT_TRUE(default_env().make_dirs(dir.file("program")).ok());
    EXPECT_TRUE(default_env().make_dirs(dir.file("data")).ok());
    ws.settings.korputbaze = dir.file("data");
    ws.settings.korsmtpserver = "smtp.example.hr";
    ws.settings.korlogmail = "  nadzor@example.hr ";
    ws.settings.korgmail = " knjigovodstvo@example.hr  ";
    ws.settings.korgmailpwd = " Tajna lozinka 7 ";
    ws.lcthishex = "00-11-22-33-44-55";
    ws.ime_ = "Đurđa";
  }
  platform::date today() { return default_env().now().day; }
  std::string log_path() { return app::activity_log_path(dir.file("data"), today()); }
  std::string log() { return default_env().read_file(log_path()).value_or(""); }
  std::string backup() { return dir.file("program/backup"); }
  std::string backup_copy() {
    return platform::join_path(backup(), platform::file_name(log_path()));
  }
  // The log's lines as the user reads them.
  std::vector<std::string> log_lines() {
    std::string text = platform::codepage::cp1250().to_utf8(log());
    std::vector<std::string> lines;
    size_t at = 0;
    while ((at = text.find("\r\n", at)) != std::string::npos) {
      at += 2;
      lines.push_back(text.substr(at, text.find("\r\n", at) - at));
    }
    return lines;
  }
  // The server of the settings, moved to the test's own server.
  platform::mail_server at(int port) {
    auto s = app::log_mail_server(ws.settings);
    s.host = "127.0.0.1";
    s.port = port;
    s.security = platform::mail_security::none;
    s.timeout_ms = 10000;
    return s;
  }
};

smtp_options accepting() {
  smtp_options o;
  o.user = "knjigovodstvo@example.hr";
  o.password = "Tajna lozinka 7";
  return o;
}

}  // namespace

// After the login and at each tick the day's log goes out as a copy in
// "backup" under the program folder, the copy replaced each time, with
// the trimmed addresses and login of the settings.
TEST(log_mail, mails_a_copy_of_the_days_log) {
  fixture f;
  smtp_server server(accepting());
  ASSERT_GT(server.port(), 0);
  ASSERT_TRUE(app::log_long(f.ws, "ulazim u program").ok());
  ASSERT_TRUE(default_env().make_dirs(f.backup()).ok());
  ASSERT_TRUE(default_env().write_file_atomic(f.backup_copy(), "stara kopija").ok());

  struct row {
    const char* name;
    std::string subject;
    const char* action;
  } rows[] = {
      {"after the login", app::log_mail_login_subject(f.today()), nullptr},
      {"timer", app::log_mail_timer_subject(f.today()), "ulazim u RAČUNSKI PLAN (čćžšđ)"},
  };
  size_t n = 0;
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    if (c.action) {
      ASSERT_TRUE(app::log_action(f.ws, c.action).ok());
    }
    std::string log = f.log();
    EXPECT_EQ(app::mail_day_log(f.ws, c.subject, f.at(server.port())), log_mail_outcome::sent);
    ASSERT_EQ(server.messages(), ++n);
    EXPECT_EQ(f.log(), log);  // a good mail writes no line
    EXPECT_EQ(default_env().read_file(f.backup_copy()).value_or(""), log);

    auto env = server.envelope(n);
    EXPECT_EQ(smtp_server::one(env, "from"), "knjigovodstvo@example.hr");
    EXPECT_EQ(smtp_server::one(env, "rcpt"), "nadzor@example.hr");
    EXPECT_EQ(env.count("rcpt"), 1u);
    EXPECT_EQ(smtp_server::one(env, "user"), "knjigovodstvo@example.hr");
    EXPECT_EQ(smtp_server::one(env, "password"), "Tajna lozinka 7");

    auto got = decode_mail(server.eml_path(n));
    ASSERT_TRUE(got.ok);
    EXPECT_EQ(got.defects, "");
    EXPECT_EQ(got.subject, c.subject);
    EXPECT_EQ(got.body, c.subject);
    ASSERT_EQ(got.attachments.size(), 1u);
    EXPECT_EQ(got.attachments[0].name, "log" + f.today().dtos() + ".txt");
    EXPECT_EQ(got.attachments[0].type, "text/plain; charset=windows-1250");
    EXPECT_TRUE(got.attachments[0].bytes == log);
  }
  EXPECT_EQ(rows[0].subject, "KNJ ulaz u program " + f.today().dtos());
  EXPECT_EQ(rows[1].subject, "KNJ log " + f.today().dtos());
}

// A mail that cannot go out leaves one long-form line per error in the
// log, numbered from 1, and the next mail goes out as if nothing happened.
TEST(log_mail, failures_become_numbered_log_lines) {
  closed_port nobody;
  ASSERT_GT(nobody.port(), 0);
  smtp_options refusing = accepting();
  refusing.refuse_rcpt = "nadzor";
  smtp_server refuser(refusing);
  smtp_server good(accepting());
  ASSERT_GT(refuser.port(), 0);
  ASSERT_GT(good.port(), 0);

  struct row {
    const char* name;
    void (*setup)(fixture&);
    int port;  // 0: the server of the settings
    std::vector<std::string> lines;
  } rows[] = {
      {"recipient refused",
       [](fixture&) {},
       refuser.port(),
       {"1 Poslužitelj e-pošte 127.0.0.1:" + std::to_string(refuser.port()) +
        " nije prihvatio primatelja nadzor@example.hr. [smtp 127.0.0.1:" +
        std::to_string(refuser.port()) + ": server said \"550 5.1.1 <nadzor@example.hr>"}},
      {"nothing listening",
       [](fixture&) {},
       nobody.port(),
       {"1 Poslužitelj e-pošte 127.0.0.1:" + std::to_string(nobody.port()) + " odbija vezu"}},
      {"no sender and no server",
       [](fixture& f) {
         f.ws.settings.korgmail = "  ";
         f.ws.settings.korsmtpserver = "";
       },
       0,
       {"1 Nije upisana adresa pošiljatelja dnevnika rada (korgmail).",
        "2 Nije upisan poslužitelj e-pošte (korsmtpserver)."}},
      {"backup is a file",
       [](fixture& f) {
         EXPECT_TRUE(default_env().write_file_atomic(f.backup(), "nije mapa").ok());
       },
       good.port(),
       {"1 Mapa \"backup\" nije napravljena: u mapi programa postoji datoteka toga imena."}},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    fixture f;
    c.setup(f);
    ASSERT_TRUE(app::log_action(f.ws, "ulazim u program").ok());
    size_t before = f.log_lines().size();
    size_t good_before = good.messages();
    auto outcome = c.port ? app::mail_day_log(f.ws, "KNJ log", f.at(c.port))
                          : app::mail_day_log(f.ws, "KNJ log");
    EXPECT_EQ(outcome, log_mail_outcome::failed);
    EXPECT_EQ(good.messages(), good_before);
    auto lines = f.log_lines();
    ASSERT_EQ(lines.size(), before + c.lines.size());
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const std::string& line = lines[before + i];
      SCOPED_TRACE(line);
      // The long form: three blanks after the tag, the name padded.
      EXPECT_EQ(line.rfind("KNJ   ", 0), 0u);
      EXPECT_NE(line.find(" 00-11-22-33-44-55 Đurđa "), std::string::npos);
      EXPECT_NE(line.find(std::string(9, ' ') + c.lines[i]), std::string::npos);
      EXPECT_EQ(line.find("Tajna"), std::string::npos);
    }
  }
  // The program goes on: the next tick with a server that takes the mail
  // sends it and writes nothing.
  fixture f;
  ASSERT_TRUE(app::log_action(f.ws, "ulazim u program").ok());
  EXPECT_EQ(app::mail_day_log(f.ws, "KNJ log", f.at(refuser.port())), log_mail_outcome::failed);
  std::string log = f.log();
  EXPECT_EQ(app::mail_day_log(f.ws, "KNJ log", f.at(good.port())), log_mail_outcome::sent);
  EXPECT_EQ(f.log(), log);
}

// Without an address nothing is done at all: no folder, no mail, no line;
// and a tick before the day's first entry has nothing to send.
TEST(log_mail, nothing_to_do) {
  smtp_server server(accepting());
  ASSERT_GT(server.port(), 0);
  struct row {
    const char* name;
    const char* korlogmail;
    bool log_written;
    log_mail_outcome outcome;
  } rows[] = {
      {"no address", "", true, log_mail_outcome::off},
      {"blanks only", "    ", true, log_mail_outcome::off},
      {"no address and no log yet", "", false, log_mail_outcome::off},
      {"no log yet", "nadzor@example.hr", false, log_mail_outcome::no_log},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    fixture f;
    f.ws.settings.korlogmail = c.korlogmail;
    if (c.log_written) {
      ASSERT_TRUE(app::log_action(f.ws, "ulazim u program").ok());
    }
    std::string log = f.log();
    EXPECT_EQ(app::mail_day_log(f.ws, "KNJ log", f.at(server.port())), c.outcome);
    EXPECT_FALSE(default_env().exists(f.backup()));
    EXPECT_EQ(f.log(), log);
    EXPECT_EQ(default_env().exists(f.log_path()), c.log_written);
  }
  EXPECT_EQ(server.messages(), 0u);
}

TEST(log_mail, timer_interval) {
  struct row {
    const char* minutes;
    int ms;
  } rows[] = {
      {"10", 600000},      {"0", 0},       {"-3", 0},
      {"1.5", 90000},      {"0.5", 60000}, {"35791", 2147460000},
      {"100000", INT_MAX},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.minutes);
    settings::record s;
    s.korloginterval = *platform::decimal::parse(c.minutes);
    EXPECT_EQ(app::log_mail_interval_ms(s), c.ms);
  }
  EXPECT_EQ(app::log_mail_interval_ms(settings::record{}), 600000);  // the default, 10
}
