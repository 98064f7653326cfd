// POST of XML with a client certificate, against a real TLS server on the
// loopback address that asks for one (tests/support/xml_post_server.py).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/https.h"
#include "support/backup_server.h"
#include "support/python_service.h"
#include "support/run.h"
#include "support/smtp_server.h"
#include "support/temp_dir.h"
#include "support/xml_post_server.h"

using platform::default_env;
using platform::https_failure;
using testing_support::closed_port;
using testing_support::p12_password;
using testing_support::python_service;
using testing_support::run;
using testing_support::temp_dir;
using testing_support::xml_post_server;

namespace {

struct https_post_fixture : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(testing_support::make_test_ca(certs));
    ASSERT_TRUE(testing_support::make_client_certificates(certs));
  }
  temp_dir certs;

  platform::https_server to(int port) const {
    platform::https_server s;
    s.host = "127.0.0.1";
    s.port = port;
    s.ca_file = certs.file("ca.pem");
    s.connect_timeout_ms = 60000;
    s.timeout_ms = 120000;
    return s;
  }
  platform::https_client_certificate client(std::string serial = {}) const {
    return {certs.file("client.p12"), p12_password, std::move(serial)};
  }
};

// Windows-1250 bytes ("račun" with č as 0xE8), a line break and a NUL-free
// tail: they must arrive as they were sent.
const std::string invoice_xml =
    "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<Racun>ra\xE8un \xA9</Racun>\n";

TEST_F(https_post_fixture, the_body_arrives_as_sent_with_its_charset) {
  xml_post_server server(certs, "server");
  ASSERT_NE(server.port(), 0);
  auto r = platform::https_post_xml(to(server.port()), "/servis/primi?x=1", invoice_xml,
                                    "windows-1250", client());
  ASSERT_TRUE(r.answered()) << r.error.describe();
  EXPECT_EQ(r.response.code, 200);
  EXPECT_EQ(r.response.body, "<?xml version=\"1.0\"?><odgovor>primljeno</odgovor>");
  EXPECT_EQ(server.body(), invoice_xml);
  EXPECT_EQ(server.content_type(), "text/xml; charset=windows-1250");
  // With no serial asked for, the file's own certificate.
  EXPECT_EQ(server.serial(), "1A2B");
}

TEST_F(https_post_fixture, the_serial_picks_the_certificate) {
  struct row {
    const char* serial;
    const char* seen;
  };
  for (const row& r : {row{"3c4d5", "03C4D5"}, row{"03 C4 D5", "03C4D5"}, row{"1a:2b", "1A2B"},
                       row{"001A2B", "1A2B"}}) {
    xml_post_server server(certs, "server");
    ASSERT_NE(server.port(), 0);
    auto got = platform::https_post_xml(to(server.port()), "/", "<a/>", "utf-8", client(r.serial));
    ASSERT_TRUE(got.answered()) << r.serial << ": " << got.error.describe();
    EXPECT_EQ(server.serial(), r.seen) << r.serial;
  }
}

TEST_F(https_post_fixture, a_certificate_that_cannot_be_opened) {
  xml_post_server server(certs, "server");
  ASSERT_NE(server.port(), 0);
  ASSERT_TRUE(default_env().write_file_atomic(certs.file("junk.p12"), "nije certifikat").ok());
  struct row {
    platform::https_client_certificate cert;
    const char* what;
  };
  for (const row& r : {row{{certs.file("client.p12"), "kriva", ""}, "wrong password"},
                       row{{certs.file("client.p12"), "", ""}, "no password"},
                       row{{certs.file("nema.p12"), p12_password, ""}, "missing file"},
                       row{{certs.file("junk.p12"), p12_password, ""}, "not PKCS#12"},
                       row{{certs.file("client.p12"), p12_password, "ABCDEF"}, "no such serial"},
                       row{{certs.file("client.p12"), p12_password, "xyz"}, "bad serial"}}) {
    auto got = platform::https_post_xml(to(server.port()), "/", "<a/>", "utf-8", r.cert);
    ASSERT_FALSE(got.answered()) << r.what;
    EXPECT_EQ(got.failure, https_failure::certificate) << r.what << ": " << got.error.describe();
    EXPECT_FALSE(got.error.ok()) << r.what;
    EXPECT_EQ(got.error.describe().find("Tajna"), std::string::npos) << r.what;
    EXPECT_EQ(got.error.describe().find("kriva"), std::string::npos) << r.what;
  }
  EXPECT_FALSE(server.received());
}

TEST_F(https_post_fixture, secure_link_failures) {
  // No client certificate, and one the server does not trust.
  {
    xml_post_server server(certs, "server");
    ASSERT_NE(server.port(), 0);
    for (const auto& cert :
         {platform::https_client_certificate{},
          platform::https_client_certificate{certs.file("stranger.p12"), p12_password, ""}}) {
      auto got = platform::https_post_xml(to(server.port()), "/", "<a/>", "utf-8", cert);
      ASSERT_FALSE(got.answered()) << cert.pkcs12_file;
      EXPECT_EQ(got.failure, https_failure::no_secure_link)
          << cert.pkcs12_file << ": " << got.error.describe();
    }
    EXPECT_FALSE(server.received());
  }
  // A server whose certificate no one trusts.
  xml_post_server untrusted(certs, "other");
  ASSERT_NE(untrusted.port(), 0);
  auto got = platform::https_post_xml(to(untrusted.port()), "/", "<a/>", "utf-8", client());
  ASSERT_FALSE(got.answered());
  EXPECT_EQ(got.failure, https_failure::no_secure_link) << got.error.describe();
  EXPECT_FALSE(untrusted.received());
}

TEST_F(https_post_fixture, nothing_listening_and_no_answer) {
  closed_port closed;
  auto refused = platform::https_post_xml(to(closed.port()), "/", "<a/>", "utf-8", client());
  ASSERT_FALSE(refused.answered());
  EXPECT_EQ(refused.failure, https_failure::cannot_connect) << refused.error.describe();

  xml_post_server silent(certs, "server", true);
  ASSERT_NE(silent.port(), 0);
  auto nothing = platform::https_post_xml(to(silent.port()), "/", "<a/>", "utf-8", client());
  ASSERT_FALSE(nothing.answered());
  EXPECT_EQ(nothing.failure, https_failure::no_response) << nothing.error.describe();
  EXPECT_EQ(silent.body(), "<a/>");

  // An address or charset that cannot be taken never reaches the network.
  auto bad_charset =
      platform::https_post_xml(to(silent.port()), "/", "<a/>", "utf-8\r\nX-A: b", client());
  EXPECT_EQ(bad_charset.failure, https_failure::cannot_connect);
  EXPECT_EQ(bad_charset.error.kind(), platform::error_kind::invalid_input);
}

TEST(https_address, split_into_host_port_and_path) {
  struct row {
    const char* address;
    bool ok;
    const char* host;
    int port;
    const char* path;
  };
  for (const row& r : {
           row{"https://servis.example.hr/b2g/primi", true, "servis.example.hr", 443, "/b2g/primi"},
           row{"HTTPS://127.0.0.1:8443", true, "127.0.0.1", 8443, "/"},
           row{"https://h.hr?wsdl", true, "h.hr", 443, "/?wsdl"},
           row{"https://[::1]:9000/a#x", true, "::1", 9000, "/a"},
           row{"http://h.hr/a", false, "", 0, ""},
           row{"https://ja:lozinka@h.hr/", false, "", 0, ""},
           row{"https://h.hr:/a", false, "", 0, ""},
           row{"https://h.hr:70000/a", false, "", 0, ""},
           row{"https://h.hr/a b", false, "", 0, ""},
           row{"https:///a", false, "", 0, ""},
       }) {
    platform::https_server s;
    s.ca_file = "ca.pem";
    std::string path;
    auto st = platform::https_split_address(r.address, s, path);
    ASSERT_EQ(st.ok(), r.ok) << r.address << ": " << st.describe();
    if (!r.ok) {
      EXPECT_EQ(st.kind(), platform::error_kind::invalid_input);
      continue;
    }
    EXPECT_EQ(s.host, r.host) << r.address;
    EXPECT_EQ(s.port, r.port) << r.address;
    EXPECT_EQ(path, r.path) << r.address;
    EXPECT_EQ(s.ca_file, "ca.pem");
  }
}

}  // namespace
