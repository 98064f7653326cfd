/*
 * Covers SEPA payment files from the naming rules to handing the finished file over. The early
 * tests pin the pure helpers for kind, name, identifier and number; the large table then runs
 * napisi_sepa on orders built by nalog inside a program_folder, and the last tests copy or burn a
 * file it wrote. The file number in the settings ties these together: it gives the name, the name
 * gives the message identifier, and a successful write leaves in the settings the number it used.
 * The written files are gathered during the table's loop and checked against the schema in one go
 * after it.
 */
#include "payments/sepa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "app/workspace.h"
#include "platform/checkdigits.h"
#include "platform/secret.h"
#include "support/reference.h"
#include "support/run.h"
#include "support/temp_dir.h"

namespace {

// Dereferences the result unchecked, so pass only dates that exist in the calendar.
platform::date d(int y, int m, int dd) { return *platform::date::from_ymd(y, m, dd); }

}  // namespace

// The file's name and kind: OIB trimmed, the date as eight digits, the
// number as its last four digits with leading zeros, the kind by the
// button and the first payer line (the Croatian Š upper-cased too).
TEST(sepa, file_name_and_kind) {
  using payments::sepa_gumb;
  // Each expected name is "UN", the OIB, the date, four digits of the number, the kind and ".xml".
  // OIB 12345678903 on 2026-03-09 with number 37 gives 12345678903, 20260309, 0037 and 701.
  struct slucaj {
    const char* oib;
    // An empty date adds no digits at all: with an empty OIB and number 0 the name shrinks to
    // UN0000701.xml.
    platform::date datum;
    // Only the last four digits reach the name, so 12345 becomes 2345 and 10000 becomes 0000.
    int64_t broj;
    // A ministry is recognised in any letter case and also inside the line ("za mInIsTaRsTvO").
    // The abbreviation counts only with its Croatian letter: "mzoš" gives 530, "mzos" gives 701.
    const char* nalnaz1;
    // The payer line matters for "datoteka" alone; with "cd" even "ministarstvo" stays 701.
    sepa_gumb gumb;
    const char* ime;
  } slucajevi[] = {
      {"12345678903", d(2026, 3, 9), 37, "OŠ Ivana Gorana Kovačića", sepa_gumb::datoteka,
       "UN12345678903202603090037701.xml"},
      {"12345678903  ", d(2026, 12, 31), 37, "", sepa_gumb::cd, "UN12345678903202612310037701.xml"},
      {"12345678903", d(2026, 3, 9), 12345, "x", sepa_gumb::datoteka,
       "UN12345678903202603092345701.xml"},
      {"12345678903", d(2026, 3, 9), 1, "Ministarstvo znanosti", sepa_gumb::datoteka,
       "UN12345678903202603090001530.xml"},
      {"12345678903", d(2026, 3, 9), 1, "za mInIsTaRsTvO", sepa_gumb::datoteka,
       "UN12345678903202603090001530.xml"},
      {"12345678903", d(2026, 3, 9), 1, "ministarstvo", sepa_gumb::cd,
       "UN12345678903202603090001701.xml"},
      {"12345678903", d(2026, 3, 9), 1, "mzoš", sepa_gumb::datoteka,
       "UN12345678903202603090001530.xml"},
      {"12345678903", d(2026, 3, 9), 1, "mzos", sepa_gumb::datoteka,
       "UN12345678903202603090001701.xml"},
      {"123", d(2026, 3, 9), 10000, "x", sepa_gumb::datoteka, "UN123202603090000701.xml"},
      {"", {}, 0, "x", sepa_gumb::datoteka, "UN0000701.xml"},
      // A typed OIB cannot lead the name out of its folder.
      {"../12 3", d(2026, 3, 9), 1, "x", sepa_gumb::datoteka, "UN___12_3202603090001701.xml"},
  };
  for (const auto& s : slucajevi) {
    auto vrsta = payments::sepa_vrsta(s.nalnaz1, s.gumb);
    auto ime = payments::sepa_ime(s.oib, s.datum, s.broj, vrsta);
    EXPECT_EQ(ime, s.ime) << s.nalnaz1;
    std::string bez = s.ime;
    // Cuts the four characters of ".xml", which leaves the identifier expected inside the file.
    bez.resize(bez.size() - 4);
    EXPECT_EQ(payments::sepa_oznaka_poruke(ime), bez);
    // The summary's identifier is the one of "datoteka".
    if (s.gumb == sepa_gumb::datoteka) {
      // This overload takes the payer line and works out the kind itself, without knowing the
      // button. For the row "ministarstvo" with "cd" it would not match the 701 in the name, hence
      // the condition.
      EXPECT_EQ(payments::sepa_oznaka_poruke(s.oib, s.datum, s.broj, s.nalnaz1), bez);
    }
  }
}

// The identifier is the name without ".xml" for an OIB of 11 digits and
// never longer than 28 characters, whatever the settings hold.
TEST(sepa, message_identifier_keeps_its_length_for_any_oib) {
  // 28 is the full length for an 11-digit OIB: 2 + 11 + 8 + 4 + 3. A longer OIB pushes the tail
  // out: with 12 digits the kind keeps only "70", and with 22 digits just the year "2026" is left
  // after the OIB. A shorter OIB is not padded.
  struct {
    const char* oib;
    const char* oznaka;
  } slucajevi[] = {
      {"12345678903", "UN12345678903202603090001701"},
      {"123456789031", "UN12345678903120260309000170"},
      {"1234567890312345678903", "UN12345678903123456789032026"},
      {"123", "UN123202603090001701"},
      {"", "UN202603090001701"},
  };
  for (const auto& s : slucajevi) {
    const auto ime = payments::sepa_ime(s.oib, d(2026, 3, 9), 1, "701");
    EXPECT_EQ(payments::sepa_oznaka_poruke(ime), s.oznaka) << s.oib;
    // The payer line "x" leads to kind 701, so both overloads must cut at the same place.
    EXPECT_EQ(payments::sepa_oznaka_poruke(s.oib, d(2026, 3, 9), 1, "x"), s.oznaka) << s.oib;
  }
}

// The setting is a decimal: its fraction is dropped, not rounded (37.9 gives 37), and its sign is
// ignored (-5 gives 5).
TEST(sepa, file_number_of_the_setting) {
  EXPECT_EQ(payments::sepa_broj_datoteke(platform::decimal(37)), 37);
  EXPECT_EQ(payments::sepa_broj_datoteke(*platform::decimal::parse("37.9")), 37);
  EXPECT_EQ(payments::sepa_broj_datoteke(platform::decimal(-5)), 5);
  EXPECT_EQ(payments::sepa_broj_datoteke(platform::decimal(4320)), 4320);
}

// A number whose file is on disk already gives way to the next free one,
// so no earlier file is overwritten.
TEST(sepa, the_next_number_whose_file_does_not_exist) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(testing::TempDir()) / "sepa_slobodni";
  // The folder has a fixed name, so files left by an interrupted run would shift the free numbers.
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto& e = platform::default_env();
  auto datum = d(2026, 3, 9);
  EXPECT_EQ(payments::sepa_slobodni_broj(e, dir.string(), "12345678903", datum, 37, "701"), 37);
  for (int n : {37, 38})
    std::ofstream(dir / payments::sepa_ime("12345678903", datum, n, "701")) << "x";
  // The kind is part of the name, so 39 is now taken for 530 but still free for 701. That is why
  // the 701 search from 37 stops at 39, while the 530 search finds 38 free and moves from 39 to
  // 40.
  std::ofstream(dir / payments::sepa_ime("12345678903", datum, 39, "530")) << "x";
  EXPECT_EQ(payments::sepa_slobodni_broj(e, dir.string(), "12345678903", datum, 37, "701"), 39);
  EXPECT_EQ(payments::sepa_slobodni_broj(e, dir.string(), "12345678903", datum, 38, "530"), 38);
  EXPECT_EQ(payments::sepa_slobodni_broj(e, dir.string(), "12345678903", datum, 39, "530"), 40);
  // Past 9999 the name wraps to 0000.
  std::ofstream(dir / payments::sepa_ime("12345678903", datum, 9999, "701")) << "x";
  // The number itself does not wrap: the result is 10000, and only the name made from it shows
  // 0000.
  EXPECT_EQ(payments::sepa_slobodni_broj(e, dir.string(), "12345678903", datum, 9999, "701"),
            10000);
  fs::remove_all(dir);
}

namespace {

using platform::date;

// A payer IBAN of Zagrebačka banka, payee IBANs of two other banks and of a
// bank code no table holds.
const std::string platitelj_iban = platform::hr_iban("2360000-1101234567");
// hr_iban supplies the check digits, so these IBANs pass validation and a case must damage one on
// purpose to have it refused.
const std::string primatelj_iban = platform::hr_iban("2484008-1100000001");
const std::string drugi_iban = platform::hr_iban("2340009-1110000002");
// Valid by its digits, so an order with it is still written; only the bank's BIC cannot be found.
const std::string nepoznata_banka = platform::hr_iban("9999999-1234567890");

// A complete, marked order that napisi_sepa accepts as it is. The cases change single fields of
// it, so a refusal can be traced to the field changed.
payments::virman nalog(const char* iznos, const char* primaoc1 = "Dječji vrtić Šumica") {
  payments::virman v;
  v.printaj = true;
  v.nalnaz1 = "OŠ Ivana Gorana Kovačića";
  v.nalnaz2 = "Ulica 1";
  v.nalnaz3 = "10000 Zagreb";
  v.naliban = platitelj_iban;
  v.primaoc1 = primaoc1;
  v.primaoc2 = "Vukovarska 12";
  v.primaoc3 = "21000 Split";
  v.par_iban = primatelj_iban;
  // With model and number both empty the payer's reference comes out as HR99.
  v.pnbz1 = "";
  v.pnbz2 = "";
  // The payee's reference joins both parts after "HR": 01 and 7336-2026 give HR017336-2026.
  v.pnbo1 = "01";
  v.pnbo2 = "7336-2026";
  v.svrha1 = "Račun 12/2026 za ožujak";
  v.iznos = *platform::decimal::parse(iznos);
  v.datum = d(2026, 3, 9);
  return v;
}

// The workspace of a program folder of its own with the firm's settings.
struct program_folder {
  // Must stay declared before ws: the workspace is built from this folder's path and, as members
  // are destroyed in reverse order, is gone before the folder is.
  testing_support::temp_dir dir;
  app::workspace ws{platform::default_env(), dir.path(), *platform::secret_key::random()};
  program_folder() {
    settings::record& s = ws.settings;
    s.korime1 = "OŠ Ivana Gorana Kovačića";
    s.korkontakt = "Željka Čović";
    s.koroib = "12345678903";
    // The business year selects the currency of the amounts: 2026 writes EUR, while a case below
    // sets 2019 and gets HRK.
    s.korgodina = "2026";
    // The number the next file starts from; it shows as 0037 in the expected names.
    s.korsepadatotekabroj = platform::decimal(37);
    ws.ime_ = "Ana";
  }
};

// A failed read is recorded but does not stop the test; the caller goes on with an empty string.
std::string read_all(const std::string& path) {
  auto r = platform::default_env().read_file(path);
  EXPECT_TRUE(r.ok()) << path;
  return r.ok() ? *r : std::string();
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Copies of the files with the plain ISO namespace, which the published
// schema targets, checked by xmllint in one run; the files keep theirs.
void validate(const std::string& dir, const std::vector<std::string>& files) {
  REQUIRE_REFERENCE();
  // Without files xmllint would be started with nothing to check.
  if (files.empty()) return;
  const std::string scthr = "urn:iso:std:iso:20022:tech:xsd:scthr:pain.001.001.03";
  const std::string iso = "urn:iso:std:iso:20022:tech:xsd:pain.001.001.03";
  std::vector<std::string> args = {"/usr/bin/xmllint", "--noout", "--schema",
                                   testing_support::reference_dir() + "/sepa/pain.001.001.03.xsd"};
  int n = 0;
  for (const auto& f : files) {
    std::string text = read_all(f);
    const size_t at = text.find(scthr);
    // ASSERT_NE leaves only this helper, which is why it returns void; the failure still counts
    // for the calling test.
    ASSERT_NE(at, std::string::npos) << f;
    // Only the first occurrence is replaced, the one declared at the top of the document.
    text.replace(at, scthr.size(), iso);
    const std::string copy = dir + "/iso" + std::to_string(++n) + ".xml";
    ASSERT_TRUE(platform::default_env().write_file_atomic(copy, text).ok());
    args.push_back(copy);
  }
  // One exit code stands for all the copies, so a single invalid file fails the whole run.
  auto r = testing_support::run(args);
  EXPECT_EQ(r.code, 0) << "xmllint refused a file";
}

}  // namespace

// The file of the marked orders, case by case: what it must and must not
// hold, or the message that stops it. Every file written is checked by the
// schema.
TEST(sepa, the_file_case_by_case) {
  using payments::sepa_gumb;
  // One row is one run of napisi_sepa in a fresh folder. A filled poruka turns the row round: the
  // run must then write no file, and ima and nema are searched in the message instead.
  struct slucaj {
    const char* naziv;
    // Runs after the loop has set both dates and before the file is written, so it can change the
    // orders, the dates and the settings.
    std::function<void(program_folder&, payments::sepa_pogled&)> priprema;
    sepa_gumb gumb = sepa_gumb::datoteka;
    // For a file each entry is matched with CR LF on both sides, so it must be one or more whole
    // lines; part of a line would not be found.
    std::vector<std::string> ima;        // lines of the file (or, with poruka, parts of it)
    std::vector<std::string> nema = {};  // texts the file must not hold
    std::string poruka = {};             // no file: the message holds this
    // Left empty, the name is not compared with a fixed one.
    std::string ime = {};                // the file's name
  };
  // Assigns the whole list, so a case must call it before it edits single orders.
  const auto dva = [](program_folder&, payments::sepa_pogled& p) {
    p.nalozi = {nalog("100.00"), nalog("23.45")};
  };
  // The first row shows the two dates going separate ways: the identifier takes the execution date
  // 2026-03-09, while ReqdExctnDt takes the value date 2026-03-20.
  const std::vector<slucaj> slucajevi = {
      {"two orders",
       dva,
       sepa_gumb::datoteka,
       {"<MsgId>UN12345678903202603090037701</MsgId>", "<Nm>Željka Čović</Nm>",
        "<PmtInfId>GRUPA1</PmtInfId>", "<ReqdExctnDt>2026-03-20</ReqdExctnDt>",
        "<Nm>OŠ Ivana Gorana Kovačića</Nm>", "<IBAN>" + platitelj_iban + "</IBAN>",
        "<BIC>ZABAHR2X</BIC>", "<InstdAmt Ccy=\"EUR\">100.00</InstdAmt>",
        "<InstdAmt Ccy=\"EUR\">23.45</InstdAmt>", "<Nm>Dječji vrtić Šumica</Nm>",
        "<AdrLine>Vukovarska 12</AdrLine>", "<AdrLine>21000 Split</AdrLine>",
        "<IBAN>" + primatelj_iban + "</IBAN>", "<EndToEndId>HR99</EndToEndId>",
        "<Ref>HR017336-2026</Ref>", "<AddtlRmtInf>Račun 12/2026 za ožujak</AddtlRmtInf>",
        "<ChrgBr>SLEV</ChrgBr>", "<Cd>SUPP</Cd>"},
       {"HRK", "Z</CreDtTm>"},
       "",
       "UN12345678903202603090037701.xml"},
      {"a kuna year",
       [&](program_folder& f, payments::sepa_pogled& p) {
         dva(f, p);
         // Only the currency code changes; the amount stays 100.00, with no conversion.
         f.ws.settings.korgodina = "2019";
       },
       sepa_gumb::datoteka,
       {"<InstdAmt Ccy=\"HRK\">100.00</InstdAmt>"},
       {"EUR"}},
      {"a ministry payer",
       [&](program_folder& f, payments::sepa_pogled& p) {
         dva(f, p);
         p.nalozi[0].nalnaz1 = "mInIsTaRsTvO znanosti";
       },
       sepa_gumb::datoteka,
       {"<MsgId>UN12345678903202603090037530</MsgId>", "<Nm>mInIsTaRsTvO znanosti</Nm>"},
       {},
       "",
       "UN12345678903202603090037530.xml"},
      {"a ministry payer on CD",
       [&](program_folder& f, payments::sepa_pogled& p) {
         dva(f, p);
         p.nalozi[0].nalnaz1 = "Ministarstvo znanosti";
         // With "cd" the debtor's name comes from this setting instead of the first order. Quotes
         // and the ampersand each become a blank, so "Mladost" is followed by four blanks: the
         // quote, the space, the ampersand and the space.
         f.ws.settings.korime1 = "Škola \"Mladost\" & co";
       },
       sepa_gumb::cd,
       {"<MsgId>UN12345678903202603090037701</MsgId>", "<Nm>Škola  Mladost    co</Nm>"},
       {"Ministarstvo"},
       "",
       "UN12345678903202603090037701.xml"},
      {"a five-digit file number",
       [&](program_folder& f, payments::sepa_pogled& p) {
         dva(f, p);
         f.ws.settings.korsepadatotekabroj = platform::decimal(12345);
       },
       sepa_gumb::datoteka,
       {"<MsgId>UN12345678903202603092345701</MsgId>"},
       {},
       "",
       "UN12345678903202603092345701.xml"},
      {"references",
       [&](program_folder& f, payments::sepa_pogled& p) {
         dva(f, p);
         // A number without a model gets model 00, and its outer blanks go: HR00123-45. On the
         // second order a model without a number gives HR01.
         p.nalozi[0].pnbz2 = " 123-45 ";
         p.nalozi[0].pnbo1 = "";
         p.nalozi[0].pnbo2 = "";
         p.nalozi[1].pnbz1 = "01";
         // The one-character model is padded to two places and the 26-character number cut to 22,
         // which gives "HR5 " followed by 1234567890123456789012.
         p.nalozi[1].pnbo1 = "5";
         p.nalozi[1].pnbo2 = "12345678901234567890123456";
       },
       sepa_gumb::datoteka,
       {"<EndToEndId>HR00123-45</EndToEndId>", "<Ref>HR99</Ref>", "<EndToEndId>HR01</EndToEndId>",
        "<Ref>HR5 1234567890123456789012</Ref>"}},
      {"address lines",
       [&](program_folder& f, payments::sepa_pogled& p) {
         p.nalozi = {nalog("1.00", "Samo ulica"), nalog("2.00", "Samo mjesto"),
                     nalog("3.00", "Bez adrese"), nalog("4.00", "Obje")};
         p.nalozi[0].primaoc3 = "";
         // A line of blanks counts as empty, so only the town is written. With both lines empty
         // the whole PstlAdr element is left out.
         p.nalozi[1].primaoc2 = " ";
         p.nalozi[2].primaoc2 = p.nalozi[2].primaoc3 = "";
       },
       sepa_gumb::datoteka,
       {"<Nm>Samo ulica</Nm>\r\n<PstlAdr>\r\n<AdrLine>Vukovarska 12</AdrLine>\r\n</PstlAdr>",
        "<Nm>Samo mjesto</Nm>\r\n<PstlAdr>\r\n<AdrLine>21000 Split</AdrLine>\r\n</PstlAdr>",
        "<Nm>Bez adrese</Nm>\r\n</Cdtr>",
        "<Nm>Obje</Nm>\r\n<PstlAdr>\r\n<AdrLine>Vukovarska 12</AdrLine>\r\n<AdrLine>21000 "
        "Split</AdrLine>\r\n</PstlAdr>",
        "<CtrlSum>10.00</CtrlSum>"}},
      {"the cleaning",
       [&](program_folder& f, payments::sepa_pogled& p) {
         // Special characters are replaced by blanks, not escaped, so no entity may appear. Outer
         // blanks are trimmed but inner ones stay: " & " leaves three.
         p.nalozi = {nalog("5.00", "  Ivić & sin \"d.o.o.\" <Split> 'x'  ")};
         // A CR LF pair becomes one blank, not two, and the tab at the end disappears.
         p.nalozi[0].svrha1 = "prvi red\r\ndrugi red\t";
       },
       sepa_gumb::datoteka,
       {"<Nm>Ivić   sin  d.o.o.   Split   x</Nm>", "<AddtlRmtInf>prvi red drugi red</AddtlRmtInf>"},
       {"&amp;", "&lt;", "&quot;", "&apos;", "\r\ndrugi"}},
      {"view of all: the unmarked first order names the debtor",
       [&](program_folder& f, payments::sepa_pogled& p) {
         p.nalozi = {nalog("7.00"), nalog("100.00"), nalog("23.45")};
         // Marking decides which orders are paid, position decides who pays. The 7.00 is left out
         // of the sum (100.00 + 23.45 = 123.45), yet this order's payer line still names the
         // debtor and makes the kind 530.
         p.nalozi[0].printaj = false;
         p.nalozi[0].nalnaz1 = "Ministarstvo (neoznačen)";
       },
       sepa_gumb::datoteka,
       {"<NbOfTxs>2</NbOfTxs>", "<CtrlSum>123.45</CtrlSum>", "<Nm>Ministarstvo (neoznačen)</Nm>",
        "<MsgId>UN12345678903202603090037530</MsgId>"},
       {"<InstdAmt Ccy=\"EUR\">7.00"}},
      {"view of the marked",
       [&](program_folder& f, payments::sepa_pogled& p) {
         p.nalozi = {nalog("100.00"), nalog("23.45")};
       },
       sepa_gumb::datoteka,
       {"<NbOfTxs>2</NbOfTxs>", "<CtrlSum>123.45</CtrlSum>", "<Nm>OŠ Ivana Gorana Kovačića</Nm>",
        "<MsgId>UN12345678903202603090037701</MsgId>"}},
      {"IBANs trimmed and whole",
       [&](program_folder& f, payments::sepa_pogled& p) {
         p.nalozi = {nalog("1.00")};
         p.nalozi[0].naliban = "  " + platitelj_iban + "   ";
         // A foreign IBAN of 22 characters passes, so the length check is not tied to the 21
         // characters of a Croatian one.
         p.nalozi[0].par_iban = " DE89370400440532013000 ";
       },
       sepa_gumb::datoteka,
       {"<IBAN>" + platitelj_iban + "</IBAN>", "<IBAN>DE89370400440532013000</IBAN>"}},
      {"an unknown bank",
       [&](program_folder& f, payments::sepa_pogled& p) {
         p.nalozi = {nalog("1.00")};
         // The bank element stays but is empty. Since no BIC may appear anywhere, the payee's side
         // carries none either.
         p.nalozi[0].naliban = nepoznata_banka;
       },
       sepa_gumb::datoteka,
       {"<FinInstnId>\r\n</FinInstnId>"},
       {"<BIC>"}},
      {"no value date: the shown execution date",
       [&](program_folder& f, payments::sepa_pogled& p) {
         dva(f, p);
         // Without a value date ReqdExctnDt falls back to datum_izvrsenja.
         p.datumv = {};
       },
       sepa_gumb::datoteka,
       {"<ReqdExctnDt>2026-03-09</ReqdExctnDt>"}},
      {"no contact: the firm initiates",
       [&](program_folder& f, payments::sepa_pogled& p) {
         dva(f, p);
         f.ws.settings.korkontakt = "   ";
       },
       sepa_gumb::datoteka,
       {"<InitgPty>\r\n<Nm>OŠ Ivana Gorana Kovačića</Nm>\r\n</InitgPty>"}},
      {"a name already on disk",
       [&](program_folder& f, payments::sepa_pogled& p) {
         dva(f, p);
         // Numbers 37 and 38 are taken for this kind, so the run must move on to 39 in both the
         // name and the identifier.
         for (const char* n :
              {"UN12345678903202603090037701.xml", "UN12345678903202603090038701.xml"})
           ASSERT_TRUE(f.ws.env().write_file_atomic(f.dir.file(n), "staro").ok());
       },
       sepa_gumb::datoteka,
       {"<MsgId>UN12345678903202603090039701</MsgId>"},
       {},
       "",
       "UN12345678903202603090039701.xml"},
      {"two payer IBANs",
       [&](program_folder& f, payments::sepa_pogled& p) {
         p.nalozi = {nalog("1.00"), nalog("2.00", "Drugi d.o.o."), nalog("3.00", "Treći")};
         p.nalozi[1].naliban = drugi_iban;
         // This order differs from the first payer too, but the message stops at the first
         // mismatch and must not mention it.
         p.nalozi[2].naliban = nepoznata_banka;
       },
       sepa_gumb::datoteka,
       {"Drugi d.o.o.", drugi_iban, platitelj_iban},
       {"Treći"},
       "ne terete isti račun"},
      {"a payee IBAN of 19 characters",
       [&](program_folder& f, payments::sepa_pogled& p) {
         dva(f, p);
         p.nalozi[1].primaoc1 = "Kratki IBAN";
         p.nalozi[1].par_iban = primatelj_iban.substr(0, 19);
       },
       sepa_gumb::datoteka,
       {"Kratki IBAN", primatelj_iban.substr(0, 19)},
       {},
       "neispravan IBAN"},
      {"a payee IBAN with a wrong check",
       [&](program_folder& f, payments::sepa_pogled& p) {
         dva(f, p);
         // The payee's own IBAN with its check digits overwritten by 00: the length is right and
         // only the checksum fails.
         p.nalozi[0].par_iban = "HR0024840081100000001";
       },
       sepa_gumb::cd,
       {"Dječji vrtić Šumica"},
       {},
       "neispravan IBAN"},
      {"an empty payee IBAN",
       [&](program_folder& f, payments::sepa_pogled& p) {
         dva(f, p);
         p.nalozi[1].primaoc1 = "Bez računa";
         // Blanks count as a missing IBAN, which has a message different from that for an invalid
         // one.
         p.nalozi[1].par_iban = "  ";
       },
       sepa_gumb::datoteka,
       {"Bez računa"},
       {},
       "nema IBAN"},
      {"an empty payer IBAN",
       [&](program_folder& f, payments::sepa_pogled& p) {
         p.nalozi = {nalog("1.00")};
         p.nalozi[0].naliban = "";
       },
       sepa_gumb::datoteka,
       {},
       {},
       "nema IBAN platitelja"},
      {"a negative amount",
       [&](program_folder& f, payments::sepa_pogled& p) {
         dva(f, p);
         p.nalozi[1].iznos = *platform::decimal::parse("-23.45");
       },
       sepa_gumb::datoteka,
       {"Dječji vrtić Šumica"},
       {},
       "veći od nule"},
      {"none marked",
       [&](program_folder& f, payments::sepa_pogled& p) {
         dva(f, p);
         // The list is not empty here; having no marked order is enough to stop the run.
         for (auto& v : p.nalozi) v.printaj = false;
       },
       sepa_gumb::cd,
       {},
       {},
       payments::nema_oznacenih},
  };

  // Outlives the loop, whereas each program_folder and the file in it go at the end of their pass.
  // The copies kept here are what the schema check reads.
  testing_support::temp_dir provjera;
  std::vector<std::string> napisane;
  for (const auto& s : slucajevi) {
    SCOPED_TRACE(s.naziv);
    program_folder f;
    payments::sepa_pogled p;
    p.datum_izvrsenja = d(2026, 3, 9);
    p.datumv = d(2026, 3, 20);
    s.priprema(f, p);
    // Taken before the write so that the day in the file can be bracketed from both sides.
    const auto before = f.ws.env().now();
    auto out = payments::napisi_sepa(f.ws, p, s.gumb);
    // A refused order list is not an error: the result is ok and its poruka says why nothing was
    // written.
    ASSERT_TRUE(out.ok()) << out.error().describe();
    if (!s.poruka.empty()) {
      EXPECT_NE(out->poruka.find(s.poruka), std::string::npos) << out->poruka;
      for (const auto& t : s.ima) EXPECT_NE(out->poruka.find(t), std::string::npos) << t;
      for (const auto& t : s.nema) EXPECT_EQ(out->poruka.find(t), std::string::npos) << t;
      auto files = f.ws.env().list(f.dir.path());
      ASSERT_TRUE(files.ok());
      for (const auto& e : *files) EXPECT_EQ(e.name.find(".xml"), std::string::npos) << e.name;
      // A refused run must not use up a number.
      EXPECT_EQ(f.ws.settings.korsepadatotekabroj,
                s.naziv == std::string("a five-digit file number") ? platform::decimal(12345)
                                                                   : platform::decimal(37));
      continue;
    }
    ASSERT_EQ(out->poruka, "");
    if (!s.ime.empty()) {
      EXPECT_EQ(out->ime, s.ime);
    }
    EXPECT_EQ(out->putanja, f.dir.file(out->ime));
    const std::string text = read_all(out->putanja);
    for (const auto& t : s.ima)
      EXPECT_NE(text.find("\r\n" + t + "\r\n"), std::string::npos) << t << "\n" << text;
    for (const auto& t : s.nema) EXPECT_EQ(text.find(t), std::string::npos) << t;
    // The message identifier is the name the setting now gives, as the
    // summary order prints it.
    EXPECT_EQ(payments::sepa_oznaka_poruke(
                  f.ws.settings.koroib, p.datum_izvrsenja,
                  payments::sepa_broj_datoteke(f.ws.settings.korsepadatotekabroj),
                  s.gumb == sepa_gumb::datoteka ? p.nalozi.front().nalnaz1 : std::string()),
              payments::sepa_oznaka_poruke(out->ime));
    // The bytes: the declaration first, no byte-order mark, CR LF between
    // lines and none after the last, the Croatian letters in UTF-8.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Document ", 0), 0u);
    EXPECT_TRUE(text.ends_with("\r\n</Document>"));
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n' || text[i] == '\r') {
        ASSERT_TRUE(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') << i;
        // Steps over the LF of the pair just checked; otherwise it would be taken for a lone one.
        ++i;
      }
    EXPECT_NE(text.find("\xC5\xA0"), std::string::npos);  // Š
    // The moment of writing, local, without a zone.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        text, m,
        std::regex("<CreDtTm>(\\d{4})-(\\d\\d)-(\\d\\d)T\\d\\d:\\d\\d:\\d\\d\\.\\d\\d</CreDtTm>")));
    const std::string dan = m[1].str() + m[2].str() + m[3].str();
    // The run may cross midnight, so the day before the call and the day after it are both
    // accepted.
    EXPECT_TRUE(dan == before.day.dtos() || dan == f.ws.env().now().day.dtos()) << dan;
    // The header's two counts agree.
    EXPECT_EQ(count(text, "<NbOfTxs>"), 2u);
    // One transfer block for each marked order; the unmarked ones leave no trace here.
    EXPECT_EQ(count(text, "<CdtTrfTxInf>"),
              static_cast<size_t>(std::count_if(p.nalozi.begin(), p.nalozi.end(),
                                                [](const auto& v) { return v.printaj; })));
    // Numbered by position, because different cases produce files of the same name.
    const std::string kopija = provjera.file(std::to_string(napisane.size()) + ".xml");
    ASSERT_TRUE(f.ws.env().copy_file(out->putanja, kopija).ok());
    napisane.push_back(kopija);
  }
  validate(provjera.path(), napisane);
}

namespace {

// The outside program, recorded instead of started.
struct recorded_programs : platform::programs {
  // program and dirs grow with each start, while args keeps only the latest call's arguments.
  std::vector<std::string> program, args, dirs;
  // Success by default; a test sets it to make the following starts fail.
  platform::status fail;
  platform::result<std::string> find(std::string_view name) override { return std::string(name); }
  platform::status start(std::string_view p, const std::vector<std::string>& a,
                         const std::string& dir, int) override {
    // The call is recorded before the status is returned, so a failing start shows up here as
    // well.
    program.emplace_back(p);
    args = a;
    dirs.push_back(dir);
    return fail;
  }
  platform::result<platform::run_output> run(std::string_view, const std::vector<std::string>&,
                                             const platform::run_options&) override {
    return platform::run_output{};
  }
};

payments::sepa_datoteka written(program_folder& f, payments::sepa_gumb gumb) {
  payments::sepa_pogled p;
  p.nalozi = {nalog("100.00"), nalog("23.45")};
  p.datum_izvrsenja = d(2026, 3, 9);
  auto out = payments::napisi_sepa(f.ws, p, gumb);
  // The && keeps out from being dereferenced when the call failed; the caller then gets an empty
  // sepa_datoteka.
  EXPECT_TRUE(out.ok() && out->poruka.empty());
  return out.ok() ? *out : payments::sepa_datoteka{};
}

}  // namespace

// "datoteka" copies the file into the chosen folder and says whether the
// copy is there; a cancelled chooser or the program folder copies nothing
// and the file stays.
TEST(sepa, the_copy_into_a_chosen_folder) {
  program_folder f;
  const auto file = written(f, payments::sepa_gumb::datoteka);
  testing_support::temp_dir target;
  using v = std::vector<std::string>;
  EXPECT_EQ(payments::kopiraj_sepa(f.ws, file, ""), v{});
  EXPECT_EQ(payments::kopiraj_sepa(f.ws, file, f.dir.path()), v{});
  // Another spelling of the program folder must be recognised as the same place, so comparing the
  // path texts is not enough.
  EXPECT_EQ(payments::kopiraj_sepa(f.ws, file, f.dir.path() + "/."), v{});
  // An older file of the same name in the target is replaced without a question.
  ASSERT_TRUE(f.ws.env().write_file_atomic(target.file(file.ime), "staro").ok());
  EXPECT_EQ(payments::kopiraj_sepa(f.ws, file, target.path()), v{"datoteka snimljena."});
  EXPECT_EQ(read_all(target.file(file.ime)), read_all(file.putanja));
  // A folder that does not exist is not created; the copy fails and is reported.
  EXPECT_EQ(payments::kopiraj_sepa(f.ws, file, target.file("nema/takve")),
            v{"datoteka NIJE snimljena."});
  // With the source gone two messages come back, first the missing file and then the failed copy.
  ASSERT_TRUE(f.ws.env().remove(file.putanja).ok());
  testing_support::temp_dir other;
  EXPECT_EQ(payments::kopiraj_sepa(f.ws, file, other.path()),
            (v{"nema datoteke " + file.ime, "datoteka NIJE snimljena."}));
}

// "snimanje na CD" hands the file to the program of the settings as one
// argument among the burner's fixed ones, never through a shell; without a
// program or a file it says so.
TEST(sepa, the_cd_burner) {
  program_folder f;
  const auto file = written(f, payments::sepa_gumb::cd);
  recorded_programs programs;
  auto st = payments::snimi_na_cd(f.ws, programs, file);
  EXPECT_EQ(st.kind(), platform::error_kind::invalid_input);
  EXPECT_EQ(st.message(), "U postavkama nije upisan program za snimanje CD-a.");
  // The missing setting is noticed before anything is started.
  EXPECT_TRUE(programs.program.empty());

  // The blanks around the path are trimmed before it is used as the program's name.
  f.ws.settings.korputcd = " /opt/burn/cdburn ";
  ASSERT_TRUE(payments::snimi_na_cd(f.ws, programs, file).ok());
  ASSERT_EQ(programs.program, std::vector<std::string>{"/opt/burn/cdburn"});
  EXPECT_EQ(programs.dirs.front(), f.dir.path());
  EXPECT_EQ(programs.args,
            (std::vector<std::string>{"/mode", "build", "/buildmode", "device", "/src",
                                      file.putanja, "/start", "/eject", "yes", "/portable",
                                      "/overwrite", "yes", "/verify", "yes", "/volumelabel", "hub",
                                      "/closesuccess", "/waitformedia"}));

  // The status of a failed start reaches the caller with its message unchanged.
  programs.fail = platform::status(platform::error_kind::not_found, "Program nije nađen.", "x");
  EXPECT_EQ(payments::snimi_na_cd(f.ws, programs, file).message(), "Program nije nađen.");

  ASSERT_TRUE(f.ws.env().remove(file.putanja).ok());
  // programs.fail is still set and has the same kind, so it is the message that shows the missing
  // file was noticed before any start.
  st = payments::snimi_na_cd(f.ws, programs, file);
  EXPECT_EQ(st.kind(), platform::error_kind::not_found);
  EXPECT_EQ(st.message(), "nema datoteke " + file.ime);
  EXPECT_EQ(payments::snimi_na_cd(f.ws, programs, {}).message(), "nema datoteke ");
}
