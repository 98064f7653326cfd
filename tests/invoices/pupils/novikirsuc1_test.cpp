// Invoices summed per bill run, over a pupils' data set written by Debian's
// python3-dbf; the invoices and the taken-over marks read back with it.
#include "invoices/pupils/novikirsuc1.h"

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

using invoices_testing::read_back;
using testing_support::run;

// Four runs, each for one situation: R9 has charges to sum, R3 is marked as taken over but no
// invoice names it, R5 is named by an invoice, and RX refers to a service that is not in the tecaj
// table.
struct fixture {
  invoices_testing::knjige b;
  std::string dir;
  fixture() {
    dir = b.data() + "/suc2";
    auto r = run({testing_support::debian_python(), testing_support::suc_script(), "make", dir, R"({
      "racun": [{"codedok": "R9", "brojrac": 9, "datrac": "2021-10-31", "rokrac": "2021-11-15",
                 "sifratec": "T1", "prehiceno": false},
                {"codedok": "R3", "brojrac": 3, "datrac": "2021-09-30", "rokrac": "2021-10-15",
                 "sifratec": "T2", "prehiceno": true},
                {"codedok": "R5", "brojrac": 5, "datrac": "2021-09-30", "sifratec": "T1",
                 "prehiceno": true},
                {"codedok": "RX", "brojrac": 1, "datrac": "2021-09-30", "sifratec": "NEMA",
                 "prehiceno": false}],
      "tecaj": [{"sifratec": "T1", "imetec": "Prehrana", "racun1": "16711", "racun9": "96711",
                 "racun": "66151", "soje": "1", "pozicija": "P1"},
                {"sifratec": "T2", "imetec": "Boravak", "racun1": "16712"}],
      "obracun": [{"codedok": "R9", "iznosmje": 10.5}, {"codedok": "R9", "iznosmje": 0},
                  {"codedok": "R9", "iznosmje": 4, "_deleted": true},
                  {"codedok": "R9", "iznosmje": 20}, {"codedok": "R3", "iznosmje": 0},
                  {"codedok": "R5", "iznosmje": 7}]
    })"});
    EXPECT_EQ(r.code, 0) << r.out;
    b.ws().settings.korputsuc2 = dir;
    // New invoices go to book 2 while the older one is in book 1, so their numbering starts at 1.
    b.ws().settings.korvrstakir = 2;
    b.ws().settings.kornatemelju = "ugovora";
    // Run R5 was invoiced per charge before, in another book.
    b.invoice_kir({.knjiga = 1, .broj = 1, .svota = "7.00"}, "STARI");
    auto t = b.ws().tables.kir().table();
    auto rec = t->read(1);
    // This code is what makes R5 count as invoiced, even though the invoice belongs to a different
    // book.
    EXPECT_TRUE(rec->set_text("codesuc", "R5").ok());
    EXPECT_TRUE(b.ws().tables.kir().write(*rec).ok());
  }
  invoices::suc open() {
    auto s = invoices::otvori_suc(b.ws(), 2,
                                  {invoices::suc_ugo, invoices::suc_ljudi, invoices::suc_racun,
                                   invoices::suc_obracun, invoices::suc_tecaj});
    EXPECT_TRUE(s.ok() && s->has_value());
    return std::move(**s);
  }
};

TEST(novikirsuc1, ticked_runs_become_one_invoice_each_numbered_in_order) {
  fixture f;
  auto s = f.open();
  // Besides listing the runs, this call corrects the prehiceno marks in the pupils' data set,
  // which is why the file is read again below.
  auto rows = invoices::obracuni_za_zbrojno(f.b.ws(), s);
  ASSERT_TRUE(rows.ok()) << rows.error().describe();
  // R5 is named by an invoice, RX's service is missing: R3 and R9, R3
  // first; the marks follow the invoices.
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].codedok, "R3");
  EXPECT_EQ((*rows)[1].codedok, "R9");
  EXPECT_EQ((*rows)[1].tekst, "         9 31.10.2021 Prehrana");
  EXPECT_TRUE((*rows)[0].dali && (*rows)[1].dali);
  std::vector<std::string> marks;
  // Keeps the first field of each row and 12 characters from "|prehiceno=": the 11 of that text
  // and the one-letter value.
  for (const auto& l : dump_suc(f.dir, "racun"))
    marks.push_back(l.substr(0, l.find('|')) + l.substr(l.find("|prehiceno="), 12));
  // R3 goes from T to F because no invoice names it; R5 keeps its T.
  EXPECT_EQ(marks, (std::vector<std::string>{"codedok=R9|prehiceno=F", "codedok=R3|prehiceno=F",
                                             "codedok=R5|prehiceno=T", "codedok=RX|prehiceno=F"}));

  auto out = invoices::novikirsuc1(f.b.ws(), s, *rows);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_EQ(out->racuna, 2u);
  // R9 adds up to 10.5 + 0 + 20 = 30.50, without the deleted charge of 4. R3 comes to 0.00 and
  // still gets an invoice. With no predefined partner the service name stands in the komitent
  // column, and accounts missing from T2 stay empty.
  EXPECT_EQ(read_back(f.b.data(), "kir",
                      {"vrstakir", "brojkir", "brojifa", "skom", "komitent", "svotaifa", "iznos1",
                       "racund1", "racunp1", "prihod1", "poz1", "soje", "codesuc", "napomena",
                       "datumifa", "valuta", "natemelju"}),
            (std::vector<std::string>{
                "-\t1\t1\t\t\t\t7.00\t\t\t\t\t\t\tR5\t\t\t\t",
                "-\t2\t1\t1\t\tBoravak\t0.00\t0.00\t16712\t\t\t\t\tR3\t         3 30.09.2021 "
                "Boravak\t2021-09-30\t2021-10-15\tugovora",
                "-\t2\t2\t2\t\tPrehrana\t30.50\t30.50\t16711\t96711\t66151\tP1\t1\tR9\t         9 "
                "31.10.2021 Prehrana\t2021-10-31\t2021-11-15\tugovora"}));
  // The summed invoices get no rows in fakture.
  EXPECT_TRUE(read_back(f.b.data(), "fakture", {"codekir"}).empty());

  // Pressed again, nothing is offered: both runs are named now.
  auto again = invoices::obracuni_za_zbrojno(f.b.ws(), s);
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again->empty());
}

TEST(novikirsuc1, the_predefined_partner_and_unticked_runs) {
  fixture f;
  auto kom = f.b.ws().tables.get("kom");
  auto p = kom->blank();
  ASSERT_TRUE(p.set_text("skom", "500").ok());
  ASSERT_TRUE(p.set_text("komitent", "Grad Zagreb").ok());
  ASSERT_TRUE(kom->append(p).ok());
  // Names the partner by code; the invoice takes both the code and the name "Grad Zagreb" from the
  // partner record added above.
  f.b.ws().settings.korsucskom = "500";
  auto s = f.open();
  auto rows = invoices::obracuni_za_zbrojno(f.b.ws(), s);
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 2u);
  (*rows)[0].dali = false;
  auto out = invoices::novikirsuc1(f.b.ws(), s, *rows);
  ASSERT_TRUE(out.ok());
  // The unticked R3 uses up no number, so R9 becomes invoice 1 of book 2.
  EXPECT_EQ(read_back(f.b.data(), "kir", {"brojkir", "skom", "komitent", "codesuc"}),
            (std::vector<std::string>{"-\t1\t\t\tR5", "-\t1\t500\tGrad Zagreb\tR9"}));
  // Nothing ticked: nothing written.
  for (auto& r : *rows) r.dali = false;
  auto none = invoices::novikirsuc1(f.b.ws(), s, *rows);
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none->racuna, 0u);
}

}  // namespace

namespace {

// One unreadable charge stops the whole batch: R3 is in order and comes first, yet it must not be
// written either.
TEST(novikirsuc1, a_ticked_run_the_pupils_program_wrote_wrongly_writes_no_invoice) {
  fixture f;
  std::string path;
  const auto entries = platform::default_env().list(f.dir);
  ASSERT_TRUE(entries.ok());
  // The name is compared in lower case because the file may be written in capitals, and the path
  // must keep the spelling found on disk.
  for (const auto& e : *entries)
    if (platform::ascii_lower(e.name) == "obracun.dbf") path = f.dir + "/" + e.name;
  ASSERT_FALSE(path.empty());
  auto bytes = platform::default_env().read_file(path);
  ASSERT_TRUE(bytes.ok());
  const size_t at = bytes->find("10.5");
  ASSERT_NE(at, std::string::npos);
  // The text must occur once only, so that the change below hits the intended charge and nothing
  // else.
  ASSERT_EQ(bytes->find("10.5", at + 1), std::string::npos);
  // A letter O replaces the zero. The length stays at 4 characters, so the fixed-width records
  // after it do not shift.
  bytes->replace(at, 4, "1O.5");
  // Done before open(), so the run is read from the damaged file.
  ASSERT_TRUE(platform::default_env().write_file_atomic(path, *bytes).ok());
  auto s = f.open();
  auto rows = invoices::obracuni_za_zbrojno(f.b.ws(), s);
  // Listing the runs still succeeds; the bad amount is reported only when the ticked runs are
  // invoiced.
  ASSERT_TRUE(rows.ok()) << rows.error().describe();
  ASSERT_EQ(rows->size(), 2u);
  // A byte copy of the tables in both directories, to compare after the refusal.
  const auto before = testing_support::table_bytes({f.b.data(), f.b.program()});
  auto out = invoices::novikirsuc1(f.b.ws(), s, *rows);
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().kind(), platform::error_kind::invalid_input);
  // rfind from position 0 returns 0 only if the message starts with this text, which names the
  // run, the field and the record.
  EXPECT_EQ(out.error().message().rfind("Obračun R9 nije ispravno zapisan: Polje iznosmje (zapis 1)",
                                        0),
            0u)
      << out.error().message();
  EXPECT_TRUE(testing_support::table_bytes({f.b.data(), f.b.program()}) == before);
  // Unticked, it stops nothing.
  (*rows)[1].dali = false;
  auto other = invoices::novikirsuc1(f.b.ws(), s, *rows);
  ASSERT_TRUE(other.ok()) << other.error().describe();
  // Only R3 is left ticked, and it is invoiced although the damaged charge of R9 is still in the
  // same table.
  EXPECT_EQ(other->racuna, 1u);
}

}  // namespace
