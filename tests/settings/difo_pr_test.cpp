#include "settings/difo_pr.h"

#include <gtest/gtest.h>

#include "settings/difo_opomena.h"
#include "settings/difo_save.h"
#include "support/dataset_fixture.h"

namespace {

using platform::decimal;
using platform::error_kind;

class counter_postings : public ::testing::Test {
 protected:
  std::shared_ptr<platform::dbf::table> table(const char* alias) { return ws.tables.get(alias); }
  std::string cell(const char* alias, uint32_t recno, const char* field) {
    return table(alias)->read(recno)->text(field);
  }
  void account(const std::string& racun, const std::string& imerac, bool deleted = false) {
    auto kpl = table("kpl");
    auto r = kpl->blank();
    ASSERT_TRUE(r.set_text("racun", racun).ok());
    ASSERT_TRUE(r.set_text("imerac", imerac).ok());
    auto recno = kpl->append(r);
    ASSERT_TRUE(recno.ok());
    if (deleted) {
      ASSERT_TRUE(kpl->remove(*recno).ok());
    }
  }

  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
};

TEST_F(counter_postings, rows_are_added_written_and_listed_in_the_tables_order) {
  for (const char* alias : {"pr42", "pr169"}) {
    SCOPED_TRACE(alias);
    const auto columns = settings::pr_columns(alias);
    const std::string first(columns[0].field);
    auto a = settings::pr_new_row(ws, alias);
    auto b = settings::pr_new_row(ws, alias);
    ASSERT_TRUE(a.ok() && b.ok());
    // An empty row is there at once, in the shared table.
    EXPECT_EQ(table(alias)->count(), 2u);
    ASSERT_TRUE(settings::pr_write(ws, alias, *a, first, "4111 ").ok());
    ASSERT_TRUE(settings::pr_write(ws, alias, *b, first, "3").ok());
    for (const auto& c : columns)
      ASSERT_TRUE(settings::pr_write(ws, alias, *a, c.field, "9" + std::string(c.header)).ok());
    ASSERT_TRUE(settings::pr_write(ws, alias, *a, first, "4111").ok());
    EXPECT_EQ(cell(alias, *a, first.c_str()), "4111");
    EXPECT_EQ(cell(alias, *a, std::string(columns[1].field).c_str()),
              "9" + std::string(columns[1].header));
    auto rows = settings::pr_rows(ws, alias);
    ASSERT_TRUE(rows.ok());
    EXPECT_EQ(*rows, (std::vector<uint32_t>{*b, *a}));  // "3" before "4111"
    // Any text that fits is taken; one that does not is refused.
    EXPECT_TRUE(settings::pr_write(ws, alias, *b, first, "nije konto").ok());
    EXPECT_EQ(settings::pr_write(ws, alias, *b, first, "12345678901").kind(),
              error_kind::invalid_input);
    EXPECT_EQ(cell(alias, *b, first.c_str()), "nije konto");
    EXPECT_EQ(settings::pr_write(ws, alias, *b, "racun", "1").kind(), error_kind::invalid_input);
  }
  EXPECT_EQ(settings::pr_new_row(ws, "kpl").error().kind(), error_kind::invalid_input);
}

TEST_F(counter_postings, a_row_is_deleted_only_on_da) {
  auto r = settings::pr_new_row(ws, "pr42");
  ASSERT_TRUE(r.ok());
  for (const char* answer : {app::pot_x, app::pot_ne, app::pot_da}) {
    SCOPED_TRACE(answer);
    app::scripted_confirmer ask;
    ask.on_stopu = [&](const std::string&) { return std::string(answer); };
    auto deleted = settings::pr_delete(ws, "pr42", *r, ask);
    ASSERT_TRUE(deleted.ok());
    ASSERT_EQ(ask.asked, std::vector<std::string>{settings::pr_delete_question});
    const bool da = std::string(answer) == app::pot_da;
    EXPECT_EQ(*deleted, da);
    EXPECT_EQ(table("pr42")->read(*r)->deleted(), da);
  }
  EXPECT_TRUE(settings::pr_rows(ws, "pr42")->empty());
  app::scripted_confirmer ask;
  EXPECT_EQ(settings::pr_delete(ws, "pr42", *r, ask).error().kind(), error_kind::not_found);
  EXPECT_TRUE(ask.asked.empty());
}

TEST_F(counter_postings, the_picker_offers_the_columns_class_above_the_minimum_level) {
  account("4111", "Plaće");  // too short at level 2 (needs more than 4)
  account("41111", "Plaće za redovan rad");
  account("42211", "Uredska oprema");
  account("42212", "Ćelije", true);  // deleted
  account("24211", "Obveze za nabavu");
  account("32111", "Službena putovanja");
  ws.settings.korminnivo = decimal(2);
  auto four = settings::pr_accounts(ws, '4');
  ASSERT_TRUE(four.ok());
  ASSERT_EQ(four->size(), 2u);
  EXPECT_EQ((*four)[0].code, "41111");
  EXPECT_EQ((*four)[0].text, "41111 Plaće za redovan rad");
  EXPECT_EQ((*four)[1].code, "42211");
  ws.settings.korminnivo = decimal(1);
  EXPECT_EQ(settings::pr_accounts(ws, '4')->size(), 3u);
  // By name in Croatian letter order.
  ws.settings.kortrazi2uni = decimal(2);
  four = settings::pr_accounts(ws, '4');
  ASSERT_EQ(four->size(), 3u);
  EXPECT_EQ((*four)[0].code, "4111");
  EXPECT_EQ((*four)[1].code, "41111");
  EXPECT_EQ((*four)[2].code, "42211");
  EXPECT_EQ(settings::pr_accounts(ws, '2')->size(), 1u);
}

TEST_F(counter_postings, the_chosen_account_goes_into_the_column_of_the_field_code) {
  account("11111", "Žiro račun");
  auto r169 = settings::pr_new_row(ws, "pr169");
  auto r42 = settings::pr_new_row(ws, "pr42");
  ASSERT_TRUE(r169.ok() && r42.ok());
  ws.arkpl = {{"other window's list", "x"}};
  struct row {
    int john;
    const char* alias;
    const char* field;
    char klasa;
  } rows[] = {{1691, "pr169", "konto1", '1'},
              {1699, "pr169", "konto9", '9'},
              {1696, "pr169", "konto6", '6'},
              {1694, "pr42", "konto4", '4'},
              {1692, "pr42", "konto2", '2'}};
  for (const auto& c : rows) {
    SCOPED_TRACE(c.john);
    const uint32_t recno = std::string(c.alias) == "pr42" ? *r42 : *r169;
    ASSERT_TRUE(settings::pr_write(ws, c.alias, recno, c.field, "staro").ok());
    bool seen = false;
    auto written =
        settings::pr_pick(ws, c.john, recno, [&](app::workspace& w, const app::pick_request& r) {
          seen = true;
          EXPECT_EQ(r.kind, c.john);
          EXPECT_EQ(r.start, "staro");  // it opens on the account of the cell
          for (const auto& p : w.arkpl) EXPECT_EQ(p.code.front(), c.klasa);
          return std::optional<app::pick_answer>({std::to_string(c.john) + "0", ""});
        });
    ASSERT_TRUE(written.ok());
    EXPECT_TRUE(seen);
    EXPECT_TRUE(*written);
    EXPECT_EQ(cell(c.alias, recno, c.field), std::to_string(c.john) + "0");
    ASSERT_EQ(ws.arkpl.size(), 1u);
    EXPECT_EQ(ws.arkpl[0].code, "x");
  }
  // Closed without a choice: the row keeps its account.
  auto none = [](app::workspace&, const app::pick_request&) -> std::optional<app::pick_answer> {
    return std::nullopt;
  };
  auto written = settings::pr_pick(ws, 1694, *r42, none);
  EXPECT_FALSE(*written);
  EXPECT_EQ(cell("pr42", *r42, "konto4"), "16940");
  // A blank row chosen writes nothing either.
  written = settings::pr_pick(ws, 1694, *r42, [](app::workspace&, const app::pick_request&) {
    return std::optional<app::pick_answer>({"   ", ""});
  });
  EXPECT_FALSE(*written);
  EXPECT_EQ(cell("pr42", *r42, "konto4"), "16940");
  EXPECT_EQ(settings::pr_pick(ws, 1693, *r42, none).error().kind(), error_kind::invalid_input);
}

TEST_F(counter_postings, reminder_texts_make_their_record_and_keep_line_breaks) {
  auto empty = settings::opomena(ws);
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty->recno, 0u);
  // A new data set has no record of the texts: the first text typed makes it.
  auto t = table("opotxt");
  const std::string hr = "Poštovani,\r\nmolimo podmirite dug.\r\n";
  ASSERT_TRUE(settings::upisi_opomenu(ws, "hr", hr).ok());
  ASSERT_TRUE(settings::upisi_opomenu(ws, "it", "Egregi,\r\npagate.").ok());
  auto texts = settings::opomena(ws);
  ASSERT_TRUE(texts.ok());
  EXPECT_EQ(texts->hr, hr);
  EXPECT_EQ(texts->it, "Egregi,\r\npagate.");
  EXPECT_EQ(t->count(), 1u);
  EXPECT_EQ(settings::upisi_opomenu(ws, "de", "x").kind(), error_kind::invalid_input);
}

TEST_F(counter_postings, closing_saves_the_settings_only_with_an_organisation_name) {
  const std::string file = ws.settings_files().path_of(settings::korisnik_mem);
  for (const char* name : {"", "   "}) {
    ws.settings.korime1 = name;
    ASSERT_TRUE(settings::save_difo(ws).ok());
    EXPECT_FALSE(platform::default_env().exists(file));
  }
  ws.settings.korime1 = "OŠ Vladimira Nazora";
  ws.settings.korgodina = "2031";
  ASSERT_TRUE(settings::save_difo(ws).ok());
  settings::record back;
  std::vector<platform::status> warnings;
  ASSERT_TRUE(ws.settings_files().restore(back, warnings).ok());
  EXPECT_EQ(back.korgodina, "2031");
}

}  // namespace
