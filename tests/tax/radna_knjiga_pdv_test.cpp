/*
 * Fills the PDV workbook from a return and reads it back cell by cell, then tries the cases in
 * which no workbook is written. The fixture puts a template and the header settings in place; the
 * tests of the contents set lines of the return, run tax::zbrojevi for the totals and then call
 * tax::pisi_radnu_knjigu. The saved copy comes back through testing_support::read_back as texts by
 * cell address.
 */
#include "tax/radna_knjiga_pdv.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/xlsx.h"
#include "support/lo_reader.h"
#include "tax/zbrojevi.h"

using namespace tax_testing;

namespace {

struct radna_knjiga : knjige {
  radna_knjiga() {
    platform::env& e = platform::default_env();
    // EXPECT rather than ASSERT, because a fatal GoogleTest assertion cannot be used in a
    // constructor.
    EXPECT_TRUE(e.make_dirs(program() + "/obrasci").ok());
    auto st = tax::pisi_predlozak_pdv(e, predlozak());
    EXPECT_TRUE(st.ok()) << st.describe();
    settings::record& s = ws().settings;
    // The outer blanks are expected to be gone in A3, while the quotes, the ampersand and the
    // angle brackets must survive being stored as XML.
    s.korime1 = " Osnovna škola \"Ivan\" & <sinovi> ";
    s.korime2 = "Ulica 1";
    // Without a house number A4 keeps the blanks from both sides of it: "Ulica 1", two blanks,
    // "Zagreb".
    s.korime2b = "";
    s.kormjesto = "Zagreb";
    s.koroib = "12345678903";
    s.korzastime1 = "Zastupnik d.o.o.";
    s.korispostava = "Zagreb-Centar";
    s.korbrojispostave = "3433";
    s.korsastaviola1 = "Ana";
    s.korsastaviola2 = "Horvat";
    s.kordatod = day(2019, 12, 1);
    s.kordatdo = day(2019, 12, 31);
  }
  std::string predlozak() const { return program() + "/obrasci/PDV18.xlsx"; }
};

}  // namespace

TEST(radna_knjiga_pdv, the_copy_holds_the_lines_the_headings_and_the_recalculated_totals) {
  radna_knjiga f;
  // A cell of the template that a zero leaves as it is.
  {
    // The mark goes into the template before the fill, so finding it in O12 of the copy shows that
    // the cell was not overwritten.
    auto wb = platform::xlsx::workbook::open(f.predlozak());
    ASSERT_TRUE(wb.ok());
    ASSERT_TRUE(wb->set_text(1, "O12", "predložak").ok());
    ASSERT_TRUE(wb->save(platform::default_env(), f.predlozak()).ok());
  }
  tax::obrazac_pdv& o = f.zapis;
  o.podatak101 = amount("-10.00");
  o.podatak108 = amount("100.50");
  o.podatak203v = amount("1000");
  o.podatak203p = amount("250");
  o.podatak303v = amount("1600");
  o.podatak303p = amount("400");
  o.podatak315 = amount("0");
  o.podatak831v = amount("5000");
  o.podatak831b = amount("2");
  f.ws().settings.korporkr = amount("0");
  // podatak600 comes out as podatak203p less podatak303p plus korporkr: 250 - 400 + 0 = -150.
  tax::zbrojevi(o, f.ws().settings);
  ASSERT_EQ(o.podatak600, amount("-150"));

  auto path = tax::pisi_radnu_knjigu(f.ws(), f.zapis);
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(*path, f.program() + "/PDV_2019_12.xlsx");
  auto sheets = testing_support::read_back(*path, f.file("lo"));
  ASSERT_EQ(sheets.size(), 1u);
  const auto& c = sheets.begin()->second;
  // An address absent from the map reads as an empty text, so the blank checks below accept a
  // missing cell as well as an empty one.
  auto at = [&](const char* a) {
    auto it = c.find(a);
    return it == c.end() ? std::string() : it->second;
  };
  EXPECT_EQ(at("A3"), "Osnovna škola \"Ivan\" & <sinovi>");
  EXPECT_EQ(at("A4"), "Ulica 1  Zagreb");
  EXPECT_EQ(at("A7"), "12345678903");
  EXPECT_EQ(at("H3"), "Zastupnik d.o.o.");
  EXPECT_EQ(at("M3"), "Zagreb-Centar");
  EXPECT_EQ(at("M4"), "3433");
  EXPECT_EQ(at("M7"), "01.12.2019 - 31.12.2019");
  EXPECT_EQ(at("P74"), "ne");
  EXPECT_EQ(at("B79"), "Ana Horvat");
  EXPECT_EQ(at("O11"), "-10");
  EXPECT_EQ(at("O12"), "predložak") << "a zero leaves the template's cell";
  EXPECT_EQ(at("O18"), "100.5");
  EXPECT_EQ(at("O24"), "1000");
  EXPECT_EQ(at("P24"), "250");
  EXPECT_EQ(at("O40"), "1600");
  EXPECT_EQ(at("P40"), "400");
  EXPECT_EQ(at("P52"), "") << "III.15 is 0";
  EXPECT_EQ(at("P54"), "") << "line V is 0";
  EXPECT_EQ(at("O68"), "5000");
  EXPECT_EQ(at("P68"), "2");
  // A negative podatak600 is a refund: its box gets the mark and the amount is written without the
  // sign.
  EXPECT_EQ(at("F76"), "x");
  EXPECT_EQ(at("H76"), "150");
  // The template's own captions and its totals, recalculated on opening.
  EXPECT_EQ(at("A24"), "II.3. ISPORUKE DOBARA I USLUGA U RH po stopi 25%");
  // O10 is -10 + 100.5 = 90.5, and O9 adds the 1000 of O24 to it.
  EXPECT_EQ(at("O10"), "90.5");
  EXPECT_EQ(at("O9"), "1090.5");
  EXPECT_EQ(at("P21"), "250");
  EXPECT_EQ(at("P37"), "400");
  EXPECT_EQ(at("P53"), "-150");
  EXPECT_EQ(at("P55"), "-150");
  EXPECT_EQ(at("O60"), "0");
}

TEST(radna_knjiga_pdv, a_payable_return_marks_no_refund_and_line_v_comes_from_the_setting) {
  radna_knjiga f;
  tax::obrazac_pdv& o = f.zapis;
  o.podatak203p = amount("250");
  f.ws().settings.korporkr = amount("20");
  f.ws().settings.korobveznikpdvponaplati = true;
  tax::zbrojevi(o, f.ws().settings);
  auto path = tax::pisi_radnu_knjigu(f.ws(), f.zapis);
  ASSERT_TRUE(path.ok()) << path.error().describe();
  // The cells are copied, since the sheets read back live only until the end of this statement.
  auto c = testing_support::read_back(*path, f.file("lo")).begin()->second;
  EXPECT_EQ(c["P54"], "20");
  EXPECT_EQ(c["P55"], "270");
  // count() leaves the map alone, where operator[] would insert the missing address.
  EXPECT_EQ(c.count("F76"), 0u);
  EXPECT_EQ(c.count("H76"), 0u);
  EXPECT_EQ(c["P74"], "da");
}

TEST(radna_knjiga_pdv, names_and_failures) {
  // The month has no leading zero, and the day does not enter the name.
  EXPECT_EQ(tax::ime_radne_knjige(day(2019, 3, 31)), "PDV_2019_3.xlsx");
  EXPECT_EQ(tax::ime_radne_knjige(day(2019, 12, 31)), "PDV_2019_12.xlsx");
  radna_knjiga f;
  platform::env& e = platform::default_env();
  // A second fill replaces the first.
  ASSERT_TRUE(tax::pisi_radnu_knjigu(f.ws(), f.zapis).ok());
  ASSERT_TRUE(tax::pisi_radnu_knjigu(f.ws(), f.zapis).ok());
  // The copy open in the office suite is refused and left as it is.
  ASSERT_TRUE(e.write_file_atomic(f.program() + "/.~lock.PDV_2019_12.xlsx#", "x").ok());
  // The lock file beside the copy is enough for the refusal; its name is the workbook's between
  // ".~lock." and "#".
  auto open = tax::pisi_radnu_knjigu(f.ws(), f.zapis);
  ASSERT_FALSE(open.ok());
  EXPECT_EQ(open.error().kind(), platform::error_kind::refused);
  // The test leaves the lock file in place, so not_found below shows that a missing template is
  // reported ahead of the lock.
  ASSERT_TRUE(e.remove(f.predlozak()).ok());
  auto missing = tax::pisi_radnu_knjigu(f.ws(), f.zapis);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind(), platform::error_kind::not_found);
  EXPECT_EQ(missing.error().message(), "Nema obrasca obrasci/PDV18.xlsx.");
}
