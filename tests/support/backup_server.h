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
#include "support/python_service.h"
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
  std::string host = "127.0.0.1";  // a loopback address it listens on
};

class backup_server {
 public:
  explicit backup_server(const backup_server_options& o)
      : made_(platform::default_env().make_dirs(dir_.file("root")).ok()),
        service_(dir_, "backup_server.py",
                 {"--root", dir_.file("root"), "--cert", o.cert, "--key", o.key, "--user", o.user,
                  "--password", o.password, "--host", o.host, "--lifetime", "900"},
                 true) {}

  // 0 when the server did not start.
  int port() const { return made_ ? service_.port() : 0; }
  // The folder of the stored files.
  std::string root() const { return dir_.file("root"); }

 private:
  temp_dir dir_;
  bool made_;
  python_service service_;
};

}  // namespace testing_support
