// The invoicing file: its bytes for a small case, an empty range, the round
// trip into a second data folder (twice, nothing doubled), and its mail to
// a real SMTP server on the loopback address with TLS from the start.
#include "invoices/bulk/kugo2.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fixture.h"
#include "invoices/bulk/pogodius.h"
#include "invoices/pupils/slanje_racuna.h"
#include "invoices/bulk/usdatoteka.h"
#include "platform/codepage.h"
#include "platform/text.h"
#include "support/smtp_server.h"
#include "support/temp_dir.h"
#include "zapisi_read.h"

namespace {

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;
using invoices_testing::procitaj_skriptom;
using invoices_testing::read_back;
using platform::default_env;

// The export's text is UTF-8 while it is being put together, and its file holds windows-1250
// bytes. Tests go through this page to compare or hand on those bytes.
const platform::codepage& cp() { return platform::codepage::cp1250(); }

// An invoice written whole through the book's own writer.
uint32_t racun(knjige& b, invoices::kir k) {
  // The record starts from the blank one of the kir table and is filled by upisi_kir. The checks
  // do not stop the test, so a failed insert gives 0 back and is reported all the same.
  auto rec = b.ws().tables.kir().table()->blank();
  EXPECT_TRUE(invoices::upisi_kir(k, rec).ok());
  auto n = b.ws().tables.kir().insert(rec);
  EXPECT_TRUE(n.ok());
  return n.ok() ? *n : 0;
}

// Amounts come as text with a decimal point. The line is tied to its invoice by `kir` alone and
// nothing here asks whether that invoice exists, so a test may write a line before its invoice, as
// the bytes test does with L3.
void stavka(knjige& b, const char* kir, const char* fak, const char* naziv, const char* kol,
            const char* cijena, const char* cijenabp, const char* porez, const char* zan,
            int rb) {
  auto t = b.ws().tables.get("fakture");
  auto r = t->blank();
  EXPECT_TRUE(r.set_text("codekir", kir).ok());
  EXPECT_TRUE(r.set_text("codefak", fak).ok());
  EXPECT_TRUE(r.set_text("naziv", naziv).ok());
  EXPECT_TRUE(r.set_text("jmj", "kom").ok());
  EXPECT_TRUE(r.set_number("kol", amount(kol)).ok());
  EXPECT_TRUE(r.set_number("cijena", amount(cijena)).ok());
  EXPECT_TRUE(r.set_number("cijenabp", amount(cijenabp)).ok());
  EXPECT_TRUE(r.set_number("porez", amount(porez)).ok());
  EXPECT_TRUE(r.set_number("zanaplatu", amount(zan)).ok());
  EXPECT_TRUE(r.set_number("rb", platform::decimal(rb)).ok());
  EXPECT_TRUE(t->append(r).ok());
}

// Builds the invoice without storing it, so that a test can change fields first and then hand it
// to racun(). The book is 1, and both dates are fixed: issued 5 March 2024, due 20 March.
invoices::kir osnovni(const char* key, int64_t broj, const char* svota, const char* porez,
                      int64_t pdv) {
  invoices::kir k;
  k.codekir = key;
  k.vrstakir = 1;
  k.brojkir = broj;
  k.brojifa = std::to_string(broj) + "-1-1";
  k.datumifa = day(2024, 3, 5);
  k.valuta = day(2024, 3, 20);
  k.svotaifa = amount(svota);
  k.porez23 = amount(porez);
  // The net follows from the other two, so they cannot disagree: 125 with 25 of tax gives 100. A
  // storno works the same way: -113 with -13 gives -100.
  k.bezporifa = k.svotaifa - k.porez23;
  k.pdv = pdv;
  // The first posting line carries the whole total; the round trip reads it back as iznos1.
  k.linije[0].iznos = k.svotaifa;
  return k;
}

// Invoice 3 is stored before invoice 2 and the lines are mixed, yet the expected text has invoice
// 2 first and each line under its own invoice. Order in the file comes from the book number and
// the keys, not from the order of writing.
TEST(Kugo2, TheBytesOfASmallCase) {
  knjige b;
  b.partner("7", "Kupac d.o.o.",
            {{"oib", "12345678903"}, {"adresa", "Ilica 1"}, {"mjesto", "Zagreb"},
             {"tel", "01 111"}, {"mob", "091"}, {"mail", "k@k.hr"}, {"kontakt", "Iva"},
             {"napomena", "stalni; kupac"}});
  // The invoice names this row by its codeugo, and the text "Najam" comes out in field 19 of its
  // record.
  ledger_testing::add_row(b.ws(), "ugo", {{"codeugo", "UG1"}, {"imetem", "Najam"}});
  auto k = osnovni("AAAA0001", 3, "125", "25", 3);
  k.skom = "7";
  // A semicolon separates fields, so one inside a text would shift those behind it. The export is
  // expected to write a comma for it here, in the line's description and in the partner's note.
  k.komitent = "Kupac; d.o.o.";
  k.codeugo = "UG1";
  k.razdod = day(2024, 3, 1);
  k.razddo = day(2024, 3, 31);
  // The two characters of the line end become two blanks ("za ožujak  drugi red"), which keeps the
  // record on one line.
  k.napomena = "za ožujak\r\ndrugi red";
  racun(b, k);
  stavka(b, "AAAA0001", "L1", "usluga; čišćenje", "2", "62.5", "50", "25", "125", 1000);
  // Quantity, prices and amount are all zero, and no record of this line is expected in the file.
  stavka(b, "AAAA0001", "L2", "prazna", "0", "0", "0", "0", "0", 2000);
  stavka(b, "BBBB0002", "L3", "tuđa", "1", "1", "1", "0", "1", 1000);
  // A storno without due date and partner.
  auto s = osnovni("BBBB0002", 2, "-10", "0", 1);
  // An empty due date is written as 0;0;0, while the empty service period becomes dots with blanks
  // between them.
  s.valuta = {};
  s.komitent = "Gotovina";
  racun(b, s);
  // Left out: a zero invoice, another book's and one past the range.
  racun(b, osnovni("CCCC0003", 4, "0", "0", 1));
  // Has the same number 3 as the first invoice, so just the book keeps it out.
  auto other = osnovni("DDDD0004", 3, "9", "0", 1);
  other.vrstakir = 2;
  racun(b, other);
  racun(b, osnovni("EEEE0005", 9, "1", "0", 1));

  // The arguments after the workspace are the book, the first number and the last one, both ends
  // included.
  auto text = invoices::sadrzaj_datoteke_fakturiranja(b.ws(), 1, 1, 4);
  ASSERT_TRUE(text.ok()) << text.error().describe();
  // Keys are filled with blanks to 10 characters, total and net to 10, quantity and price to 15.
  // The first record starts with a line end and the last has none after it, the shape that the
  // import's check counts by.
  const std::string expected =
      "\r\nS;2;2024;3;5;0;0;0;-;-;BBBB0002  ;-;2-1-1;    -10,00;0.00;0.00;    -10,00;0.00;;-;;"
      "Gotovina;;  .  .    ;  .  .    ;;;;;;;;;"
      "\r\nF;tuđa;kom;          1,000;        1,00000;BBBB0002  ;L3        ;1000;0;1,00000;1,00;"
      "\r\nS;3;2024;3;5;2024;3;20;-;-;AAAA0001  ;-;3-1-1;    125,00;0.00;0.00;    100,00;0.00;"
      "Najam;-;7;Kupac, d.o.o.;12345678903;01.03.2024;31.03.2024;Ilica 1;Zagreb;01 111;091;"
      "k@k.hr;Iva;za ožujak  drugi red;stalni, kupac;"
      "\r\nF;usluga, čišćenje;kom;          2,000;       62,50000;AAAA0001  ;L1        ;1000;25;"
      "50,00000;125,00;";
  EXPECT_EQ(*text, expected);

  // Written in the page, under its name, into the program folder.
  b.ws().settings.korvrstakir = 1;
  // The function that writes the file takes book and range from the settings, not from arguments,
  // and the two numbers also make the file name.
  b.ws().settings.korbrojkirod = 1;
  b.ws().settings.korbrojkirdo = 4;
  auto path = invoices::pisi_datoteku_fakturiranja(b.ws());
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(platform::file_name(*path), "KIR_1_4.txt");
  // A file that cannot be read gives "" here, which differs from the expected bytes and fails the
  // test.
  EXPECT_EQ(default_env().read_file(*path).value_or(""), *cp().from_utf8(expected));

  // A range without invoices gives an empty file.
  b.ws().settings.korbrojkirod = 5;
  b.ws().settings.korbrojkirdo = 1;
  path = invoices::pisi_datoteku_fakturiranja(b.ws());
  ASSERT_TRUE(path.ok());
  EXPECT_EQ(platform::file_name(*path), "KIR_5_1.txt");
  // The fallback is "x" this time, because with "" a missing file would look the same as the empty
  // one expected.
  EXPECT_EQ(default_env().read_file(*path).value_or("x"), "");
}

// The export of one data folder taken in by another.
void uvezi(knjige& b, const std::string& bytes) {
  // What the export writes passes the import's look-over.
  EXPECT_TRUE(invoices::provjeri_fakturiranje(invoices::linije_datoteke(bytes), "KIR.txt").ok());
  auto file = invoices::citaj_fakturiranje(invoices::linije_datoteke(bytes));
  // Lines are stored first, then partners are matched, then invoices are written. A failed ASSERT
  // leaves just this function, so the test that called it goes on to its own checks.
  ASSERT_TRUE(invoices::upisi_stavke_datoteke(b.ws(), file.stavke).ok());
  ASSERT_TRUE(invoices::upari_komitente(b.ws(), file.redovi, true).ok());
  std::vector<invoices::red_pogodius> rows;
  // The rows are copied only after the matching, which puts the partner's code into each of them.
  // Copied earlier, they would reach the invoices without it.
  for (auto& p : file.redovi) rows.push_back(p.red);
  auto out = invoices::upisi_racune_datoteke(b.ws(), rows);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_TRUE(out->odbijeno.empty());
}

// The second folder starts without partners, so all it holds afterwards comes from the file. The
// tables are then compared between the folders field by field, not against fixed text.
TEST(Kugo2, RoundTripIntoASecondDataFolder) {
  knjige a;
  a.partner("7", "Kupac d.o.o.", {{"oib", "12345678903"}, {"napomena", "dobar platiša"}});
  // The total takes 11 characters, one more than the width smaller amounts are filled to, so it
  // shows that a longer amount is not cut. The tax is exactly 25 % of the net 9876543.12, which
  // has to come back as pdv 3.
  auto k = osnovni("AAAA0001", 1, "12345678.90", "2469135.78", 3);
  k.skom = "7";
  k.komitent = "Kupac; d.o.o.";
  k.razdod = day(2024, 3, 1);
  k.razddo = day(2024, 3, 31);
  // Written the way the import joins the two ends of the service period, so that the field
  // compares equal afterwards.
  k.datispo = "01.03.2024 - 31.03.2024";
  k.napomena = "napomena računa";
  racun(a, k);
  stavka(a, "AAAA0001", "L1", "prva", "2", "62.5", "50", "25", "125", 1000);
  stavka(a, "AAAA0001", "L2", "druga", "1.5", "113", "100", "13", "169.5", 2000);
  stavka(a, "AAAA0001", "L3", "treća", "3", "10", "10", "0", "30", 3000);
  // Negative amounts have to keep both sign and rate: -13 on -100 is 13 %, which comes back as pdv
  // 2.
  auto s = osnovni("BBBB0002", 2, "-113", "-13", 2);
  s.valuta = {};
  // This invoice has a name but no partner code or OIB, and the import is expected to make no
  // partner for it.
  s.komitent = "Gotovina";
  racun(a, s);
  stavka(a, "BBBB0002", "L4", "povrat", "-1", "113", "100", "13", "-113", 1000);
  auto text = invoices::sadrzaj_datoteke_fakturiranja(a.ws(), 1, 1, 2);
  ASSERT_TRUE(text.ok());

  knjige b;
  b.ws().settings.korvrstakir = 1;
  uvezi(b, *cp().from_utf8(*text));
  // The same bytes once more. Invoices and lines must be found again by their keys and the partner
  // by its OIB.
  uvezi(b, *cp().from_utf8(*text));

  auto path = [](knjige& x) { return data::table_path(default_env(), x.data(), "kir"); };
  std::map<std::string, invoices_testing::zapis_citaca> before, after;
  for (auto& r : procitaj_skriptom("kir_read.py", path(a))) before[r["codekir"]] = r;
  for (auto& r : procitaj_skriptom("kir_read.py", path(b))) after[r["codekir"]] = r;
  ASSERT_EQ(after.size(), 2u);
  for (const char* key : {"AAAA0001", "BBBB0002"}) {
    SCOPED_TRACE(key);
    // The partner's name is not in this list, because its semicolon does not survive the trip; it
    // is compared separately.
    for (const char* f : {"brojkir", "brojifa", "datumifa", "valuta", "svotaifa", "bezporifa",
                          "porez23", "pdv", "iznos1", "skom", "napomena", "datispo", "razdod",
                          "razddo"})
      EXPECT_EQ(after[key][f], before[key][f]) << f;
  }
  // A semicolon of the name reaches the other side as a comma.
  EXPECT_EQ(after["AAAA0001"]["komitent"], "Kupac, d.o.o.");
  EXPECT_EQ(after["BBBB0002"]["komitent"], "Gotovina");

  const std::vector<std::string> fields = {"codekir", "codefak", "naziv",    "jmj",
                                           "kol",     "cijena",  "cijenabp", "porez",
                                           "zanaplatu", "rb"};
  // Whole row lists are compared, so a line doubled by the second import or stored in another
  // order would show.
  EXPECT_EQ(read_back(b.data(), "fakture", fields), read_back(a.data(), "fakture", fields));
  // The new partner took the file's code and the partner's own note.
  auto kom = read_back(b.data(), "kom", {"skom", "komitent", "oib", "napomena"});
  ASSERT_EQ(kom.size(), 1u);
  // The partner's note comes from the last field of the invoice record. The invoice's own
  // "napomena računa" is a different field and must not end up here.
  EXPECT_EQ(kom[0], "-\t7\tKupac, d.o.o.\t12345678903\tdobar platiša");
}

TEST(Kugo2, TheFileIsMailedOverTlsAndAnEmptyRecipientSendsNothing) {
  testing_support::temp_dir certs;
  // The certificate is made for this run. The server presents it and server_of() names the same
  // file as the authority to check against, so the connection is verified and not just encrypted.
  ASSERT_TRUE(testing_support::make_certificate(certs));
  testing_support::smtp_options o;
  o.tls = "ssl";
  o.cert = certs.file("cert.pem");
  o.key = certs.file("key.pem");
  o.user = "racuni@example.hr";
  o.password = "Lozinka 9";
  testing_support::smtp_server server(o);
  ASSERT_GT(server.port(), 0);

  knjige b;
  // A reference, so each later change of a setting is seen by the next call that gets b.ws().
  auto& s = b.ws().settings;
  s.korsmtpserver = "127.0.0.1";
  s.korsmtpime = "racuni@example.hr";
  s.korsmtppwd = "Lozinka 9";
  s.kormail = " ured@example.hr ";
  // The blanks around both addresses are on purpose: the recipient is expected trimmed in the
  // settings as well, and the sender's address trimmed in Reply-To.
  s.kordatotekamail = "  primatelj@example.hr ";
  s.korbrojkirod = 5;
  s.korbrojkirdo = 1;
  auto path = invoices::pisi_datoteku_fakturiranja(b.ws());
  ASSERT_TRUE(path.ok());
  // Builds the server from the settings anew on each call. That is how the wrong password set
  // further down takes effect, while port, certificate and a limit of 10 seconds stay those of the
  // test.
  auto server_of = [&] {
    auto srv = invoices::posluzitelj_racuna(s);
    srv.port = server.port();
    srv.ca_file = certs.file("cert.pem");
    srv.timeout_ms = 10000;
    return srv;
  };
  std::vector<std::string> captions;
  // The result is the text of an error, and an empty optional means the mail went out. The
  // callback gets the progress texts in order: two steps and then the closing one.
  auto err = invoices::posalji_datoteku_fakturiranja(
      b.ws(), *path, server_of(), [&](const std::string& t) { captions.push_back(t); });
  EXPECT_FALSE(err) << *err;
  EXPECT_EQ(s.kordatotekamail, "primatelj@example.hr");
  EXPECT_EQ(captions, (std::vector<std::string>{"Šaljem (1/2)KIR_5_1.txt",
                                                "Šaljem (2/2)KIR_5_1.txt",
                                                "Poslano KIR_5_1.txt"}));
  ASSERT_EQ(server.messages(), 1u);
  auto env = server.envelope(1);
  EXPECT_EQ(env.find("rcpt")->second, "primatelj@example.hr");
  EXPECT_EQ(env.find("user")->second, "racuni@example.hr");
  auto m = testing_support::decode_mail(server.eml_path(1));
  ASSERT_TRUE(m.ok);
  EXPECT_EQ(m.subject, "KIR_5_1.txt");
  EXPECT_NE(m.body.find("KIR_5_1.txt"), std::string::npos);
  ASSERT_EQ(m.attachments.size(), 1u);
  EXPECT_EQ(m.attachments[0].name, "KIR_5_1.txt");
  // The file of the empty range has no bytes, and it still has to arrive as an attachment under
  // its name.
  EXPECT_EQ(m.attachments[0].bytes, "");
  EXPECT_NE(server.message(1).find("Reply-To: ured@example.hr"), std::string::npos);

  // No recipient: nothing sent, nothing said.
  s.kordatotekamail = "   ";
  captions.clear();
  EXPECT_FALSE(invoices::posalji_datoteku_fakturiranja(b.ws(), *path, server_of()));
  EXPECT_TRUE(captions.empty());
  // The count still stands at the one mail sent before, so the blank recipient led to no delivery.
  EXPECT_EQ(server.messages(), 1u);

  // A missing file cannot be attached; a refused login is the sending's.
  s.kordatotekamail = "primatelj@example.hr";
  // The prefix tells the stage that failed: "(1): " when the file cannot be attached, "(2): " when
  // the sending itself fails, here by the refused login.
  err = invoices::posalji_datoteku_fakturiranja(b.ws(), *path + ".nema", server_of());
  ASSERT_TRUE(err);
  EXPECT_EQ(err->substr(0, 5), "(1): ");
  s.korsmtppwd = "kriva";
  err = invoices::posalji_datoteku_fakturiranja(b.ws(), *path, server_of());
  ASSERT_TRUE(err);
  EXPECT_EQ(err->substr(0, 5), "(2): ");
  // The limit is counted in characters and not in bytes, which matters for texts with Croatian
  // letters.
  EXPECT_LE(platform::char_count(*err), 455u);
  EXPECT_EQ(server.messages(), 1u);
}

}  // namespace
