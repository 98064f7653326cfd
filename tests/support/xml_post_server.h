// The HTTPS service of the tests that takes posted XML
// (tests/support/xml_post_server.py) and the client certificates it
// trusts, all made by openssl on the loopback address.
#pragma once

#include <string>
#include <vector>

#include "platform/env.h"
#include "support/backup_server.h"
#include "support/python_service.h"
#include "support/run.h"
#include "support/temp_dir.h"

namespace testing_support {

inline constexpr const char* p12_password = "Tajna:čž 7";

// The server side and the client certificates, all made by openssl:
// ca.pem signs the server's certificate and two client certificates for
// one key (serials 1A2B and 03C4D5), which client.p12 holds under
// p12_password, the first as its own; stranger.p12 holds a certificate the
// server does not trust.
inline bool make_client_certificates(const temp_dir& d) {
  const std::string openssl = "/usr/bin/openssl";
  std::vector<std::vector<std::string>> steps = {
      {openssl, "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
       "-subj", "/CN=klijent", "-keyout", d.file("client.key"), "-out", d.file("client.csr")},
      {openssl, "x509", "-req", "-in", d.file("client.csr"), "-CA", d.file("ca.pem"), "-CAkey",
       d.file("ca.key"), "-set_serial", "0x1A2B", "-days", "2", "-out", d.file("first.pem")},
      {openssl, "x509", "-req", "-in", d.file("client.csr"), "-CA", d.file("ca.pem"), "-CAkey",
       d.file("ca.key"), "-set_serial", "0x03C4D5", "-days", "2", "-out", d.file("second.pem")},
      {openssl, "pkcs12", "-export", "-in", d.file("first.pem"), "-inkey", d.file("client.key"),
       "-certfile", d.file("second.pem"), "-passout", std::string("pass:") + p12_password, "-out",
       d.file("client.p12")},
      {openssl, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
       "-nodes", "-days", "2", "-subj", "/CN=stranac", "-keyout", d.file("stranger.key"), "-out",
       d.file("stranger.pem")},
      {openssl, "pkcs12", "-export", "-in", d.file("stranger.pem"), "-inkey",
       d.file("stranger.key"), "-passout", std::string("pass:") + p12_password, "-out",
       d.file("stranger.p12")},
  };
  for (const auto& s : steps)
    if (run(s).code != 0) return false;
  return platform::default_env().exists(d.file("client.p12")) &&
         platform::default_env().exists(d.file("stranger.p12"));
}

// How the server answers a POST: its own small XML by default, or the
// bytes of `file` with `status` and `type`; `silent` reads the request and
// closes without an answer.
struct xml_reply {
  bool silent = false;
  std::string file;
  int status = 200;
  std::string type = "text/xml; charset=utf-8";
};

class xml_post_server {
 public:
  xml_post_server(const temp_dir& certs, const std::string& cert, bool silent = false)
      : xml_post_server(certs, cert, xml_reply{silent}) {}
  xml_post_server(const temp_dir& certs, const std::string& cert, const xml_reply& reply)
      : service_(dir_, "xml_post_server.py", arguments(certs, cert, reply), true) {}
  int port() const { return service_.port(); }
  std::string body() const {
    return platform::default_env().read_file(dir_.file("post")).value_or("");
  }
  std::string content_type() const {
    return platform::default_env().read_file(dir_.file("post.type")).value_or("");
  }
  std::string serial() const {
    return platform::default_env().read_file(dir_.file("post.serial")).value_or("");
  }
  bool received() const { return platform::default_env().exists(dir_.file("post")); }

 private:
  std::vector<std::string> arguments(const temp_dir& certs, const std::string& cert,
                                     const xml_reply& reply) const {
    std::vector<std::string> a = {
        "--cert",      certs.file(cert + ".pem"), "--key", certs.file(cert + ".key"),
        "--client-ca", certs.file("ca.pem"),      "--out", dir_.file("post")};
    if (reply.silent) a.push_back("--silent");
    if (!reply.file.empty())
      a.insert(a.end(), {"--reply", reply.file, "--reply-status", std::to_string(reply.status),
                         "--reply-type", reply.type});
    return a;
  }
  temp_dir dir_;
  python_service service_;
};

}  // namespace testing_support
