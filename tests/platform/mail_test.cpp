/*
 * Sends mail through platform::send_mail to an SMTP server started inside the test, then compares
 * the envelope, the raw message and the decoded message with what was asked for. loopback and
 * simple_message supply a working server setting and a plain message, and the table-driven tests
 * bend these row by row, so that the expected error kind and text point at the bent part. Where a
 * send must fail, the tests also check that the server stored no message. The last test uses no
 * server and looks only at the argument list built for a desktop mail client.
 */
#include "platform/mail.h"

#include <gtest/gtest.h>

#include "support/smtp_server.h"
#include "support/temp_dir.h"

using platform::default_env;
using platform::error_kind;
using platform::mail_security;
using testing_support::closed_port;
using testing_support::decode_mail;
using testing_support::smtp_options;
using testing_support::smtp_server;
using testing_support::temp_dir;

namespace {

// The password holds a colon, a blank and letters outside ASCII on purpose: the login has to carry
// all of them unchanged. With the default of no encryption a login still goes through here,
// because the host is this machine; invalid_input_sends_nothing checks that another host is
// refused.
platform::mail_server loopback(int port, mail_security security = mail_security::none) {
  platform::mail_server s;
  s.host = "127.0.0.1";
  s.port = port;
  s.security = security;
  s.user = "knjigovodstvo@example.hr";
  s.password = "Tajna:lozinka čž 1";
  s.timeout_ms = 10000;
  return s;
}

// Plain ASCII with one recipient, so a failure in a test that starts from this message comes from
// the server setting or from the field the test changed.
platform::mail_message simple_message() {
  platform::mail_message m;
  m.from = "knjigovodstvo@example.hr";
  m.to = {"primatelj@example.hr"};
  m.subject = "Probna poruka";
  m.body = "Dobar dan.";
  return m;
}

// Every line ends in CRLF, none passes 78 characters, and every byte is
// 7-bit: the message crosses any server unchanged.
void expect_clean_lines(const std::string& raw) {
  // The offset moves past each CRLF, so the loop ends exactly at the end of the text. A last line
  // without its CRLF fails too, since the search then finds nothing.
  size_t at = 0, line_no = 0;
  while (at < raw.size()) {
    size_t end = raw.find("\r\n", at);
    // ASSERT leaves only this helper, not the test that called it; it keeps npos from being used
    // as a line end below.
    ASSERT_NE(end, std::string::npos) << "no CRLF after line " << line_no;
    std::string line = raw.substr(at, end - at);
    // The line was cut before its CRLF, so the limit of 78 counts the text alone.
    EXPECT_LE(line.size(), 78u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    // The loop variable has to be unsigned: where char is signed, a byte such as 0xC4 would be
    // negative and pass as less than 0x80.
    for (unsigned char c : line) EXPECT_LT(c, 0x80) << line;
    at = end + 2;
    ++line_no;
  }
}

}  // namespace

// The message a real server receives reads back in a mail reader as it
// was written: Croatian letters in the subject, the sender's name, the text
// and the file names; attachments byte for byte; the blind copy in the
// envelope only.
TEST(mail, message_reaches_the_server_and_reads_back) {
  smtp_options o;
  o.user = "knjigovodstvo@example.hr";
  o.password = "Tajna:lozinka čž 1";
  smtp_server server(o);
  ASSERT_GT(server.port(), 0);

  // The directory has to outlive send_mail, which gets only the paths of the attachments.
  temp_dir files;
  std::string binary;
  // Forty rounds of all 256 byte values give 10240 bytes, with NUL, CR, LF and bytes above 0x7F
  // among them, so the attachment cannot pass expect_clean_lines unless it is encoded.
  for (int round = 0; round < 40; ++round)
    for (int b = 0; b < 256; ++b) binary += static_cast<char>(b);
  // A line that a server would take for the end of the data, were it not
  // encoded.
  std::string text_file = "prvi redak\r\n.\r\n..\r\nzadnji";
  ASSERT_TRUE(default_env().write_file_atomic(files.file("sve.bin"), binary).ok());
  ASSERT_TRUE(default_env().write_file_atomic(files.file("tekst.txt"), text_file).ok());
  ASSERT_TRUE(default_env().write_file_atomic(files.file("prazno"), "").ok());

  platform::mail_message m;
  m.from = "knjigovodstvo@example.hr";
  m.from_name = "Računovodstvo Šibenik d.o.o.";
  // The four addresses with their separators come to 97 characters, more than expect_clean_lines
  // allows on one line, so the header has to be folded and still read back as one list.
  m.to = {"ana.anic@example.hr", "boris.boric@example.com", "cvijeta.cvitic@example.org",
          "dario.daric@example.net"};
  m.cc = {"kopija@example.hr"};
  m.bcc = {"skrivena@example.hr"};
  // Long enough for several encoded words, with letters where a plain cut
  // into words would halve them.
  m.subject =
      "Račun — ŠĐČĆŽšđčćžŠĐČĆŽšđčćžŠĐČĆŽšđčćžŠĐČĆŽšđčćž za ožujak, čekamo potvrdu (ćevapčići)";
  // Mixes bare LF with CRLF and has a line holding a single dot, which would end the data in SMTP
  // if it went out as it stands. Below, the reader must return the dot and show both kinds of line
  // break as one.
  m.body = "Poštovani,\n\nu prilogu šaljemo račun.\r\nLijep pozdrav, Đurđa Žigić\n.\nkraj";
  // The third entry leaves out the content type, so a file without a stated type is covered as
  // well.
  m.attachments = {
      {files.file("sve.bin"), "Račun za ožujak 2024 — čćžšđ ČĆŽŠĐ, konačna verzija.pdf",
       "application/pdf"},
      {files.file("tekst.txt"), "", "text/plain; charset=windows-1250"},
      {files.file("prazno"), "prazno.dat"},
  };

  ASSERT_TRUE(platform::send_mail(default_env(), loopback(server.port()), m).ok());
  // Has to stop the test on failure, because the envelope and the message are fetched by number
  // next, counting from 1.
  ASSERT_EQ(server.messages(), 1u);

  auto env = server.envelope(1);
  EXPECT_EQ(smtp_server::one(env, "from"), "knjigovodstvo@example.hr");
  EXPECT_EQ(smtp_server::one(env, "user"), "knjigovodstvo@example.hr");
  EXPECT_EQ(smtp_server::one(env, "password"), "Tajna:lozinka čž 1");
  std::vector<std::string> rcpts;
  // The key "rcpt" occurs once per recipient, so one() would not do here and the whole range is
  // collected.
  for (auto [it, end] = env.equal_range("rcpt"); it != end; ++it) rcpts.push_back(it->second);
  // Compares the order as well: To first, then Cc, then Bcc. The blind copy must be here, since
  // the envelope is what gets it delivered.
  EXPECT_EQ(rcpts,
            (std::vector<std::string>{"ana.anic@example.hr", "boris.boric@example.com",
                                      "cvijeta.cvitic@example.org", "dario.daric@example.net",
                                      "kopija@example.hr", "skrivena@example.hr"}));

  std::string raw = server.message(1);
  // Covers the folded headers, the encoded words and the encoded attachments in one pass.
  expect_clean_lines(raw);
  // Searches the whole raw text, not just a Bcc header, so the address may not turn up in any
  // other header either.
  EXPECT_EQ(raw.find("skrivena"), std::string::npos);
  EXPECT_EQ(raw.find("Tajna"), std::string::npos);

  auto got = decode_mail(server.eml_path(1));
  ASSERT_TRUE(got.ok);
  // A message can decode and still be malformed; the reader's list of complaints has to be empty
  // too.
  EXPECT_EQ(got.defects, "");
  EXPECT_EQ(got.subject, m.subject);
  // The reader quotes the name for its dots.
  EXPECT_EQ(got.from, "\"Računovodstvo Šibenik d.o.o.\" <knjigovodstvo@example.hr>");
  EXPECT_EQ(got.to,
            "ana.anic@example.hr, boris.boric@example.com, cvijeta.cvitic@example.org, "
            "dario.daric@example.net");
  EXPECT_EQ(got.cc, "kopija@example.hr");
  EXPECT_EQ(got.bcc, "");
  // The CRLF after the second sentence of the body comes back as a plain LF, while the count of
  // lines stays the same.
  EXPECT_EQ(got.body,
            "Poštovani,\n\nu prilogu šaljemo račun.\nLijep pozdrav, Đurđa Žigić\n.\nkraj");
  // Guards the indexes used below; the attachments must also keep the order in which they were
  // given.
  ASSERT_EQ(got.attachments.size(), 3u);
  EXPECT_EQ(got.attachments[0].name, m.attachments[0].name);
  EXPECT_EQ(got.attachments[0].type, "application/pdf");
  // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of binary bytes.
  EXPECT_TRUE(got.attachments[0].bytes == binary);
  EXPECT_EQ(got.attachments[1].name, "tekst.txt");
  EXPECT_EQ(got.attachments[1].type, "text/plain; charset=windows-1250");
  // Although the type is text, the CRLFs and the lines of dots inside the file must not be touched
  // as the body's line breaks are.
  EXPECT_EQ(got.attachments[1].bytes, text_file);
  EXPECT_EQ(got.attachments[2].name, "prazno.dat");
  EXPECT_EQ(got.attachments[2].bytes, "");
}

// Implicit TLS and STARTTLS reach the server; the login goes only over the
// encrypted connection; a certificate nobody vouches for and a server
// without STARTTLS stop the mail before the login.
TEST(mail, encrypted_connections) {
  // One certificate plays both parts: the server presents it, and rows with trust set hand the
  // same file to the client as its authority.
  temp_dir certs;
  ASSERT_TRUE(testing_support::make_certificate(certs));
  struct row {
    const char* name;
    const char* server_tls;
    mail_security security;
    // When false, ca_file stays unset and the client has no reason to accept the server's
    // certificate. The row without STARTTLS keeps it true, so that trust cannot be the cause of
    // that refusal.
    bool trust;
    error_kind kind;
    const char* says;
  } rows[] = {
      {"ssl", "ssl", mail_security::ssl, true, error_kind::none, ""},
      {"starttls", "starttls", mail_security::starttls, true, error_kind::none, ""},
      {"untrusted certificate", "ssl", mail_security::ssl, false, error_kind::refused,
       "Certifikat poslužitelja e-pošte 127.0.0.1 nije valjan"},
      {"untrusted certificate after STARTTLS", "starttls", mail_security::starttls, false,
       error_kind::refused, "Certifikat poslužitelja e-pošte 127.0.0.1 nije valjan"},
      {"no STARTTLS offered", "none", mail_security::starttls, true, error_kind::refused,
       "ne nudi zaštićenu vezu (STARTTLS)"},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    smtp_options o;
    o.tls = c.server_tls;
    o.cert = certs.file("cert.pem");
    o.key = certs.file("key.pem");
    o.user = "knjigovodstvo@example.hr";
    o.password = "Tajna:lozinka čž 1";
    // A new server for each row starts its count of messages afresh, which the checks for 1 and 0
    // below rely on.
    smtp_server server(o);
    ASSERT_GT(server.port(), 0);
    auto s = loopback(server.port(), c.security);
    if (c.trust) s.ca_file = certs.file("cert.pem");
    auto st = platform::send_mail(default_env(), s, simple_message());
    EXPECT_EQ(st.kind(), c.kind) << st.describe();
    if (c.kind == error_kind::none) {
      ASSERT_EQ(server.messages(), 1u);
      // The server notes whether the login came over TLS. Delivery alone would not prove it, as a
      // login sent before STARTTLS would also end in a stored message.
      EXPECT_EQ(smtp_server::one(server.envelope(1), "login_tls"), "1");
    } else {
      EXPECT_NE(st.message().find(c.says), std::string::npos) << st.message();
      EXPECT_EQ(server.messages(), 0u);
    }
  }
}

// What the server or the network refuses comes back as a message naming
// it, with the server's own words in the context and the password nowhere.
TEST(mail, refusals_are_reported_clearly) {
  // Supplies a port on which nothing listens, for the row that expects the connection itself to be
  // refused.
  closed_port nobody;
  ASSERT_GT(nobody.port(), 0);
  struct row {
    const char* name;
    smtp_options server;
    const char* password;
    // The silent server's row waits only 1000 ms, and its expected text gives that limit back as
    // "1 s"; a change to one needs a change to the other.
    int timeout_ms;
    error_kind kind;
    const char* says;
    const char* server_said;
  } rows[] = {
      {"wrong password",
       {.user = "knjigovodstvo@example.hr", .password = "druga"},
       "Tajna:lozinka čž 1",
       10000,
       error_kind::refused,
       "nije prihvatio korisničko ime ili lozinku (korisnik knjigovodstvo@example.hr)",
       "535"},
      {"recipient refused",
       {.refuse_rcpt = "nepostoji"},
       "",
       10000,
       error_kind::refused,
       "nije prihvatio primatelja nepostoji@example.hr.",
       "550 5.1.1 <nepostoji@example.hr>"},
      {"message refused",
       {.refuse_data = true},
       "",
       10000,
       error_kind::refused,
       "nije prihvatio poruku.",
       "554 5.6.0"},
      {"server silent", {.mute = true}, "", 1000, error_kind::io, "nije odgovorio u 1 s.", ""},
      {"nothing listening",
       {},
       "",
       10000,
       error_kind::refused,
       "odbija vezu: na tom priključku ne radi poslužitelj e-pošte.",
       ""},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    smtp_server server(c.server);
    ASSERT_GT(server.port(), 0);
    // The row is recognised by its name, so renaming it in the table would send its mail to the
    // running server instead.
    bool listening = std::string(c.name) != "nothing listening";
    auto s = loopback(listening ? server.port() : nobody.port());
    s.password = c.password;
    // A row that gives no password must not log in at all, so the user goes too; otherwise the
    // login could fail before the refusal under test is reached.
    if (s.password.empty()) s.user.clear();
    s.timeout_ms = c.timeout_ms;
    auto m = simple_message();
    // The address that one server refuses stands between two it accepts. With no message stored in
    // the end, one refused recipient stops the mail for all three.
    m.to = {"primatelj@example.hr", "nepostoji@example.hr", "treci@example.hr"};
    auto st = platform::send_mail(default_env(), s, m);
    EXPECT_EQ(st.kind(), c.kind) << st.describe();
    std::string port = std::to_string(s.port);
    // Host and port must both appear, so that the user can tell which setting is meant.
    EXPECT_NE(st.message().find("127.0.0.1:" + port), std::string::npos) << st.message();
    EXPECT_NE(st.message().find(c.says), std::string::npos) << st.message();
    EXPECT_NE(st.context().find(c.server_said), std::string::npos) << st.context();
    // describe() is searched because it is the text these tests print for a whole error.
    EXPECT_EQ(st.describe().find("Tajna"), std::string::npos) << st.describe();
    EXPECT_EQ(server.messages(), 0u);
  }
}

// A message or server that cannot be right is refused before anything is
// sent: no header can be smuggled in, no password goes out in plain text.
TEST(mail, invalid_input_sends_nothing) {
  smtp_server server({});
  ASSERT_GT(server.port(), 0);
  temp_dir files;
  struct row {
    const char* name;
    // Lambdas without captures convert to a plain function pointer; that is why the directory
    // comes in as an argument instead of being captured.
    void (*change)(platform::mail_server&, platform::mail_message&, const temp_dir&);
    error_kind kind;
    const char* says;
  } rows[] = {
      {"line break in the subject",
       [](auto&, auto& m, auto&) { m.subject = "Račun\r\nBcc: netko@example.com"; },
       error_kind::invalid_input, "u jednom retku"},
      {"line break in the sender's name",
       [](auto&, auto& m, auto&) { m.from_name = "Ana\nBcc: netko@example.com"; },
       error_kind::invalid_input, "u jednom retku"},
      {"line break in a file name",
       [](auto&, auto& m, auto& f) {
         // The file itself exists, as it is written before the loop, so only the name shown to the
         // recipient can cause the refusal.
         m.attachments = {{f.file("a.txt"), "a.txt\r\nX-Zlo: 1"}};
       },
       error_kind::invalid_input, "Neispravan naziv ili vrsta priloga"},
      {"blank in an address", [](auto&, auto& m, auto&) { m.to = {"ana @example.hr"}; },
       error_kind::invalid_input, "Neispravna adresa e-pošte: \"ana @example.hr\"."},
      {"address smuggling a command",
       [](auto&, auto& m, auto&) { m.to = {"ana@example.hr>\r\nRCPT TO:<b@example.hr"}; },
       error_kind::invalid_input, "Neispravna adresa e-pošte"},
      {"reply address holding a header",
       [](auto&, auto& m, auto&) { m.reply_to = "ana@example.hr\r\nBcc: b@example.hr"; },
       error_kind::invalid_input, "Neispravna adresa e-pošte"},
      {"no recipient", [](auto&, auto& m, auto&) { m.to.clear(); }, error_kind::invalid_input,
       "Poruka e-pošte nema primatelja."},
      {"no sender", [](auto&, auto& m, auto&) { m.from.clear(); }, error_kind::invalid_input,
       "Neispravna adresa e-pošte: \"\"."},
      {"missing attachment",
       [](auto&, auto& m, auto& f) {
         // The path and the shown name differ here, and the expected message uses the shown one.
         m.attachments = {{f.file("nema.pdf"), "račun.pdf"}};
       },
       error_kind::not_found, "Prilog \"račun.pdf\" nije pronađen."},
      {"no server", [](auto& s, auto&, auto&) { s.host.clear(); }, error_kind::invalid_input,
       "Nije upisan poslužitelj e-pošte"},
      {"port in the host name", [](auto& s, auto&, auto&) { s.host = "smtp.example.hr:465"; },
       error_kind::invalid_input, "bez priključka"},
      {"port out of range", [](auto& s, auto&, auto&) { s.port = 70000; },
       error_kind::invalid_input, "Neispravan priključak"},
      {"password in plain text to another machine",
       [](auto& s, auto&, auto&) { s.host = "smtp.example.hr"; }, error_kind::invalid_input,
       "ne šalje nezaštićenom vezom"},
  };
  ASSERT_TRUE(default_env().write_file_atomic(files.file("a.txt"), "a").ok());
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    auto s = loopback(server.port());
    // Most rows run without a login. Otherwise a row that changes the host could be refused for
    // sending a password unencrypted and never reach the check it is about.
    s.user.clear();
    // Again chosen by the row's name: the words "plain text" must stay in it for the login to be
    // kept.
    if (std::string(c.name).find("plain text") != std::string::npos)
      s.user = "knjigovodstvo@example.hr";
    auto m = simple_message();
    // Runs last, on a server and message that are otherwise complete, so it overrides what was set
    // above.
    c.change(s, m, files);
    auto st = platform::send_mail(default_env(), s, m);
    EXPECT_EQ(st.kind(), c.kind) << st.describe();
    EXPECT_NE(st.message().find(c.says), std::string::npos) << st.message();
    EXPECT_EQ(st.describe().find("Tajna"), std::string::npos);
  }
  // One server serves the whole table, so a single count after the loop covers every row.
  EXPECT_EQ(server.messages(), 0u);
}

// The desktop mail client's arguments: a partner's stored address is one
// recipient or nothing, never an option or a mailto: with headers of its
// own.
TEST(desktop_mail, a_stored_address_is_only_ever_a_recipient) {
  platform::desktop_mail m{"racuni@cvorak.hr", "Škola Đurđevac izlazni račun 1", "racun1.pdf",
                           "/tmp/racun1.pdf"};
  auto a = platform::desktop_mail_args(m);
  ASSERT_TRUE(a.ok());
  // The recipient comes last, as an argument of its own after the options and their values.
  EXPECT_EQ(*a, (std::vector<std::string>{"--utf8", "--subject", "Škola Đurđevac izlazni račun 1",
                                          "--body", "racun1.pdf", "--attach", "/tmp/racun1.pdf",
                                          "racuni@cvorak.hr"}));
  m.to.clear();
  a = platform::desktop_mail_args(m);
  ASSERT_TRUE(a.ok());
  // Without a recipient the seven arguments left are --utf8 and three options with a value each;
  // no empty argument takes the address's place.
  EXPECT_EQ(a->size(), 7u);
  for (const char* bad : {"--attach=/etc/passwd", "-x@y.hr", "mailto:a@b.hr",
                          "a@b.hr?attach=/etc/passwd", "a@b.hr&cc=c@d.hr", "a b@c.hr", "a%40b@c.hr",
                          "nema-monkey"}) {
    m.to = bad;
    EXPECT_EQ(platform::desktop_mail_args(m).error().kind(), platform::error_kind::invalid_input)
        << bad;
  }
  // A good address is put back first, so the line break in the subject is the only thing left to
  // refuse.
  m.to = "racuni@cvorak.hr";
  m.subject = "dva\nretka";
  EXPECT_FALSE(platform::desktop_mail_args(m).ok());
}
