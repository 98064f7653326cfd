// Removing a bill run's invoices and the balances by class, over a pupils'
// data set written by Debian's python3-dbf; the cleared links read back
// with it, the balances page read by headless Chromium.
#include "invoices/pupils/brisikirsuc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "invoices/pupils/novikirsuc.h"
#include "invoices/pupils/salda_razredi.h"
#include "invoices/pupils/suc.h"
#include "ledger/povratak.h"
#include "support/chromium.h"
#include "support/run.h"
#include "support/suc_tables.h"
#include "support/xbase.h"
#include "zapisi_read.h"

namespace {

using testing_support::dump_suc;

using invoices_testing::read_back;
using testing_support::run;

// A set of books plus a pupils' data set with one run, R1, that charges Ana 90 and Ivo 40. Ana's
// surname is markup so that the balances page can be tested for escaping.
struct fixture {
  invoices_testing::knjige b;
  std::string dir;
  fixture() {
    dir = b.data() + "/suc";
    auto r = run({testing_support::debian_python(), testing_support::suc_script(), "make", dir, R"({
      "racun": [{"codedok": "R1", "brojrac": 7, "datrac": "2021-09-30", "sifratec": "T1",
                 "mjesec": 9, "godina": 2021, "codekir": "X"}],
      "tecaj": [{"sifratec": "T1", "imetec": "Prehrana", "racun1": "16711", "racun9": "96711"}],
      "ljudi": [{"sifracov": "U1", "ime": "Ana", "prezime": "<b>&", "razred": "3.b"},
                {"sifracov": "U2", "ime": "Ivo", "prezime": "Kos", "razred": "2.b"}],
      "obracun": [{"codedok": "R1", "sifracov": "U1", "sifratec": "T1", "iznosmje": 90, "dana": 1},
                  {"codedok": "R1", "sifracov": "U2", "sifratec": "T1", "iznosmje": 40,
                   "dana": 1}]
    })"});
    EXPECT_EQ(r.code, 0) << r.out;
    // Data set 1, as passed to otvori_suc and salda_razredi, is the one at this path; the invoices
    // go to book 1.
    b.ws().settings.korputsuc = dir;
    b.ws().settings.korvrstakir = 1;
  }
  // The result holds an optional, hence the two dereferences. A data set that cannot be opened may
  // show as an error or as an empty optional, and both fail the check.
  invoices::suc open() {
    auto s =
        invoices::otvori_suc(b.ws(), 1,
                             {invoices::suc_subv, invoices::suc_ugo, invoices::suc_ljudi,
                              invoices::suc_racun, invoices::suc_obracun, invoices::suc_tecaj});
    EXPECT_TRUE(s.ok() && s->has_value());
    return std::move(**s);
  }
  // The codes of the invoices in record order.
  std::vector<std::string> codes() {
    std::vector<std::string> out;
    // A read-back row starts with its deletion mark and a tab ("-" live, "*" deleted); dropping
    // two characters leaves the code.
    for (const auto& l : read_back(b.data(), "kir", {"codekir"})) out.push_back(l.substr(2));
    return out;
  }
  // Adds a posting, then reads it back by its record number to set the invoice code and the note,
  // which the helper call does not set here.
  uint32_t posting(const std::string& codekir, const char* racun, const char* d, const char* p,
                   const std::string& napomena) {
    uint32_t n = b.posting({.racun = racun, .duguje = d, .potrazuje = p});
    auto t = b.ws().tables.promet().table();
    auto r = t->read(n);
    EXPECT_TRUE(r->set_text("codekir", codekir).ok());
    EXPECT_TRUE(r->set_text("napomena", napomena).ok());
    EXPECT_TRUE(b.ws().tables.promet().write(*r).ok());
    return n;
  }
};

TEST(brisikirsuc, a_runs_invoices_go_with_their_own_postings_which_stay_restorable) {
  fixture f;
  {
    // The inner scope closes the data set before the test goes on and opens it again.
    auto s = f.open();
    ASSERT_TRUE(invoices::novikirsuc(f.b.ws(), s, "R1", {}).ok());
  }
  const auto c = f.codes();
  ASSERT_EQ(c.size(), 2u);
  // A note of 240 characters has no room for the mark: the star takes the first place and the last
  // x falls off, leaving 239.
  const std::string full(240, 'x');
  f.posting(c[0], "16711", "90.00", "0", "ira 1");    // the debit: deleted
  f.posting(c[0], "96711", "0", "90.00", "ira 1");    // the credit on class 9: deleted
  f.posting(c[0], "66151", "0", "90.00", full);       // another account: marked
  f.posting(c[0], "16711", "0", "50.00", "uplata");   // a payment: marked
  f.posting("DRUGI", "16711", "5.00", "0", "drugi");  // another invoice's: untouched
  // value_or(0) turns an error into a count that cannot equal 2; where 0 is expected, the next
  // test uses 9 for the same purpose.
  ASSERT_EQ(invoices::racuni_za_brisanje(f.b.ws(), "R1").value_or(0), 2u);

  auto s = f.open();
  auto out = invoices::brisikirsuc(f.b.ws(), s, "R1");
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_EQ(out->racuna, 2u);
  // The marked postings include the deleted ones: all four of the first invoice get the star, and
  // two of them are deleted as well.
  EXPECT_EQ(out->oznacenih, 4u);
  EXPECT_EQ(out->obrisanih, 2u);
  EXPECT_TRUE(out->veze);
  EXPECT_EQ(read_back(f.b.data(), "kir", {"codesuc"}),
            (std::vector<std::string>{"*\tR1", "*\tR1"}));
  // The stodel stamp appears only on deleted postings. Those merely marked stay live, and the
  // posting of the other invoice keeps its note unchanged.
  EXPECT_EQ(read_back(f.b.data(), "promet", {"racun", "napomena", "stodel"}),
            (std::vector<std::string>{"*\t16711\t*ira 1\tKIR.BRIŠIKIRSUC",
                                      "*\t96711\t*ira 1\tKIR.BRIŠIKIRSUC",
                                      "-\t66151\t*" + std::string(239, 'x') + "\t",
                                      "-\t16711\t*uplata\t", "-\t16711\tdrugi\t"}));
  // The voucher's restore lists the two deleted postings.
  auto deleted = ledger::pobrisane_stavke(f.b.ws(), "DOK1");
  ASSERT_TRUE(deleted.ok());
  EXPECT_EQ(deleted->size(), 2u);
  // The run and its charges can be taken over again.
  for (const char* table : {"racun", "obracun"})
    for (const auto& l : dump_suc(f.dir, table)) {
      // Skips the 8 characters of "codekir="; what follows must be the end of the row or the next
      // separator, so the link is empty.
      const size_t at = l.find("codekir=") + 8;
      EXPECT_TRUE(at == l.size() || l[at] == '|') << l;
    }
}

TEST(brisikirsuc, a_run_whose_invoices_are_in_another_book_keeps_its_links) {
  fixture f;
  {
    auto s = f.open();
    ASSERT_TRUE(invoices::novikirsuc(f.b.ws(), s, "R1", {}).ok());
  }
  // Taken after the invoices are made, so the charges already carry their links and a wrong
  // clearing would show.
  const auto before = dump_suc(f.dir, "obracun");
  // The invoices of R1 lie in book 1, so a removal for book 2 finds none. It succeeds with zero
  // invoices and must leave the links alone, since the invoices still exist.
  f.b.ws().settings.korvrstakir = 2;
  auto s = f.open();
  EXPECT_EQ(invoices::racuni_za_brisanje(f.b.ws(), "R1").value_or(9), 0u);
  auto out = invoices::brisikirsuc(f.b.ws(), s, "R1");
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out->racuna, 0u);
  EXPECT_FALSE(out->veze);
  EXPECT_EQ(dump_suc(f.dir, "obracun"), before);
  EXPECT_EQ(read_back(f.b.data(), "kir", {"codesuc"}),
            (std::vector<std::string>{"-\tR1", "-\tR1"}));
}

TEST(salda_razredi, one_table_per_class_with_its_totals) {
  fixture f;
  {
    auto s = f.open();
    ASSERT_TRUE(invoices::novikirsuc(f.b.ws(), s, "R1", {}).ok());
  }
  // Ana has changed class since: 3.a in the pupils' data set now.
  auto made = run({testing_support::debian_python(), testing_support::suc_script(), "make", f.b.data() + "/suc_novi", R"({
      "racun": [{"codedok": "R1"}],
      "ljudi": [{"sifracov": "U1", "ime": "Ana", "prezime": "<b>&", "razred": "3.a"},
                {"sifracov": "U2", "ime": "Ivo", "prezime": "Kos", "razred": "2.b"}]})"});
  ASSERT_EQ(made.code, 0) << made.out;
  // The invoices were made while Ana was in 3.b; pointing the settings at the second data set
  // makes the page see her new class.
  f.b.ws().settings.korputsuc = f.b.data() + "/suc_novi";
  f.b.ws().settings.korsaldokir = 2;
  auto page = invoices::salda_razredi(f.b.ws(), 1);
  ASSERT_TRUE(page.ok()) << page.error().describe();
  // Making the page also writes the current class back to the invoices.
  EXPECT_EQ(read_back(f.b.data(), "kir", {"razred"}),
            (std::vector<std::string>{"-\t3.a", "-\t2.b"}));
  auto dom = testing_support::chromium_dom(*page);
  ASSERT_TRUE(dom.loaded);
  const std::string& t = dom.dom;
  size_t tables = 0;
  for (size_t at = t.find("<table"); at != std::string::npos; at = t.find("<table", at + 1))
    ++tables;
  EXPECT_EQ(tables, 2u) << t;
  EXPECT_NE(t.find("salda 2.b"), std::string::npos) << t;
  // The classes come in order, although Ana's invoice in 3.a is recorded first.
  EXPECT_LT(t.find("salda 2.b"), t.find("salda 3.a"));
  // The name is text, not markup.
  EXPECT_NE(t.find("Ana &lt;b&gt;&amp;"), std::string::npos) << t;
  // An unescaped surname would have become a real bold element, which the browser writes out as
  // "<b>&amp;".
  EXPECT_EQ(t.find("<b>&amp;"), std::string::npos) << t;
  EXPECT_NE(t.find("90,00"), std::string::npos) << t;
  EXPECT_NE(t.find("40,00"), std::string::npos) << t;
}

TEST(salda_razredi, without_a_class_or_a_pupil_file_nothing_is_written) {
  fixture f;
  // No invoices have been made yet, so there is no class to list.
  auto none = invoices::salda_razredi(f.b.ws(), 1);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().message(), invoices::nema_razreda);
  // With an empty path for data set 2 the answer is not_found, a different error from having no
  // classes.
  f.b.ws().settings.korputsuc2 = "";
  auto missing = invoices::salda_razredi(f.b.ws(), 2);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind(), platform::error_kind::not_found);
}

}  // namespace
