#include "registers/picker.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/date.h"
#include "support/dataset_fixture.h"

namespace {

using registers::izbor_popis;
using fields = std::vector<std::pair<std::string, std::string>>;

// A small data set: accounts, units, partners, positions and plans, with
// Croatian letters in the names and a deleted record in each register.
struct registri : testing_support::dataset_fixture {
  registri() {
    ws->settings.lenracun = 5;
    ws->settings.kortrazi2uni = platform::decimal(1);
    for (auto [racun, ime] :
         std::vector<std::pair<const char*, const char*>>{{"1", "Dugotrajna imovina"},
                                                          {"12", "Potraživanja"},
                                                          {"1000", "Blagajna"},
                                                          {"10001", "Žiro račun"},
                                                          {"22100", "Dobavljači"},
                                                          {"321", "Materijalni rashodi"},
                                                          {"391", "Ostali rashodi"},
                                                          {"32111", "Službena putovanja"},
                                                          {"42211", "Uredska oprema"},
                                                          {"611", "Prihodi od poreza"},
                                                          {"691", "Prihodi ostalo"},
                                                          {"6111", "Porez na dohodak"},
                                                          {"61453", "Porez na promet"},
                                                          {"65265", "Sufinanciranje"},
                                                          {"6631", "Donacije"},
                                                          {"99999", "Izvanbilančni zapisi"}})
      add("kpl", {{"racun", racun}, {"imerac", ime}});
    add("kpl", {{"racun", "10002"}, {"imerac", "Obrisani račun"}}, true);

    add("oje", {{"soje", "9"}, {"poje", "Čistoća"}});
    add("oje", {{"soje", "10"}, {"poje", "Dom"}});
    add("oje", {{"soje", "2"}, {"poje", "Uprava"}});
    add("oje", {{"soje", "11"}, {"poje", "Centar"}});
    add("oje", {{"soje", "3"}, {"poje", "Arhiva"}}, true);

    add("kom", {{"skom", "10"},
                {"komitent", "Šumarija d.o.o."},
                {"oib", "12345678903"},
                {"iban", "HR1210010051863000160"}});
    add("kom", {{"skom", "9"}, {"komitent", "Zagreb grad"}, {"oib", "61817894937"}});
    add("kom", {{"skom", "100"}, {"komitent", "Žitar"}, {"oib", "99999999927"}});
    add("kom", {{"skom", "7"}, {"komitent", "Međimurje d.d."}});
    add("kom", {{"skom", "8"}, {"komitent", "Poljoprivredna zadruga Slavonija"}});
    add("kom", {{"skom", "5"}, {"komitent", "Ugašeni obrt"}}, true);

    add("poz", {{"pozicija", "10"}, {"imepoz", "Plaće"}});
    add("poz", {{"pozicija", "9"}, {"imepoz", "Energija"}});
    add("poz", {{"pozicija", "9"}, {"imepoz", "Energija"}});
    add("poz", {{"pozicija", "2"}, {"imepoz", "Ćelije"}});

    add("fpl",
        {{"datum", "01.01.2026"}, {"naziv", "Plan 2026"}, {"codefpl", "P1"}, {"pozicija", "10"}});
    add("fpl",
        {{"datum", "15.06.2026"}, {"naziv", "Rebalans"}, {"codefpl", "P2"}, {"pozicija", "10"}});
    add("fpl",
        {{"datum", "01.03.2026"}, {"naziv", "Plan ostalo"}, {"codefpl", "P3"}, {"pozicija", "9"}});
    add("fpl",
        {{"datum", "01.04.2026"},
         {"naziv", "Plan obrisani"},
         {"codefpl", "P4"},
         {"pozicija", "10"}},
        true);
  }

  void add(const std::string& alias, const fields& f, bool deleted = false) {
    auto t = ws->tables.get(alias);
    ASSERT_TRUE(t) << alias;
    auto r = t->blank();
    for (const auto& [name, value] : f) {
      platform::status st = name == "datum" ? r.set_date(name, *platform::date::parse(value))
                                            : r.set_text(name, value);
      ASSERT_TRUE(st.ok()) << name << ": " << st.describe();
    }
    auto n = t->append(r);
    ASSERT_TRUE(n.ok()) << n.error().describe();
    if (deleted) {
      ASSERT_TRUE(t->remove(*n).ok());
    }
  }
};

std::string pad(const std::string& s, size_t n = 10) {
  size_t chars = 0;
  for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
  return chars < n ? s + std::string(n - chars, ' ') : s;
}

// Rows as "code|text", codes and texts as the list holds them.
std::vector<std::string> rows(const app::pick_list& l) {
  std::vector<std::string> out;
  for (const auto& r : l) out.push_back(r.code + "|" + r.text);
  return out;
}

std::string acc(const std::string& racun, const std::string& ime, bool blank = true) {
  return pad(racun) + "|" + pad(racun) + (blank ? " " : "") + ime;
}

}  // namespace

TEST(picker, each_kind_lists_its_register_by_its_rule) {
  registri f;
  struct row {
    const char* name;
    int john;
    int order;  // kortrazi2uni
    int lenracun;
    registers::uvjeti_izbora u;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> long_accounts = {
      acc("10001", "Žiro račun"),          acc("22100", "Dobavljači"),
      acc("32111", "Službena putovanja"),  acc("42211", "Uredska oprema"),
      acc("61453", "Porez na promet"),     acc("65265", "Sufinanciranje"),
      acc("99999", "Izvanbilančni zapisi")};
  const std::vector<row> cases = {
      {"posting account, numbers as text", 2, 1, 5, {}, long_accounts},
      {"invoice line debit account", 13, 1, 5, {}, long_accounts},
      {"new incoming invoice, line 9 credit account", 3039, 1, 5, {}, long_accounts},
      {"minimum level 3 lists every account",
       30,
       1,
       0,
       {},
       {acc("1", "Dugotrajna imovina"), acc("1000", "Blagajna"), acc("10001", "Žiro račun"),
        acc("12", "Potraživanja"), acc("22100", "Dobavljači"), acc("321", "Materijalni rashodi"),
        acc("32111", "Službena putovanja"), acc("391", "Ostali rashodi"),
        acc("42211", "Uredska oprema"), acc("611", "Prihodi od poreza"),
        acc("6111", "Porez na dohodak"), acc("61453", "Porez na promet"),
        acc("65265", "Sufinanciranje"), acc("6631", "Donacije"), acc("691", "Prihodi ostalo"),
        acc("99999", "Izvanbilančni zapisi")}},
      {"accounts by name, Croatian letter order",
       2,
       2,
       5,
       {},
       {acc("22100", "Dobavljači"), acc("99999", "Izvanbilančni zapisi"),
        acc("61453", "Porez na promet"), acc("32111", "Službena putovanja"),
        acc("65265", "Sufinanciranje"), acc("42211", "Uredska oprema"),
        acc("10001", "Žiro račun")}},
      {"class 2 accounts", 324, 1, 5, {}, {acc("22100", "Dobavljači")}},
      {"class 1 accounts", 1691, 1, 5, {}, {acc("10001", "Žiro račun")}},
      {"class 4 accounts", 1694, 1, 5, {}, {acc("42211", "Uredska oprema")}},
      {"class 6 accounts",
       328,
       1,
       5,
       {},
       {acc("61453", "Porez na promet"), acc("65265", "Sufinanciranje")}},
      {"class 9 accounts", 1699, 1, 5, {}, {acc("99999", "Izvanbilančni zapisi")}},
      {"expense classes 3 to 5",
       901,
       1,
       5,
       {},
       {acc("32111", "Službena putovanja"), acc("42211", "Uredska oprema")}},
      {"five-digit revenue accounts but 60 to 62", 902, 1, 5, {}, {acc("65265", "Sufinanciranje")}},
      {"plan revenue accounts of three digits",
       222,
       1,
       5,
       {},
       {acc("611", "Prihodi od poreza", false)}},
      {"plan expense accounts of three digits",
       223,
       1,
       5,
       {},
       {acc("321", "Materijalni rashodi", false)}},
      {"units by numeric code",
       3,
       1,
       5,
       {},
       {pad("2") + "|" + pad("2") + " Uprava", pad("9") + "|" + pad("9") + " Čistoća",
        pad("10") + "|" + pad("10") + " Dom", pad("11") + "|" + pad("11") + " Centar"}},
      {"units by name show the name alone",
       428,
       2,
       5,
       {},
       {pad("11") + "|Centar", pad("9") + "|Čistoća", pad("10") + "|Dom", pad("2") + "|Uprava"}},
      {"partners by numeric code with the OIB",
       4,
       1,
       5,
       {},
       {pad("7") + "|" + pad("7") + " " + pad("Međimurje d.d.", 28),
        pad("8") + "|" + pad("8") + " Poljoprivredna zadruga Slavo",
        pad("9") + "|" + pad("9") + " " + pad("Zagreb grad", 28) + " 61817894937",
        pad("10") + "|" + pad("10") + " " + pad("Šumarija d.o.o.", 28) + " 12345678903",
        pad("100") + "|" + pad("100") + " " + pad("Žitar", 28) + " 99999999927"}},
      {"partners by whole name with the IBAN",
       9,
       2,
       5,
       {.komizboroibiban = 2},
       {pad("7") + "|" + pad("7") + " " + pad("Međimurje d.d.", 28),
        pad("8") + "|" + pad("8") + " Poljoprivredna zadruga Slavo",
        pad("10") + "|" + pad("10") + " " + pad("Šumarija d.o.o.", 28) + " HR1210010051863000160",
        pad("9") + "|" + pad("9") + " " + pad("Zagreb grad", 28),
        pad("100") + "|" + pad("100") + " " + pad("Žitar", 28)}},
      {"positions by the value of their number, a repeated row once",
       5,
       1,
       5,
       {},
       {pad("2") + "|" + pad("2") + " Ćelije", pad("9") + "|" + pad("9") + " Energija",
        pad("10") + "|" + pad("10") + " Plaće"}},
      {"positions by name",
       2049,
       2,
       5,
       {},
       {pad("2") + "|Ćelije", pad("9") + "|Energija", pad("10") + "|Plaće"}},
      {"plans of one position, newest first",
       77,
       2,
       5,
       {.pozicija = "10"},
       {pad("P2") + "|15.06.2026 Rebalans", pad("P1") + "|01.01.2026 Plan 2026"}},
      {"every plan when no position is set",
       77,
       1,
       5,
       {},
       {pad("P2") + "|15.06.2026 Rebalans", pad("P3") + "|01.03.2026 Plan ostalo",
        pad("P1") + "|01.01.2026 Plan 2026"}},
      {"batches are not rebuilt", 1, 1, 5, {}, {}},
      {"no kind", 0, 1, 5, {}, {}},
      {"an unlisted number", 7777, 1, 5, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.ws->settings.kortrazi2uni = platform::decimal(c.order);
    f.ws->settings.lenracun = c.lenracun;
    auto l = registers::popis_izbora(*f.ws, c.john, "", c.u);
    ASSERT_TRUE(l.ok()) << l.error().describe();
    auto got = rows(*l);
    // Trailing blanks of a row are the register's padding, not content.
    for (auto& g : got)
      while (!g.empty() && g.back() == ' ') g.pop_back();
    auto want = c.expected;
    for (auto& w : want)
      while (!w.empty() && w.back() == ' ') w.pop_back();
    EXPECT_EQ(got, want);
  }
}

TEST(picker, typing_narrows_by_code_and_name_in_capitals) {
  registri f;
  struct row {
    const char* name;
    int john;
    int order;
    const char* tekst;
    registers::uvjeti_izbora u;
    std::vector<std::string> codes;  // trimmed
  };
  const std::vector<row> cases = {
      {"part of a number", 2, 1, "45", {}, {"61453"}},
      {"small letters find capitals", 2, 1, "žiro", {}, {"10001"}},
      {"capitals find small letters with č", 2, 1, "RAČUN", {}, {"10001"}},
      {"blanks around the text are ignored", 2, 1, "  dobavlja  ", {}, {"22100"}},
      {"code or name: 1 is in codes 10 and 11 only", 3, 1, "1", {}, {"10", "11"}},
      {"č in a unit name, name order", 21, 2, "č", {}, {"9"}},
      {"ć in position names, name order", 5, 2, "ć", {}, {"2", "10"}},
      {"đ in a partner name", 4, 1, "MEĐ", {}, {"7"}},
      {"š and ž in partner names, by name", 4, 2, "a", {}, {"8", "10", "9", "100"}},
      {"the whole name is searched, not only what is shown", 4, 1, "slavonija", {}, {"8"}},
      {"the OIB is not searched", 4, 1, "12345678903", {}, {""}},
      {"the padded code runs straight into the name", 2, 1, "9     i", {}, {"99999"}},
      {"plan names only", 77, 1, "plan", {}, {"P3", "P1"}},
      {"no hit leaves one blank row", 2, 1, "xyz", {}, {""}},
      {"a character no register can hold", 2, 1, "😀", {}, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.ws->settings.kortrazi2uni = platform::decimal(c.order);
    auto l = registers::popis_izbora(*f.ws, c.john, c.tekst, c.u);
    ASSERT_TRUE(l.ok()) << l.error().describe();
    std::vector<std::string> got;
    for (const auto& r : *l) {
      std::string code = r.code;
      while (!code.empty() && code.back() == ' ') code.pop_back();
      got.push_back(code);
    }
    EXPECT_EQ(got, c.codes);
  }
}

TEST(picker, a_rebuild_replaces_the_workspace_list_except_for_batches) {
  registri f;
  f.ws->arkpl = {{"stari red", "x"}};
  f.ws->arvrk = {{"", ""}};
  auto changed = registers::obnovi_izbor(*f.ws, 2, "sufin");
  ASSERT_TRUE(changed.ok());
  EXPECT_TRUE(*changed);
  EXPECT_EQ(rows(f.ws->arkpl), (std::vector<std::string>{acc("65265", "Sufinanciranje")}));

  changed = registers::obnovi_izbor(*f.ws, 1, "x");
  ASSERT_TRUE(changed.ok());
  EXPECT_FALSE(*changed);
  EXPECT_EQ(rows(f.ws->arvrk), (std::vector<std::string>{"|"}));
  EXPECT_EQ(registers::lista_izbora(*f.ws, 0), nullptr);

  // A register that is not open is an error, and the list stays.
  f.ws->tables.close_all();
  changed = registers::obnovi_izbor(*f.ws, 2, "");
  ASSERT_FALSE(changed.ok());
  EXPECT_EQ(changed.error().kind(), platform::error_kind::not_found);
  EXPECT_EQ(rows(f.ws->arkpl), (std::vector<std::string>{acc("65265", "Sufinanciranje")}));
}

TEST(picker, the_answer_is_the_code_and_the_text_after_it) {
  struct row {
    const char* name;
    int john;
    app::pick_row chosen;
    std::optional<std::pair<std::string, std::string>> expected;
  };
  const std::vector<row> cases = {
      {"account: padded code, blank and name",
       2,
       {pad("1000") + " Blagajna", pad("1000")},
       std::pair<std::string, std::string>{pad("1000"), " Blagajna"}},
      {"a list the caller filled with trimmed codes",
       2,
       {"1000 Blagajna", "1000"},
       std::pair<std::string, std::string>{"1000", " Blagajna"}},
      {"plan account without the blank",
       222,
       {pad("611") + "Prihodi", pad("611")},
       std::pair<std::string, std::string>{pad("611"), "Prihodi"}},
      {"unit in name order: the whole name",
       3,
       {"Čistoća", pad("9")},
       std::pair<std::string, std::string>{pad("9"), "Čistoća"}},
      {"unit in code order",
       3,
       {pad("9") + " Čistoća", pad("9")},
       std::pair<std::string, std::string>{pad("9"), " Čistoća"}},
      {"partner",
       4,
       {pad("10") + " Šumarija d.o.o.", pad("10")},
       std::pair<std::string, std::string>{pad("10"), " Šumarija d.o.o."}},
      {"plan: date and name",
       77,
       {"15.06.2026 Rebalans", "P2"},
       std::pair<std::string, std::string>{"P2", "15.06.2026 Rebalans"}},
      {"the blank row answers nothing", 2, {"", ""}, std::pair<std::string, std::string>{"", ""}},
      {"no kind gives no answer", 0, {"x", "y"}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = registers::odgovor(c.john, c.chosen);
    ASSERT_EQ(a.has_value(), c.expected.has_value());
    if (!a) continue;
    EXPECT_EQ(a->code, c.expected->first);
    EXPECT_EQ(a->text, c.expected->second);
  }
}

TEST(picker, the_list_opens_on_the_callers_code) {
  app::pick_list l = {{pad("2") + " Uprava", pad("2")},
                      {pad("10") + " Dom", pad("10")},
                      {pad("1") + " Jedan", pad("1")}};
  EXPECT_EQ(registers::pocetni_red(l, "10"), 1u);
  EXPECT_EQ(registers::pocetni_red(l, pad("1")), 2u);
  EXPECT_EQ(registers::pocetni_red(l, "3"), 0u);
  EXPECT_EQ(registers::pocetni_red(l, ""), 0u);
}
