/*
 * Checks which complaints tax::nedostaci_zaglavlja makes about a settings record, and in what
 * order. A case starts from the sound record of ispravno(), spoils some fields through its own
 * function and compares the lists returned for the PDV and the URA form with the expected ones.
 * Whole vectors are compared, so a missing, extra or reordered message fails the case.
 */
#include "tax/provjera_zaglavlja.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

settings::record ispravno() {
  settings::record k;
  k.korime1 = "Škola";
  k.koroib = "12345678903";
  k.kormjesto = "Čakovec";
  k.korime2 = "Žitna";
  k.korime2b = "5a";
  k.korsastaviola1 = "Ana";
  k.korsastaviola2 = "Šimić";
  k.korbrojispostave = "3433";
  k.korsifradjelatnosti = "P";
  k.korpodrucjedjelatnosti = "8520";
  return k;
}

}  // namespace

TEST(nedostaci_zaglavlja, what_each_form_would_be_refused_for) {
  struct slucaj {
    const char* ime;
    std::function<void(settings::record&)> promjena;
    std::vector<std::string> pdv, ura;
  };
  // The ten Croatian letters take two bytes apiece in UTF-8, so that house number is 20 bytes long
  // and passes because characters are counted.
  const std::vector<slucaj> slucajevi = {
      {"a sound header", [](settings::record&) {}, {}, {}},
      {"a house number of a postcode and a place",
       [](settings::record& k) { k.korime2b = "33000 Virovitica"; },
       {"Kućni broj ustanove smije imati najviše 10 znakova (upisano: \"33000 Virovitica\")."},
       {"Kućni broj ustanove smije imati najviše 10 znakova (upisano: \"33000 Virovitica\")."}},
      {"ten letters with Croatian ones are ten characters",
       [](settings::record& k) { k.korime2b = "ČĆŽŠĐčćžšđ"; },
       {},
       {}},
      {"no activity, no tax office",
       [](settings::record& k) {
         // PDV answers for the tax office and URA for the two activity fields, so one record shows
         // which form reads what.
         k.korsifradjelatnosti = "";
         k.korpodrucjedjelatnosti = "85";
         k.korbrojispostave = " ";
       },
       {"Broj porezne ispostave mora imati 4 znamenke."},
       {"Šifra djelatnosti mora biti jedno slovo od A do U.",
        "Područje djelatnosti mora imati 4 znamenke."}},
      {"an OIB of blanks and a one-letter compiler",
       [](settings::record& k) {
         // Eleven blanks have the right length for an OIB, so the characters themselves have to be
         // looked at.
         k.koroib = std::string(11, ' ');
         k.korsastaviola1 = "A";
       },
       {"OIB ustanove mora imati 11 znamenki.", "Ime sastavljača mora imati od 2 do 128 znakova."},
       {"OIB ustanove mora imati 11 znamenki.", "Ime sastavljača mora imati od 2 do 128 znakova."}},
      {"a representative without an OIB, which only the VAT return carries",
       [](settings::record& k) {
         // The sound record names no representative and passes for PDV; filling these fields is
         // what makes the missing OIB count.
         k.korzastime1 = "Savjetnik d.o.o.";
         k.korzastmjesto = "Zagreb";
         k.korzastime2a = "Ilica";
       },
       {"OIB poreznog zastupnika mora imati 11 znamenki."},
       {}},
  };
  for (const slucaj& c : slucajevi) {
    SCOPED_TRACE(c.ime);
    // A fresh record keeps one case's changes out of the next.
    settings::record k = ispravno();
    c.promjena(k);
    EXPECT_EQ(tax::nedostaci_zaglavlja(k, tax::eobrazac::pdv), c.pdv);
    EXPECT_EQ(tax::nedostaci_zaglavlja(k, tax::eobrazac::ura), c.ura);
  }
}
