/*
 * Exercises the register lookups behind the entry windows: a numeric field code selects a list and
 * the field that receives the pick, the workspace settings sort and filter the list, and a picker
 * callback answers with a code. A fake picker takes the place of the window, so a test can choose
 * a row or close without choosing and then read back the posting, page record, variable or setting
 * concerned. The tests that need data open their own book and fill the registers before the first
 * lookup, because the expected lists name exactly those rows.
 */
#include "ledger/lookup.h"

#include <gtest/gtest.h>

#include "fixture.h"

using ledger_testing::add_row;

namespace {

// Keeps the order of the list, so one comparison checks both which rows are there and how they are
// sorted.
std::vector<std::string> codes(const app::pick_list& l) {
  std::vector<std::string> out;
  for (const auto& r : l) out.push_back(r.code);
  return out;
}

// A picker that records the list it was opened for and chooses `wanted`
// (nothing when empty).
struct fake_picker {
  std::string wanted;
  // Counts over the life of the picker, so a test that reuses one sees the running total.
  int opened = 0;
  // The kind of the last request; -1 until the first opening, since 0 is itself a code under test.
  int john = -1;
  // The returned function points back at this object, so the picker must outlive each lookup it is
  // passed to.
  ledger::birac fn() {
    return [this](app::workspace&, const app::pick_request& r) -> std::optional<app::pick_answer> {
      ++opened;
      john = r.kind;
      EXPECT_TRUE(r.start.empty());  // the list opens on its first row
      if (wanted.empty()) return std::nullopt;
      // "ime" matches no register row, so a real name found in a field afterwards was read from
      // the register and not from this answer.
      return app::pick_answer{wanted, "ime"};
    };
  }
};

// Rows go in unsorted, and codes such as 2, 9 and 10 order differently as numbers (2, 9, 10) and
// as text (10, 2, 9), so table order or the wrong comparison would show in the expected lists.
void registers(app::workspace& ws) {
  // Lengths run from four to six characters for the minimum level filter, and no account begins
  // with 9, which gives the class filter an empty result.
  for (const char* a : {"1234", "12345", "123456", "22201", "42211", "67111", "11121"})
    add_row(ws, "kpl", {{"racun", a}, {"imerac", std::string("konto ") + a}});
  add_row(ws, "oje", {{"soje", "10"}, {"poje", "Čakovec"}});
  add_row(ws, "oje", {{"soje", "9"}, {"poje", "Dubrava"}});
  add_row(ws, "oje", {{"soje", "2"}, {"poje", "Cvjetno"}});
  add_row(ws, "poz", {{"pozicija", "9"}, {"imepoz", "Deveta"}});
  add_row(ws, "poz", {{"pozicija", "10"}, {"imepoz", "Deseta"}});
  // This name is longer than a list row has room for, and the partner has both an OIB and an IBAN
  // to choose between.
  add_row(ws, "kom",
          {{"skom", "10"},
           {"komitent", "Zagrebačka banka d.d. podružnica Zagreb"},
           {"oib", "12345678901"},
           {"iban", "HR1210010051863000160"}});
  add_row(ws, "kom", {{"skom", "2"}, {"komitent", "Čistoća"}, {"oib", "98765432109"}});
}

}  // namespace

// The thousands in a code cannot simply be dropped: 11 and 1011 share racund1, but 1022 is the
// unit field soje2 while 2022 is the account field racundb. Each range therefore has its own rows
// here, along with codes next to the ranges that name nothing.
TEST(lookup, each_field_code_names_its_list_and_field) {
  struct row {
    int john;
    ledger::popis lista;
    ledger::odrediste kamo;
    const char* polje;
    // First digit of the accounts to offer, or 0 for no restriction by class.
    char klasa;
  } rows[] = {
      {2, ledger::popis::racuni, ledger::odrediste::promet, "racun", 0},
      {3, ledger::popis::jedinice, ledger::odrediste::promet, "soje", 0},
      {4, ledger::popis::komitenti, ledger::odrediste::promet, "skom", 0},
      {5, ledger::popis::pozicije, ledger::odrediste::promet, "pozicija", 0},
      {9, ledger::popis::komitenti, ledger::odrediste::varijable, "skom", 0},
      {1009, ledger::popis::komitenti, ledger::odrediste::varijable, "skom", 0},
      {11, ledger::popis::racuni, ledger::odrediste::varijable, "racund1", 0},
      {1011, ledger::popis::racuni, ledger::odrediste::varijable, "racund1", 0},
      {18, ledger::popis::racuni, ledger::odrediste::varijable, "racund8", 0},
      {2019, ledger::popis::racuni, ledger::odrediste::varijable, "racund9", 0},
      {3020, ledger::popis::racuni, ledger::odrediste::varijable, "racund0", 0},
      {2022, ledger::popis::racuni, ledger::odrediste::varijable, "racundb", 0},
      {21, ledger::popis::jedinice, ledger::odrediste::varijable, "soje", 0},
      {1022, ledger::popis::jedinice, ledger::odrediste::varijable, "soje2", 0},
      {3031, ledger::popis::jedinice, ledger::odrediste::varijable, "sojea", 0},
      {31, ledger::popis::racuni, ledger::odrediste::varijable, "racunp1", 0},
      {2042, ledger::popis::racuni, ledger::odrediste::varijable, "racunpb", 0},
      {48, ledger::popis::pozicije, ledger::odrediste::varijable, "poz8", 0},
      {2049, ledger::popis::pozicije, ledger::odrediste::varijable, "poz9", 0},
      {3049, ledger::popis::pozicije, ledger::odrediste::varijable, "poz9", 0},
      {1691, ledger::popis::racuni, ledger::odrediste::pr169, "konto1", '1'},
      {1699, ledger::popis::racuni, ledger::odrediste::pr169, "konto9", '9'},
      {1696, ledger::popis::racuni, ledger::odrediste::pr169, "konto6", '6'},
      {1694, ledger::popis::racuni, ledger::odrediste::pr42, "konto4", '4'},
      {1692, ledger::popis::racuni, ledger::odrediste::pr42, "konto2", '2'},
      {9996, ledger::popis::komitenti, ledger::odrediste::varijable, "skom", 0},
      {0, ledger::popis::nema, ledger::odrediste::nista, "", 0},
      {10, ledger::popis::nema, ledger::odrediste::nista, "", 0},
      {49, ledger::popis::nema, ledger::odrediste::nista, "", 0},
      {2023, ledger::popis::nema, ledger::odrediste::nista, "", 0},
      {9998, ledger::popis::nema, ledger::odrediste::nista, "", 0},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.john);
    auto k = ledger::kod_trazi2(c.john);
    EXPECT_EQ(k.lista, c.lista);
    EXPECT_EQ(k.kamo, c.kamo);
    EXPECT_EQ(k.polje, c.polje);
    EXPECT_EQ(k.klasa, c.klasa);
  }
  EXPECT_TRUE(ledger::kod_trazi2(9997).iban);
  EXPECT_FALSE(ledger::kod_trazi2(9).iban);
  // trazi2b has a numbering of its own: 2 is the posting's account in kod_trazi2 but names no list
  // here.
  EXPECT_EQ(ledger::kod_trazi2b(324).polje, "korkontodoprozljus");
  EXPECT_EQ(ledger::kod_trazi2b(329).klasa, '9');
  EXPECT_EQ(ledger::kod_trazi2b(2).lista, ledger::popis::nema);
}

TEST(lookup, the_lists_follow_the_chosen_order) {
  ledger_testing::book b;
  auto& ws = b.ws();
  registers(ws);
  // With 1 the rows are sorted by code and their text starts with the code.
  ws.settings.kortrazi2uni = platform::decimal(1);
  // Units and partners by the number of their code, accounts and positions
  // by its text.
  EXPECT_EQ(codes(ledger::lista_jedinica(ws)), (std::vector<std::string>{"2", "9", "10"}));
  EXPECT_EQ(codes(ledger::lista_komitenata(ws, false)), (std::vector<std::string>{"2", "10"}));
  EXPECT_EQ(codes(ledger::lista_pozicija(ws)), (std::vector<std::string>{"10", "9"}));
  // 1234 is missing because it is too short for the minimum level the book starts with.
  EXPECT_EQ(codes(ledger::lista_racuna(ws)),
            (std::vector<std::string>{"11121", "12345", "123456", "22201", "42211", "67111"}));
  // The name starts at the twelfth character whatever the length of the code: "2" is followed by
  // ten spaces, "10" by nine.
  EXPECT_EQ(ledger::lista_jedinica(ws)[0].text, "2          Cvjetno");
  EXPECT_EQ(ledger::lista_pozicija(ws)[0].text, "10         Deseta");

  // With 2 the rows are sorted by name, and a unit's text is the name without its code.
  ws.settings.kortrazi2uni = platform::decimal(2);
  // By name in Croatian letter order: C, Č, D.
  EXPECT_EQ(codes(ledger::lista_jedinica(ws)), (std::vector<std::string>{"2", "10", "9"}));
  EXPECT_EQ(ledger::lista_jedinica(ws)[1].text, "Čakovec");
  EXPECT_EQ(codes(ledger::lista_pozicija(ws)), (std::vector<std::string>{"10", "9"}));
  EXPECT_EQ(codes(ledger::lista_komitenata(ws, false)), (std::vector<std::string>{"2", "10"}));
}

// For the levels tried here, level n keeps accounts of at least n + 3 characters: level 2 drops
// 1234 and keeps 12345. The class then narrows that result by first digit, so level 2 with class 6
// leaves only 67111.
TEST(lookup, account_lists_keep_the_long_enough_accounts_of_the_class) {
  ledger_testing::book b;
  auto& ws = b.ws();
  registers(ws);
  struct row {
    int korminnivo;
    char klasa;
    std::vector<std::string> listed;
  } rows[] = {
      {1, 0, {"11121", "1234", "12345", "123456", "22201", "42211", "67111"}},
      {2, 0, {"11121", "12345", "123456", "22201", "42211", "67111"}},
      {3, 0, {"123456"}},
      {2, '1', {"11121", "12345", "123456"}},
      {2, '6', {"67111"}},
      {2, '9', {""}},  // nothing: the one empty row
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(std::to_string(c.korminnivo) + " " + (c.klasa ? std::string(1, c.klasa) : ""));
    ws.settings.korminnivo = platform::decimal(c.korminnivo);
    EXPECT_EQ(codes(ledger::lista_racuna(ws, c.klasa)), c.listed);
  }
}

TEST(lookup, the_partner_list_ends_with_the_oib_or_the_iban) {
  ledger_testing::book b;
  auto& ws = b.ws();
  registers(ws);
  // The cut is at 28 letters, not bytes; č and ž take two bytes each in UTF-8, so this prefix is
  // 30 bytes long.
  const std::string name28 = "Zagrebačka banka d.d. podruž";
  EXPECT_EQ(ledger::lista_komitenata(ws, false)[1].text, "10         " + name28 + " 12345678901");
  EXPECT_EQ(ledger::lista_komitenata(ws, true)[1].text,
            "10         " + name28 + " HR1210010051863000160");

  // `wanted` stays empty, so nothing is chosen, but the list that was offered remains in ws.ardob
  // and can be inspected.
  fake_picker p;
  ASSERT_TRUE(ledger::trazi2(ws, {.kod = 4, .komizboroibiban = 2}, p.fn()).ok());
  EXPECT_NE(ws.ardob[1].text.find("HR12"), std::string::npos);
  ASSERT_TRUE(ledger::trazi2(ws, {.kod = 4, .komizboroibiban = 1}, p.fn()).ok());
  EXPECT_NE(ws.ardob[1].text.find("12345678901"), std::string::npos);
  // The order windows always get the IBAN.
  std::map<std::string, std::string> vars;
  ASSERT_TRUE(
      ledger::trazi2(ws, {.kod = 9997, .varijable = &vars, .komizboroibiban = 1}, p.fn()).ok());
  EXPECT_NE(ws.ardob[1].text.find("HR12"), std::string::npos);
  EXPECT_EQ(p.john, 9997);
}

TEST(lookup, a_pick_writes_the_field_its_code_names) {
  ledger_testing::book b;
  auto& ws = b.ws();
  registers(ws);
  add_row(ws, "pr169", {{"konto1", "11121"}});
  add_row(ws, "pr42", {});
  auto h = b.voucher(1, 1);
  uint32_t line = b.posting(h.codedok, {.racun = "1234"});
  {
    auto t = ws.tables.get("promet");
    // Puts an old partner name on the posting, so that the partner case can show that code 4
    // replaces skom and leaves komitent alone.
    ASSERT_TRUE(t->update(line, [](auto& r) { return r.set_text("komitent", "stari"); }).ok());
  }
  struct row {
    const char* name;
    int john;
    const char* pick;
    // Called after the lookup, so it reads the record as the pick left it.
    std::function<std::string()> written;
    const char* expected;
    const char* fokus;
  } rows[] = {
      {"account with its name", 2, "12345",
       [&] {
         auto r = ws.tables.get("promet")->read(line);
         return r->text("racun") + "|" + r->text("imerac");
       },
       "12345|konto 12345", ""},
      {"unit with its register name", 3, "10",
       [&] {
         auto r = ws.tables.get("promet")->read(line);
         return r->text("soje") + "|" + r->text("poje");
       },
       "10|Čakovec", ""},
      {"partner: the code only", 4, "2",
       [&] {
         auto r = ws.tables.get("promet")->read(line);
         return r->text("skom") + "|" + r->text("komitent");
       },
       "2|stari", ""},
      {"position", 5, "9", [&] { return ws.tables.get("promet")->read(line)->text("pozicija"); },
       "9", ""},
      {"class 9 of the 1-9-6 page", 1699, "67111",
       [&] { return ws.tables.get("pr169")->read(1)->text("konto9"); }, "67111", "konto9"},
      {"class 2 of the 4-2 page", 1692, "22201",
       [&] { return ws.tables.get("pr42")->read(1)->text("konto2"); }, "22201", "konto2"},
  };
  // The cases write to the same posting one after another, so each one compares only the fields
  // that matter for its own code.
  for (const auto& c : rows) {
    SCOPED_TRACE(c.name);
    fake_picker p;
    p.wanted = c.pick;
    // The posting and both page records are passed each time; the code alone decides which of them
    // is written.
    auto r = ledger::trazi2(ws, {.kod = c.john, .promet = line, .pr169 = 1, .pr42 = 1}, p.fn());
    ASSERT_TRUE(r.ok()) << r.error().describe();
    EXPECT_EQ(p.opened, 1);
    EXPECT_EQ(p.john, c.john);
    EXPECT_TRUE(r->izabrano);
    EXPECT_EQ(c.written(), c.expected);
    // Page codes return the name of the field they filled, posting codes an empty string.
    EXPECT_EQ(r->fokus, c.fokus);
    EXPECT_EQ(r->old_codepro, ws.tables.get("promet")->read(line)->text("codepro"));
  }

  // The invoice windows' variables: 11 and 1011 write the same one.
  for (int john : {11, 1011}) {
    std::map<std::string, std::string> vars;
    fake_picker p;
    p.wanted = "42211";
    ASSERT_TRUE(ledger::trazi2(ws, {.kod = john, .varijable = &vars}, p.fn()).ok());
    // Comparing the whole map also shows that no second variable was written.
    EXPECT_EQ(vars, (std::map<std::string, std::string>{{"racund1", "42211"}}));
  }
  std::map<std::string, std::string> vars;
  fake_picker p;
  p.wanted = "10";
  ASSERT_TRUE(ledger::trazi2(ws, {.kod = 9, .varijable = &vars}, p.fn()).ok());
  EXPECT_EQ(vars["skom"], "10");
  // The full name from the register, not the one shortened for the list. Unlike code 4 on a
  // posting, code 9 fills in the name as well.
  EXPECT_EQ(vars["komitent"], "Zagrebačka banka d.d. podružnica Zagreb");
}

TEST(lookup, closing_the_picker_or_an_unknown_code_writes_nothing) {
  ledger_testing::book b;
  auto& ws = b.ws();
  registers(ws);
  auto h = b.voucher(1, 1);
  uint32_t line = b.posting(h.codedok, {.racun = "1234"});
  // The raw record, so a change in any field would be noticed.
  const std::string before = ws.tables.get("promet")->read(line)->bytes();
  for (int john : {2, 0, 77}) {
    SCOPED_TRACE(john);
    fake_picker p;
    // Codes 0 and 77 get a real account as the answer, which shows that an answer without a target
    // field is dropped.
    p.wanted = john == 2 ? "" : "12345";
    auto r = ledger::trazi2(ws, {.kod = john, .promet = line}, p.fn());
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r->izabrano);
    EXPECT_EQ(p.opened, 1);  // an unknown code opens an empty picker
    EXPECT_EQ(ws.tables.get("promet")->read(line)->bytes(), before);
  }
  // No picker at all chooses nothing.
  auto r = ledger::trazi2(ws, {.kod = 2, .promet = line}, {});
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(r->izabrano);
}

TEST(lookup, the_pupils_service_settings_and_the_contract_partner) {
  ledger_testing::book b;
  auto& ws = b.ws();
  registers(ws);
  fake_picker p;
  p.wanted = "22201";
  auto r = ledger::trazi2b(ws, {.kod = 324}, p.fn());
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(ws.settings.korkontodoprozljus, "22201");
  // Code 324 offers accounts of class 2, and 22201 is the only one in the register.
  EXPECT_EQ(codes(ws.arkpl), std::vector<std::string>{"22201"});
  p.wanted = "10";
  ASSERT_TRUE(ledger::trazi2b(ws, {.kod = 428}, p.fn()).ok());
  EXPECT_EQ(ws.settings.korsojeus, "10");
  // Code 0 opens nothing.
  ASSERT_TRUE(ledger::trazi2b(ws, {.kod = 0}, p.fn()).ok());
  // Still the two openings from above, whereas trazi2 opens an empty picker for code 0.
  EXPECT_EQ(p.opened, 2);

  // The contract partner: every partner by Croatian name order; no choice
  // keeps what the window had.
  std::map<std::string, std::string> vars{{"skom", "10"}, {"komitent", "Zagrebačka"}};
  std::vector<std::string> shown;
  // This picker receives the rows themselves instead of a request, so the test can record what was
  // shown before it declines.
  auto none =
      [&](app::workspace&,
          const std::vector<ledger::red_trazenja>& rows) -> std::optional<app::pick_answer> {
    for (const auto& row : rows) shown.push_back(row.skom);
    return std::nullopt;
  };
  auto out = ledger::trazi2_ugovora(ws, vars, none);
  ASSERT_TRUE(out.ok());
  EXPECT_FALSE(out->izabrano);
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "10"}));
  EXPECT_EQ(vars["skom"], "10");
  auto pick =
      [&](app::workspace&,
          const std::vector<ledger::red_trazenja>& rows) -> std::optional<app::pick_answer> {
    return app::pick_answer{rows[0].skom, rows[0].komitent};
  };
  out = ledger::trazi2_ugovora(ws, vars, pick);
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(vars["skom"], "2");
  EXPECT_EQ(vars["komitent"], "Čistoća");
  EXPECT_EQ(out->fokus, "OK");
}

TEST(lookup, in_network_mode_a_pick_without_the_shared_file_is_told) {
  ledger_testing::book b(true);
  auto& ws = b.ws();
  registers(ws);
  auto h = b.voucher(1, 1);
  // The posting is made while the shared file still exists; only the later pick runs into its
  // absence.
  uint32_t line = b.posting(h.codedok, {.racun = "1234"});
  // The results are discarded, so a companion file that does not exist does not stop the test.
  for (const char* ext : {".dbf", ".cdx", ".fpt"})
    (void)platform::default_env().remove(
        platform::join_path(b.data(), std::string("promet") + ext));
  fake_picker p;
  p.wanted = "12345";
  ASSERT_TRUE(ledger::trazi2(ws, {.kod = 2, .promet = line}, p.fn()).ok());
  // The workstation's own table takes the pick even though the shared copy could not be written.
  EXPECT_EQ(ws.tables.get("promet")->read(line)->text("racun"), "12345");
  auto messages = ledger::mirror_messages(ws);
  ASSERT_FALSE(messages.empty());
  // rfind with position 0 matches only at the start, so this tests the beginning of the message.
  EXPECT_EQ(messages[0].rfind("Greška 5.", 0), 0u);
}
