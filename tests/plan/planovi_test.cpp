/*
 * Tests the list of plans: which one is the default, how plans are copied and deleted, and when
 * their line files come into being. Storing a plan writes only a record; its revenue and expense
 * files are built when fajli or otvori_zadani first opens them. The tests therefore look at two
 * places, the records of the table fpl and the files in the data folder. The steps within a test
 * build on each other, so their order cannot be changed freely.
 */
#include "plan/planovi.h"

#include <gtest/gtest.h>

#include "data/dataset.h"
#include "fixture.h"

namespace {

using plan::vrsta;
using plan_testing::knjiga;
using plan_testing::redovi;

// A fixed date for the copies, valid by construction, so the result can be dereferenced.
platform::date dan() { return *platform::date::from_ymd(2019, 2, 1); }

// Gives the default flags of the plans that are not deleted, in record order. A deleted plan drops
// out, so the positions of those after it move up by one.
std::vector<bool> zadani(knjiga& k) {
  std::vector<bool> out;
  auto t = k.ws->tables.get("fpl");
  for (uint32_t n = 1; n <= t->count(); ++n) {
    auto r = t->read(n);
    if (!r->deleted()) out.push_back(r->flag("activan"));
  }
  return out;
}

TEST(planovi, the_first_plan_is_the_default_until_another_is_set) {
  knjiga k;
  // An empty date stores nothing.
  auto none = plan::novi_plan(*k.ws, {platform::date(), "bez datuma", 3});
  // Success without a value means that nothing was stored; that differs from an error.
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(*none);
  EXPECT_EQ(k.ws->tables.get("fpl")->count(), 0u);

  uint32_t a = k.plan("prvi"), b = k.plan("drugi");
  EXPECT_EQ(zadani(k), (std::vector<bool>{true, false}));
  EXPECT_EQ(k.zapis(a).razina, 3);
  // The field does not hold the level itself: level 3 is stored as 5, and zapis gives back 3.
  EXPECT_EQ(k.ws->tables.get("fpl")->read(a)->whole("nivo"), 5);
  EXPECT_NE(k.zapis(a).codefpl, k.zapis(b).codefpl);

  ASSERT_TRUE(plan::postavi_zadani(*k.ws, b).ok());
  EXPECT_EQ(zadani(k), (std::vector<bool>{false, true}));
  auto z = plan::zadani_plan(*k.ws);
  ASSERT_TRUE(z.ok() && *z);
  EXPECT_EQ((*z)->recno, b);

  // The name is trimmed before the prefix is added, and the copy does not inherit the default flag
  // from its source.
  auto c = plan::kopiraj_plan(*k.ws, b, {dan(), plan::ime_kopije("  drugi  "), 4});
  ASSERT_TRUE(c.ok() && *c);
  EXPECT_EQ(k.zapis((*c)->recno).naziv, "kopija od drugi");
  EXPECT_EQ(zadani(k), (std::vector<bool>{false, true, false}));

  // Deleting the default leaves none; with every plan gone the next new one
  // is the default again.
  EXPECT_EQ(plan::pitanje_brisanja(" drugi   "), "Zaista želite poništiti drugi ?");
  ASSERT_TRUE(plan::brisi(*k.ws, b).ok());
  z = plan::zadani_plan(*k.ws);
  ASSERT_TRUE(z.ok());
  EXPECT_FALSE(*z);
  // The copy is still alive at this point, so "treći" does not become the default: the two flags
  // are those of the copy and the new plan.
  ASSERT_TRUE(plan::brisi(*k.ws, a).ok());
  k.plan("treći");
  EXPECT_EQ(zadani(k), (std::vector<bool>{false, false}));
  // While another plan lives, a new one is not the default, default or not.
  ASSERT_TRUE(plan::brisi(*k.ws, (*c)->recno).ok());
  k.plan("četvrti");
  EXPECT_EQ(zadani(k), (std::vector<bool>{false, false}));
}

TEST(planovi, a_new_plan_after_every_plan_was_deleted_is_the_default) {
  knjiga k;
  ASSERT_TRUE(plan::brisi(*k.ws, k.plan("prvi")).ok());
  uint32_t b = k.plan("drugi");
  EXPECT_TRUE(k.zapis(b).activan);
}

// The source has no files yet, so the copy starts without any. Its first opening builds them from
// the accounts, with its own level and the position taken from the source: at level 4 and position
// P1 only 3111 appears, with amount 0, and 3211 of P2 stays out.
TEST(kopija, of_a_plan_never_opened_copies_nothing_and_builds_at_first_opening) {
  knjiga k;
  k.konto("3111", "Plaće", "P1");
  k.konto("3211", "Putovanja", "P2");
  uint32_t a = k.plan("izvor", 3);
  k.set(a, "pozicija", "P1");
  auto c = plan::kopiraj_plan(*k.ws, a, {dan(), "kopija", 4});
  ASSERT_TRUE(c.ok() && *c);
  auto z = k.zapis((*c)->recno);
  EXPECT_EQ(z.pozicija, "P1");
  EXPECT_FALSE(k.ima(vrsta::prihodi, z.codefpl));
  EXPECT_FALSE(k.ima(vrsta::rashodi, z.codefpl));
  auto o = plan::fajli(*k.ws, z.codefpl, z.pozicija, z.razina);
  ASSERT_TRUE(o.ok());
  EXPECT_EQ(redovi(*o->rashodi), (std::map<std::string, std::string>{{"3111", "0"}}));
}

TEST(kopija, copies_the_four_files_with_their_amounts_and_a_deleted_plan_keeps_its_files) {
  knjiga k;
  k.konto("3111", "Plaće");
  uint32_t a = k.plan("izvor");
  auto za = k.zapis(a);
  {
    // The block ends the life of the opened files before the plan is copied.
    auto o = plan::fajli(*k.ws, za.codefpl, za.pozicija, za.razina);
    ASSERT_TRUE(o.ok());
    ASSERT_TRUE(o->rashodi
                    ->update(1,
                             [](platform::dbf::record& r) {
                               return r.set_number("g09", platform::decimal(99));
                             })
                    .ok());
  }
  auto c = plan::kopiraj_plan(*k.ws, a, {dan(), "kopija", 3});
  ASSERT_TRUE(c.ok() && *c);
  EXPECT_TRUE((*c)->napomena.empty());
  auto zc = k.zapis((*c)->recno);
  // Both the table and its index have to exist under the copy's code, for revenue and expenses
  // alike.
  for (const char* ext : {".dbf", ".cdx"})
    for (const char* kind : {"pr", "ra"})
      EXPECT_TRUE(k.env().exists(data::file_path(k.env(), k.data(), kind + zc.codefpl + ext)))
          << kind << ext;
  // Deleting a plan affects its record only; the files under its code stay on disk, and the copy
  // works on its own ones.
  ASSERT_TRUE(plan::brisi(*k.ws, a).ok());
  EXPECT_TRUE(k.ima(vrsta::rashodi, za.codefpl));
  auto o = plan::fajli(*k.ws, zc.codefpl, zc.pozicija, zc.razina);
  ASSERT_TRUE(o.ok());
  EXPECT_EQ(redovi(*o->rashodi), (std::map<std::string, std::string>{{"311", "99"}}));
}

TEST(kopija, of_a_plan_whose_code_cannot_name_a_file_copies_nothing_and_says_so) {
  knjiga k;
  uint32_t a = k.plan("čudni");
  // A code with path characters would lead outside the data folder, so no file is copied for it.
  // The copy itself is still stored, with a note that explains why.
  k.set(a, "codefpl", "../kpl");
  auto c = plan::kopiraj_plan(*k.ws, a, {dan(), "kopija", 3});
  ASSERT_TRUE(c.ok() && *c);
  EXPECT_NE((*c)->napomena.find("samo slova i znamenke"), std::string::npos);
  auto zc = k.zapis((*c)->recno);
  EXPECT_FALSE(k.ima(vrsta::prihodi, zc.codefpl));
}

TEST(zadani, the_incoming_book_opens_the_default_plans_files) {
  knjiga k;
  k.konto("4221", "Oprema");
  auto none = plan::otvori_zadani(*k.ws);
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(*none);
  k.plan("prvi");
  uint32_t b = k.plan("drugi");
  ASSERT_TRUE(plan::postavi_zadani(*k.ws, b).ok());
  auto o = plan::otvori_zadani(*k.ws);
  ASSERT_TRUE(o.ok() && *o);
  // The plan has level 3, so account 4221 is entered as 422.
  EXPECT_EQ(redovi(*(*o)->rashodi), (std::map<std::string, std::string>{{"422", "0"}}));
  EXPECT_TRUE(k.ima(vrsta::rashodi, k.zapis(b).codefpl));
  // Record 1 is the first plan; opening the default must not create files for the others.
  EXPECT_FALSE(k.ima(vrsta::rashodi, k.zapis(1).codefpl));
}

}  // namespace
