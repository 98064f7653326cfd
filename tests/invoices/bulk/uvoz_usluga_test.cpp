// A student-service file taken in strictly: what another program wrote
// wrongly is refused whole, naming the field and its line, before any
// partner is made.
#include "invoices/bulk/uvoz_usluga.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "invoices/bulk/pogodius.h"
#include "platform/codepage.h"
#include "platform/outside_file.h"
#include "support/table_bytes.h"

namespace {

using invoices_testing::knjige;
using platform::default_env;

// A layout 1 line of 32 semicolon-closed fields, in UTF-8; `change` sets
// field n (from 1).
std::string line1(const std::vector<std::pair<int, std::string>>& change = {}) {
  // The defaults make a line that is taken in, so a case is refused for what it changes. Fields 3
  // to 5 are the year, month and day of the invoice, 6 to 8 those of the contract; 14, 15, 17 and
  // 18 are the amounts the refusals call bruto, doprinos MIO, neto and provizija, and 23 is the
  // OIB.
  std::vector<std::string> f = {"x",       "U-1",           "2024",        "3",
                                "15",      "2024",          "3",           "1",
                                "S7",      "3.a",           "Ana",         "Horvat",
                                "-",       "1500,00",       "150,00",      "7,5",
                                "1200,00", "90,00",         "rad u",       "skladištu",
                                "P9",      "Tvrtka d.o.o.", "12345678903", "",
                                "",        "Ilica 1",       "Zagreb",      "01/111",
                                "091/222", "t@t.hr",        "Ivo",         "stalni"};
  // n must be 1 to 32, as nothing checks it here. Changing {5, "31"} and {4, "2"} gives 31
  // February 2024.
  for (const auto& [n, v] : change) f[static_cast<size_t>(n - 1)] = v;
  std::string out;
  // The last field is closed too, so text added after the line begins a 33rd field.
  for (const auto& v : f) out += v + ";";
  return out;
}

// A layout 2 line: name in 36 columns, OIB in 11, contract, date, amounts.
std::string line2(const std::string& oib = "12345678903", const std::string& date = "31.12.24",
                  const std::string& neto = "  1200,00",
                  const std::string& provizija = "   60,00") {
  // resize counts bytes and also cuts a value that is too long, so values must be ASCII for bytes
  // and columns to agree.
  auto col = [](std::string s, size_t w) {
    s.resize(w, ' ');
    return s;
  };
  // Offsets from 0: name 0, OIB 36, contract 48, date 66, first amount 75, neto 85, provizija 125,
  // and 134 bytes in all. The date is not padded, so one that is not 8 characters long would shift
  // the amounts after it.
  return col("Skola Cakovec", 36) + col(oib, 11) + " " + col("UG-77", 9) + col("", 9) + date + " " +
         col("  1500,00", 9) + " " + col(neto, 9) + std::string(11, ' ') + col("  100,00", 9) +
         " " + col("    5,00", 9) + " " + col(provizija, 9);
}

// The first `n` semicolon-closed fields of a line.
std::string first_fields(const std::string& line, int n) {
  size_t at = 0;
  // Each round moves just past the next semicolon, so the result keeps the nth one. The line must
  // hold n of them: otherwise find gives npos, npos + 1 is 0, and the search begins again at the
  // start of the line.
  for (int i = 0; i < n; ++i) at = line.find(';', at) + 1;
  return line.substr(0, at);
}

std::string cp1250(const std::string& utf8) {
  // The text must have a windows-1250 form, since the result is used without asking for its
  // status.
  return *platform::codepage::cp1250().from_utf8(utf8);
}

TEST(UvozUsluga, AWronglyWrittenFileIsRefusedWholeAndMakesNoPartner) {
  knjige b;
  const std::string heading = "POSLODAVAC                          OIB         UGOVOR";
  // "1200,00" first occurs as field 17, so the cut line keeps 16 closed fields, fewer than the 23
  // of the short row that is taken in below.
  const std::string cut = line1().substr(0, line1().find("1200,00"));
  const struct {
    const char* why;
    int izgled;
    std::string bytes;  // windows-1250
    const char* field;  // in the message, with its line
  } cases[] = {
      {"an invoice date that does not exist", 1, cp1250(line1({{5, "31"}, {4, "2"}})),
       "datum računa (redak 1)"},
      {"day 45 of month 13", 1, cp1250(line1() + "\r\n" + line1({{5, "45"}, {4, "13"}})),
       "datum računa (redak 2)"},
      {"a contract date that does not exist", 1, cp1250(line1({{8, "31"}, {7, "2"}})),
       "datum ugovora (redak 1)"},
      {"no invoice date", 1, cp1250(line1({{3, ""}, {4, ""}, {5, ""}})), "datum računa (redak 1)"},
      {"a net pay of letters", 1, cp1250(line1({{17, "1O6,5X"}})), "neto (redak 1)"},
      {"a thousands point", 1, cp1250(line1({{14, "1.500,00"}})), "bruto (redak 1)"},
      {"an exponent", 1, cp1250(line1({{18, "1e5"}})), "provizija (redak 1)"},
      {"an amount the invoice cannot hold", 1, cp1250(line1({{15, "99999999999999999,00"}})),
       "doprinos MIO (redak 1)"},
      {"a total the invoice cannot hold", 1,
       cp1250(line1({{17, "999999999999,00"}, {18, "999999999999,00"}})), "svotaifa"},
      {"a line cut short", 1, cp1250(line1() + "\n" + cut), "Redak 2 je prekratak"},
      {"a byte windows-1250 lacks", 1, cp1250(line1({{22, "Tvrtka"}})) + "\x98;", "redak 1"},
      {"UTF-8 is read as windows-1250 bytes and checked as such", 1, line1({{17, "1200,00 €"}}),
       "neto (redak 1)"},
      {"a file of another kind", 1, "<?xml version=\"1.0\"?>\n<Invoice/>\n",
       "nema nijednog ugovora"},
      {"an empty file", 2, "", "nema nijednog ugovora"},
      {"layout 2: 30 February", 2, cp1250(line2("12345678903", "30.02.24")),
       "datum računa (redak 1)"},
      {"layout 2: month 13", 2, cp1250(line2("12345678903", "01.13.24")), "datum računa (redak 1)"},
      {"layout 2: a net pay with a letter", 2,
       cp1250(line2("12345678903", "31.12.24", "  12O0,00")), "neto (redak 1)"},
      {"layout 2: a line cut short", 2, cp1250(line2().substr(0, 80)), "Redak 1 je prekratak"},
  };
  // Each case overwrites the same file, so every refusal must open with the same file name.
  const std::string path = b.file("ugovori.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(default_env().write_file_atomic(path, c.bytes).ok());
    // Taken anew for each case, after the input is written and before it is read, so a change
    // found later comes from the reading.
    const auto before = testing_support::table_bytes({b.data(), b.program()});
    auto rows = invoices::ucitaj_usluge(default_env(), path, c.izgled);
    // A file wrongly taken in still goes through the pairing, then fails the case. The continue is
    // needed because a result that is ok has no error to look at below.
    if (rows.ok()) {
      // What the window does next with rows read.
      ASSERT_TRUE(invoices::upari_komitente(b.ws(), rows->redovi, false).ok());
      ADD_FAILURE() << "taken in";
      continue;
    }
    EXPECT_EQ(rows.error().kind(), platform::error_kind::invalid_input);
    const std::string m = rows.error().message();
    // rfind from position 0 can match only at the start, so this is a test of the prefix.
    EXPECT_EQ(m.rfind("Datoteka ugovori.txt ", 0), 0u) << m;
    EXPECT_NE(m.find(c.field), std::string::npos) << m;
    // Compared with == inside EXPECT_TRUE, so a failure does not print the bytes of the tables.
    EXPECT_TRUE(testing_support::table_bytes({b.data(), b.program()}) == before);
  }

  // The same files as they should be: rows read, the partner made. A row
  // of layout 1 may end after the OIB.
  const std::string short_row = first_fields(line1({{2, "U-2"}, {6, ""}, {7, ""}, {8, ""}}), 23);
  // The 94 bytes kept of the second layout 2 line end exactly with the neto column (85 + 9). The
  // 80 bytes of the refused case end inside the amount before it.
  for (const auto& [izgled, bytes] : std::vector<std::pair<int, std::string>>{
           {1, cp1250(line1() + "\r\n" + short_row + "\r\n")},
           {2, cp1250(heading + "\n" + line2() + "\n" + line2().substr(0, 94) + "\n")}}) {
    SCOPED_TRACE(izgled);
    ASSERT_TRUE(default_env().write_file_atomic(path, bytes).ok());
    auto rows = invoices::ucitaj_usluge(default_env(), path, izgled);
    ASSERT_TRUE(rows.ok()) << rows.error().describe();
    // Neither the heading nor the line end after the last row counts as a row.
    ASSERT_EQ(rows->redovi.size(), 2u);
    EXPECT_TRUE(rows->odbijeni_oibi.empty());
    EXPECT_EQ(rows->redovi[0].red.neto, *platform::decimal::parse("1200"));
    ASSERT_TRUE(invoices::upari_komitente(b.ws(), rows->redovi, false).ok());
    EXPECT_FALSE(rows->redovi[0].red.skom.empty());
    // Both rows carry the same OIB, so they must share one partner. The books are kept between the
    // two rounds, so layout 2 meets the partner that layout 1 left.
    EXPECT_EQ(rows->redovi[1].red.skom, rows->redovi[0].red.skom);
  }
}

// An OIB that is not one makes no partner: its row stays, without one,
// for the review, and the refusal names the row.
TEST(UvozUsluga, AnOibThatIsNoneMakesNoPartnerAndNamesItsRow) {
  knjige b;
  const std::string heading = "POSLODAVAC                          OIB         UGOVOR";
  const struct {
    const char* why;
    int izgled;
    std::string bytes;
    const char* said;
  } cases[] = {
      {"letters", 1, cp1250(line1({{23, "ABCDEFGHIJK"}})),
       "Polje OIB (redak 1): „ABCDEFGHIJK“ nije ispravan OIB: OIB mora sadržavati isključivo "
       "brojke"},
      {"a check digit that fails", 1, cp1250(line1({{23, "12345678901"}})),
       "Polje OIB (redak 1): „12345678901“ nije ispravan OIB: kontrolna znamenka ne odgovara."},
      {"ten digits", 1, cp1250(line1({{23, "1234567890"}})), "OIB mora imati 11 brojki"},
      {"layout 2: a check digit that fails", 2, cp1250(heading + "\n" + line2("12345678901")),
       "Polje OIB (redak 2)"},
      {"layout 2: digits and a letter", 2, cp1250(heading + "\n" + line2("1234567890X")),
       "Polje OIB (redak 2)"},
  };
  const std::string path = b.file("ugovori.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(default_env().write_file_atomic(path, c.bytes).ok());
    const auto before = testing_support::table_bytes({b.data(), b.program()});
    auto rows = invoices::ucitaj_usluge(default_env(), path, c.izgled);
    // Unlike a bad date or amount, a bad OIB does not refuse the file: the result is ok and the
    // complaint travels beside the rows in odbijeni_oibi.
    ASSERT_TRUE(rows.ok()) << rows.error().describe();
    ASSERT_EQ(rows->redovi.size(), 1u);
    EXPECT_FALSE(rows->redovi[0].komitent.trazi);
    ASSERT_EQ(rows->odbijeni_oibi.size(), 1u);
    // The prefix is checked apart because the "ten digits" case looks only for words from the
    // middle of the message.
    EXPECT_EQ(rows->odbijeni_oibi[0].rfind("Polje OIB (redak ", 0), 0u) << rows->odbijeni_oibi[0];
    EXPECT_NE(rows->odbijeni_oibi[0].find(c.said), std::string::npos) << rows->odbijeni_oibi[0];
    EXPECT_NE(rows->odbijeni_oibi[0].find("izaberite ga u pregledu"), std::string::npos);
    ASSERT_TRUE(invoices::upari_komitente(b.ws(), rows->redovi, false).ok());
    EXPECT_TRUE(rows->redovi[0].red.skom.empty());
    // The copy dates from before the reading, so this covers both the reading and the pairing.
    EXPECT_TRUE(testing_support::table_bytes({b.data(), b.program()}) == before)
        << "no partner is made";
  }
}

TEST(UvozUsluga, AFileBeyondItsBoundIsNotRead) {
  knjige b;
  const std::string path = b.file("veliki.txt");
  // One byte beyond the bound. The exact message below tells this refusal from the one for a file
  // without contracts, which blanks alone might also earn; its 64 MB must follow the constant if
  // that changes.
  ASSERT_TRUE(default_env()
                  .write_file_atomic(path, std::string(platform::largest_outside_file + 1, ' '))
                  .ok());
  auto rows = invoices::ucitaj_usluge(default_env(), path, 1);
  ASSERT_FALSE(rows.ok());
  EXPECT_EQ(rows.error().message(), "Datoteka veliki.txt je prevelika: ima više od 64 MB.");
}

}  // namespace
