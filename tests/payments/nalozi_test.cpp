#include "payments/nalozi.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"
#include "ledger/ispis_support.h"
#include "payments/sepa.h"
#include "platform/text.h"
#include "support/chromium.h"
#include "support/log_reading.h"

using invoices_testing::amount;
using ledger_testing::html_lines;
using ledger_testing::html_rows;
using payments::pogled;
using payments_testing::day;
using payments_testing::firm;
using payments_testing::order;
using payments_testing::read;

namespace {

payments::virman nalog(const std::string& tip, const std::string& primatelj, const char* iznos,
                       bool printaj = false, const std::string& razred = "") {
  payments::virman v;
  v.tip = tip;
  v.codevir = primatelj;
  v.nalnaz1 = "OŠ Ivana Gorana Kovačića";
  v.naliban = "HR1723600001101234567";
  v.primaoc1 = primatelj;
  v.par_iban = "HR1210010051863000160";
  v.iznos = amount(iznos);
  v.printaj = printaj;
  v.razred = razred;
  v.karensi = "HRK";
  return v;
}

std::vector<bool> marks(app::workspace& ws, const std::vector<uint32_t>& rows) {
  std::vector<bool> out;
  for (uint32_t n : rows) out.push_back(read(ws, n).printaj);
  return out;
}

std::string contents(const std::string& path) {
  auto f = platform::default_env().read_file(path);
  EXPECT_TRUE(f.ok()) << path;
  return f.ok() ? *f : std::string();
}

}  // namespace

// The view "samo za ispis" narrows the rows, the total and the marks to
// the marked orders of the batch; other batches and deleted orders never
// count.
TEST(nalozi, the_printing_view_limits_the_rows_the_total_and_the_marks) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  const uint32_t a = order(ws, nalog("S1", "Prvi", "100.10", true));
  const uint32_t c = order(ws, nalog("S1", "Drugi", "20.05"));
  const uint32_t d = order(ws, nalog("S1", "Treći", "3.00", true));
  order(ws, nalog("S2", "Tuđi", "999.00", true));
  const uint32_t gone = order(ws, nalog("S1", "Obrisani", "50.00", true));
  ASSERT_TRUE(payments_testing::table(ws, "virman")->remove(gone).ok());

  auto all = payments::nalozi_pogleda(ws, "S1", pogled::svi);
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(*all, (std::vector<uint32_t>{a, c, d}));
  auto marked = payments::nalozi_pogleda(ws, "S1", pogled::samo_za_ispis);
  ASSERT_TRUE(marked.ok());
  EXPECT_EQ(*marked, (std::vector<uint32_t>{a, d}));
  EXPECT_EQ(*payments::zbroj_pogleda(ws, "S1", pogled::svi), amount("123.15"));
  EXPECT_EQ(*payments::zbroj_pogleda(ws, "S1", pogled::samo_za_ispis), amount("103.10"));
  EXPECT_EQ(*payments::zbroj_pogleda(ws, "NEMA", pogled::svi), amount("0"));

  // "odznači sve" over the printing view leaves the unmarked order alone,
  // "označi sve" over every order marks it too.
  ASSERT_TRUE(payments::oznaci_pogled(ws, "S1", pogled::samo_za_ispis, false).ok());
  EXPECT_EQ(marks(ws, {a, c, d}), (std::vector<bool>{false, false, false}));
  ASSERT_TRUE(payments::oznaci_nalog(ws, c, true).ok());
  ASSERT_TRUE(payments::oznaci_pogled(ws, "S1", pogled::samo_za_ispis, true).ok());
  EXPECT_EQ(marks(ws, {a, c, d}), (std::vector<bool>{false, true, false}));
  ASSERT_TRUE(payments::oznaci_pogled(ws, "S1", pogled::svi, true).ok());
  EXPECT_EQ(marks(ws, {a, c, d}), (std::vector<bool>{true, true, true}));
  // The other batch keeps its mark through all of it.
  EXPECT_TRUE(read(ws, 4).printaj);
  ASSERT_TRUE(payments::oznaci_pogled(ws, "S1", pogled::svi, false).ok());
  EXPECT_TRUE(read(ws, 4).printaj);
  EXPECT_FALSE(payments::oznaci_nalog(ws, gone, true).ok());
}

// The class chooser marks exactly the orders of the class in the view;
// "izaberite razred" unmarks them all; in the printing view only the
// marked orders are touched.
TEST(nalozi, choosing_a_class_marks_exactly_its_orders) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  const std::vector<uint32_t> rows = {
      order(ws, nalog("S1", "Ana", "1", true, "1.a")),
      order(ws, nalog("S1", "Ivo", "2", false, "1.b")),
      order(ws, nalog("S1", "Eva", "3", false, "1.a")),
      order(ws, nalog("S1", "Tin", "4", true, "")),
  };
  const uint32_t other = order(ws, nalog("S2", "Iva", "5", false, "1.a"));

  ASSERT_TRUE(payments::oznaci_razred(ws, "S1", pogled::svi, "1.a").ok());
  EXPECT_EQ(marks(ws, rows), (std::vector<bool>{true, false, true, false}));
  EXPECT_FALSE(read(ws, other).printaj);
  ASSERT_TRUE(payments::oznaci_razred(ws, "S1", pogled::svi, "1.b").ok());
  EXPECT_EQ(marks(ws, rows), (std::vector<bool>{false, true, false, false}));
  ASSERT_TRUE(payments::oznaci_razred(ws, "S1", pogled::svi, payments::izaberite_razred).ok());
  EXPECT_EQ(marks(ws, rows), (std::vector<bool>{false, false, false, false}));
  // The empty entry is the class of the orders without one.
  ASSERT_TRUE(payments::oznaci_razred(ws, "S1", pogled::svi, "").ok());
  EXPECT_EQ(marks(ws, rows), (std::vector<bool>{false, false, false, true}));

  // Over the printing view: Ana and Eva marked, Ivo not; choosing "1.b"
  // there unmarks both and marks no one, since Ivo is not in the view.
  ASSERT_TRUE(payments::oznaci_razred(ws, "S1", pogled::svi, "1.a").ok());
  ASSERT_TRUE(payments::oznaci_razred(ws, "S1", pogled::samo_za_ispis, "1.b").ok());
  EXPECT_EQ(marks(ws, rows), (std::vector<bool>{false, false, false, false}));
}

// Leaving the currency field with a new code writes it into every order
// of the view; the same code as the current order's writes nothing.
TEST(nalozi, a_changed_currency_goes_to_every_order_of_the_view) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  const uint32_t a = order(ws, nalog("S1", "Prvi", "1", true));
  const uint32_t c = order(ws, nalog("S1", "Drugi", "2", false));
  const uint32_t d = order(ws, nalog("S1", "Treći", "3", true));
  const uint32_t other = order(ws, nalog("S2", "Tuđi", "4", true));

  auto same = payments::promijeni_valutu(ws, "S1", pogled::svi, a, " HRK ");
  ASSERT_TRUE(same.ok());
  EXPECT_FALSE(*same);
  auto changed = payments::promijeni_valutu(ws, "S1", pogled::samo_za_ispis, a, "EUR");
  ASSERT_TRUE(changed.ok());
  EXPECT_TRUE(*changed);
  EXPECT_EQ(read(ws, a).karensi, "EUR");
  EXPECT_EQ(read(ws, c).karensi, "HRK");
  EXPECT_EQ(read(ws, d).karensi, "EUR");
  EXPECT_EQ(read(ws, other).karensi, "HRK");
  ASSERT_TRUE(payments::promijeni_valutu(ws, "S1", pogled::svi, c, "EUR").ok());
  for (uint32_t n : {a, c, d}) EXPECT_EQ(read(ws, n).karensi, "EUR");
  EXPECT_EQ(read(ws, other).karensi, "HRK");
}

// The partner list shows the code, a blank, 28 characters of the name, a
// blank and the IBAN; the choice fills the four payee fields, and a code
// no partner has empties them.
TEST(nalozi, the_partner_list_and_the_payee_taken_from_a_partner) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  b.partner("12", "Građevinska tvrtka Šumarić i sinovi d.o.o.",
            {{"adresa", "Ilica 5"}, {"mjesto", "10000 Zagreb"}, {"iban", "HR1210010051863000160"}});
  b.partner("3", "Alfa", {{"iban", "HR1723600001101234567"}});
  ws.settings.kortrazi2uni = platform::decimal(1);
  auto list = payments::partneri_za_izbor(ws);
  ASSERT_TRUE(list.ok()) << list.error().describe();
  ASSERT_EQ(list->size(), 2u);
  // By the code's value: 3 before 12.
  EXPECT_EQ(platform::trim((*list)[0].code), "3");
  const std::string& text = (*list)[1].text;
  const std::string code = (*list)[1].code;
  EXPECT_EQ(platform::trim(code), "12");
  EXPECT_EQ(text, code + " " + "Građevinska tvrtka Šumarić i" + " HR1210010051863000160");
  ws.settings.kortrazi2uni = platform::decimal(2);
  list = payments::partneri_za_izbor(ws);
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(platform::trim((*list)[0].code), "3");  // "Alfa" before "Građevinska"

  payments::virman shown = nalog("S1", "Stari", "1");
  shown.primaoc2 = "stara adresa";
  auto found = payments::primatelj_partnera(ws, code, shown);
  ASSERT_TRUE(found.ok());
  EXPECT_TRUE(*found);
  EXPECT_EQ(shown.primaoc1, "Građevinska tvrtka Šumarić i sinovi d.o.o.");
  EXPECT_EQ(shown.primaoc2, "Ilica 5");
  EXPECT_EQ(shown.primaoc3, "10000 Zagreb");
  EXPECT_EQ(shown.par_iban, "HR1210010051863000160");
  EXPECT_EQ(shown.nalnaz1, "OŠ Ivana Gorana Kovačića");
  found = payments::primatelj_partnera(ws, "999", shown);
  ASSERT_TRUE(found.ok());
  EXPECT_FALSE(*found);
  EXPECT_EQ(shown.primaoc1 + shown.primaoc2 + shown.primaoc3 + shown.par_iban, "");
}

// The amount box: eight places before the comma, unused ones as asterisks;
// what is typed is read back with or without them.
TEST(nalozi, the_amount_is_shown_with_asterisks_and_read_back) {
  struct slucaj {
    const char* iznos;
    const char* shown;
  } cases[] = {
      {"123.45", "*****123,45"}, {"0", "*******0,00"},           {"0.05", "*******0,05"},
      {"-12.5", "*****-12,50"},  {"99999999.99", "99999999,99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iznos);
    EXPECT_EQ(payments::iznos_zvjezdice(amount(c.iznos)), c.shown);
    auto back = payments::iznos_iz_teksta(c.shown);
    ASSERT_TRUE(back.ok()) << back.error().describe();
    EXPECT_EQ(*back, amount(c.iznos));
  }
  EXPECT_EQ(*payments::iznos_iz_teksta("1.234,56"), amount("1234.56"));
  EXPECT_EQ(*payments::iznos_iz_teksta(""), amount("0"));
  EXPECT_FALSE(payments::iznos_iz_teksta("12a").ok());
  EXPECT_FALSE(payments::iznos_iz_teksta("100000000,00").ok());
  EXPECT_FALSE(payments::iznos_iz_teksta("1,234").ok());
}

// A move in the grid logs the order as it is stored.
TEST(nalozi, a_move_in_the_grid_logs_the_stored_order) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  payments::virman v = nalog("S1", "Primatelj & Co", "12.50");
  v.codevir = "7";
  v.svrha1 = "Račun 5";
  const uint32_t n = order(ws, v);
  ASSERT_TRUE(payments::zabiljezi_pomak(ws, n).ok());
  const std::string log = testing_support::todays_log(b.data());
  EXPECT_NE(log.find("VIRMANN.Grid" + payments::za_dnevnik(read(ws, n))), std::string::npos) << log;
  EXPECT_NE(log.find("VIRMANN.Grid 7 OŠ Ivana Gorana Kovačića"), std::string::npos) << log;
}

TEST(nalozi, the_summary_model_rule) {
  struct slucaj {
    const char* model;
    const char* poziv;
    const char* expected;
  } cases[] = {
      {"01", "", "99"},  {"01", "   ", "99"},   {"", "", "99"},    {"", "12-34", "00"},
      {"  ", "5", "00"}, {"01", "12-34", "01"}, {"HR", "1", "HR"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(payments::model_zbrojnog(c.model, c.poziv), c.expected)
        << "'" << c.model << "' '" << c.poziv << "'";
}

// A summary of 15 orders: 14 rows on the first page, then the page break,
// the repeated headings with page number 2, and the 15th row; the totals
// count every order of the view, marked or not.
TEST(nalozi, a_summary_of_fifteen_orders_has_two_pages) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  firm(ws);
  ws.settings.korgodina = "2024";
  ws.settings.koroib = " 12345678901 ";
  ws.settings.korsepadatotekabroj = platform::decimal(37);
  for (int i = 1; i <= 15; ++i) {
    payments::virman v = nalog("S1", "Primatelj " + std::to_string(i), "10.00", i % 2 == 0);
    v.svrha1 = "Račun " + std::to_string(i);
    v.primaoc3 = "Split";
    v.nalnaz2 = "Ulica 1";
    v.nalnaz3 = "Zagreb";
    v.pnbz1 = "01";  // with no reference: written "99"
    v.pnbo1 = "";
    v.pnbo2 = "2024-" + std::to_string(i);
    order(ws, v);
  }
  order(ws, nalog("S2", "Tuđi", "5.00"));
  const payments::serija_naloga s{"S1", day(2024, 3, 1), day(2024, 3, 4)};
  auto path = payments::zbrojni_nalog(ws, s, pogled::svi, day(2024, 3, 2));
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(*path, ws.program_dir() + "/zbrojni_nalog.html");

  const auto lines = html_lines(*path);
  EXPECT_TRUE(ledger_testing::has_line(lines, "TITLE\tzbrojni nalog"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "BREAK"), 1);
  const auto rows = html_rows(lines);
  auto find_row = [&](const std::string& r) { return std::find(rows.begin(), rows.end(), r); };
  const auto first =
      find_row("001\tPrimatelj 1Račun 1\tSplit\tHR1210010051863000160\t10,00\tEUR\t99 00 2024-1");
  ASSERT_NE(first, rows.end()) << testing::PrintToString(rows);
  const auto fourteenth = find_row(
      "014\tPrimatelj 14Račun 14\tSplit\tHR1210010051863000160\t10,00\tEUR\t99 00 2024-14");
  const auto fifteenth = find_row(
      "015\tPrimatelj 15Račun 15\tSplit\tHR1210010051863000160\t10,00\tEUR\t99 00 2024-15");
  ASSERT_NE(fourteenth, rows.end());
  ASSERT_NE(fifteenth, rows.end());
  const auto second_page = find_row(
      "Naziv institucije: OŠ Ivana Gorana Kovačića Ulica 1 "
      "Zagreb\tDatum predaje: " +
      day(2024, 3, 2).to_string() + "Datum isplate: " + day(2024, 3, 4).to_string());
  ASSERT_NE(second_page, rows.end()) << testing::PrintToString(rows);
  EXPECT_TRUE(fourteenth < second_page && second_page < fifteenth);
  EXPECT_NE(find_row("Naziv institucije : OŠ Ivana Gorana Kovačića Ulica 1 Zagreb\t"
                     "Datum predaje: " +
                     day(2024, 3, 2).to_string() + "Datum isplate: " + day(2024, 3, 4).to_string()),
            rows.end());
  EXPECT_NE(find_row("Broj računa institucije (IBAN platitelja): HR1723600001101234567\t"
                     "Stranica broj 2"),
            rows.end());
  EXPECT_TRUE(second_page < find_row("Broj računa institucije (IBAN platitelja): "
                                     "HR1723600001101234567\tStranica broj 2"));
  EXPECT_NE(find_row("Identifikacijska oznaka poruke: UN12345678901202403020037701\t"), rows.end());
  EXPECT_EQ(std::count(rows.begin(), rows.end(),
                       "Redbr.\tNaziv primateljaSvrha doznake\tMjesto\tIBAN primatelja\tIznos\t"
                       "Oznakavalute\tJedinstveni identifikator (PNB platitelja)Referentna "
                       "oznaka (PNB primatelja)"),
            2);
  EXPECT_NE(find_row("Ukupno naloga: 15\tSuma iznosa: 150,00"), rows.end());
  EXPECT_NE(find_row("Ukupno naloga po zbrojnom nalogu: 15\tSuma iznosa po zbrojnom nalogu: "
                     "150,00"),
            rows.end());
  EXPECT_EQ(std::find_if(rows.begin(), rows.end(),
                         [](const std::string& r) { return r.find("Tuđi") != std::string::npos; }),
            rows.end());
  const std::string raw = contents(*path);
  EXPECT_NE(raw.find("CONTENT=\"RUZUVIVA\""), std::string::npos);
  EXPECT_NE(raw.find("stil.css"), std::string::npos);
  EXPECT_NE(raw.find("#555555"), std::string::npos);
  EXPECT_NE(raw.find(std::string(33, '_')), std::string::npos);

  // Only the marked ones, in the printing view: seven, one page.
  auto marked = payments::zbrojni_nalog(ws, s, pogled::samo_za_ispis, day(2024, 3, 2));
  ASSERT_TRUE(marked.ok());
  const auto marked_lines = html_lines(*marked);
  EXPECT_EQ(std::count(marked_lines.begin(), marked_lines.end(), "BREAK"), 0);
  const auto marked_rows = html_rows(marked_lines);
  EXPECT_NE(
      std::find(marked_rows.begin(), marked_rows.end(), "Ukupno naloga: 7\tSuma iznosa: 70,00"),
      marked_rows.end());
  EXPECT_NE(std::find(marked_rows.begin(), marked_rows.end(),
                      "001\tPrimatelj 2Račun 2\tSplit\tHR1210010051863000160\t10,00\tEUR\t"
                      "99 00 2024-2"),
            marked_rows.end());
}

// In a kuna year the currency cell says HRK; an empty view has its
// headings and totals of 0.
TEST(nalozi, an_empty_summary_and_a_kuna_year) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  firm(ws);  // 2019
  order(ws, nalog("S1", "Prvi", "1.50"));
  const payments::serija_naloga s{"S1", day(2019, 3, 1), day(2019, 3, 4)};
  auto path = payments::zbrojni_nalog(ws, s, pogled::svi, day(2019, 3, 2));
  ASSERT_TRUE(path.ok());
  auto rows = html_rows(html_lines(*path));
  EXPECT_NE(
      std::find(rows.begin(), rows.end(), "001\tPrvi\t\tHR1210010051863000160\t1,50\tHRK\t99 99"),
      rows.end())
      << testing::PrintToString(rows);

  auto empty = payments::zbrojni_nalog(ws, s, pogled::samo_za_ispis, day(2019, 3, 2));
  ASSERT_TRUE(empty.ok());
  rows = html_rows(html_lines(*empty));
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Ukupno naloga: 0\tSuma iznosa: 0,00"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(),
                      "Naziv institucije :\tDatum predaje: " + day(2019, 3, 2).to_string() +
                          "Datum isplate: " + day(2019, 3, 4).to_string()),
            rows.end());
}

// Names with "<" and "&" reach the reader as text: "&" of the payee lines
// and the description becomes a blank, "<" stays and never opens a tag.
TEST(nalozi, the_summary_shows_markup_in_names_as_text_in_chromium) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  firm(ws);
  ws.settings.korime1 = "Škola <b>& vrtić";
  payments::virman v = nalog("S1", "Kovač & sin <script>x</script>", "12.00");
  v.nalnaz1 = "Škola <b>& vrtić";
  v.primaoc2 = "<i>Ulica</i>";
  v.svrha1 = "Račun 1 & 2 <u>";
  order(ws, v);
  const payments::serija_naloga s{"S1", day(2019, 3, 1), day(2019, 3, 4)};
  auto path = payments::zbrojni_nalog(ws, s, pogled::svi, day(2019, 3, 2));
  ASSERT_TRUE(path.ok());
  auto page = testing_support::chromium_dom(*path);
  ASSERT_TRUE(page.loaded);
  EXPECT_EQ(page.dom.find("<script>"), std::string::npos);
  EXPECT_EQ(page.dom.find("<i>"), std::string::npos);
  EXPECT_EQ(page.dom.find("<u>"), std::string::npos);
  EXPECT_NE(page.dom.find("Kovač   sin &lt;script&gt;x&lt;/script&gt; &lt;i&gt;Ulica&lt;/i&gt;"),
            std::string::npos)
      << page.dom;
  EXPECT_NE(page.dom.find("Račun 1   2 &lt;u&gt;"), std::string::npos);
  // The payer's name keeps its "&" as text.
  EXPECT_NE(page.dom.find("Škola &lt;b&gt;&amp; vrtić"), std::string::npos);
  EXPECT_EQ(page.dom.find("<b>&amp;"), std::string::npos);
}

// The summary printed before the file names the file the file then is:
// with the setting's number taken by a file already in the folder, both
// the summary and the file written after it take the next free number.
TEST(nalozi, the_summary_names_the_file_number_the_sepa_file_then_gets) {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  firm(ws);
  ws.settings.korgodina = "2024";
  ws.settings.koroib = "12345678901";
  ws.settings.korsepadatotekabroj = platform::decimal(37);
  payments::virman v = nalog("S1", "Prvi", "10.00", true);
  v.naliban = "HR1210010051863000160";
  order(ws, v);
  ASSERT_TRUE(
      ws.env().write_file_atomic(ws.program_dir() + "/UN12345678901202403020037701.xml", "").ok());
  const payments::serija_naloga s{"S1", day(2024, 3, 1), day(2024, 3, 4)};
  auto path = payments::zbrojni_nalog(ws, s, pogled::svi, day(2024, 3, 2));
  ASSERT_TRUE(path.ok()) << path.error().describe();
  const auto rows = html_rows(html_lines(*path));
  EXPECT_NE(std::find(rows.begin(), rows.end(),
                      "Identifikacijska oznaka poruke: UN12345678901202403020038701\t"),
            rows.end())
      << testing::PrintToString(rows);

  auto view = payments::sepa_pogled_prozora(ws, s, pogled::svi, day(2024, 3, 2));
  ASSERT_TRUE(view.ok()) << view.error().describe();
  auto file = payments::napisi_sepa(ws, *view, payments::sepa_gumb::datoteka);
  ASSERT_TRUE(file.ok()) << file.error().describe();
  EXPECT_EQ(file->poruka, "");
  EXPECT_EQ(file->ime, "UN12345678901202403020038701.xml");
}
