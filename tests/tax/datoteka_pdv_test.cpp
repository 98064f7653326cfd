/*
 * Checks the PDV return as a file: how values are formatted, what the written XML contains, and
 * how the finished file is delivered. The fixture fills the header settings, a test sets fields of
 * `zapis`, `tax::zbrojevi` derives the totals, and `tax::pisi_datoteku_pdv` writes the file into
 * the program folder. The text is then read back and searched for exact fragments, and xmllint
 * holds the file against the form's schema. The tests that need the schema skip when the reference
 * data is missing. Delivery works on a file already written, so it comes after the writing.
 */
#include "tax/datoteka_pdv.h"

#include <gtest/gtest.h>

#include <set>

#include "fixture.h"
#include "support/reference.h"
#include "support/run.h"
#include "tax/provjera_zaglavlja.h"
#include "tax/zbrojevi.h"

using namespace tax_testing;

namespace {

struct eobrasci : knjige {
  eobrasci() {
    settings::record& s = ws().settings;
    // The outer spaces, quotes, ampersand and angle brackets are deliberate: the refund test
    // expects this name trimmed and escaped.
    s.korime1 = " Škola \"Đuro\" & <Ćiril> ";
    s.koroib = "12345678903";
    s.kormjesto = "Čakovec";
    s.korime2 = "Žitna 5";
    s.korime2b = "5a";
    s.korsastaviola1 = "Ana";
    s.korsastaviola2 = "Šimić";
    s.korbrojispostave = "3433";
    // This date also names the file, so the tests expect PDV_2019_04_15.xml.
    s.kordatpdv = day(2019, 4, 15);
  }

  // xmllint's answer for `file` against the form's schema: empty when valid.
  std::string nevaljano(const std::string& file, const char* shema) {
    // Incomplete header data fails here under its own check, apart from whatever the schema then
    // reports about the file.
    EXPECT_TRUE(tax::nedostaci_zaglavlja(ws().settings, tax::eobrazac::pdv).empty());
    auto r = testing_support::run({"/usr/bin/xmllint", "--noout", "--schema",
                                   testing_support::reference_dir() + "/eporezna/" + shema, file});
    return r.code == 0 ? "" : r.out;
  }
};

// A failed read marks the test as failed and gives an empty text, so the caller's searches still
// run.
std::string procitaj(const std::string& path) {
  auto b = platform::default_env().read_file(path);
  EXPECT_TRUE(b.ok());
  return b ? *b : "";
}

}  // namespace

TEST(eobrazac, values_as_the_forms_write_them) {
  struct c {
    const char* iznos;
    const char* kao_iznos;
    const char* kao_broj;
  };
  // Amounts round to two decimals and counts to whole numbers: 1234567.891 gives 1234567.89 and
  // 1234568, and the half in 0.5 goes up to 1. A negative that rounds to nothing loses its sign,
  // so -0.004 is 0.00 and not -0.00.
  for (const c& x : std::vector<c>{{"0", "0.00", "0"},
                                   {"-150", "-150.00", "-150"},
                                   {"1234567.891", "1234567.89", "1234568"},
                                   {"-0.004", "0.00", "0"},
                                   {"2", "2.00", "2"},
                                   {"0.5", "0.50", "1"}}) {
    SCOPED_TRACE(x.iznos);
    EXPECT_EQ(tax::xmliznos(amount(x.iznos)), x.kao_iznos);
    EXPECT_EQ(tax::xmlbroj(amount(x.iznos)), x.kao_broj);
  }
  EXPECT_EQ(tax::xmldatum(day(2019, 3, 1)), "2019-03-01");
  EXPECT_EQ(tax::xmldatum(day(2019, 12, 31)), "2019-12-31");
  EXPECT_EQ(tax::xmltekst("  Đuro  "), "Đuro");
  // Month and day are padded to two digits.
  EXPECT_EQ(tax::ime_datoteke_pdv(day(2019, 4, 5)), "PDV_2019_04_05.xml");
}

TEST(datoteka_pdv, a_refund_validates_and_carries_every_field_and_the_advance) {
  REQUIRE_REFERENCE();
  eobrasci f;
  tax::obrazac_pdv& o = f.zapis;
  o.podatak203v = amount("1000");
  o.podatak203p = amount("250");
  o.podatak303v = amount("1600");
  o.podatak303p = amount("400");
  o.podatak831v = amount("5000");
  o.podatak831b = amount("2");
  // Makes the result less round: 400 - 1.25 = 398.75 of input tax against 250 of output tax gives
  // 250 - 398.75 = -148.75, the refund expected below.
  o.podatak315 = amount("-1.25");
  // Must run after the fields are set and before the writing, since the expected fields 400 and
  // 600 are not set by hand.
  tax::zbrojevi(o, f.ws().settings);
  auto path = tax::pisi_datoteku_pdv(f.ws(), f.zapis);
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(*path, f.program() + "/PDV_2019_04_15.xml");
  EXPECT_EQ(f.nevaljano(*path, "PDV-v9-0/ObrazacPDV-v9-0.xsd"), "");
  const std::string b = procitaj(*path);
  EXPECT_TRUE(b.starts_with("<ObrazacPDV verzijaSheme=\"9.0\"")) << "no declaration, no BOM";
  EXPECT_FALSE(b.ends_with("\n"));
  // Looks at the first line break only; the loop below covers the rest. A text without line breaks
  // fails as well, because npos is compared with npos + 1, which is 0.
  EXPECT_EQ(b.find("\n"), b.find("\r\n") + 1) << "lines end in CR LF";
  for (size_t p = b.find('\n'); p != std::string::npos; p = b.find('\n', p + 1))
    ASSERT_EQ(b[p - 1], '\r');
  // In element text the quotes stay as they are; the ampersand and the angle brackets are escaped.
  EXPECT_NE(b.find("<Naziv>Škola \"Đuro\" &amp; &lt;Ćiril&gt;</Naziv>"), std::string::npos);
  EXPECT_NE(b.find("<Mjesto>Čakovec</Mjesto>"), std::string::npos);
  EXPECT_NE(b.find("<Autor dc=\"http://purl.org/dc/elements/1.1/creator\">Ana Šimić</Autor>"),
            std::string::npos);
  // The time changes from run to run, so the match stops at the T.
  EXPECT_NE(b.find(">2019-04-15T"), std::string::npos) << "the report date with the time";
  EXPECT_NE(b.find("<Podatak400>-148.75</Podatak400>"), std::string::npos);
  EXPECT_NE(b.find("<Podatak600>-148.75</Podatak600>"), std::string::npos);
  // The advance is the refund without its minus sign, and it follows field 870 directly.
  EXPECT_NE(b.find("<Podatak870>false</Podatak870>\r\n<Predujam>148.75</Predujam>"),
            std::string::npos);
  EXPECT_NE(b.find("<Podatak831>\r\n<Vrijednost>5000.00</Vrijednost>\r\n<Broj>2</Broj>"),
            std::string::npos);
  EXPECT_NE(b.find("<Podatak315>-1.25</Podatak315>"), std::string::npos);
  // A field the test never set is still written, as zero.
  EXPECT_NE(b.find("<Podatak700>0.00</Podatak700>"), std::string::npos);
  EXPECT_EQ(b.find("<Zastupnik>"), std::string::npos) << "no representative's name";
  // Every line of the record once, in the form's order.
  size_t at = 0;
  int lines = 0;
  for (const tax::redak_pdv& r : tax::retci_pdv()) {
    char ime[24];
    std::snprintf(ime, sizeof ime, "<Podatak%03d>", r.broj);
    // Each search starts where the previous field was found, so a field standing earlier than the
    // form's order is not found and the test fails.
    const size_t p = b.find(ime, at);
    ASSERT_NE(p, std::string::npos) << ime;
    at = p;
    ++lines;
  }
  // The loop follows the table itself and would accept a shorter one; the fixed count catches a
  // row lost from it.
  EXPECT_EQ(lines, 62);
}

TEST(datoteka_pdv, a_payable_return_with_a_representative_validates_and_ids_differ) {
  REQUIRE_REFERENCE();
  eobrasci f;
  settings::record& s = f.ws().settings;
  s.korzastime1 = "Porezni savjetnik d.o.o.";
  s.korzastoib = "69435151530";
  s.korzastmjesto = "Zagreb";
  s.korzastime2a = "Ilica";
  s.korzastime2b = "1";
  s.korobveznikpdvponaplati = true;
  // Output tax alone makes 250 payable, so field 870 must be the last thing in the body, with no
  // advance after it.
  f.zapis.podatak203p = amount("250");
  tax::zbrojevi(f.zapis, s);
  auto first = tax::pisi_datoteku_pdv(f.ws(), f.zapis);
  ASSERT_TRUE(first.ok());
  const std::string a = procitaj(*first);
  EXPECT_EQ(f.nevaljano(*first, "PDV-v9-0/ObrazacPDV-v9-0.xsd"), "");
  EXPECT_NE(a.find("<Zastupnik>\r\n<Naziv>Porezni savjetnik d.o.o.</Naziv>"), std::string::npos);
  EXPECT_NE(a.find("<Podatak870>true</Podatak870>\r\n</Tijelo>"), std::string::npos)
      << "no advance for an amount payable";
  // The report date is unchanged, so this writes under the same name; the first text had to be
  // read before this call.
  auto second = tax::pisi_datoteku_pdv(f.ws(), f.zapis);
  ASSERT_TRUE(second.ok());
  const std::string b = procitaj(*second);
  // Cuts out the 36 characters of the identifier; 12 is the length of the searched text, quote and
  // bracket included.
  auto id = [](const std::string& t) {
    const size_t p = t.find("identifier\">");
    return t.substr(p + 12, 36);
  };
  EXPECT_NE(id(a), id(b));
  EXPECT_EQ(id(a).find_first_not_of("0123456789abcdef-"), std::string::npos) << id(a);
}

TEST(datoteka_pdv, delivery_copies_into_the_chosen_folder_or_says_it_did_not) {
  eobrasci f;
  auto path = tax::pisi_datoteku_pdv(f.ws(), f.zapis);
  ASSERT_TRUE(path.ok());
  platform::env& e = platform::default_env();
  const std::string mapa = f.file("odrediste");
  ASSERT_TRUE(e.make_dirs(mapa).ok());
  auto ok = tax::spremi_eobrazac(f.ws(), *path, mapa);
  EXPECT_EQ(ok.poruka, std::optional<std::string>("Gotovo"));
  EXPECT_EQ(procitaj(mapa + "/PDV_2019_04_15.xml"), procitaj(*path));
  // The target is the folder the file already lies in, with a closing slash: reported as done, and
  // the file must survive it, as checked at the end.
  auto here = tax::spremi_eobrazac(f.ws(), *path, f.program() + "/");
  EXPECT_EQ(here.poruka, std::optional<std::string>("Gotovo"));
  // No folder chosen means no message at all, unlike a folder that does not exist, which is
  // reported.
  auto none = tax::spremi_eobrazac(f.ws(), *path, std::nullopt);
  EXPECT_FALSE(none.poruka);
  auto missing = tax::spremi_eobrazac(f.ws(), *path, f.file("nema/takve"));
  EXPECT_EQ(missing.poruka, std::optional<std::string>("datoteka NIJE snimljena."));
  EXPECT_TRUE(e.exists(*path)) << "the file stays in the program folder";

  // Without a report date the writing ends in an error instead of a file.
  f.ws().settings.kordatpdv = {};
  auto no_date = tax::pisi_datoteku_pdv(f.ws(), f.zapis);
  ASSERT_FALSE(no_date.ok());
  EXPECT_EQ(no_date.error().kind(), platform::error_kind::invalid_input);
}
