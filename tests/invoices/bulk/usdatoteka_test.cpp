// The reader of the student-service contract files and of the invoicing
// file: line ends, fields and columns cut from the windows-1250 bytes, the
// number and date rules, and the rows both layouts give.
#include "invoices/bulk/usdatoteka.h"

#include "platform/codepage.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using invoices::broj_iz_datoteke;
using invoices::datum_iz_datoteke;
using invoices::linije_datoteke;
using invoices::polje_datoteke;
using platform::date;
using platform::decimal;

// Takes only valid literals: the result of parse() is dereferenced without a check. The same holds
// for day() and its date.
decimal d(const char* s) { return *decimal::parse(s); }
date day(int y, int m, int dd) { return *date::from_ymd(y, m, dd); }

TEST(UsDatoteka, LinesSplitAtEveryLineEndAndKeepEmptyOnes) {
  // A carriage return and a line feed side by side, in either order, make one line end, and each
  // alone makes one too. Two line feeds are two ends with an empty line between them. An end at
  // the close of the text leaves a last empty line, and empty text still gives one line.
  struct slucaj {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\nc", {"a", "b", "c"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\r\nS;1;", {"", "S;1;"}},
      {"a\r\n", {"a", ""}},
      {"a\n\r b", {"a", "", " b"}},
      {"", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(linije_datoteke(c.bytes), c.lines) << c.bytes;
}

TEST(UsDatoteka, FieldsAreClosedBySemicolons) {
  // Fields are counted from 1, and a field exists only once its semicolon is there.
  const std::string line = "x;ab; c ;;d";
  EXPECT_EQ(polje_datoteke(line, 1), "x");
  EXPECT_EQ(polje_datoteke(line, 2), "ab");
  EXPECT_EQ(polje_datoteke(line, 3), " c ");
  // An empty field and a missing one both read as "", so a caller cannot tell them apart.
  EXPECT_EQ(polje_datoteke(line, 4), "");
  // "d" has no closing semicolon.
  EXPECT_EQ(polje_datoteke(line, 5), "");
  EXPECT_EQ(polje_datoteke(line, 9), "");
  EXPECT_EQ(polje_datoteke("bez", 1), "");
  // Columns are counted from 1 and both ends are included. An end past the text is cut back to it,
  // as 5 to 40 gives "ef", and a start past it gives "".
  EXPECT_EQ(invoices::stupci_datoteke("abcdef", 3, 4), "cd");
  EXPECT_EQ(invoices::stupci_datoteke("abcdef", 5, 40), "ef");
  EXPECT_EQ(invoices::stupci_datoteke("abcdef", 7, 9), "");
}

TEST(UsDatoteka, NumbersStopAtTheFirstOtherCharacter) {
  // Leading spaces are skipped, but a tab already ends the number. The comma is the decimal sign
  // and a point stops the reading, so "1.234,56" is 1. A second comma stops it too: "12,3,4" is
  // 12.3. Text without a number at its start is 0, not an error.
  struct slucaj {
    const char* text;
    const char* value;
  } cases[] = {
      {"123,45", "123.45"},     {"   7,5 kn", "7.5"},  {"1.234,56", "1"},
      {"-1234,56", "-1234.56"}, {"  -0,50", "-0.5"},  {"abc", "0"},
      {"", "0"},                {",5", "0.5"},       {"12,3,4", "12.3"},
      {"0.00", "0"},            {"\t5", "0"},        {"25", "25"},
      {"  12345678,90", "12345678.9"},
  };
  for (const auto& c : cases) EXPECT_EQ(broj_iz_datoteke(c.text), d(c.value)) << c.text;
}

TEST(UsDatoteka, DatesFromTheirParts) {
  // Spaces around a part do not matter. Years of two digits get their century: 24 is 2024 and 75
  // is 1975. A day that does not exist, or a part that is no number, gives the empty date.
  struct slucaj {
    const char *dan, *mjesec, *godina;
    date expected;
  } cases[] = {
      {"5", "3", "2024", day(2024, 3, 5)},  {" 05", "03 ", " 2024", day(2024, 3, 5)},
      {"31", "12", "24", day(2024, 12, 31)}, {"1", "1", "75", day(1975, 1, 1)},
      {"31", "2", "2024", date()},          {"0", "0", "0", date()},
      {"", "", "", date()},                  {"1", "x", "2024", date()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(datum_iz_datoteke(c.dan, c.mjesec, c.godina), c.expected)
        << c.dan << "/" << c.mjesec << "/" << c.godina;
}

// A layout 1 line with its 32 fields; `n` of them, counted from the end,
// left without their closing semicolon.
std::string line1(const std::vector<std::string>& fields, size_t open_at_end = 0) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    out += fields[i];
    // With 32 fields and open_at_end 15, the condition i + 15 < 32 holds for i up to 16. Fields 1
    // to 17 are closed, and the last 15 run together into one unclosed tail.
    if (i + open_at_end < fields.size()) out += ';';
  }
  return out;
}

// The place in this list is the field's number in layout 1: the contract is field 2, gross pay 14,
// net pay 17, the partner's name 22 and the OIB 23. The text is UTF-8, so callers convert it
// before reading.
std::vector<std::string> fields1(const std::string& ugovor, const std::string& oib) {
  return {"x",       ugovor,      "2024",     "3",        "15",         "2024",    "3",
          "1",       "S7",        "3.a",      "Ana",      "Horvat",     "-",       "1.500,00",
          "150,00",  "7,5",       "1200,00",  "90,00",    "rad u",      "skladištu ",
          "P9",      "Tvrtka d.o.o.", oib,    "",         "",           "Ilica 1", "Zagreb",
          "01/111",  "091/222",   "t@t.hr",   "Ivo",      "stalni"};
}

TEST(UsDatoteka, LayoutOneRows) {
  const auto& cp = platform::codepage::cp1250();
  std::vector<std::string> lines = {
      *cp.from_utf8(line1(fields1("U-1", " 12345678903 "))),
      // A heading whose field 2 holds a word is a row.
      "naslov;ugovor;godina;",
      "",
      // Field 2 empty: no row.
      ";;2024;",
      // Fewer semicolons: the fields past the last one are empty.
      *cp.from_utf8(line1(fields1("U-2", "99"), 15)),
  };
  std::vector<size_t> seen;
  // Progress is reported for each line, also for the two that give no row, so n reaches the total
  // of 5.
  auto rows = invoices::redovi_usluga(lines, 1, [&](size_t n, size_t total, const std::string&) {
    seen.push_back(n);
    EXPECT_EQ(total, 5u);
  });
  EXPECT_EQ(seen, (std::vector<size_t>{1, 2, 3, 4, 5}));
  ASSERT_EQ(rows.size(), 3u);
  const auto& r = rows[0].red;
  EXPECT_EQ(r.brojugo, "U-1");
  // Fields 3 to 5 make this date, and fields 6 to 8 the contract's date below.
  EXPECT_EQ(r.datumkir, day(2024, 3, 15));
  EXPECT_EQ(r.datumugo, day(2024, 3, 1));
  EXPECT_EQ(r.sifracov, "S7");
  EXPECT_EQ(r.razred, "3.a");
  EXPECT_EQ(r.ime, "Ana");
  EXPECT_EQ(r.prezime, "Horvat");
  // The thousands point ends the gross pay.
  EXPECT_EQ(r.bruto, d("1"));
  EXPECT_EQ(r.dopizmio, d("150"));
  EXPECT_EQ(r.dopnaozlj, d("7.5"));
  EXPECT_EQ(r.neto, d("1200"));
  EXPECT_EQ(r.provizija, d("90"));
  // Fields 19 and 20 are joined with a space and the blank at the end is dropped.
  EXPECT_EQ(r.napomena, "rad u skladištu");
  EXPECT_EQ(r.komitent, "Tvrtka d.o.o.");
  // The row keeps the OIB as the file has it, with its spaces. The partner's data hold it trimmed.
  EXPECT_EQ(r.oib, " 12345678903 ");
  EXPECT_TRUE(rows[0].komitent.trazi);
  EXPECT_EQ(rows[0].komitent.oib, "12345678903");
  EXPECT_EQ(rows[0].komitent.adresa, "Ilica 1");
  EXPECT_EQ(rows[0].komitent.mjesto, "Zagreb");
  EXPECT_EQ(rows[0].komitent.tel, "01/111");
  EXPECT_EQ(rows[0].komitent.mob, "091/222");
  EXPECT_EQ(rows[0].komitent.mail, "t@t.hr");
  EXPECT_EQ(rows[0].komitent.kontakt, "Ivo");
  EXPECT_EQ(rows[0].komitent.napomena, "stalni");

  EXPECT_EQ(rows[1].red.brojugo, "ugovor");
  // This row has neither a partner's name nor an OIB, so there is no one to look up.
  EXPECT_FALSE(rows[1].komitent.trazi);
  EXPECT_TRUE(rows[1].red.datumkir.empty());

  // The line that stops after field 17: its net pay is there, the rest not.
  const auto& k = rows[2].red;
  EXPECT_EQ(k.brojugo, "U-2");
  EXPECT_EQ(k.neto, d("1200"));
  // Field 18 lies in the unclosed tail, reads as empty and so counts as 0.
  EXPECT_EQ(k.provizija, d("0"));
  EXPECT_EQ(k.komitent, "");
  EXPECT_FALSE(rows[2].komitent.trazi);
}

// A layout 2 line: name in 36 columns, OIB in 11, then the columns of the
// contract, the date and the amounts; windows-1250 bytes.
std::string line2(const std::string& name, const std::string& oib, const std::string& date,
                  const std::string& bruto, const std::string& neto) {
  // Pads with spaces to the width, and cuts longer text down to it.
  auto col = [](std::string s, size_t w) {
    s.resize(w, ' ');
    return s;
  };
  // The name is converted before it is padded, because the columns count windows-1250 bytes. In
  // UTF-8 the letters Š and Č take two bytes each and would shift the columns after them. The date
  // is not padded, so it must be eight characters long. The gross pay then stands in columns 76 to
  // 84 and the net pay in 86 to 94.
  std::string l = col(*platform::codepage::cp1250().from_utf8(name), 36) + col(oib, 11) + " " + col("UG-77", 9) + col("", 9) + date + " " +
                  col(bruto, 9) + " " + col(neto, 9) + std::string(11, ' ') + col("  100,00", 9) +
                  " " + col("    5,00", 9) + " " + col("   60,00", 9) + " ostalo";
  return l;
}

TEST(UsDatoteka, LayoutTwoRows) {
  std::vector<std::string> lines = {
      "POSLODAVAC                          OIB         UGOVOR",
      line2("Škola Čakovec", "12345678903", "31.12.24", " 1.500,00", "  1200,00"),
      line2("Bez OIB-a", "abcdefghijk", "01.01.24", "1", "1"),
      line2("Loš datum", "00000000019", "30.02.24", "1", "1"),
      "",
  };
  auto rows = invoices::redovi_usluga(lines, 2);
  // The heading, the line with letters for an OIB and the empty line give no row.
  ASSERT_EQ(rows.size(), 2u);
  const auto& r = rows[0].red;
  // This layout leaves the padding of its columns in the name and the contract number, so both are
  // trimmed for the comparison.
  EXPECT_EQ(platform::trimmed(r.komitent), "Škola Čakovec");
  EXPECT_EQ(r.oib, "12345678903");
  EXPECT_EQ(platform::trimmed(r.brojugo), "UG-77");
  EXPECT_EQ(r.datumkir, day(2024, 12, 31));
  EXPECT_TRUE(r.datumugo.empty());
  EXPECT_EQ(r.bruto, d("1"));  // the thousands point ends " 1.500,00"
  EXPECT_EQ(r.neto, d("1200"));
  EXPECT_EQ(r.dopizmio, d("100"));
  EXPECT_EQ(r.dopnaozlj, d("5"));
  EXPECT_EQ(r.provizija, d("60"));
  EXPECT_TRUE(r.sifracov.empty());
  EXPECT_TRUE(r.napomena.empty());
  EXPECT_TRUE(rows[0].komitent.trazi);
  EXPECT_EQ(rows[1].red.oib, "00000000019");
  // 30.02.24 is no date, but the row stays, with its date empty.
  EXPECT_TRUE(rows[1].red.datumkir.empty());
}

TEST(UsDatoteka, InvoicingFileRecords) {
  const auto& cp = platform::codepage::cp1250();
  // The records cover a line before any invoice, an invoice with its line, a record of an unknown
  // kind, and an invoice without a number followed by a line without a key.
  const std::string file = *cp.from_utf8(
      "\r\nF;prije;kom;1,000;1,00000;;L0;1;0;1,00000;1,00;"
      "\r\nS;12;2024;3;5;2024;3;20;-;-;AB12345678;-;12-1;    125,00;0.00;0.00;    100,00;0.00;"
      "ug;-;77;77 Kupac 77d.o.o.;12345678903;01.03.2024;31.03.2024;Ilica 1;Zagreb;01;091;"
      "k@k.hr;Iva;napomena računa;bilješka kupca;"
      "\r\nF;usluga;sat;2,000;62,50000;AB12345678;L1;1000;25;50,00000;125,00;"
      "\r\nX;nešto;"
      "\r\nS;;2024;3;5;0;0;0;-;-;CD;-;;"
      "\r\nF;bez računa;kom;1,000;;;L2;1;0;;;");
  auto f = invoices::citaj_fakturiranje(linije_datoteke(file));
  // Only the invoice record with a number becomes a row.
  ASSERT_EQ(f.redovi.size(), 1u);
  const auto& r = f.redovi[0].red;
  EXPECT_EQ(r.brojugo, "12");
  EXPECT_EQ(r.datumkir, day(2024, 3, 5));
  EXPECT_EQ(r.datumugo, day(2024, 3, 20));
  // Invoices share the row type of the contracts: ime holds the invoice's key and prezime its full
  // number.
  EXPECT_EQ(r.ime, "AB12345678");
  EXPECT_EQ(r.prezime, "12-1");
  EXPECT_EQ(r.bruto, d("125"));
  EXPECT_EQ(r.neto, d("100"));
  EXPECT_EQ(r.napomena, "napomena računa");
  // Every occurrence of the code is taken out of the name.
  EXPECT_EQ(r.komitent, "Kupac d.o.o.");
  // These two stay text as the file has them, unlike the dates above.
  EXPECT_EQ(r.radiod, "01.03.2024");
  EXPECT_EQ(r.radido, "31.03.2024");
  const auto& k = f.redovi[0].komitent;
  EXPECT_TRUE(k.trazi);
  EXPECT_EQ(k.sifra, "77");
  EXPECT_EQ(k.oib, "12345678903");
  EXPECT_EQ(k.napomena, "bilješka kupca");
  EXPECT_EQ(k.kontakt, "Iva");

  // Lines are kept even where their invoice gives no row.
  ASSERT_EQ(f.stavke.size(), 3u);
  // This line has no key of its own and no invoice record above it, so the key stays empty.
  EXPECT_EQ(f.stavke[0].codekir, "");
  EXPECT_EQ(f.stavke[1].codekir, "AB12345678");
  EXPECT_EQ(f.stavke[1].naziv, "usluga");
  // The figures fit together: 2 × 62.5 = 125 to pay, and 62.5 without 25 percent tax is 50.
  EXPECT_EQ(f.stavke[1].kol, d("2"));
  EXPECT_EQ(f.stavke[1].cijena, d("62.5"));
  EXPECT_EQ(f.stavke[1].cijenabp, d("50"));
  EXPECT_EQ(f.stavke[1].codefak, "L1");
  EXPECT_EQ(f.stavke[1].rb, d("1000"));
  EXPECT_EQ(f.stavke[1].porez, d("25"));
  EXPECT_EQ(f.stavke[1].zanaplatu, d("125"));
  // A line under an invoice record without a number is that invoice's,
  // never the one before it.
  EXPECT_EQ(f.stavke[2].codekir, "CD");
}

}  // namespace
