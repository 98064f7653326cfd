// A real HTTPS backup service on the loopback address for the backup and
// restore tests (tests/support/backup_server.py in Debian's Python), and a
// test certificate authority made by openssl that signs its certificate.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/env.h"
#include "support/run.h"
#include "support/temp_dir.h"

namespace testing_support {

// In `dir`: ca.pem (the authority to trust) and server.pem / server.key, a
// certificate for 127.0.0.1 and localhost signed by it; other.pem /
// other.key, a self-signed certificate for the same names that no one
// trusts. False when openssl could not make them.
inline bool make_test_ca(const temp_dir& dir) {
  const std::string openssl = "/usr/bin/openssl";
  auto& e = platform::default_env();
  if (!e.write_file_atomic(dir.file("ext.cnf"),
                           "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                           "basicConstraints=CA:FALSE\n")
           .ok())
    return false;
  std::vector<std::vector<std::string>> steps = {
      {openssl, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
       "-days", "2", "-subj", "/CN=ruzuviva test CA", "-addext",
       "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign",
       "-keyout", dir.file("ca.key"), "-out", dir.file("ca.pem")},
      {openssl, "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-subj",
       "/CN=127.0.0.1", "-keyout", dir.file("server.key"), "-out", dir.file("server.csr")},
      {openssl, "x509", "-req", "-in", dir.file("server.csr"), "-CA", dir.file("ca.pem"), "-CAkey",
       dir.file("ca.key"), "-CAcreateserial", "-days", "2", "-extfile", dir.file("ext.cnf"), "-out",
       dir.file("server.pem")},
      {openssl, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
       "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
       "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", dir.file("other.key"), "-out",
       dir.file("other.pem")},
  };
  for (const auto& s : steps)
    if (run(s).code != 0) return false;
  return e.exists(dir.file("server.pem")) && e.exists(dir.file("other.pem"));
}

struct backup_server_options {
  std::string cert, key;
  std::string user, password;
};

class backup_server {
 public:
  explicit backup_server(const backup_server_options& o) {
    std::string script = std::string(RUZUVIVA_SOURCE_DIR) + "/tests/support/backup_server.py";
    std::vector<std::string> args = {debian_python(), script,   "--port-file", dir_.file("port"),
                                     "--root",        root(),   "--cert",      o.cert,
                                     "--key",         o.key,    "--user",      o.user,
                                     "--password",    o.password, "--lifetime", "120"};
    (void)platform::default_env().make_dirs(root());
    pid_ = ::fork();
    if (pid_ == 0) {
      int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 2);
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    auto& e = platform::default_env();
    for (int i = 0; i < 1000 && port_ == 0; ++i) {
      if (auto text = e.read_file(dir_.file("port")); text.ok() && !text->empty())
        port_ = std::atoi(text->c_str());
      else
        ::usleep(10000);
    }
  }
  ~backup_server() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int st = 0;
      ::waitpid(pid_, &st, 0);
    }
  }
  backup_server(const backup_server&) = delete;
  backup_server& operator=(const backup_server&) = delete;

  // 0 when the server did not start.
  int port() const { return port_; }
  // The folder of the stored files.
  std::string root() const { return dir_.file("root"); }

 private:
  temp_dir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace testing_support
