// The HTTPS client against a real TLS server on the loopback address, and
// the ZIP archives read back by Debian's 7z.
#include <gtest/gtest.h>

#include "platform/https.h"
#include "platform/zip.h"
#include "support/backup_server.h"
#include "support/run.h"
#include "support/smtp_server.h"
#include "support/temp_dir.h"

using platform::default_env;
using platform::error_kind;
using testing_support::backup_server;
using testing_support::closed_port;
using testing_support::run;
using testing_support::temp_dir;

namespace {

constexpr const char* user = "12345678903@backup.test";
constexpr const char* password = "Lozinka:čž 9";

struct https_fixture : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(testing_support::make_test_ca(certs)); }
  temp_dir certs;

  platform::https_server to(int port) const {
    platform::https_server s;
    s.host = "127.0.0.1";
    s.port = port;
    s.user = user;
    s.password = password;
    s.ca_file = certs.file("ca.pem");
    // Long enough for a loaded machine; the test's own time limit still
    // stops a server that never answers.
    s.connect_timeout_ms = 60000;
    s.timeout_ms = 120000;
    return s;
  }
};

TEST_F(https_fixture, put_list_and_download_with_the_login) {
  backup_server server({certs.file("server.pem"), certs.file("server.key"), user, password});
  ASSERT_NE(server.port(), 0);
  temp_dir work;
  auto& e = default_env();
  std::string body(300000, 'x');
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7 % 251);
  ASSERT_TRUE(e.write_file_atomic(work.file("a.zip"), body).ok());

  auto put = platform::https_put_file(e, to(server.port()), "/" + platform::percent_encoded("a b.zip"),
                                      work.file("a.zip"), "application/zip");
  ASSERT_TRUE(put.ok()) << put.error().describe();
  EXPECT_EQ(put->code, 201);
  EXPECT_EQ(put->status_text(), "201 Created");
  EXPECT_EQ(e.read_file(server.root() + "/a b.zip").value_or(""), body);
  EXPECT_EQ(e.read_file(server.root() + "/a b.zip.type").value_or(""), "application/zip");

  auto page = platform::https_get(to(server.port()), "/");
  ASSERT_TRUE(page.ok()) << page.error().describe();
  EXPECT_EQ(page->code, 200);
  EXPECT_NE(page->body.find(">a b.zip</a>"), std::string::npos);

  auto got = platform::https_download(e, to(server.port()), "/a%20b.zip", work.file("b.zip"));
  ASSERT_TRUE(got.ok()) << got.error().describe();
  EXPECT_EQ(e.read_file(work.file("b.zip")).value_or(""), body);

  // A missing file is a response, and leaves the target untouched.
  ASSERT_TRUE(e.write_file_atomic(work.file("c.zip"), "staro").ok());
  auto missing = platform::https_download(e, to(server.port()), "/nema.zip", work.file("c.zip"));
  ASSERT_TRUE(missing.ok());
  EXPECT_EQ(missing->code, 404);
  EXPECT_EQ(e.read_file(work.file("c.zip")).value_or(""), "staro");
  EXPECT_FALSE(e.exists(work.file("c.zip.prijenos")));
}

TEST_F(https_fixture, a_wrong_login_is_an_answer_of_401) {
  backup_server server({certs.file("server.pem"), certs.file("server.key"), user, password});
  ASSERT_NE(server.port(), 0);
  auto s = to(server.port());
  s.password = "kriva";
  auto page = platform::https_get(s, "/");
  ASSERT_TRUE(page.ok()) << page.error().describe();
  EXPECT_EQ(page->code, 401);
  EXPECT_FALSE(page->success());
  EXPECT_EQ(page->status_text(), "401 Unauthorized");
}

TEST_F(https_fixture, an_untrusted_or_misnamed_server_is_refused) {
  backup_server other({certs.file("other.pem"), certs.file("other.key"), user, password});
  ASSERT_NE(other.port(), 0);
  auto untrusted = platform::https_get(to(other.port()), "/");
  ASSERT_FALSE(untrusted.ok());
  EXPECT_EQ(untrusted.error().kind(), error_kind::refused) << untrusted.error().describe();
  EXPECT_NE(untrusted.error().message().find("Certifikat"), std::string::npos)
      << untrusted.error().describe();
  // Nothing reached the server: the login is never sent before the check.
  EXPECT_TRUE(default_env().list(other.root()).value_or(std::vector<platform::dir_entry>{1}).empty());

  // A trusted certificate for 127.0.0.1 and localhost, shown by a server
  // on 127.0.0.2.
  backup_server misnamed_server(
      {certs.file("server.pem"), certs.file("server.key"), user, password, "127.0.0.2"});
  ASSERT_NE(misnamed_server.port(), 0);
  auto s = to(misnamed_server.port());
  s.host = "127.0.0.2";
  auto misnamed = platform::https_get(s, "/");
  ASSERT_FALSE(misnamed.ok());
  EXPECT_EQ(misnamed.error().kind(), error_kind::refused) << misnamed.error().describe();
  EXPECT_NE(misnamed.error().message().find("Certifikat"), std::string::npos)
      << misnamed.error().describe();

  // The system's authorities do not know the test authority either.
  backup_server server({certs.file("server.pem"), certs.file("server.key"), user, password});
  ASSERT_NE(server.port(), 0);
  auto s2 = to(server.port());
  s2.ca_file.clear();
  EXPECT_FALSE(platform::https_get(s2, "/").ok());
}

TEST_F(https_fixture, bad_addresses_and_closed_ports) {
  closed_port closed;
  auto refused = platform::https_get(to(closed.port()), "/");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind(), error_kind::refused);
  struct row {
    const char* host;
    int port;
    const char* path;
  };
  for (const row& r : {row{"https://127.0.0.1", 443, "/"}, row{"127.0.0.1:443", 443, "/"},
                       row{"", 443, "/"}, row{"127.0.0.1", 0, "/"}, row{"127.0.0.1", 70000, "/"},
                       row{"127.0.0.1", 443, "x"}, row{"127.0.0.1", 443, "/a b"}}) {
    auto s = to(r.port);
    s.host = r.host;
    auto got = platform::https_get(s, r.path);
    ASSERT_FALSE(got.ok()) << r.host << " " << r.port << " " << r.path;
    EXPECT_EQ(got.error().kind(), error_kind::invalid_input) << r.host;
    EXPECT_EQ(got.error().message().find(password), std::string::npos);
  }
  auto s = to(closed.port());
  s.ca_file = certs.file("nema.pem");
  auto no_ca = platform::https_get(s, "/");
  ASSERT_FALSE(no_ca.ok());
}

TEST(zip, aes_archive_is_flat_and_read_by_7z) {
  temp_dir dir;
  auto& e = default_env();
  ASSERT_TRUE(e.make_dirs(dir.file("data")).ok());
  ASSERT_TRUE(e.write_file_atomic(dir.file("data/promet.dbf"), std::string(5000, 'p')).ok());
  ASSERT_TRUE(e.write_file_atomic(dir.file("KORISNIK.MEM"), "postavke").ok());
  std::vector<std::string> told;
  auto st = platform::zip_write(dir.file("a.zip"),
                                {{dir.file("data/promet.dbf"), "promet.dbf"},
                                 {dir.file("KORISNIK.MEM"), "KORISNIK.MEM"}},
                                "abcdefghi", [&](const std::string& n) { told.push_back(n); });
  ASSERT_TRUE(st.ok()) << st.describe();
  EXPECT_EQ(told, (std::vector<std::string>{"promet.dbf", "KORISNIK.MEM"}));

  auto listed = run({"/usr/bin/7z", "l", "-slt", "-pabcdefghi", dir.file("a.zip")});
  ASSERT_EQ(listed.code, 0) << listed.out;
  EXPECT_NE(listed.out.find("Path = promet.dbf\n"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("Path = KORISNIK.MEM\n"), std::string::npos);
  EXPECT_NE(listed.out.find("AES-256"), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find("/"+ std::string("promet")), std::string::npos);
  EXPECT_EQ(run({"/usr/bin/7z", "t", "-pabcdefghi", dir.file("a.zip")}).code, 0);
  EXPECT_NE(run({"/usr/bin/7z", "t", "-pkriva", dir.file("a.zip")}).code, 0);

  ASSERT_TRUE(e.make_dirs(dir.file("out")).ok());
  ASSERT_TRUE(platform::zip_extract(dir.file("a.zip"), "abcdefghi", dir.file("out")).ok());
  EXPECT_EQ(e.read_file(dir.file("out/promet.dbf")).value_or(""), std::string(5000, 'p'));
  EXPECT_EQ(e.read_file(dir.file("out/KORISNIK.MEM")).value_or(""), "postavke");
  ASSERT_TRUE(e.make_dirs(dir.file("out2")).ok());
  auto wrong = platform::zip_extract(dir.file("a.zip"), "kriva", dir.file("out2"));
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.kind(), error_kind::refused) << wrong.describe();
}

TEST(zip, a_member_that_cannot_be_read_leaves_no_archive) {
  temp_dir dir;
  auto& e = default_env();
  ASSERT_TRUE(e.write_file_atomic(dir.file("a.dbf"), "a").ok());
  ASSERT_TRUE(e.write_file_atomic(dir.file("old.zip"), "staro").ok());
  auto st = platform::zip_write(dir.file("old.zip"),
                                {{dir.file("a.dbf"), "a.dbf"}, {dir.file("nema.dbf"), "nema.dbf"}},
                                "abcdefghi");
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.message(), "Ne mogu dodati " + dir.file("nema.dbf"));
  EXPECT_EQ(e.read_file(dir.file("old.zip")).value_or(""), "staro");
  // Names with a folder part are refused before anything is written.
  auto bad = platform::zip_write(dir.file("b.zip"), {{dir.file("a.dbf"), "x/a.dbf"}}, "p");
  EXPECT_EQ(bad.kind(), error_kind::invalid_input);
  EXPECT_FALSE(e.exists(dir.file("b.zip")));
}

// Archives made by Python's zipfile with member names of our choosing.
std::string python_zip(const temp_dir& dir, const std::string& name,
                       const std::vector<std::string>& members) {
  std::string script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n";
  for (const auto& m : members) script += "z.writestr(r'" + m + "', b'x')\n";
  script += "z.close()\n";
  EXPECT_EQ(run({testing_support::debian_python(), "-c", script, dir.file(name)}).code, 0);
  return dir.file(name);
}

TEST(zip, members_that_would_leave_the_folder_are_refused) {
  temp_dir dir;
  auto& e = default_env();
  for (const std::vector<std::string>& members :
       {std::vector<std::string>{"ok.dbf", "../x"}, {"/tmp/x"}, {"a/b.dbf"}, {"a\\b.dbf"},
        {"c:x.dbf"}, {".."}}) {
    SCOPED_TRACE(members.back());
    temp_dir out;
    std::string z = python_zip(dir, "bad.zip", members);
    auto st = platform::zip_extract(z, "", out.path());
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.kind(), error_kind::invalid_input) << st.describe();
    EXPECT_TRUE(e.list(out.path()).value_or(std::vector<platform::dir_entry>{1}).empty());
    EXPECT_FALSE(e.exists(dir.file("x")));
  }
  EXPECT_FALSE(e.exists("/tmp/x") && e.read_file("/tmp/x").value_or("") == "x");
}

TEST(zip, a_truncated_archive_is_damaged) {
  temp_dir dir;
  auto& e = default_env();
  ASSERT_TRUE(e.write_file_atomic(dir.file("a.dbf"), std::string(20000, 'a')).ok());
  ASSERT_TRUE(platform::zip_write(dir.file("a.zip"), {{dir.file("a.dbf"), "a.dbf"}}, "p").ok());
  std::string bytes = e.read_file(dir.file("a.zip")).value_or("");
  ASSERT_GT(bytes.size(), 100u);
  for (size_t keep : {bytes.size() - 10, bytes.size() / 2, size_t{30}}) {
    ASSERT_TRUE(e.write_file_atomic(dir.file("t.zip"), bytes.substr(0, keep)).ok());
    auto listed = platform::zip_list(dir.file("t.zip"));
    ASSERT_FALSE(listed.ok()) << keep;
    EXPECT_EQ(listed.error().kind(), error_kind::damaged) << keep;
    temp_dir out;
    EXPECT_FALSE(platform::zip_extract(dir.file("t.zip"), "p", out.path()).ok());
  }
}

}  // namespace
