/*
 * Builds small registers of contracts and orders, has the pages written, loads them in Chromium
 * and checks the cells that come out. The helpers append records to `ugo` and `temm` and tie an
 * invoice to a contract or order through `codeugo`; a payment reaches the invoice through its
 * number and book. An invoice must therefore exist before it is linked, and the data must be
 * complete before the page is made. rows_of() turns the loaded page into rows of text and
 * row_with() picks one by its first cell, so the tests depend on the order of the columns.
 */
#include "invoices/contracts/popis_ugovora.h"

#include <gtest/gtest.h>

#include <regex>

#include "fixture.h"
#include "invoices/contracts/ispis_narudzbe.h"
#include "support/chromium.h"

using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;

namespace {

// The end of `code` decides the kind of record: "ug" for a contract, "na" for an order. The same
// code goes into codeugo, by which invoices and receipts refer to it, and into codedok.
void record(knjige& b, const std::string& code, const std::string& broj, const char* iznos,
            const std::string& imetem = "", const std::string& skom = "", bool deleted = false) {
  auto t = b.ws().tables.get("ugo");
  auto r = t->blank();
  // The setters all run while the list is built, before the first status is checked, so one that
  // fails does not keep the others from running.
  for (auto st : {r.set_text("codeugo", code), r.set_text("codedok", code),
                  r.set_text("brojufa", broj), r.set_number("iznos", amount(iznos)),
                  r.set_text("imetem", imetem), r.set_text("skom", skom),
                  r.set_text("komitent", "Dobavljač"), r.set_date("datumtem", day(2021, 2, 3))})
    EXPECT_TRUE(st.ok());
  auto n = t->append(r);
  // In a helper ASSERT leaves only the helper: the test goes on, already marked as failed.
  ASSERT_TRUE(n.ok());
  if (deleted) {
    // The record is appended first and then removed, so the list meets a deleted record and not a
    // missing one.
    ASSERT_TRUE(t->remove(*n).ok());
  }
}

// `recno` is the record number that b.invoice() returns; only codeugo of that record changes.
void link(knjige& b, const char* alias, uint32_t recno, const char* codeugo) {
  ASSERT_TRUE(
      b.ws()
          .tables.get(alias)
          ->update(recno, [&](platform::dbf::record& r) { return r.set_text("codeugo", codeugo); })
          .ok());
}

// Ties a receipt to an order by `codeugo`; its own key is built from the number, "P-1" giving
// "RP-1pr".
void receipt(knjige& b, const std::string& codeugo, const char* broj, const char* iznos,
             platform::date d) {
  auto t = b.ws().tables.get("temm");
  auto r = t->blank();
  for (auto st : {r.set_text("codedok", "R" + std::string(broj) + "pr"),
                  r.set_text("codeugo", codeugo), r.set_text("brojufa", broj),
                  r.set_number("iznos", amount(iznos)), r.set_date("datumtem", d)})
    EXPECT_TRUE(st.ok());
  ASSERT_TRUE(t->append(r).ok());
}

// The rows of the page's tables, each as its cells' texts (tags removed,
// blanks around them trimmed).
std::vector<std::vector<std::string>> rows_of(const std::string& dom) {
  std::vector<std::vector<std::string>> out;
  // [\s\S] is used because a dot does not match a line break in this regex grammar. The shortest
  // match ends a row at the first </tr>, so a table nested in a cell would be split wrongly.
  // Entities stay as they are in the page's source.
  static const std::regex tr("<tr[^>]*>([\\s\\S]*?)</tr>", std::regex::icase);
  static const std::regex td("<t[dh][^>]*>([\\s\\S]*?)</t[dh]>", std::regex::icase);
  static const std::regex tag("<[^>]*>");
  for (auto it = std::sregex_iterator(dom.begin(), dom.end(), tr); it != std::sregex_iterator();
       ++it) {
    // A copy with a name is needed: the iterators over the cells point into it and it must live as
    // long as they do.
    const std::string row = (*it)[1];
    std::vector<std::string> cells;
    for (auto c = std::sregex_iterator(row.begin(), row.end(), td); c != std::sregex_iterator();
         ++c) {
      std::string text = std::regex_replace(std::string((*c)[1]), tag, "");
      text = std::regex_replace(text, std::regex("^\\s+|\\s+$"), "");
      cells.push_back(text);
    }
    out.push_back(std::move(cells));
  }
  return out;
}

// Gives the first match, or null when there is none. The pointer leads into `rows`, which must
// stay alive and unchanged while it is used.
const std::vector<std::string>* row_with(const std::vector<std::vector<std::string>>& rows,
                                         const std::string& first) {
  for (const auto& r : rows)
    if (!r.empty() && r[0] == first) return &r;
  return nullptr;
}

}  // namespace

TEST(popis_ugovora, the_contract_list_shows_both_differences_in_chromium) {
  knjige b;
  b.ws().settings.korugopdv = platform::decimal(1);
  record(b, "C1ug", "21", "1000", "Najam <b>& dvorane", "7");
  record(b, "C2ug", "22", "300", "Bez računa");
  // Records 23 and 24 must both stay out of the list: one is deleted, the other is an order.
  record(b, "C3ug", "23", "999", "Obrisani", "", true);
  record(b, "N1na", "24 ", "50", "Narudžba");
  link(b, "kur", b.invoice({.knjiga = 1, .broj = 9, .svota = "1200"}), "C1ug");
  // ufaifa 9 and vrstakur 1 are the number and book of the invoice just linked, which is how the
  // 300 paid comes to count for contract 21.
  b.posting({.racun = "2210", .duguje = "300", .ufaifa = 9, .vrstakur = 1});
  auto path = invoices::popis_ugovora(b.ws());
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(b.ws().settings.korexcel, "ugovori.html");
  const auto page = testing_support::chromium_dom(*path);
  ASSERT_TRUE(page.loaded);
  EXPECT_NE(page.dom.find("<title>popis ugovora</title>"), std::string::npos);
  EXPECT_NE(page.dom.find("Najam &lt;b&gt;&amp; dvorane"), std::string::npos);
  const auto rows = rows_of(page.dom);
  const auto* c1 = row_with(rows, "21");
  ASSERT_TRUE(c1);
  ASSERT_EQ(c1->size(), 11u);
  EXPECT_EQ((*c1)[3], "7 Dobavljač");
  EXPECT_EQ((*c1)[6], "1.000,00");
  EXPECT_EQ((*c1)[7], "1.200,00");
  // Both differences are taken less the agreed amount: invoiced 1200 - 1000 = 200, paid 300 - 1000
  // = -700.
  EXPECT_EQ((*c1)[8], "200,00");
  EXPECT_EQ((*c1)[9], "300,00");
  EXPECT_EQ((*c1)[10], "-700,00");
  // No invoices: empty sums, the negative agreed amount under both.
  const auto* c2 = row_with(rows, "22");
  ASSERT_TRUE(c2);
  EXPECT_EQ((*c2)[7], "");
  EXPECT_EQ((*c2)[8], "-300,00");
  EXPECT_EQ((*c2)[9], "");
  EXPECT_EQ((*c2)[10], "-300,00");
  EXPECT_FALSE(row_with(rows, "23"));
  EXPECT_FALSE(row_with(rows, "24"));
  // The totals follow the same rule.
  const auto& total = rows.back();
  // The total row has fewer cells than the 11 of a contract, so its indexes differ. Agreed 1000 +
  // 300 = 1300, invoiced difference 200 - 300 = -100, paid difference -700 - 300 = -1000.
  ASSERT_EQ(total.size(), 6u);
  EXPECT_EQ(total[1], "1.300,00");
  EXPECT_EQ(total[3], "-100,00");
  EXPECT_EQ(total[5], "-1.000,00");
}

TEST(popis_ugovora, the_order_list_shows_receipts_only_under_a_paid_order) {
  knjige b;
  record(b, "N1na", "1 ", "1000", "Plaćena");
  record(b, "N2na", "2 ", "500", "Neplaćena");
  record(b, "C1ug", "3", "70", "Ugovor");
  link(b, "kur", b.invoice({.knjiga = 1, .broj = 4, .svota = "1250"}), "N1na");
  b.posting({.racun = "2210", .duguje = "100", .ufaifa = 4, .vrstakur = 1});
  receipt(b, "N1na", "P-1", "80", day(2021, 2, 5));
  receipt(b, "N1na", "P-2", "30", day(2021, 2, 6));
  // Order 2 has a receipt but no payment, so its receipt must not appear.
  receipt(b, "N2na", "P-3", "55", day(2021, 2, 7));
  auto path = invoices::popis_narudzbi(b.ws());
  ASSERT_TRUE(path.ok()) << path.error().describe();
  EXPECT_EQ(b.ws().settings.korexcel, "narudzbenice.html");
  const auto page = testing_support::chromium_dom(*path);
  ASSERT_TRUE(page.loaded);
  EXPECT_NE(page.dom.find("<title>primke</title>"), std::string::npos);
  const auto rows = rows_of(page.dom);
  const auto* n1 = row_with(rows, "1");
  ASSERT_TRUE(n1);
  ASSERT_EQ(n1->size(), 8u);
  EXPECT_EQ((*n1)[6], "100,00");
  // Here the sign is the other way round from the contract list: agreed less invoiced, 1000 - 1250
  // = -250.
  EXPECT_EQ((*n1)[7], "-250,00");
  EXPECT_TRUE(row_with(rows, "05.02.2021 (P-1)"));
  EXPECT_TRUE(row_with(rows, "06.02.2021 (P-2)"));
  EXPECT_FALSE(row_with(rows, "07.02.2021 (P-3)"));
  EXPECT_EQ(row_with(rows, "05.02.2021 (P-1)")->at(1), "80,00");
  const auto& total = rows.back();
  ASSERT_EQ(total.size(), 8u);
  EXPECT_EQ(total[5], "1.500,00");
  EXPECT_EQ(total[6], "100,00");
  // The same rule over both orders: 1500 - 1250 = 250, the unpaid order included.
  EXPECT_EQ(total[7], "250,00");
}

TEST(ispis_narudzbe, the_order_document_lists_its_named_lines_and_totals) {
  knjige b;
  b.ws().settings.korime1 = "Škola";
  b.partner("7", "Papirnica <i>", {{"adresa", "Ulica 1"}, {"mjesto", "Zagreb"}, {"oib", "123"}});
  // A second partner of the same name with another address: a search by name could pick it, a
  // search by code cannot.
  b.partner("8", "Papirnica <i>", {{"adresa", "Krivo"}});
  invoices::zapis_ugovora z;
  z.codedok = "N1na";
  z.brojufa = "7 ";
  z.skom = "7";
  z.komitent = "Papirnica <i> /drugo/";
  z.imetem = "Uredski materijal";
  auto t = b.ws().tables.get("prometm");
  auto add = [&](const char* naziv, const char* kol, const char* iznos, const char* ukupno,
                 const char* rabatiz, const char* ukupnop) {
    auto r = t->blank();
    for (auto st :
         {r.set_text("codedok", "N1na"), r.set_text("imeosa", naziv),
          r.set_number("kol", amount(kol)), r.set_number("iznos", amount(iznos)),
          r.set_number("ukupno", amount(ukupno)), r.set_number("rabatiz", amount(rabatiz)),
          r.set_number("ukupnop", amount(ukupnop))})
      EXPECT_TRUE(st.ok());
    ASSERT_TRUE(t->append(r).ok());
  };
  add("Papir", "1.5", "13.33333", "20", "2", "22.5");
  // A line without a name. Its 81 must reach neither the numbering nor the totals.
  add("", "9", "9", "81", "0", "81");
  add("Olovke", "3", "10", "30", "0", "37.5");
  EXPECT_EQ(invoices::ime_dokumenta_narudzbe(z), "narudzbenica7.html");
  auto path = invoices::dokument_narudzbe(b.ws(), z);
  ASSERT_TRUE(path.ok()) << path.error().describe();
  const auto page = testing_support::chromium_dom(*path);
  ASSERT_TRUE(page.loaded);
  const auto rows = rows_of(page.dom);
  const auto* first = row_with(rows, "1");
  ASSERT_TRUE(first);
  // Quantities show three decimals and prices two, so 13.33333 becomes 13,33.
  EXPECT_EQ((*first)[3], "1,500");
  EXPECT_EQ((*first)[4], "13,33");
  EXPECT_TRUE(row_with(rows, "2"));
  EXPECT_FALSE(row_with(rows, "3"));
  const std::vector<std::string>* found = nullptr;
  // The total row is known by its seven cells with the first one empty; if several fit, the last
  // one wins.
  for (const auto& r : rows)
    if (r.size() == 7u && r[0].empty()) found = &r;
  ASSERT_TRUE(found);
  const auto& total = *found;
  // Over the two named lines: 20 + 30 = 50, discount 2 + 0 = 2, final 22.5 + 37.5 = 60.
  EXPECT_EQ(total[1], "50,00");
  EXPECT_EQ(total[3], "2,00");
  EXPECT_EQ(total[5], "60,00");
  // The supplier found by its code, its name as text.
  EXPECT_NE(page.dom.find("Ulica 1"), std::string::npos);
  EXPECT_EQ(page.dom.find("Krivo"), std::string::npos);
  EXPECT_NE(page.dom.find("Papirnica &lt;i&gt;"), std::string::npos);
  EXPECT_NE(page.dom.find("narudžbu incirao/la:"), std::string::npos);
  EXPECT_NE(page.dom.find("plaćanje virmanom"), std::string::npos);
}
