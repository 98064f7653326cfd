// Invoices per pupil charge, over pupils' data sets written by Debian's
// python3-dbf as the pupils' program writes them (with and without its
// optional fields, with deleted records), held open by another process
// while the transfer writes; what we write into our tables and theirs is
// read back with python3-dbf.
#include "invoices/pupils/novikirsuc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "invoices/pupils/suc.h"
#include "support/run.h"
#include "support/suc_tables.h"
#include "support/table_bytes.h"
#include "support/xbase.h"
#include "zapisi_read.h"

namespace {

using testing_support::dump_suc;
using testing_support::make_suc;

using invoices_testing::read_back;
using testing_support::run;

// The run R1 of September 2021 for service T1, and the pupils.
const char* const base = R"(
  "racun": [{"codedok": "R0", "brojrac": 6, "datrac": "2021-08-31", "sifratec": "T1",
             "mjesec": 8, "godina": 2021, "prehiceno": false},
            {"codedok": "R1", "brojrac": 7, "datrac": "2021-09-30", "rokrac": "2021-10-15",
             "sifratec": "T1", "mjesec": 9, "godina": 2021, "napomena": "rujan",
             "prehiceno": false}],
  "tecaj": [{"sifratec": "T1", "imetec": "Prehrana", "racun1": "16711", "racun9": "96711",
             "racun": "66151", "soje": "1", "pozicija": "P1"},
            {"sifratec": "T2", "imetec": "Boravak", "racun1": "16712", "racun9": "96712",
             "racun": "66152", "soje": "2", "pozicija": "P2"}],
  "ljudi": [{"sifracov": "U1", "ime": "Ana", "prezime": "Horvat", "razred": "3.a",
             "adresa": "Ilica 1", "zip": "10000", "posta": "Zagreb", "oib": "11111111111",
             "roditelj": "Ivan Horvat", "napomena": "alergija"},
            {"sifracov": "U1", "ime": "Stari", "prezime": "Zapis", "_deleted": true},
            {"sifracov": "U2", "ime": "Ivo", "prezime": "Kos", "razred": "2.b",
             "oib": "22222222222", "platitelj": "Marija Kos", "oibrod": "33333333333",
             "pl_email": "marija@kos.hr", "skom": "K2"}],
  "subv": [{"ssub": "S1", "imesub": "Grad Zagreb"}],
  "ugo": [{"sifracov": "U1", "sifratec": "T1", "imeugo": "12/2021"}]
)";

// Each fixture holds two sets of tables: our books in b, and the pupils' tables in the folder suc
// under b's data folder. A test states just its charges; the runs, services, pupils, subsidies and
// contracts come from base. open() hands the pupils' tables to transfer(), and the tests then read
// both sets back from disk.
struct fixture {
  invoices_testing::knjige b;
  std::string dir;
  // obracun is a JSON array of charges. With optional false the key ljudi_optional is added, so
  // that the pupils' table is written without its optional fields.
  explicit fixture(const std::string& obracun, bool optional = true) {
    dir = b.data() + "/suc";
    // base is a bare list of members with no braces and no trailing comma, so the braces and the
    // comma before "obracun" are added here. dir is set in the body because it is derived from b.
    make_suc(dir, std::string("{") + base + ", \"obracun\": " + obracun +
                  (optional ? "" : ", \"ljudi_optional\": false") + "}");
    // The folder has to be in the settings before open(), which passes otvori_suc the workspace
    // but no path.
    b.ws().settings.korputsuc = dir;
    b.ws().settings.korvrstakir = 1;
  }
  // The result wraps an optional, hence the two checks and the double dereference; the tables
  // object is moved out to the caller.
  invoices::suc open() {
    auto s =
        invoices::otvori_suc(b.ws(), 1,
                             {invoices::suc_subv, invoices::suc_ugo, invoices::suc_ljudi,
                              invoices::suc_racun, invoices::suc_obracun, invoices::suc_tecaj});
    EXPECT_TRUE(s.ok() && s->has_value());
    return std::move(**s);
  }
  // Opens the pupils' tables anew for each call and transfers run R1 whatever the charges say, so
  // charges given to R0 must come through untouched. The tables object ends with the call, before
  // a test reads anything back.
  platform::result<invoices::ishod_novikirsuc> transfer(const invoices::opcije_novikirsuc& o) {
    auto s = open();
    return invoices::novikirsuc(b.ws(), s, "R1", o);
  }
};

// The order here is the order of the tab-separated values in every expected invoice below, so a
// field added or moved changes all those strings. The invoice's codekir is left out, as it is made
// during the transfer and can't be written down beforehand; the test of the marks checks it.
const std::vector<std::string> kir_fields = {
    "brojkir", "brojifa", "skom",      "komitent", "svotaifa", "svrha2",  "codesuc", "sifracov",
    "razred",  "ugovor",  "napomena1", "napomena", "racund1",  "racunp1", "prihod1", "datumkir"};

// Partner codes: U2 has its own, K2, while U1 has none and gets the prefix and its code, 9U1. The
// line's name comes from the service of the run, its accounts from the service of the charge: a
// charge for T2 in run R1 still reads "7 Prehrana rujan" but is booked on 16712. Where the pupils'
// table has a note field, that field counts even when empty, so U2's charge note "obrok" is
// dropped; the charge's note is used when the field doesn't exist.
TEST(novikirsuc, charges_give_invoices_lines_and_partners) {
  // The price is the charge less its subsidy, divided by the days and rounded to two decimals,
  // with 0 days counted as 1. For 100 with a subsidy of 20 over 3 days, 80 / 3 gives 26.67, yet
  // the line's amount stays 80.00 and is not recomputed as 80.01. The subsidy becomes a second
  // line, so the invoice still totals 100.00. A zero charge that is skipped leaves no invoice but
  // does leave its partner, as the 9U1 row shows.
  struct row {
    const char* name;
    std::string obracun;
    invoices::opcije_novikirsuc o;
    bool optional;
    std::vector<std::string> invoices;  // kir_fields, tab-separated
    std::vector<std::string> lines;     // rb, naziv, kol, cijena, zanaplatu
    std::vector<std::string> partners;  // skom, komitent, oib, platitelj, pl_oib, mail
  } rows[] = {
      {"a pupil without payer: the pupil, class in the name, the prefix makes the code",
       R"([{"codedok": "R1", "sifracov": "U1", "sifratec": "T1", "iznosmje": 90, "dana": 3,
            "brpr": "A-17", "napomena": "obrok"}])",
       {},
       true,
       {"-\t1\tA-17\t9U1\tAna Horvat (3.a)\t90.00\t\tR1\tU1\t3.a\tfakturirano prema ugovoru "
        "broj 12/2021\t7 Prehrana rujan\talergija\t16711\t96711\t66151\t2021-09-30"},
       {"-\t1\t7 Prehrana rujan\t3.000\t30.00000\t90.00"},
       {"-\t9U1\tAna Horvat (3.a)\t11111111111\t\t\t"}},
      {"a payer with option 1: the payer is the partner, the pupil in the purpose",
       R"([{"codedok": "R1", "sifracov": "U2", "sifratec": "T1", "iznosmje": 50, "dana": 0,
            "napomena": "obrok"}])",
       {.brojifa_je_brpr = false},
       true,
       {"-\t1\t1-0921\tK2\tMarija Kos\t50.00\t Ivo Kos (2.b)\tR1\tU2\t2.b\t\t7 Prehrana "
        "rujan\t\t16711\t96711\t66151\t2021-09-30"},
       {"-\t1\t7 Prehrana rujan\t1.000\t50.00000\t50.00"},
       {"-\tK2\tMarija Kos\t33333333333\t\t\tmarija@kos.hr"}},
      {"a payer with option 2: the pupil is the partner, the payer in its fields",
       R"([{"codedok": "R1", "sifracov": "U2", "sifratec": "T1", "iznosmje": 50, "dana": 1}])",
       {.kompldi = 2},
       true,
       {"-\t1\t\tK2\tIvo Kos\t50.00\t Ivo Kos (2.b)\tR1\tU2\t2.b\t\t7 Prehrana "
        "rujan\t\t16711\t96711\t66151\t2021-09-30"},
       {"-\t1\t7 Prehrana rujan\t1.000\t50.00000\t50.00"},
       {"-\tK2\tIvo Kos\t22222222222\tMarija Kos\t33333333333\tmarija@kos.hr"}},
      {"a zero charge with the tick on is invoiced, numbered 1",
       R"([{"codedok": "R1", "sifracov": "U1", "sifratec": "T1", "iznosmje": 0, "dana": 1}])",
       {},
       true,
       {"-\t1\t\t9U1\tAna Horvat (3.a)\t0.00\t\tR1\tU1\t3.a\tfakturirano prema ugovoru broj "
        "12/2021\t7 Prehrana rujan\talergija\t16711\t96711\t66151\t2021-09-30"},
       {"-\t1\t7 Prehrana rujan\t1.000\t0.00000\t0.00"},
       {"-\t9U1\tAna Horvat (3.a)\t11111111111\t\t\t"}},
      {"a zero charge with the tick off gives no invoice, the next charge is number 1",
       R"([{"codedok": "R1", "sifracov": "U1", "sifratec": "T1", "iznosmje": 0, "dana": 1},
           {"codedok": "R1", "sifracov": "U2", "sifratec": "T2", "iznosmje": 10, "dana": 2,
            "brpr": "B-1"}])",
       {.prebaci_nulte = false},
       true,
       {"-\t1\tB-1\tK2\tMarija Kos\t10.00\t Ivo Kos (2.b)\tR1\tU2\t2.b\t\t7 Prehrana "
        "rujan\t\t16712\t96712\t66152\t2021-09-30"},
       {"-\t1\t7 Prehrana rujan\t2.000\t5.00000\t10.00"},
       {"-\t9U1\tAna Horvat (3.a)\t11111111111\t\t\t",
        "-\tK2\tMarija Kos\t33333333333\t\t\tmarija@kos.hr"}},
      {"a subsidy of a kind gets its name, one without a kind \"subvencija\"",
       R"([{"codedok": "R1", "sifracov": "U1", "sifratec": "T1", "iznosmje": 100, "dana": 4,
            "ssub": "S1", "iznossub": 40, "brpr": "1"},
           {"codedok": "R1", "sifracov": "U1", "sifratec": "T1", "iznosmje": 100, "dana": 3,
            "iznossub": 20, "brpr": "2"}])",
       {},
       true,
       {"-\t1\t1\t9U1\tAna Horvat (3.a)\t100.00\t\tR1\tU1\t3.a\tfakturirano prema ugovoru "
        "broj 12/2021\t7 Prehrana rujan\talergija\t16711\t96711\t66151\t2021-09-30",
        "-\t2\t2\t9U1\tAna Horvat (3.a)\t100.00\t\tR1\tU1\t3.a\tfakturirano prema ugovoru "
        "broj 12/2021\t7 Prehrana rujan\talergija\t16711\t96711\t66151\t2021-09-30"},
       {"-\t1\t7 Prehrana rujan\t4.000\t15.00000\t60.00",
        "-\t2\tGrad Zagreb\t1.000\t40.00000\t40.00",
        "-\t1\t7 Prehrana rujan\t3.000\t26.67000\t80.00",
        "-\t2\tsubvencija\t1.000\t20.00000\t20.00"},
       {"-\t9U1\tAna Horvat (3.a)\t11111111111\t\t\t"}},
      {"without the pupils' optional fields: the charge's note and service",
       R"([{"codedok": "R1", "sifracov": "U1", "sifratec": "T2", "iznosmje": 8, "dana": 1,
            "napomena": "obrok", "brpr": "x"},
           {"codedok": "R1", "sifracov": "U1", "sifratec": "T2", "iznosmje": 9, "dana": 1,
            "_deleted": true}])",
       {},
       false,
       {"-\t1\tx\t9U1\tAna Horvat (3.a)\t8.00\t\tR1\tU1\t3.a\t\t7 Prehrana "
        "rujan\tobrok\t16712\t96712\t66152\t2021-09-30"},
       {"-\t1\t7 Prehrana rujan\t1.000\t8.00000\t8.00"},
       {"-\t9U1\tAna Horvat (3.a)\t11111111111\t\t\t"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // A fresh fixture per case means empty books, so invoice numbers start at 1 each time.
    fixture f(r.obracun, r.optional);
    auto out = f.transfer(r.o);
    ASSERT_TRUE(out.ok()) << out.error().describe();
    // Whole tables are compared, so a surplus row fails as surely as a missing or wrong one.
    EXPECT_EQ(read_back(f.b.data(), "kir", kir_fields), r.invoices);
    EXPECT_EQ(read_back(f.b.data(), "fakture", {"rb", "naziv", "kol", "cijena", "zanaplatu"}),
              r.lines);
    EXPECT_EQ(
        read_back(f.b.data(), "kom", {"skom", "komitent", "oib", "platitelj", "pl_oib", "mail"}),
        r.partners);
  }
}

// Three charges cover the three outcomes: one of another run that must keep its old code, one of
// R1 whose old code is replaced, and a zero one of R1 that is marked although it gets no invoice.
// That is why two charges but one invoice are counted.
TEST(novikirsuc, the_marks_go_into_the_pupils_tables_while_their_program_holds_them) {
  REQUIRE_XBASE();
  fixture f(R"([{"codedok": "R0", "sifracov": "U1", "sifratec": "T1", "iznosmje": 5, "dana": 1,
                 "codekir": "STARI"},
                {"codedok": "R1", "sifracov": "U1", "sifratec": "T1", "iznosmje": 90, "dana": 1,
                 "codekir": "STARI"},
                {"codedok": "R1", "sifracov": "U2", "sifratec": "T1", "iznosmje": 0, "dana": 1}])");
  // Taken before the transfer, these dumps are the baseline from which the expected lines are
  // built.
  const std::vector<std::string> obracun = dump_suc(f.dir, "obracun");
  const std::vector<std::string> ljudi = dump_suc(f.dir, "ljudi");
  {
    // The pupils' program has both tables open and edits run R0's charge.
    testing_support::xbase_running other({"hold", f.dir + "/obracun.dbf", "1", "3"});
    // Waiting for this word makes sure the other process holds the tables before the transfer
    // starts; without it the transfer could finish first and the test would prove nothing about
    // sharing.
    ASSERT_EQ(other.first_line(), "held");
    auto out = f.transfer({.prebaci_nulte = false});
    ASSERT_TRUE(out.ok()) << out.error().describe();
    EXPECT_EQ(out->obracuna, 2u);
    EXPECT_EQ(out->racuna, 1u);
  }
  const auto codes = read_back(f.b.data(), "kir", {"codekir"});
  ASSERT_EQ(codes.size(), 1u);
  // A row read back starts with "-" and a tab, two characters that are cut off to leave the bare
  // code.
  const std::string code = codes[0].substr(2);
  EXPECT_EQ(code.size(), 8u);
  // Both charges of R1 carry a new code, the invoiced one its invoice's;
  // R0's charge and every other field stay.
  auto after = dump_suc(f.dir, "obracun");
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], obracun[0]);
  // Everything after "codekir=" is replaced, which works because that field stands last in a
  // dumped line.
  auto with_code = [](std::string line, const std::string& c) {
    const size_t at = line.find("codekir=");
    return line.substr(0, at) + "codekir=" + c;
  };
  EXPECT_EQ(after[1], with_code(obracun[1], code));
  // No invoice carries this code, so it is taken from the charge itself, 8 being the length of
  // "codekir=". The checks that follow ask that it is a full code, differs from the invoice's, and
  // is the line's only change.
  const std::string zero = after[2].substr(after[2].find("codekir=") + 8);
  EXPECT_EQ(zero.size(), 8u);
  EXPECT_NE(zero, code);
  EXPECT_EQ(after[2], with_code(obracun[2], zero));
  // The pupil without a partner code gets the one made for it; the other
  // pupils and the deleted record stay as they were.
  auto pupils = dump_suc(f.dir, "ljudi");
  ASSERT_EQ(pupils.size(), 3u);
  // The field is empty in the old line, so the new code is inserted right after "skom=", five
  // characters on, and the rest of the line must follow unchanged.
  const size_t at = ljudi[0].find("skom=");
  EXPECT_EQ(pupils[0], ljudi[0].substr(0, at) + "skom=9U1" + ljudi[0].substr(at + 5));
  EXPECT_EQ(pupils[1], ljudi[1]);
  EXPECT_EQ(pupils[2], ljudi[2]);
}

// The pupil that fails comes second on purpose. U2 already has the code K2 and would pass, so a
// transfer that wrote charge by charge would leave U2's invoice and partner behind.
TEST(novikirsuc, a_partner_code_too_long_stops_the_run_before_anything_is_written) {
  fixture f(R"([{"codedok": "R1", "sifracov": "U2", "sifratec": "T1", "iznosmje": 5, "dana": 1},
                {"codedok": "R1", "sifracov": "U1", "sifratec": "T1", "iznosmje": 5, "dana": 1}])");
  // Nine characters of prefix and "U1" make a code of eleven, where the other tests' 9U1 has
  // three.
  f.b.ws().settings.korsuckomprefiks = "123456789";
  const auto before = dump_suc(f.dir, "obracun");
  auto out = f.transfer({});
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().kind(), platform::error_kind::invalid_input);
  // The message has to name the pupil by code and name, so that the user can find the record.
  EXPECT_NE(out.error().message().find("U1 (Ana Horvat)"), std::string::npos)
      << out.error().message();
  EXPECT_TRUE(read_back(f.b.data(), "kir", {"codekir"}).empty());
  EXPECT_TRUE(read_back(f.b.data(), "kom", {"skom"}).empty());
  EXPECT_EQ(dump_suc(f.dir, "obracun"), before);
}

// Month and year take two digits each, the number none extra: 3, 12 and 2005 give "3-1205", where
// the 05 shows that the year keeps its leading zero.
TEST(novikirsuc, the_printed_number_of_a_run_ends_with_its_month_and_year) {
  EXPECT_EQ(invoices::brojifa_iz_broja(15, 9, 2021), "15-0921");
  EXPECT_EQ(invoices::brojifa_iz_broja(3, 12, 2005), "3-1205");
}

}  // namespace

namespace {

// The tables are first written correctly and then altered as raw bytes, which puts values into
// them that a proper writer would not store. Both wrong values sit in the second record of their
// table, after a good one, so the transfer has to read everything it needs before its first write.
TEST(novikirsuc, a_field_the_pupils_program_wrote_wrongly_stops_the_run_before_anything_is_written) {
  struct row {
    const char* name;
    const char* table;  // the file under the pupils' folder
    // This text must occur exactly once in the file, and its replacement must have the same
    // length. The due date 2021-10-15 is stored as the eight digits 20211015.
    const char* from;
    const char* to;
    const char* said;
  } rows[] = {
      {"a charge with a letter", "obracun", "123.45", "12X.45", "Polje iznosmje (zapis 2)"},
      {"a due date of month 13", "racun", "20211015", "20211315", "Polje rokrac (zapis 2)"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    fixture f(R"([{"codedok": "R1", "sifracov": "U2", "sifratec": "T1", "iznosmje": 5, "dana": 1},
                  {"codedok": "R1", "sifracov": "U1", "sifratec": "T1", "iznosmje": 123.45,
                   "dana": 1}])");
    // The folder is listed and names are compared in lower case, so the test doesn't depend on the
    // case in which the table files were created.
    auto entries = platform::default_env().list(f.dir);
    ASSERT_TRUE(entries.ok());
    std::string path;
    for (const auto& e : *entries)
      if (platform::ascii_lower(e.name) == std::string(c.table) + ".dbf")
        path = f.dir + "/" + e.name;
    ASSERT_FALSE(path.empty());
    auto bytes = platform::default_env().read_file(path);
    ASSERT_TRUE(bytes.ok());
    const size_t at = bytes->find(c.from);
    ASSERT_NE(at, std::string::npos);
    // A second match would make it unclear which field was altered, so the test stops instead.
    ASSERT_EQ(bytes->find(c.from, at + 1), std::string::npos);
    // With equal lengths no byte after the field moves, and the table stays well formed apart from
    // this one value.
    bytes->replace(at, std::string(c.from).size(), c.to);
    ASSERT_TRUE(platform::default_env().write_file_atomic(path, *bytes).ok());
    // Taken after the alteration, so the wrong value belongs to the baseline and any later
    // difference comes from the transfer.
    const auto before = testing_support::table_bytes({f.b.data(), f.b.program()});
    auto out = f.transfer({});
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error().kind(), platform::error_kind::invalid_input);
    const std::string m = out.error().message();
    // rfind from position 0 can match only at the start, so this asks that the message begins with
    // these words.
    EXPECT_EQ(m.rfind("Obračun R1 nije ispravno zapisan: ", 0), 0u) << m;
    EXPECT_NE(m.find(c.said), std::string::npos) << m;
    EXPECT_NE(m.find("Ništa nije prebačeno."), std::string::npos) << m;
    // Comparing inside EXPECT_TRUE keeps a failure from printing the tables' raw bytes.
    EXPECT_TRUE(testing_support::table_bytes({f.b.data(), f.b.program()}) == before);
  }
}

}  // namespace
