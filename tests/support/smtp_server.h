// A real SMTP server on the loopback address for the mail tests
// (tests/support/smtp_server.py in Debian's Python), a port where nothing
// listens, a certificate for 127.0.0.1, and a mail reader (Python's own
// e-mail parser) that takes a received message apart.
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/env.h"
#include "support/python_service.h"
#include "support/run.h"
#include "support/temp_dir.h"

namespace testing_support {

struct smtp_options {
  std::string tls = "none";    // none, ssl, starttls
  std::string cert, key;       // for ssl and starttls
  std::string user, password;  // the login it accepts; no login when user is empty
  std::string refuse_rcpt;     // refuses recipients that contain this
  bool refuse_data = false;
  bool mute = false;
};

class smtp_server {
 public:
  explicit smtp_server(const smtp_options& o) : service_(dir_, "smtp_server.py", arguments(o)) {}
  smtp_server(const smtp_server&) = delete;
  smtp_server& operator=(const smtp_server&) = delete;

  // 0 when the server did not start.
  int port() const { return service_.port(); }

  // Messages it has taken, numbered from 1.
  size_t messages() const {
    size_t n = 0;
    while (platform::default_env().exists(eml_path(n + 1))) ++n;
    return n;
  }
  std::string eml_path(size_t n) const { return dir_.file("msg-" + std::to_string(n) + ".eml"); }
  std::string message(size_t n) const {
    return platform::default_env().read_file(eml_path(n)).value_or("");
  }
  // The envelope: "from", "rcpt" (one per recipient), "user", "password",
  // "login_tls".
  std::multimap<std::string, std::string> envelope(size_t n) const {
    std::multimap<std::string, std::string> out;
    std::string text = platform::default_env()
                           .read_file(dir_.file("msg-" + std::to_string(n) + ".env"))
                           .value_or("");
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      size_t blank = line.find(' ');
      if (blank != std::string::npos) out.emplace(line.substr(0, blank), line.substr(blank + 1));
      at = end + 1;
    }
    return out;
  }
  static std::string one(const std::multimap<std::string, std::string>& env,
                         const std::string& key) {
    auto it = env.find(key);
    return it == env.end() ? std::string() : it->second;
  }

 private:
  std::vector<std::string> arguments(const smtp_options& o) const {
    std::vector<std::string> args = {"--out", dir_.path(), "--tls", o.tls, "--lifetime", "900"};
    if (!o.cert.empty()) args.insert(args.end(), {"--cert", o.cert, "--key", o.key});
    if (!o.user.empty()) args.insert(args.end(), {"--user", o.user, "--password", o.password});
    if (!o.refuse_rcpt.empty()) args.insert(args.end(), {"--refuse-rcpt", o.refuse_rcpt});
    if (o.refuse_data) args.push_back("--refuse-data");
    if (o.mute) args.push_back("--mute");
    return args;
  }
  temp_dir dir_;
  python_service service_;
};

// A port of 127.0.0.1 that is bound but not listening, for as long as the
// object lives: a connection there is refused at once, and no other program
// can take the port meanwhile.
class closed_port {
 public:
  closed_port() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      port_ = ntohs(a.sin_port);
  }
  ~closed_port() {
    if (fd_ >= 0) ::close(fd_);
  }
  closed_port(const closed_port&) = delete;
  closed_port& operator=(const closed_port&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A self-signed certificate for 127.0.0.1 and localhost, made by openssl in
// `dir`: cert.pem (also the authority to trust) and key.pem. False when
// openssl could not make it.
inline bool make_certificate(const temp_dir& dir) {
  auto r = run({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout",
                dir.file("key.pem"), "-out", dir.file("cert.pem")});
  return r.code == 0 && platform::default_env().exists(dir.file("cert.pem"));
}

// A message as a mail reader sees it (see tests/support/mail_decode.py).
struct decoded_mail {
  bool ok = false;
  std::string from, to, cc, bcc, subject, reply_to, body, defects;
  struct attachment {
    std::string name, type, bytes;
  };
  std::vector<attachment> attachments;
};

inline decoded_mail decode_mail(const std::string& eml_path) {
  decoded_mail m;
  temp_dir out;
  std::string script = std::string(RUZUVIVA_SOURCE_DIR) + "/tests/support/mail_decode.py";
  if (run({debian_python(), script, eml_path, out.path()}).code != 0) return m;
  auto& e = platform::default_env();
  auto get = [&](const std::string& name) { return e.read_file(out.file(name)).value_or(""); };
  m.from = get("from");
  m.to = get("to");
  m.cc = get("cc");
  m.bcc = get("bcc");
  m.subject = get("subject");
  m.reply_to = get("reply-to");
  m.body = get("body");
  m.defects = get("defects");
  int n = std::atoi(get("attachments").c_str());
  for (int i = 1; i <= n; ++i) {
    std::string k = "att-" + std::to_string(i);
    m.attachments.push_back({get(k + ".name"), get(k + ".type"), get(k + ".bin")});
  }
  m.ok = true;
  return m;
}

}  // namespace testing_support
