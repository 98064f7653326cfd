/*
 * Checks how partners are proposed, added, edited and deleted in registers::kom, looking at the
 * stored record, its date stamp and the activity log. Adding and the full edit refuse a wrong OIB
 * or IBAN and leave the table as it was, while the quick edit by uredi stores a wrong OIB and only
 * warns. An OIB that another partner has is a warning in all three. Deleting is refused only for
 * postings, and a deleted partner goes on holding its code, which is why the proposal of a new
 * code and the test for duplicates both look at deleted records.
 */
#include "registers/kom_unos.h"

#include <gtest/gtest.h>

#include "app/activity_log.h"
#include "fixture.h"
#include "platform/checkdigits.h"
#include "registers/kom.h"
#include "registers/kom_brisanje.h"

using platform::error_kind;
using registers_test::describe;
using registers_test::diff;
using registers_test::knjiga;
using registers_test::take;

namespace {

const char* good_oib = "12345678903";  // the check digit of 1234567890 is 3
// A second valid OIB, so that the payer or another partner can have one that differs from
// good_oib.
const char* payer_oib = "69435151530";

// Today's log in UTF-8, so that it can be searched for literals of this source. If it cannot be
// read the result is empty, and the test then fails at its search for the text.
std::string activity_log(knjiga& k) {
  auto log = k.env.read_file(app::activity_log_path(k.data, k.env.now().day));
  return log.ok() ? platform::codepage::cp1250().to_utf8(*log) : std::string();
}

// A partner stamped long ago, so that a new stamp shows.
uint32_t partner(knjiga& k, const std::string& skom, const std::string& name,
                 registers_test::fields more = {}, bool deleted = false) {
  // The code and name go in front of the extra fields; more is the function's own copy, so the
  // caller's list stays as it was.
  more.insert(more.begin(), {{"skom", skom}, {"komitent", name}});
  uint32_t recno = k.add("kom", more);
  // Tests compare the stamp with today, so the record must start with a day that cannot be today.
  EXPECT_TRUE(k.table("kom")
                  ->update(recno,
                           [](platform::dbf::record& r) {
                             return r.set_stamp("dzp", {*platform::date::from_ymd(2020, 1, 2), {}});
                           })
                  .ok());
  // The removal comes last, so the stamp is set while the record is still live.
  if (deleted) {
    EXPECT_TRUE(k.table("kom")->remove(recno).ok());
  }
  return recno;
}

platform::date stamp_day(knjiga& k, uint32_t recno) {
  return k.table("kom")->read(recno)->stamp("dzp").day;
}

}  // namespace

TEST(kom_novi, proposes_the_next_free_code_and_the_note_of_the_highest) {
  {
    knjiga k;
    auto m = registers::kom::novi(k.ws);
    ASSERT_TRUE(m.ok());
    // With no partners at all, numbering starts at 1 and there is no note to carry over.
    EXPECT_EQ(m->skom, "1");
    EXPECT_EQ(m->napomena, "");
  }
  knjiga k;
  partner(k, "7", "Sedmi", {{"napomena", "sedma"}});
  partner(k, "12", "Dvanaesti", {{"napomena", "dvanaesta"}});
  partner(k, "A3", "Slovni", {{"napomena", "slovna"}});
  auto m = registers::kom::novi(k.ws);
  ASSERT_TRUE(m.ok());
  // 12 is the highest code as a number, although "7" comes after it as text; "A3" is not a number
  // and takes no part.
  EXPECT_EQ(m->skom, "13");
  // Only the note is taken over from partner 12; the name stays empty and the tick is off.
  EXPECT_EQ(m->napomena, "dvanaesta");
  EXPECT_EQ(m->komitent, "");
  EXPECT_FALSE(m->jn);
  // Codes deleted partners hold are passed over: their invoices still name
  // them.
  partner(k, "13", "Izbrisani", {}, true);
  partner(k, "14", "Izbrisani", {}, true);
  // Without the two deleted partners the answer would still be 13.
  EXPECT_EQ(*registers::kom::sljedeca_sifra(k.ws), "15");
}

TEST(oknovikom, stores_a_checked_partner_and_refuses_what_fails_a_test) {
  const std::string iban = platform::hr_iban("2360000-1101234565");
  ASSERT_TRUE(platform::iban_valid(iban)) << iban;
  struct row {
    const char* name;
    // Applied to a partner that is otherwise good, so each refusal has its cause in this one
    // change.
    std::function<void(registers::kom::komitent&)> change;
    error_kind kind;  // none: stored
    // Without a value the message is not compared; an empty string means that the message itself
    // must be empty, as for a missing code. Faults are gathered and not cut off at the first: with
    // both OIBs wrong the text names each of them on its own lines.
    std::optional<std::string> message;
  } rows[] = {
      {"an empty code", [](auto& m) { m.skom = "  "; }, error_kind::invalid_input, ""},
      {"a live partner's code with blanks", [](auto& m) { m.skom = " 12 "; },
       error_kind::duplicate_key, "Šifra već postoji."},
      {"a live partner's code in other letters", [](auto& m) { m.skom = "a3"; },
       error_kind::duplicate_key, "Šifra već postoji."},
      {"a deleted partner's code", [](auto& m) { m.skom = "13"; }, error_kind::duplicate_key,
       "Šifru 13 ima izbrisani komitent Stari, a njegovi računi i ugovori još je nose, pa je novi "
       "komitent ne može dobiti. Prva slobodna šifra je 14."},
      {"an OIB of ten digits", [](auto& m) { m.oib = "1234567890"; }, error_kind::invalid_input,
       "OIB mora imati 11 brojki: 1234567890\nNeispravan OIB."},
      {"an OIB with a letter", [](auto& m) { m.oib = "1234567890A"; }, error_kind::invalid_input,
       "OIB mora sadržavati isključivo brojke: 1234567890A\nNeispravan OIB."},
      {"a wrong check digit", [](auto& m) { m.oib = "12345678901"; }, error_kind::invalid_input,
       "Neispravan OIB."},
      {"both OIBs wrong", [](auto& m) { m.oib = "12345678901", m.pl_oib = "6943515153"; },
       error_kind::invalid_input,
       "Neispravan OIB.\nOIB mora imati 11 brojki: 6943515153\nNeispravan OIB platitelja."},
      {"a wrong IBAN", [](auto& m) { m.iban = "HR1723600001101234566"; }, error_kind::invalid_input,
       "IBAN HR1723600001101234566 nije ispravan."},
      {"a name too long", [](auto& m) { m.komitent = std::string(81, 'x'); },
       error_kind::invalid_input, std::nullopt},
      {"a good partner", [](auto&) {}, error_kind::none, std::nullopt},
      {"empty OIBs and IBAN are not tested",
       [](auto& m) { m.oib.clear(), m.pl_oib.clear(), m.iban.clear(); }, error_kind::none,
       std::nullopt},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    // New books for each row, since a stored partner 20 would make the next row a duplicate.
    knjiga k;
    partner(k, "12", "Dvanaesti");
    // The row that asks for "a3" is refused because of this partner: codes are compared without
    // regard to letter case.
    partner(k, "A3", "Slovni");
    // Deleted, yet its code counts as taken. The refusal names the next free one, 14, as 12 is the
    // highest live number and 13 is held.
    partner(k, "13", "Stari", {}, true);
    registers::kom::komitent m;
    // The leading blank has to be gone from the stored code, which is checked as "20" below.
    m.skom = " 20";
    m.komitent = "Novi d.o.o.";
    m.komitent1 = "Poslovnica";
    m.adresa = "Ilica 1";
    m.mjesto = "Zagreb";
    m.fax = "01 222";
    m.oib = good_oib;
    // Small letters and a blank after the sixth character; the record must hold the IBAN in
    // capitals and without the blank.
    m.iban = "hr" + iban.substr(2, 4) + " " + iban.substr(6);  // as people type it
    m.jn = true;
    m.napomenaku = "prvi red\r\ndrugi red";
    m.pl_oib = payer_oib;
    m.platitelj = "Roditelj";
    // Must come after all the fields are filled, or the good values would overwrite the change.
    c.change(m);
    // Compared again after a refusal, to show that no record was added or altered on the way.
    auto before = take(k, {"kom"});
    auto r = registers::kom::oknovikom(k.ws, m);
    if (c.kind != error_kind::none) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().kind(), c.kind) << r.error().describe();
      if (c.message) {
        EXPECT_EQ(r.error().message(), *c.message);
      }
      EXPECT_TRUE(diff(before, take(k, {"kom"})).empty());
      continue;
    }
    ASSERT_TRUE(r.ok()) << r.error().describe();
    EXPECT_TRUE(r->upozorenja.empty());
    auto rec = k.table("kom")->read(r->recno);
    ASSERT_TRUE(rec.ok());
    EXPECT_EQ(rec->text("skom"), "20");
    EXPECT_EQ(rec->text("komitent"), "Novi d.o.o.");
    EXPECT_EQ(rec->text("fax"), "01 222");
    // m.iban still has the typed form, so it only tells whether one was given; the comparison is
    // with the tidy form.
    EXPECT_EQ(rec->text("iban"), m.iban.empty() ? "" : iban);
    EXPECT_TRUE(rec->flag("jn"));
    // The memo keeps its line break, while in the log below the two characters of the break become
    // two blanks, so the entry stays on one line.
    EXPECT_EQ(*k.table("kom")->text_memo(rec->view(), "napomenaku"), "prvi red\r\ndrugi red");
    EXPECT_EQ(rec->stamp("dzp").day, k.env.now().day);
    // An IBAN that was typed in does not fill the older account number.
    EXPECT_EQ(rec->text("ziro"), "");
    EXPECT_EQ(registers::kojikomitent(k.ws, "20"),
              "Novi d.o.o. /Poslovnica/" + std::string(40, ' '));
    std::string log = activity_log(k);
    // The code is padded to ten characters and followed by a blank, which gives nine blanks after
    // "20".
    EXPECT_NE(log.find("KOM.NOVI 20         Novi d.o.o. Poslovnica  Ilica 1 Zagreb"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(".T. prvi red  drugi red"), std::string::npos) << log;
  }
}

TEST(oknovikom, warns_when_another_partner_has_the_oib) {
  knjiga k;
  partner(k, "12", "Dvanaesti", {{"oib", good_oib}});
  registers::kom::komitent m;
  m.skom = "13";
  m.komitent = "Isti OIB";
  m.oib = good_oib;
  auto r = registers::kom::oknovikom(k.ws, m);
  ASSERT_TRUE(r.ok()) << r.error().describe();
  // The partner is stored all the same; the warning comes back beside the record number.
  EXPECT_EQ(r->upozorenja,
            std::vector<std::string>{"OIB 12345678903 već ima komitent 12 Dvanaesti."});
  // A payer paying for two partners is nothing to warn about.
  m.skom = "14";
  m.oib.clear();
  // This is the OIB of partner 12, yet no warning comes: the payer's OIB is not compared with
  // those of other partners.
  m.pl_oib = good_oib;
  r = registers::kom::oknovikom(k.ws, m);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->upozorenja.empty());
}

TEST(okeditkom, saves_the_dialog_fields_and_derives_an_empty_iban) {
  knjiga k;
  uint32_t with_account = partner(k, "5", "S računom",
                                  {{"ziro", "2360000-1101234565"},
                                   {"racund1kur", "4000"},
                                   {"sifracov", "101"},
                                   {"mbkom", "7"}});
  uint32_t without = partner(k, "6", "Bez računa", {{"oib", good_oib}});

  auto m = registers::kom::otvori(k.ws, "5");
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m->ziro, "2360000-1101234565");
  m->komitent = "Novo ime";
  // An empty IBAN on saving is the sign to derive one from ziro, so a partner with an older
  // account cannot be left without it.
  m->iban = "";
  m->oib = good_oib;
  auto r = registers::kom::okeditkom(k.ws, *m);
  ASSERT_TRUE(r.ok()) << r.error().describe();
  // The OIB is the other partner's: saved, with the warning.
  EXPECT_EQ(r->upozorenja,
            std::vector<std::string>{"OIB 12345678903 već ima komitent 6 Bez računa."});
  auto rec = k.table("kom")->read(with_account);
  EXPECT_EQ(rec->text("komitent"), "Novo ime");
  EXPECT_EQ(rec->text("iban"), platform::hr_iban("2360000-1101234565"));
  // "HR", two check digits and the 17 digits of the older account, 7 before the dash and 10 after
  // it: 2 + 2 + 17 = 21.
  EXPECT_EQ(rec->text("iban").size(), 21u);
  EXPECT_EQ(rec->text("iban").substr(0, 2), "HR");
  // What the dialog does not show stays.
  EXPECT_EQ(rec->text("racund1kur"), "4000");
  EXPECT_EQ(rec->text("sifracov"), "101");
  EXPECT_EQ(rec->text("mbkom"), "7");
  EXPECT_EQ(rec->stamp("dzp").day, k.env.now().day);
  std::string log = activity_log(k);
  // An edit leaves two entries, one with the old values and one with the new.
  EXPECT_NE(log.find("KOM.PROMJENI(prije) 5          S računom"), std::string::npos) << log;
  EXPECT_NE(log.find("KOM.PROMJENI(poslije) 5          Novo ime"), std::string::npos) << log;

  // Without an older account the IBAN stays empty.
  auto n = registers::kom::otvori(k.ws, "6");
  ASSERT_TRUE(n.ok());
  ASSERT_TRUE(registers::kom::okeditkom(k.ws, *n).ok());
  EXPECT_EQ(k.table("kom")->read(without)->text("iban"), "");

  // A wrong OIB saves nothing.
  n->oib = "12345678901";
  n->komitent = "Ne sprema se";
  // Taken after the successful save above, and used for both refusals below, as neither of them
  // may change the table.
  auto before = take(k, {"kom"});
  auto refused = registers::kom::okeditkom(k.ws, *n);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message(), "Neispravan OIB.");
  EXPECT_TRUE(diff(before, take(k, {"kom"})).empty()) << describe(diff(before, take(k, {"kom"})));

  // So does an IBAN whose check digits do not hold.
  n->oib = good_oib;
  // The OIB is good again by now, so the refusal can only come from the IBAN.
  n->iban = "HR1723600001101234566";
  refused = registers::kom::okeditkom(k.ws, *n);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message(), "IBAN HR1723600001101234566 nije ispravan.");
  EXPECT_TRUE(diff(before, take(k, {"kom"})).empty());

  n->skom = "99";
  // The wrong IBAN is still in n, so not_found also shows that a missing partner is reported ahead
  // of a faulty field.
  EXPECT_EQ(registers::kom::okeditkom(k.ws, *n).error().kind(), error_kind::not_found);
}

TEST(kom_uredi, a_changed_name_or_oib_stamps_the_partner_and_a_wrong_oib_only_warns) {
  knjiga k;
  uint32_t p = partner(k, "5", "Ime", {{"oib", good_oib}});
  partner(k, "6", "Drugi", {{"oib", payer_oib}});
  const platform::date old = stamp_day(k, p);
  struct row {
    const char* name;
    // Holds only the fields to be changed; those not named in a row stay unset and leave the
    // record alone.
    registers::kom::izmjena m;
    // The stamp moves when the name or OIB really differs. Blanks at the end make no difference,
    // so "Ime  " equals "Ime", but another letter case does; the tick alone never moves it.
    bool stamped;
    std::vector<std::string> warnings;
  } rows[] = {
      {"the same name", {.komitent = "Ime  "}, false, {}},
      {"the same OIB", {.oib = good_oib}, false, {}},
      {"the public-procurement tick", {.jn = true}, false, {}},
      {"another case of the name", {.komitent = "IME"}, true, {}},
      {"a wrong OIB is stored", {.oib = "12345678901"}, true, {"Neispravan OIB."}},
      {"another partner's OIB",
       {.oib = payer_oib},
       true,
       {"OIB 69435151530 već ima komitent 6 Drugi."}},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    // The rows share one set of books and each builds on the last, so the stamp is put back before
    // every call. The name and OIB are not put back, which is why the rows with the same values
    // must stand first.
    ASSERT_TRUE(k.table("kom")
                    ->update(p,
                             [&](platform::dbf::record& r) {
                               return r.set_stamp("dzp", {old, {}});
                             })
                    .ok());
    auto w = registers::kom::uredi(k.ws, "5", c.m);
    ASSERT_TRUE(w.ok()) << w.error().describe();
    EXPECT_EQ(*w, c.warnings);
    EXPECT_EQ(stamp_day(k, p) == k.env.now().day, c.stamped);
    if (c.m.oib) {
      // Even the OIB that drew a warning is stored as it was given.
      EXPECT_EQ(k.text("kom", p, "oib"), *c.m.oib);
    }
  }
  // The tick set in the third row has outlasted the later changes, which did not name it.
  EXPECT_TRUE(k.table("kom")->read(p)->flag("jn"));
  EXPECT_EQ(registers::kom::uredi(k.ws, "55", {.komitent = "x"}).error().kind(),
            error_kind::not_found);
}

TEST(kom_brisi, only_postings_keep_a_partner) {
  knjiga k;
  uint32_t with_posting = partner(k, "5", "S prometom");
  uint32_t with_invoice = partner(k, "6", "S računom");
  uint32_t deleted_posting = partner(k, "7", "S izbrisanim prometom");
  k.add("promet", {{"skom", "5"}, {"racun", "1200"}, {"duguje", "1"}});
  // A deleted posting does not count, so partner 7 can still be deleted.
  k.add("promet", {{"skom", "7"}, {"racun", "1200"}, {"duguje", "1"}}, true);
  k.add("kur", {{"skom", "6"}, {"brojkur", "1"}});
  EXPECT_EQ(registers::kom::pitanje_brisanja("6"), "Zaista želite poništiti komitenta 6 ?");

  auto refused = registers::kom::brisi(k.ws, "5");
  EXPECT_EQ(refused.kind(), error_kind::invalid_input);
  EXPECT_EQ(refused.message(), "komitent 5 ne može biti pobrisan jer ima promet.");
  // A refusal must leave the partner live.
  EXPECT_FALSE(k.deleted("kom", with_posting));

  for (uint32_t recno : {with_invoice, deleted_posting}) {
    // The code is read from the record before the deletion, since brisi goes by the code and the
    // checks after it by the record number.
    std::string code = k.text("kom", recno, "skom");
    SCOPED_TRACE(code);
    ASSERT_TRUE(registers::kom::brisi(k.ws, code).ok());
    EXPECT_TRUE(k.deleted("kom", recno));
    // Deleting stamps the record too, so the day of the deletion can be seen in it.
    EXPECT_EQ(stamp_day(k, recno), k.env.now().day);
  }
  EXPECT_NE(activity_log(k).find("KOM.BRIŠI 6          S računom"), std::string::npos);
  // A second deletion no longer finds the partner: only live ones are looked up.
  EXPECT_EQ(registers::kom::brisi(k.ws, "6").kind(), error_kind::not_found);
  // The deleted partner's code is not free for a new one.
  registers::kom::komitent m;
  m.skom = "6";
  EXPECT_EQ(registers::kom::oknovikom(k.ws, m).error().kind(), error_kind::duplicate_key);
}
