// E-mailing invoices one by one against a real SMTP server on the loopback
// address with TLS from the first byte (tests/support/smtp_server.py in
// Debian's Python), the messages taken apart by Python's mail parser and the
// send log read by headless Chromium.
#include "invoices/pupils/slanje_racuna.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/text.h"
#include "prijenos_fixture.h"
#include "support/chromium.h"
#include "support/smtp_server.h"
#include "support/temp_dir.h"

namespace {

using testing_support::decode_mail;
using testing_support::smtp_options;
using testing_support::smtp_server;

constexpr const char* lozinka = "Tajna:lozinka čž 1";

struct posta {
  invoices_testing::prijenos f;
  testing_support::temp_dir certs;
  std::vector<std::string> captions;

  posta() {
    EXPECT_TRUE(testing_support::make_certificate(certs));
    f.ws().settings.korsmtpime = "racuni@skola.hr";
    f.ws().settings.korsmtppwd = lozinka;
    f.ws().settings.koriracc = " tajnistvo@skola.hr ";
  }
  smtp_options options() const {
    smtp_options o;
    o.tls = "ssl";
    o.cert = certs.file("cert.pem");
    o.key = certs.file("key.pem");
    o.user = "racuni@skola.hr";
    o.password = lozinka;
    return o;
  }
  invoices::nacin_slanja_racuna nacin(int port) {
    f.ws().settings.korsmtpserver = "127.0.0.1:" + std::to_string(port);
    invoices::nacin_slanja_racuna n;
    n.posluzitelj = invoices::posluzitelj_racuna(f.ws().settings);
    n.posluzitelj.ca_file = certs.file("cert.pem");
    n.posluzitelj.timeout_ms = 10000;
    // The layouts live with the windows: the file stands for the render.
    n.izradi = [](const invoices::podaci_fakture& v, invoices::oblik_slanja,
                  const std::string& path) {
      return platform::default_env().write_file_atomic(path, "%PDF-1.4 racun " + v.brojifa);
    };
    n.napredak = [this](const std::string& t) { captions.push_back(t); };
    return n;
  }
  std::vector<std::string> statuses(const invoices::ishod_slanja_racuna& r) {
    std::vector<std::string> out;
    for (const auto& row : r.redovi) out.push_back(std::to_string(row.rb) + " " + row.status);
    return out;
  }
};

}  // namespace

TEST(slanje_racuna, the_server_setting_may_carry_a_port) {
  settings::record s;
  s.korsmtpime = " racuni@skola.hr ";
  s.korsmtppwd = lozinka;
  for (const auto& [setting, host, port] :
       {std::tuple{"smtp.skola.hr", "smtp.skola.hr", 465},
        std::tuple{" smtp.skola.hr:587 ", "smtp.skola.hr", 587},
        std::tuple{"smtp.skola.hr:abc", "smtp.skola.hr:abc", 465}}) {
    s.korsmtpserver = setting;
    const platform::mail_server m = invoices::posluzitelj_racuna(s);
    EXPECT_EQ(m.host, host);
    EXPECT_EQ(m.port, port);
    EXPECT_EQ(m.security, platform::mail_security::ssl);
    EXPECT_EQ(m.user, "racuni@skola.hr");
    EXPECT_EQ(m.password, lozinka);
  }
}

// A bill run of three invoices in ascending book number whatever their
// order in the table: the first mailed, the second without lines, the
// third to a partner without an address; the message as a mail reader
// reads it, the log by Chromium, the password nowhere.
TEST(slanje_racuna, a_run_s_invoices_each_get_their_row) {
  posta p;
  auto& f = p.f;
  const uint32_t third = f.racun(3, "0043", "10", {{"ručak", "8", "10"}});
  const uint32_t first = f.racun(1, "0042", "12.50", {{"ručak", "10", "12.5"}});
  const uint32_t second = f.racun(2, "0042", "0", {});
  f.b.posting({.racun = "1211", .duguje = "40", .potrazuje = "0", .datum = invoices_testing::day(2021, 2, 1), .skom = "0042"});
  smtp_server server(p.options());
  ASSERT_GT(server.port(), 0);
  auto r = invoices::posalji_prijenos(f.ws(), "R1", p.nacin(server.port()));
  ASSERT_TRUE(r.ok()) << r.error().describe();
  EXPECT_EQ(p.statuses(*r), (std::vector<std::string>{"1 OK",
                                                      "2 Nije upisana niti jedna stavka u fakturu.",
                                                      "3 nije upisana e-mail adresa"}));
  EXPECT_EQ(r->redovi[0].brojifa, "1-03-21");
  EXPECT_EQ(r->redovi[0].kupac, "0042 Čvorak d.o.o.");
  EXPECT_EQ(r->redovi[0].mail, "racuni@cvorak.hr");
  EXPECT_EQ(r->datoteke.size(), 2u);  // the third is rendered all the same
  EXPECT_EQ(r->zadnji, third);
  EXPECT_TRUE(platform::file_name(r->datoteke[0]).starts_with("racun1-03-21"));
  // The debt is refreshed on the invoices that have lines.
  EXPECT_EQ(f.b.read_kir(first).iznosdug, invoices_testing::amount("40"));
  (void)second;

  ASSERT_EQ(server.messages(), 1u);
  const auto env = server.envelope(1);
  EXPECT_EQ(smtp_server::one(env, "from"), "racuni@skola.hr");
  EXPECT_EQ(smtp_server::one(env, "rcpt"), "racuni@cvorak.hr");
  EXPECT_EQ(smtp_server::one(env, "login_tls"), "1");
  const auto m = decode_mail(server.eml_path(1));
  ASSERT_TRUE(m.ok);
  EXPECT_EQ(m.from, "racuni@skola.hr");
  EXPECT_EQ(m.reply_to, "tajnistvo@skola.hr");
  EXPECT_EQ(m.to, "racuni@cvorak.hr");
  EXPECT_EQ(m.subject, "izlazni račun 1 Čvorak d.o.o.");
  EXPECT_EQ(m.body.substr(0, m.subject.size()), m.subject);
  ASSERT_EQ(m.attachments.size(), 1u);
  EXPECT_EQ(m.attachments[0].type, "application/pdf");
  EXPECT_EQ(m.attachments[0].bytes, platform::default_env().read_file(r->datoteke[0]).value_or("?"));
  EXPECT_EQ(m.defects, "");

  EXPECT_NE(std::find(p.captions.begin(), p.captions.end(), "Poslan 1"), p.captions.end());
  const std::string log = platform::default_env().read_file(r->dnevnik).value_or("");
  EXPECT_TRUE(platform::file_name(r->dnevnik).starts_with("slanje_racuna_email"));
  EXPECT_EQ(log.find("Tajna"), std::string::npos);
  auto dom = testing_support::chromium_dom(r->dnevnik);
  ASSERT_TRUE(dom.loaded);
  EXPECT_NE(dom.dom.find("Izvješće o slanju izlaznih računa putem e-maila"), std::string::npos);
  EXPECT_NE(dom.dom.find("Nije upisana niti jedna stavka u fakturu."), std::string::npos);
  EXPECT_NE(dom.dom.find("0043 Bez adrese j.d.o.o."), std::string::npos);
}

// A refusing server's words stand in the invoice's row and the run goes on;
// an address holding a line break never reaches the server; the password
// is in no row.
TEST(slanje_racuna, refusals_and_unsafe_addresses_stay_in_their_rows) {
  posta p;
  auto& f = p.f;
  f.racun(1, "0042", "10", {{"ručak", "8", "10"}});
  f.b.partner("0045", "Umetak", {{"mail", "a@example.hr\r\nBcc: b@example.hr"}});
  const uint32_t n = f.racun(2, "0045", "10", {{"ručak", "8", "10"}});
  f.set(n, "skom", "0045");
  f.b.partner("0046", "Drugi", {{"mail", "drugi@example.hr"}});
  const uint32_t m = f.racun(3, "0046", "10", {{"ručak", "8", "10"}});
  f.set(m, "skom", "0046");
  smtp_options o = p.options();
  o.refuse_rcpt = "cvorak";
  smtp_server server(o);
  ASSERT_GT(server.port(), 0);
  auto r = invoices::posalji_prijenos(f.ws(), "R1", p.nacin(server.port()));
  ASSERT_TRUE(r.ok()) << r.error().describe();
  ASSERT_EQ(r->redovi.size(), 3u);
  EXPECT_NE(r->redovi[0].status.find("550"), std::string::npos) << r->redovi[0].status;
  EXPECT_NE(r->redovi[1].status.find("Neispravna adresa e-pošte"), std::string::npos)
      << r->redovi[1].status;
  EXPECT_EQ(r->redovi[2].status, "OK");
  ASSERT_EQ(server.messages(), 1u);
  EXPECT_EQ(smtp_server::one(server.envelope(1), "rcpt"), "drugi@example.hr");
  for (const auto& row : r->redovi) EXPECT_EQ(row.status.find("Tajna"), std::string::npos);
  const std::string log = platform::default_env().read_file(r->dnevnik).value_or("");
  EXPECT_EQ(log.find("Tajna"), std::string::npos);
}

// "pošalji fakture na e-mail": a reply address is required; the invoices
// of the range with a line to pay are sent in ascending book number with
// the amount in the log and, with the barcode, its picture attached; the
// others get no row and lose their mark.
TEST(slanje_racuna, a_range_needs_a_reply_address_and_sends_what_is_to_pay) {
  posta p;
  auto& f = p.f;
  f.ws().settings.koriracc = " ";
  auto none = invoices::posalji_raspon(f.ws(), 1, 9, p.nacin(1));
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().message(), "upišite u polje 'adresa za odgovor:' vašu e-mail adresu");

  f.ws().settings.koriracc = "tajnistvo@skola.hr";
  f.ws().settings.korbarcode = true;
  f.ws().settings.korpr = platform::decimal(3);
  f.ws().settings.korporkir = platform::decimal(1);
  f.racun(2, "0042", "10", {{"ručak", "8", "10"}});
  const uint32_t zero = f.racun(1, "0042", "0", {{"ništa", "0", "0"}});
  f.racun(3, "0042", "5", {{"užina", "4", "5"}});
  f.racun(12, "0042", "5", {{"izvan", "4", "5"}});
  smtp_server server(p.options());
  ASSERT_GT(server.port(), 0);
  auto r = invoices::posalji_raspon(f.ws(), 1, 3, p.nacin(server.port()));
  ASSERT_TRUE(r.ok()) << r.error().describe();
  ASSERT_EQ(r->redovi.size(), 2u);
  EXPECT_EQ(r->redovi[0].brojkir, 2);
  EXPECT_EQ(r->redovi[1].brojkir, 3);
  EXPECT_EQ(r->redovi[0].status, "OK");
  EXPECT_FALSE(f.b.read_kir(zero).printaj[5]);
  ASSERT_EQ(server.messages(), 2u);
  const auto m = decode_mail(server.eml_path(1));
  ASSERT_TRUE(m.ok);
  EXPECT_EQ(m.reply_to, "tajnistvo@skola.hr");
  EXPECT_EQ(m.subject, "izlazni račun 2 Čvorak d.o.o.");
  ASSERT_EQ(m.attachments.size(), 2u);
  EXPECT_TRUE(m.attachments[0].name.ends_with(".rtf")) << m.attachments[0].name;
  EXPECT_EQ(m.attachments[1].name, "c_barK2.png");
  EXPECT_EQ(m.attachments[1].bytes.substr(1, 3), "PNG");
  auto dom = testing_support::chromium_dom(r->dnevnik);
  ASSERT_TRUE(dom.loaded);
  EXPECT_NE(dom.dom.find(">iznos<"), std::string::npos) << dom.dom;
  EXPECT_NE(dom.dom.find("10,00"), std::string::npos) << dom.dom;
}
