#include "invoices/books/eracun.h"

#include <gtest/gtest.h>

#include "fixture.h"

using invoices_testing::knjige;

// The status of an invoice is its newest exchange's, whichever book's key
// field carries it; an empty key gives 40 blanks, an unknown one nothing,
// and so does every key when the log is not open.
TEST(eracun, kojistaterac_gives_the_status_of_the_newest_exchange) {
  knjige b;
  b.exchange("codekir", "R1", "20190301101500", "REJECTED", "  Kupac nije pronađen  ");
  b.exchange("codekir", "R1", "20190302090000", "RECEIVED", "Zaprimljeno");
  b.exchange("codekir", "R2", "20190303090000", "REJECTED", "Neispravan OIB");
  b.exchange("codekir", "R2", "20190302090000", "RECEIVED", "Zaprimljeno");
  b.exchange("codekur", "U1", "20190305090000", "ACCEPTED", "Prihvaćeno");
  b.exchange("codekir", "R3", "20190306090000", "ERROR", std::string(300, 'x'));
  auto s = invoices::statusi_eracuna::procitaj(b.ws());
  ASSERT_TRUE(s.ok());
  struct row {
    const char* key;
    std::string status;
  } rows[] = {
      {"R1", "Zaprimljeno RECEIVED"},
      {"R1        ", "Zaprimljeno RECEIVED"},
      {"R2", "Neispravan OIB REJECTED"},
      {"U1", "Prihvaćeno ACCEPTED"},
      {"R9", ""},
      {"", std::string(40, ' ')},
      {"R3", std::string(250, 'x')},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(s->kojistaterac(r.key), r.status);
  }
  b.ws().tables.put("eracun", nullptr);
  auto closed = invoices::statusi_eracuna::procitaj(b.ws());
  ASSERT_TRUE(closed.ok());
  EXPECT_EQ(closed->kojistaterac("R2"), "");
  EXPECT_EQ(closed->kojistaterac(""), std::string(40, ' '));
}
