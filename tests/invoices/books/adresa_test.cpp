/*
 * Checks how a postal code and a place are joined into one line, split apart again and combined
 * for the firm's own address. The functions take plain strings, so no dataset is needed and each
 * row stands alone.
 */
#include "invoices/books/adresa.h"

#include <gtest/gtest.h>

// The place lines of a slip and the place and postal code of an e-invoice,
// from what the register and the settings hold.
TEST(adresa, the_postal_code_goes_with_the_place_once) {
  // The code is compared as a whole: 1000 does not count as present in `10000 Zagreb` and is put
  // in front.
  struct slucaj {
    const char *zip, *mjesto, *redak;
  } slucajevi[] = {
      {"31400", "Đakovo", "31400 Đakovo"},
      {" 33000 ", " 33000 Virovitica ", "33000 Virovitica"},
      {"", "10000 Zagreb", "10000 Zagreb"},
      {"10000", "", "10000"},
      {"1000", "10000 Zagreb", "1000 10000 Zagreb"},
  };
  for (const slucaj& c : slucajevi)
    EXPECT_EQ(invoices::mjesto_s_postom(c.zip, c.mjesto), c.redak) << c.mjesto;
}

TEST(adresa, a_place_that_begins_with_its_postal_code_is_split) {
  // Only five digits followed by a blank are split off, so `1000 Zagreb` and `10000Zagreb` stay
  // whole.
  struct slucaj {
    const char *mjesto, *zip, *samo_mjesto, *posta;
  } slucajevi[] = {
      {"33000 Virovitica", "33000", "Virovitica", "33000"},
      {"10000 Zagreb", "", "Zagreb", "10000"},
      {"Đakovo", "31400", "Đakovo", "31400"},
      {" Split ", "", "Split", ""},
      {"1000 Zagreb", "", "1000 Zagreb", ""},
      {"10000Zagreb", "", "10000Zagreb", ""},
  };
  for (const slucaj& c : slucajevi) {
    const invoices::mjesto_i_posta m = invoices::razdvoji_mjesto(c.mjesto, c.zip);
    EXPECT_EQ(m.mjesto, c.samo_mjesto) << c.mjesto;
    EXPECT_EQ(m.zip, c.posta) << c.mjesto;
  }
}

TEST(adresa, the_firm_s_place_line_carries_its_postal_code) {
  // With `korzip` empty the code comes from `korime2b`; `p.p. 12` holds none, leaving just
  // `Osijek`.
  struct slucaj {
    const char *korime2b, *korzip, *kormjesto, *redak;
  } slucajevi[] = {
      {"33000 Virovitica", "33000", "Virovitica", "33000 Virovitica"},
      {"10000 Zagreb", "", "Zagreb", "10000 Zagreb"},
      {"48350", "", "Đurđevac", "48350 Đurđevac"},
      {"", "31400", "Đakovo", "31400 Đakovo"},
      {"p.p. 12", "", "Osijek", "Osijek"},
      {"10000 Zagreb", "", "", "10000 Zagreb"},
  };
  for (const slucaj& c : slucajevi)
    EXPECT_EQ(invoices::mjesto_firme(c.korime2b, c.korzip, c.kormjesto), c.redak) << c.korime2b;
}
