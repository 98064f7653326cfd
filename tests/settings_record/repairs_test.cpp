/*
 * Runs the numbered repairs on a settings record, then the program search, then a whole start that
 * restores files and repairs the result. Most tests feed small cases to run(), which starts from
 * the defaults, applies both groups of repairs in order and hands the record to a check. Values of
 * the wrong kind travel beside the record in a list, from which the first group converts what it
 * knows. Since both groups run, a check sees the combined outcome and not the effect of a single
 * repair.
 */
#include "settings_record/repairs.h"

#include <gtest/gtest.h>

#include <functional>

#include "settings_record/catalogue.h"
#include "settings_record/files.h"
#include "support/temp_dir.h"

namespace {

using platform::decimal;
using platform::mem_value;
using platform::mem_variables;
using settings::record;

const platform::date datod = *platform::date::from_ymd(2025, 1, 1);
const platform::date datdo = *platform::date::from_ymd(2025, 3, 14);

mem_value text(std::string s) { return mem_value::of_text(std::move(s)); }
mem_value number(int64_t n) { return mem_value::of_number(decimal(n)); }

// setup may change the record, add values to the list of those set aside, or both; check sees just
// the repaired record.
struct repair_case {
  const char* what;
  std::function<void(record&, mem_variables&)> setup;
  std::function<void(const record&)> check;
};

// Each case runs both groups of repairs over the defaults it changes, so a
// case also sees what later repairs do with the earlier ones' results.
void run(const std::vector<repair_case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record r = settings::defaults(datod, datdo);
    mem_variables aside;
    c.setup(r, aside);
    // The first group must come first and is the one that gets the set-aside values. The folder
    // given to the second group ends in a slash, which korputbaze loses: the cases for repair 12
    // expect /srv/program.
    settings::repair_before_instance_test(r, aside, {platform::default_env(), ""});
    settings::repair_after_instance_test(r, "/srv/program/");
    c.check(r);
  }
}

TEST(repairs, colours_and_account_length) {
  run({
      {"1: a level colour of 0 gets its default back",
       [](record& r, mem_variables&) {
         // The two zeros are replaced by defaults, while 255 is a colour like any other and has to
         // stay.
         r.korbilnivo2boja = 0;
         r.korbilnivo3boja = 0;
         r.korbilnivo4boja = 255;
       },
       [](const record& r) {
         EXPECT_EQ(r.korbilnivo1boja, 10079487);
         EXPECT_EQ(r.korbilnivo2boja, 16777215);
         EXPECT_EQ(r.korbilnivo3boja, 16775885);
         EXPECT_EQ(r.korbilnivo4boja, 255);
       }},
      {"2: html colours are red, green, blue from the lowest byte",
       [](record& r, mem_variables&) {
         r.korbilnivo2boja = 0x123456;
         // Repair 1 acts first and turns this 0 into 16775885, which is 0xFFFACD. Read from the
         // lowest byte that is CD, FA, FF, hence #CDFAFF; in the opposite order the result would
         // be #000000.
         r.korbilnivo3boja = 0;
         r.korbilnivo4boja = 255;
         // The html form is derived afresh, so whatever was there before is overwritten.
         r.nivo1boja = "stale";
       },
       [](const record& r) {
         // The default 10079487 is 0x99CCFF: red FF, green CC, blue 99.
         EXPECT_EQ(r.nivo1boja, "#FFCC99");
         EXPECT_EQ(r.nivo2boja, "#563412");
         EXPECT_EQ(r.nivo3boja, "#CDFAFF");
         EXPECT_EQ(r.nivo4boja, "#FF0000");
       }},
      {"3: korminnivo 1 gives 4", [](record& r, mem_variables&) { r.korminnivo = 1; },
       [](const record& r) { EXPECT_EQ(r.lenracun, 4); }},
      {"3: korminnivo 2 gives 5",
       [](record& r, mem_variables&) {
         r.korminnivo = 2;
         // Starts from 0 so that the expected 5 has to come from the derivation and cannot be a
         // value left by the defaults.
         r.lenracun = 0;
       },
       [](const record& r) { EXPECT_EQ(r.lenracun, 5); }},
      {"3: korminnivo 3 gives 0", [](record& r, mem_variables&) { r.korminnivo = 3; },
       [](const record& r) { EXPECT_EQ(r.lenracun, 0); }},
  });
}

// A record no start has repaired yet already holds what the defaults derive.
TEST(repairs, derived_values_of_a_new_record_match_its_defaults) {
  record fresh;
  // The derivations run on a copy, which must come out equal to the untouched record. A change to
  // a default colour or to korminnivo that forgets the derived fields fails here.
  record derived = fresh;
  settings::derive_nivoboja(derived);
  settings::derive_lenracun(derived);
  EXPECT_EQ(fresh.nivo1boja, derived.nivo1boja);
  EXPECT_EQ(fresh.nivo2boja, derived.nivo2boja);
  EXPECT_EQ(fresh.nivo3boja, derived.nivo3boja);
  EXPECT_EQ(fresh.nivo4boja, derived.nivo4boja);
  EXPECT_EQ(fresh.lenracun, derived.lenracun);
}

TEST(repairs, values_older_versions_stored_in_another_kind) {
  run({
      {"4: korprintizvr stored as 1 is yes",
       [](record&, mem_variables& a) { a.emplace_back("korprintizvr", number(1)); },
       [](const record& r) { EXPECT_TRUE(r.korprintizvr); }},
      {"4: korprintizvr stored as 2 is no",
       [](record& r, mem_variables& a) {
         // The flag starts as true, so the false expected below proves that the 2 was converted
         // and not ignored.
         r.korprintizvr = true;
         a.emplace_back("korprintizvr", number(2));
       },
       [](const record& r) { EXPECT_FALSE(r.korprintizvr); }},
      {"4: korfakpisipnb_pon stored as 1 is yes",
       [](record&, mem_variables& a) { a.emplace_back("korfakpisipnb_pon", number(1)); },
       [](const record& r) { EXPECT_TRUE(r.korfakpisipnb_pon); }},
      {"4: a text is not converted",
       [](record&, mem_variables& a) { a.emplace_back("korprintizvr", text("1")); },
       [](const record& r) { EXPECT_FALSE(r.korprintizvr); }},
      {"6: behaviours stored as names become positions",
       [](record&, mem_variables& a) {
         // A name becomes its position in a list: blagajna gives 2, ulazni računi 3 gives 7.
         // Trailing blanks are ignored, but case and a leading blank count, so the last two
         // spellings of blagajna 2 are not found and give 1, as an unknown name does.
         a.emplace_back("korttv02", text("blagajna"));
         a.emplace_back("korttv05", text("ulazni računi 3"));
         a.emplace_back("korttv06", text("nepostojeće"));
         a.emplace_back("korttv07", text("blagajna 2   "));
         a.emplace_back("korttv08", text("BLAGAJNA 2"));
         a.emplace_back("korttv09", text(" blagajna 2"));
         a.emplace_back("korttv20", text("izlazni računi 4"));
       },
       [](const record& r) {
         EXPECT_EQ(r.korttv02, 2);
         EXPECT_EQ(r.korttv05, 7);
         EXPECT_EQ(r.korttv06, 1);
         EXPECT_EQ(r.korttv07, 3);
         EXPECT_EQ(r.korttv08, 1);
         EXPECT_EQ(r.korttv09, 1);
         EXPECT_EQ(r.korttv20, 11);
         // Kinds whose behaviour was stored as a number keep it.
         EXPECT_EQ(r.korttv03, 5);
       }},
  });
}

TEST(repairs, payment_model_and_reference_schemes) {
  // Inputs come first, then the expected results. A blank koruismodel is filled from the scheme
  // and any other is kept, which is why the row with 99 still gets its korrkp and its new scheme.
  struct row {
    int korpnbo;
    const char* koruismodel_before;
    // Gates the conversion of the scheme. With true, scheme 6 becomes 2 and korrkp 9312; with
    // false it stays 6 and korrkp empty, although the model is still filled with 68.
    bool korup01;
    const char* koruismodel;
    const char* korrkp;
    int korpnbo_after;
  } rows[] = {
      // Repair 5 reads the old scheme before repair 10 converts it.
      {1, "", true, "00", "", 1},
      {2, "", true, "64", "", 2},
      {3, "", true, "68", "9265", 2},
      {4, "", true, "00", "9273", 2},
      {5, "", true, "64", "", 3},
      {6, "", true, "68", "9312", 2},
      {7, "", true, "", "", 4},
      {8, "", true, "64", "", 8},
      {6, "  ", true, "68", "9312", 2},
      {6, "99", true, "99", "9312", 2},
      // Once converted and saved, schemes are never converted again.
      {6, "", false, "68", "", 6},
      {3, "", false, "68", "", 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << "korpnbo " << row.korpnbo << " korup01 " << row.korup01
                                      << " model '" << row.koruismodel_before << "'");
    run({{"5 and 10",
          [&](record& r, mem_variables&) {
            // Order matters for scheme 6: repair 5 reads the 6 and chooses model 68, then repair
            // 10 changes it to 2. The other way round repair 5 would find 2 and choose 64.
            r.korpnbo = row.korpnbo;
            r.koruismodel = row.koruismodel_before;
            r.korup01 = row.korup01;
          },
          [&](const record& r) {
            EXPECT_EQ(r.koruismodel, row.koruismodel);
            EXPECT_EQ(r.korrkp, row.korrkp);
            EXPECT_EQ(r.korpnbo, row.korpnbo_after);
            // Cleared in each row, whatever it was before, so a saved record does not go through
            // the conversion a second time.
            EXPECT_FALSE(r.korup01);
          }}});
  }
}

TEST(repairs, fills_and_forced_values) {
  run({
      {"8: an empty korime2a takes korime2",
       [](record& r, mem_variables&) { r.korime2 = "Ulica 1"; },
       [](const record& r) { EXPECT_EQ(r.korime2a, "Ulica 1"); }},
      {"8: a korime2a of its own stays",
       [](record& r, mem_variables&) {
         // Fills act on an empty target alone; with both fields set, korime2a must not be
         // overwritten.
         r.korime2 = "Ulica 1";
         r.korime2a = "Trg 2";
       },
       [](const record& r) { EXPECT_EQ(r.korime2a, "Trg 2"); }},
      {"11 and 15: forced off at every start",
       [](record& r, mem_variables&) {
         r.korenterizbor = true;
         r.kor169 = true;
         // A neighbour that is not forced off, to show that the repair touches the two named flags
         // and leaves this one.
         r.kor42 = true;
       },
       [](const record& r) {
         EXPECT_FALSE(r.korenterizbor);
         EXPECT_FALSE(r.kor169);
         EXPECT_TRUE(r.kor42);
       }},
      {"12: an empty data folder is the current folder",
       [](record& r, mem_variables&) { r.korputbaze = "  "; },
       [](const record& r) { EXPECT_EQ(r.korputbaze, "/srv/program"); }},
      {"12: a data folder of its own stays",
       [](record& r, mem_variables&) { r.korputbaze = "/srv/knj"; },
       [](const record& r) { EXPECT_EQ(r.korputbaze, "/srv/knj"); }},
      {"13: book 0 becomes 1", [](record& r, mem_variables&) { r.korvrstakur = 0; },
       [](const record& r) { EXPECT_EQ(r.korvrstakur, 1); }},
      {"13: book 3 stays", [](record& r, mem_variables&) { r.korvrstakur = 3; },
       [](const record& r) { EXPECT_EQ(r.korvrstakur, 3); }},
      {"14: an empty korumjestu takes kormjesto",
       [](record& r, mem_variables&) { r.kormjesto = "Puli"; },
       [](const record& r) { EXPECT_EQ(r.korumjestu, "Puli"); }},
      {"14: a korumjestu of its own stays",
       [](record& r, mem_variables&) {
         r.kormjesto = "Puli";
         r.korumjestu = "Pula";
       },
       [](const record& r) { EXPECT_EQ(r.korumjestu, "Pula"); }},
      {"17: an empty korputkmeleon takes its default",
       [](record& r, mem_variables&) { r.korputkmeleon = ""; },
       [](const record& r) {
         EXPECT_EQ(r.korputkmeleon, "c:\\program files\\k-meleon\\k-meleon.exe");
       }},
      {"17: a path of its own stays",
       [](record& r, mem_variables&) { r.korputkmeleon = "/usr/bin/kmeleon"; },
       [](const record& r) { EXPECT_EQ(r.korputkmeleon, "/usr/bin/kmeleon"); }},
  });
}

TEST(repairs, organisation_iban) {
  struct row {
    const char* what;
    const char* koriban;
    const char* korziro;
    // An empty want stands for the IBAN built from the giro account, unless the account is blank
    // too; the check below resolves it.
    const char* want;
  } rows[] = {
      {"built from the giro account", "", "2360000-1101234567", ""},
      {"a giro account without hyphen", "", "23600001101234567", ""},
      {"an IBAN is never rebuilt", "HR1210010051863000160", "2360000-1101234567",
       "HR1210010051863000160"},
      {"an IBAN with a leading blank or in small letters is kept", " hr1210010051863000160",
       "2360000-1101234567", " hr1210010051863000160"},
      {"an account typed as IBAN is rebuilt", "2360000-1101234567", "2360000-1101234567", ""},
      {"no giro account leaves it", "", "", ""},
      {"no giro account leaves what is there", "1234", "  ", "1234"},
      {"a giro account holding an IBAN is taken as it is", "", " HR1210010051863000160",
       "HR1210010051863000160"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    run({{"16",
          [&](record& r, mem_variables&) {
            r.koriban = row.koriban;
            r.korziro = row.korziro;
          },
          [&](const record& r) {
            // The built value is HR, the check digits 60, and the 17 digits of 2360000-1101234567
            // without the hyphen. For rows whose giro account is blank an empty want is meant
            // literally, so nothing is substituted.
            std::string want = row.want;
            if (want.empty() &&
                std::string_view(row.korziro).find_first_not_of(' ') != std::string_view::npos)
              want = "HR6023600001101234567";
            EXPECT_EQ(r.koriban, want);
          }}});
  }
}

class program_search : public ::testing::Test {
 protected:
  // Creates the folder if needed and returns the full path, the same form in which find_programs
  // reports a program it found.
  std::string put(const std::string& folder, const char* name) {
    std::string d = dir.file(folder);
    EXPECT_TRUE(e.make_dirs(d).ok());
    std::string p = d + "/" + name;
    EXPECT_TRUE(e.write_file_atomic(p, "#!/bin/sh\n").ok());
    return p;
  }
  testing_support::temp_dir dir;
  platform::env& e = platform::default_env();
};

TEST_F(program_search, restored_paths_that_exist_stay_others_are_searched_on_path) {
  std::string soffice = put("bin1", "soffice");
  std::string lowriter = put("bin2", "lowriter");
  std::string localc = put("bin2", "localc");
  std::string esr = put("bin2", "firefox-esr");
  std::string own = put("own", "mojprocesor");
  // A folder of the right name is no program; a relative entry is never used.
  ASSERT_TRUE(e.make_dirs(dir.file("bin1/chromium")).ok());
  put("relative", "google-chrome");

  // Mixes a relative entry, an empty entry between two colons and a folder that does not exist
  // with the two real folders. None of the three may stop the search or supply a result.
  std::string path = "relative::" + dir.file("bin1") + ":" + dir.file("bin2") + ":/nema/takve";
  record r;
  // No file has this path here, so the restored value is dropped and the search decides.
  r.korputtp = "c:\\program files\\microsoft office\\office16\\winword.exe";
  // An existing file is kept although localc could be found in bin2: the user's own choice goes
  // before the search.
  r.korputtk = own;
  r.korputfirefox = "";
  // This path exists but is a folder, so it does not count as a program and ends up empty.
  r.korputchrome = dir.file("bin1/chromium");
  settings::find_programs(r, {e, path});
  // Names are tried in order through all folders: soffice (bin1) before
  // lowriter (bin2).
  EXPECT_EQ(r.korputtp, soffice);
  EXPECT_EQ(r.korputtk, own);
  EXPECT_EQ(r.korputfirefox, esr);
  EXPECT_EQ(r.korputchrome, "");

  record s;
  // Without bin1 the first name, soffice, is not found, and the search moves on to lowriter.
  settings::find_programs(s, {e, dir.file("bin2")});
  EXPECT_EQ(s.korputtp, lowriter);
  EXPECT_EQ(s.korputtk, localc);

  record none;
  // When neither the path nor the search gives a program, the dead path is cleared and not left in
  // the record.
  none.korputtp = "/nema/winword";
  settings::find_programs(none, {e, ""});
  EXPECT_EQ(none.korputtp, "");
  EXPECT_EQ(none.korputtk, "");
}

// The whole start over files an older version wrote.
class start_with_repairs : public ::testing::Test {
 protected:
  // Keeps the order of a real start: restore first, then the repairs, with set_aside carried from
  // the report into the first group. Without that hand-over, settings stored as names would keep
  // their defaults.
  record start() {
    record r;
    settings::boje b;
    rep = st.restore_at_start(r, b, datod, datdo);
    settings::repair_before_instance_test(r, rep.set_aside, {e, ""});
    settings::repair_after_instance_test(r, dir.path());
    return r;
  }
  void write(const mem_variables& vars) {
    ASSERT_TRUE(platform::save_mem(e, dir.file(settings::korisnik_mem), vars).ok());
  }
  testing_support::temp_dir dir;
  platform::env& e = platform::default_env();
  settings::store st{e, dir.path(), *platform::secret_key::random()};
  settings::restore_report rep;
};

TEST_F(start_with_repairs, first_start_in_an_empty_folder) {
  record r = start();
  // A start without a name in its settings makes no copy, and the repaired record is not saved by
  // the start itself.
  EXPECT_FALSE(e.exists(dir.file(settings::korisnik_copy_mem)));
  EXPECT_FALSE(e.exists(dir.file(settings::korisnik_mem)));
  EXPECT_EQ(r.korputbaze, dir.path());
  EXPECT_EQ(r.lenracun, 5);
  EXPECT_EQ(r.koriban, "");
  EXPECT_FALSE(r.korup01);
  record d = settings::defaults(datod, datdo);
  // Apart from what the repairs set, every setting has its default.
  for (const auto& s : settings::catalogue()) {
    std::string_view n = s.name;
    // These three are changed by the repairs and are checked on their own: the folder and the flag
    // above, the model after the loop.
    if (n == "korputbaze" || n == "korup01" || n == "koruismodel") continue;
    SCOPED_TRACE(std::string(n));
    EXPECT_EQ(settings::value_of(r, s), settings::value_of(d, s));
  }
  EXPECT_EQ(r.koruismodel, "00");
}

TEST_F(start_with_repairs, an_older_settings_file) {
  // The file has no korup01, so the default applies and lets the scheme be converted: 6 gives
  // model 68 and korrkp 9312, then becomes 2. The empty koruismodel is what allows the model to be
  // filled.
  write({{"korime1", text("Škola")},
         {"korpnbo", number(6)},
         {"koruismodel", text("")},
         {"korttv02", text("blagajna")},
         {"korttv04", text("nema takvog")},
         {"korminnivo", number(3)},
         {"korbilnivo1boja", number(0)},
         {"korprintizvr", number(1)},
         {"korziro", text("2360000-1101234567")},
         {"koriban", text("")}});
  record r = start();
  EXPECT_EQ(r.koruismodel, "68");
  EXPECT_EQ(r.korrkp, "9312");
  EXPECT_EQ(r.korpnbo, 2);
  EXPECT_FALSE(r.korup01);
  EXPECT_EQ(r.korttv02, 2);
  // The stored name is not in the list, so the setting falls back to position 1.
  EXPECT_EQ(r.korttv04, 1);
  EXPECT_EQ(r.lenracun, 0);
  EXPECT_EQ(r.korbilnivo1boja, 10079487);
  EXPECT_EQ(r.nivo1boja, "#FFCC99");
  EXPECT_TRUE(r.korprintizvr);
  EXPECT_EQ(r.koriban, "HR6023600001101234567");
  // The copy kept the file as it was.
  auto copy = platform::load_mem(e, dir.file(settings::korisnik_copy_mem));
  ASSERT_TRUE(copy.ok());
  // The copy is made during the restore, before the repairs, so it still has scheme 6 and the text
  // blagajna where the record now has 2 and 2.
  EXPECT_EQ(*platform::find_mem(*copy, "korpnbo"), number(6));
  EXPECT_EQ(*platform::find_mem(*copy, "korttv02"), text("blagajna"));
}

}  // namespace
