/*
 * Checks the register of contracts and orders through its calls alone, without a page: opening,
 * numbering, listing, storing, editing, deleting and searching. Both kinds live in the one table
 * `ugo` and are told apart by the end of their code, "ug" or "na", so many cases mix them to show
 * that one kind does not touch the other. Most tests fill the table through record(), then read
 * back through the register's own functions. An edit depends on order: the record must be read
 * before it is saved, and the save is refused if the record changed in between.
 */
#include "invoices/contracts/registar_ugovora.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fixture.h"
#include "support/log_reading.h"

using invoices::vrsta_ugovora;
using invoices::zapis_ugovora;
using invoices_testing::amount;
using invoices_testing::day;
using invoices_testing::knjige;

namespace {

// Returns the record number, or 0 if the append failed. Without a date the record gets an empty
// one.
uint32_t record(knjige& b, const std::string& code, const std::string& broj,
                platform::date datum = {}, bool deleted = false) {
  auto t = b.ws().tables.get("ugo");
  auto r = t->blank();
  for (auto st : {r.set_text("codeugo", code), r.set_text("codedok", code),
                  r.set_text("brojufa", broj), r.set_date("datumtem", datum)})
    EXPECT_TRUE(st.ok());
  auto n = t->append(r);
  EXPECT_TRUE(n.ok());
  if (deleted) {
    EXPECT_TRUE(t->remove(*n).ok());
  }
  return n.ok() ? *n : 0;
}

// Reads each listed record again by its number, so the result shows both which records are listed
// and in what order.
std::vector<std::string> numbers(knjige& b, vrsta_ugovora v, int korredtem) {
  auto rows = invoices::redovi_registra(b.ws(), v, korredtem);
  EXPECT_TRUE(rows.ok());
  std::vector<std::string> out;
  for (uint32_t recno : *rows) out.push_back(invoices::procitaj_ugovor(b.ws(), recno)->brojufa);
  return out;
}

}  // namespace

TEST(registar_ugovora, a_data_folder_without_the_register_gets_its_tables_empty) {
  knjige b;
  // The tables are closed before their files are removed and opened again after, since it is the
  // opening that has to create them.
  b.ws().tables.close_all();
  for (const char* f : {"ugo.dbf", "ugo.cdx", "temm.dbf", "temm.cdx", "prometm.dbf", "prometm.fpt"})
    std::filesystem::remove(std::filesystem::path(b.data()) / f);
  b.open();
  for (const char* alias : {"ugo", "temm", "prometm"}) {
    SCOPED_TRACE(alias);
    ASSERT_TRUE(b.ws().tables.is_open(alias));
    EXPECT_EQ(b.ws().tables.get(alias)->count(), 0u);
  }
  EXPECT_EQ(*invoices::sljedeci_broj_zapisa(b.ws(), vrsta_ugovora::ugovor), "1");
}

TEST(registar_ugovora, a_new_record_is_proposed_the_next_number_of_its_kind) {
  struct row {
    const char* name;
    std::vector<std::pair<std::string, std::string>> records;  // code, number
    const char* suffix;
    const char* contract;
    const char* order;
  } rows[] = {
      {"empty register", {}, "", "1", "1 "},
      {"empty, with a suffix", {}, "/N", "1", "1 /N"},
      {"7 and 12 give 13",
       {{"A1na", "7 /N"}, {"A2na", "12 /N"}, {"A3ug", "40"}},
       "/N",
       "41",
       "13 /N"},
      {"a number beginning with a letter counts as 0", {{"B1ug", "U-99"}}, "", "1", "1 "},
      {"leading blanks skipped", {{"C1ug", "  5/2021"}}, "", "6", "1 "},
  };
  // The highest number is sought by value and for each kind apart: of "7 /N" and "12 /N" the 12
  // counts, giving 13, while contract 40 gives 41. An order's number carries a blank and then the
  // suffix, so with no suffix it still ends in a blank: "1 ".
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // New books for each row, or the records of one row would raise the numbers of the next.
    knjige b;
    b.ws().settings.korsufnar = r.suffix;
    for (const auto& [code, broj] : r.records) record(b, code, broj);
    EXPECT_EQ(*invoices::sljedeci_broj_zapisa(b.ws(), vrsta_ugovora::ugovor), r.contract);
    EXPECT_EQ(*invoices::sljedeci_broj_zapisa(b.ws(), vrsta_ugovora::narudzbenica), r.order);
  }
  // The highest contract deleted: its number is proposed again.
  knjige b;
  record(b, "D1ug", "3");
  // Only the 3 is left to count, so the proposal is 4 and not 5.
  record(b, "D2ug", "4", {}, true);
  EXPECT_EQ(*invoices::sljedeci_broj_zapisa(b.ws(), vrsta_ugovora::ugovor), "4");
}

TEST(registar_ugovora, a_new_record_takes_a_key_of_its_kind_and_the_settings_people) {
  knjige b;
  b.ws().settings.korkontakt = "Ana Knjigovođa";
  b.ws().settings.kordisa = "Ivo Ravnatelj";
  auto z = invoices::novi_ugovor(b.ws(), vrsta_ugovora::narudzbenica);
  ASSERT_TRUE(z.ok());
  // The key is 10 characters long including the two that give the kind.
  EXPECT_EQ(z->codeugo.size(), 10u);
  EXPECT_TRUE(z->codeugo.ends_with("na"));
  EXPECT_EQ(z->codedok, z->codeugo);
  EXPECT_EQ(z->inicirao, "Ana Knjigovođa");
  EXPECT_EQ(z->odobrio, "Ivo Ravnatelj");
  EXPECT_TRUE(z->skom.empty());
  EXPECT_EQ(z->datumtem, b.ws().env().now().day);
}

TEST(registar_ugovora, lists_show_one_kind_in_the_chosen_order) {
  knjige b;
  record(b, "1ug", "12", day(2021, 3, 1));
  record(b, "2ug", "7", day(2021, 1, 5));
  record(b, "3ug", "7a", day(2021, 2, 1));
  record(b, "4na", "1 ", day(2021, 1, 1));
  // Neither this deleted record nor the next one, whose code ends in neither "ug" nor "na", may
  // show in a list.
  record(b, "5ug", "100", day(2021, 4, 1), true);
  record(b, "6xx", "2", day(2021, 4, 1));
  using v = std::vector<std::string>;
  // Numbers are compared by value, as "12" would come before "7" as text. The dates rise in the
  // same order (7 in January, 7a in February, 12 in March), so orders 1 and 3 expect one list and
  // 2 and 4 its reverse.
  EXPECT_EQ(numbers(b, vrsta_ugovora::ugovor, 1), (v{"7", "7a", "12"}));
  EXPECT_EQ(numbers(b, vrsta_ugovora::ugovor, 2), (v{"12", "7a", "7"}));
  EXPECT_EQ(numbers(b, vrsta_ugovora::ugovor, 3), (v{"7", "7a", "12"}));
  EXPECT_EQ(numbers(b, vrsta_ugovora::ugovor, 4), (v{"12", "7a", "7"}));
  // Stored as "1 " and read back as "1": the blank at the end is gone after reading.
  EXPECT_EQ(numbers(b, vrsta_ugovora::narudzbenica, 1), (v{"1"}));
}

TEST(registar_ugovora, the_new_dialogs_store_only_with_a_number_and_log_every_ok) {
  knjige b;
  auto z = invoices::novi_ugovor(b.ws(), vrsta_ugovora::ugovor);
  ASSERT_TRUE(z.ok());
  z->brojufa = "";
  z->skom = "  42 ";
  z->komitent = "Dobavljač d.o.o.";
  z->iznos = amount("1500");
  auto none = invoices::upisi_novi_zapis(b.ws(), vrsta_ugovora::ugovor, *z);
  ASSERT_TRUE(none.ok());
  // An empty number is not an error: the call succeeds, gives record number 0 and appends nothing.
  EXPECT_EQ(*none, 0u);
  EXPECT_EQ(b.ws().tables.get("ugo")->count(), 0u);
  z->brojufa = "5";
  z->istek = "31.12.2022";
  auto stored = invoices::upisi_novi_zapis(b.ws(), vrsta_ugovora::ugovor, *z);
  ASSERT_TRUE(stored.ok());
  auto back = invoices::procitaj_ugovor(b.ws(), *stored);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->skom, "42");
  EXPECT_EQ(back->brojtem, 0);
  EXPECT_EQ(back->istek, "31.12.2022");
  EXPECT_EQ(back->iznos, amount("1500"));
  const std::string log = testing_support::todays_log(b.data());
  size_t n = 0;
  for (size_t at = log.find("UGO.NOVI"); at != std::string::npos; at = log.find("UGO.NOVI", at + 1))
    ++n;
  // Two entries, although one record was stored: the attempt with the empty number is logged as
  // well.
  EXPECT_EQ(n, 2u);
  EXPECT_NE(log.find("  Dobavljač d.o.o. 1500.00"), std::string::npos);
}

TEST(registar_ugovora, an_edit_saves_only_over_the_record_it_read) {
  knjige b;
  const uint32_t recno = record(b, "E1ug", "8");
  auto z = invoices::procitaj_ugovor(b.ws(), recno);
  ASSERT_TRUE(z.ok());
  // An empty number writes nothing and keeps the dialog open.
  zapis_ugovora empty = *z;
  empty.brojufa = " ";
  // The call has three outcomes: true when saved, false when the number is empty or blank, and an
  // error when the record on disk is no longer the one that was read.
  EXPECT_FALSE(*invoices::upisi_izmjenu_zapisa(b.ws(), vrsta_ugovora::ugovor, empty));
  // Another user changed the record meanwhile: refused.
  ASSERT_TRUE(invoices::upisi_celiju_zapisa(b.ws(), recno, "imetem", "tuđa promjena").ok());
  // A copy of what was read before the other change, so it still describes the old record.
  zapis_ugovora mine = *z;
  mine.imetem = "moja";
  auto refused = invoices::upisi_izmjenu_zapisa(b.ws(), vrsta_ugovora::ugovor, mine);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind(), platform::error_kind::locked);
  EXPECT_EQ(invoices::procitaj_ugovor(b.ws(), recno)->imetem, "tuđa promjena");
  // Read again, the save goes through.
  auto fresh = invoices::procitaj_ugovor(b.ws(), recno);
  fresh->imetem = "moja";
  fresh->iznos = amount("12.5");
  ASSERT_TRUE(*invoices::upisi_izmjenu_zapisa(b.ws(), vrsta_ugovora::ugovor, *fresh));
  EXPECT_EQ(invoices::procitaj_ugovor(b.ws(), recno)->imetem, "moja");
  // Deleted by another user: said so, nothing written.
  auto again = invoices::procitaj_ugovor(b.ws(), recno);
  ASSERT_TRUE(invoices::brisi_ugovor(b.ws(), vrsta_ugovora::ugovor, recno).ok());
  auto gone = invoices::upisi_izmjenu_zapisa(b.ws(), vrsta_ugovora::ugovor, *again);
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.error().kind(), platform::error_kind::not_found);
  EXPECT_NE(gone.error().message().find("obrisan"), std::string::npos);
  EXPECT_NE(testing_support::todays_log(b.data()).find("UGO.BRIŠI E1ug 8"), std::string::npos);
}

TEST(registar_ugovora, cells_typed_over_write_their_field) {
  knjige b;
  const uint32_t recno = record(b, "F1na", "3 ");
  // A typed amount may have a point for thousands, unlike the amounts of an imported file:
  // "1.234,56" is stored as 1234.56.
  ASSERT_TRUE(invoices::upisi_celiju_zapisa(b.ws(), recno, "iznos", "1.234,56").ok());
  EXPECT_EQ(invoices::procitaj_ugovor(b.ws(), recno)->iznos, amount("1234.56"));
  EXPECT_FALSE(invoices::upisi_celiju_zapisa(b.ws(), recno, "iznos", "12x").ok());
  // The refused "12x" must leave the earlier amount as it was.
  EXPECT_EQ(invoices::procitaj_ugovor(b.ws(), recno)->iznos, amount("1234.56"));
  ASSERT_TRUE(invoices::upisi_celiju_zapisa(b.ws(), recno, "brojufa", "4 /N").ok());
  EXPECT_EQ(invoices::procitaj_ugovor(b.ws(), recno)->brojufa, "4 /N");
  EXPECT_EQ(invoices::pitanje_brisanja_zapisa(*invoices::procitaj_ugovor(b.ws(), recno)),
            "Zaista želite poništiti 4 /N ?");
}

TEST(registar_ugovora, the_search_by_number_date_or_neither) {
  knjige b;
  record(b, "1ug", "15", day(2021, 3, 1));
  record(b, "2ug", "150", day(2021, 3, 2));
  record(b, "3ug", "X", day(2021, 3, 1));
  record(b, "4na", "2 ", day(2021, 3, 1));
  record(b, "5na", "15 ", day(2021, 5, 1));
  // A number of 0 and an empty date mean that the search does not use them.
  auto hits = [&](vrsta_ugovora v, int64_t broj, platform::date d) {
    std::vector<std::string> out;
    auto found = invoices::trazi_zapise(b.ws(), v, broj, d);
    EXPECT_TRUE(found.ok());
    for (const auto& h : *found) out.push_back(h.tekst);
    return out;
  };
  using s = std::vector<std::string>;
  // The number is matched by its beginning, so 15 finds 150 too. Order "15 " is left out because
  // it is of the other kind.
  EXPECT_EQ(hits(vrsta_ugovora::ugovor, 15, {}), (s{"15 01.03.2021", "150 02.03.2021"}));
  EXPECT_EQ(hits(vrsta_ugovora::ugovor, 0, day(2021, 3, 1)), (s{"X 01.03.2021", "15 01.03.2021"}));
  // With neither given, contracts yield only the one whose number does not begin with a digit,
  // while orders below yield both records.
  EXPECT_EQ(hits(vrsta_ugovora::ugovor, 0, {}), (s{"X 01.03.2021"}));
  EXPECT_EQ(hits(vrsta_ugovora::narudzbenica, 0, {}), (s{"2 01.03.2021", "15 01.05.2021"}));
  EXPECT_TRUE(hits(vrsta_ugovora::narudzbenica, 9, {}).empty());
}
