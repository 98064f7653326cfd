#include "invoices/contracts/zbrojevi_ugovora.h"

#include <gtest/gtest.h>

#include "fixture.h"

using invoices_testing::amount;
using invoices_testing::knjige;
using platform::decimal;

namespace {

// Sets fields of an invoice the fixture added.
void link(knjige& b, const char* alias, uint32_t recno, const char* codeugo,
          std::initializer_list<std::pair<const char*, const char*>> amounts = {},
          bool deleted = false) {
  auto t = b.ws().tables.get(alias);
  ASSERT_TRUE(t->update(recno, [&](platform::dbf::record& r) -> platform::status {
                 if (auto st = r.set_text("codeugo", codeugo); !st.ok()) return st;
                 for (const auto& [f, v] : amounts)
                   if (auto st = r.set_number(f, amount(v)); !st.ok()) return st;
                 return {};
               }).ok());
  if (deleted) {
    ASSERT_TRUE(t->remove(recno).ok());
  }
}

invoices::zbrojevi_ugovora sums(knjige& b) {
  auto z = invoices::zbrojevi_ugovora::izracunaj(b.ws());
  EXPECT_TRUE(z.ok()) << z.error().describe();
  return z.ok() ? std::move(*z) : invoices::zbrojevi_ugovora{};
}

}  // namespace

TEST(zbrojevi_ugovora, invoiced_sum_gross_and_net_over_both_books) {
  knjige b;
  link(b, "kur", b.invoice({.knjiga = 1, .broj = 1, .svota = "1250"}), "0001ug",
       {{"porez23", "200"}, {"porez10", "50"}});
  link(b, "kur", b.invoice({.knjiga = 2, .broj = 1, .svota = "1250"}), "0001ug",
       {{"porez23", "250"}});
  link(b, "kir", b.invoice_kir({.broj = 4, .svota = "500"}), "0001ug", {{"porez23", "100"}});
  // Not this contract's, or not live.
  link(b, "kur", b.invoice({.broj = 2, .svota = "999"}), "0009ug");
  link(b, "kur", b.invoice({.broj = 3, .svota = "777"}), "0001ug", {}, true);
  b.invoice({.broj = 5, .svota = "555"});

  struct row {
    int option;
    const char* code;
    const char* expected;
  } rows[] = {
      {1, "0001ug", "3000"}, {2, "0001ug", "2400"}, {1, "0001ug   ", "3000"},
      {1, "", "0"},          {1, "0404ug", "0"},    {2, "0009ug", "999"},
  };
  const auto z = sums(b);
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.code) + " option " + std::to_string(r.option));
    b.ws().settings.korugopdv = decimal(r.option);
    EXPECT_EQ(z.fakturirano(r.code, b.ws().settings), amount(r.expected));
  }
  // An order's option is the orders' own.
  link(b, "kur", b.invoice({.broj = 6, .svota = "100"}), "0002na", {{"porez23", "20"}});
  const auto z2 = sums(b);
  b.ws().settings.korugopdv = decimal(1);
  b.ws().settings.kornarpdv = decimal(2);
  EXPECT_EQ(z2.fakturirano("0002na", b.ws().settings), amount("80"));
}

TEST(zbrojevi_ugovora, paid_sum_counts_the_postings_that_pay_each_linked_invoice) {
  knjige b;
  link(b, "kur", b.invoice({.knjiga = 3, .broj = 15, .svota = "1000"}), "0001ug");
  link(b, "kir", b.invoice_kir({.knjiga = 1, .broj = 7, .svota = "800"}), "0001ug");
  // Book 3 number 15: its own debit on a supplier account counts.
  b.posting({.racun = "2210", .duguje = "100", .ufaifa = 15, .vrstakur = 3});
  // The same number in book 1 is another invoice.
  b.posting({.racun = "2210", .duguje = "50", .ufaifa = 15, .vrstakur = 1});
  // The invoice's own credit on the supplier account pays nothing.
  b.posting({.racun = "2210", .potrazuje = "1000", .ufaifa = 15, .vrstakur = 3});
  // Outgoing 7 of book 1 (postings of book 0 are book 1's): credits on class 1.
  b.posting({.racun = "1000", .potrazuje = "300", .vrstakur = 0, .ifaufa = 7});
  b.posting({.racun = "1010", .potrazuje = "25", .vrstakur = 1, .ifaufa = 7});
  // ... but not on the input-VAT account.
  b.posting({.racun = "12421", .potrazuje = "40", .vrstakur = 1, .ifaufa = 7});
  // Another contract's invoice of the same number does not count here.
  link(b, "kir", b.invoice_kir({.knjiga = 2, .broj = 7, .svota = "10"}), "0002ug");
  b.posting({.racun = "1000", .potrazuje = "10", .vrstakur = 2, .ifaufa = 7});

  const auto z = sums(b);
  EXPECT_EQ(z.priznos("0001ug"), amount("425"));
  EXPECT_EQ(z.priznos("0002ug"), amount("10"));
  EXPECT_EQ(z.priznos(""), decimal());
  EXPECT_EQ(z.priznos("0404ug"), decimal());
}

TEST(zbrojevi_ugovora, remaining_amount_of_an_order_counts_its_incoming_invoices) {
  knjige b;
  link(b, "kur", b.invoice({.broj = 1, .svota = "1250"}), "0002na", {{"porez23", "250"}});
  const settings::record& s = b.ws().settings;
  b.ws().settings.kornarpdv = decimal(2);
  EXPECT_EQ(sums(b).stanje("0002na", amount("1000"), s), amount("0"));
  b.ws().settings.kornarpdv = decimal(1);
  EXPECT_EQ(sums(b).stanje("0002na", amount("1000"), s), amount("-250"));
  // An outgoing invoice linked to the order leaves its remaining amount.
  link(b, "kir", b.invoice_kir({.broj = 2, .svota = "400"}), "0002na");
  EXPECT_EQ(sums(b).stanje("0002na", amount("1000"), s), amount("-250"));
  EXPECT_EQ(sums(b).fakturirano("0002na", s), amount("1650"));
  // An order no invoice names keeps its whole amount.
  EXPECT_EQ(sums(b).stanje("0003na", amount("70"), s), amount("70"));
}
