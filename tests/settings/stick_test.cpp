// Copies to and from a USB stick, with a temporary folder standing for the
// stick.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/catalogue.h"
#include "platform/dbf/table.h"
#include "settings/stick.h"
#include "support/dataset_fixture.h"

using platform::default_env;
using settings::pravilo_kopiranja;
using testing_support::temp_dir;

namespace {

// Each row pairs a file name with the answers expected from kopira_se under rules A, B and C.
// Several rows are near misses: "ruzuviva.exe" is refused by all three while "ruzuviva.ex" passes
// all three, and "IZVJESTAJ.HTML" must be treated like "bilanca.html", so the case of the ending
// does not matter.
TEST(stick_rules, which_files_each_rule_copies) {
  struct row {
    const char* name;
    bool a, b, c;
  };
  for (const row& r : {row{"promet.dbf", true, true, true},
                       row{"KORISNIK.MEM", true, true, true},
                       row{"bilanca.html", false, true, false},
                       row{"IZVJESTAJ.HTML", false, true, false},
                       row{"Skola_knj_Ana_20191221_143005.zip", false, true, true},
                       row{"_privremena.dbf", false, true, false},
                       row{"20260105.007", true, true, false},
                       row{"ikona.ico", true, true, false},
                       row{"stari.bak", true, true, false},
                       row{"ruzuviva", false, false, false},
                       row{"ruzuviva.exe", false, false, false},
                       row{"libQt6Core.so.6", false, false, false},
                       row{"libzip.so", false, false, false},
                       row{"pomoc.dll", false, false, false},
                       row{"ruzuviva.ex", true, true, true},
                       row{"log20260105.txt", true, true, true}}) {
    // The rows share one test, so the name and the rule letter in the failure text are what tells
    // which of the 48 answers was wrong. EXPECT lets the remaining rows run after a failure.
    EXPECT_EQ(settings::kopira_se(r.name, pravilo_kopiranja::a), r.a) << r.name << " A";
    EXPECT_EQ(settings::kopira_se(r.name, pravilo_kopiranja::b), r.b) << r.name << " B";
    EXPECT_EQ(settings::kopira_se(r.name, pravilo_kopiranja::c), r.c) << r.name << " C";
  }
}

// The program's full path is hung under the root of the stick, and the result ends in a slash, so
// callers can append a file name directly.
TEST(stick_rules, the_program_lies_on_the_stick_under_its_own_path) {
  EXPECT_EQ(settings::mapa_sticka("/media/ana/USB", "/home/ana/knj"), "/media/ana/USB/home/ana/knj/");
  // Trailing slashes on either argument must not double up: the result is the same as without
  // them.
  EXPECT_EQ(settings::mapa_sticka("/media/ana/USB/", "/home/ana/knj/"), "/media/ana/USB/home/ana/knj/");
  // With a drive letter, the "C:" of the program folder is dropped and its backslash kept, while a
  // "/" follows the stick's "E:". That is how "C:\knj19" becomes "E:/\knj19/".
  EXPECT_EQ(settings::mapa_sticka("E:", "C:\\knj19"), "E:/\\knj19/");
}

// Joins a dataset folder acting as the computer with two temporary folders, one for the stick and
// one for the safety copies. The callbacks only record what they are given, so a test can check
// the order and the last text after the copy has returned.
struct stick_fixture : ::testing::Test {
  void SetUp() override {
    auto& e = default_env();
    ws().settings.korime1 = "Škola";
    // The blanks around the path are deliberate: the copy has to find the stick in spite of them,
    // and the first copy test expects the trimmed path in the settings afterwards.
    ws().settings.korstick = "  " + stick.path() + " ";
    // These files separate the rules: A refuses the report and the name with a leading underscore
    // but takes "20260105.007", whereas B takes all three. The att folder checks that subfolders
    // are left out.
    ASSERT_TRUE(e.write_file_atomic(set.dir.file("bilanca.html"), "<html>").ok());
    ASSERT_TRUE(e.write_file_atomic(set.dir.file("_rad.dbf"), "r").ok());
    ASSERT_TRUE(e.write_file_atomic(set.dir.file("20260105.007"), "greška").ok());
    ASSERT_TRUE(e.make_dirs(set.dir.file("att")).ok());
    ASSERT_TRUE(e.write_file_atomic(set.dir.file("att/privitak.pdf"), "p").ok());
    // The veze keep a pointer to the confirmer, and the lambdas below refer to the fixture's own
    // vectors, so v must not be used after the fixture is gone. Declaring v after the confirmer
    // also means it is destroyed first.
    v.confirmer = &confirmer;
    v.napredak = [&](const std::string& s) { progress.push_back(s); };
    v.status = [&](const std::string& s) { statuses.push_back(s); };
    // Title and text are joined as "title: text", so one comparison covers both.
    v.poruka = [&](const std::string& t, const std::string& title) {
      messages.push_back(title + ": " + t);
    };
    // Sends the safety folders to a place the test owns, which lets a later test list it to prove
    // that nothing was written.
    v.backup_dir = backups.path();
  }
  app::workspace& ws() { return *set.ws; }
  // Ends in a slash, unlike the safety folder paths in the outcome, to which the tests add "/"
  // themselves.
  std::string on_stick() const { return settings::mapa_sticka(stick.path(), set.dir.path()); }

  testing_support::dataset_fixture set;
  temp_dir stick, backups;
  app::scripted_confirmer confirmer;
  settings::stick_veze v;
  std::vector<std::string> progress, statuses, messages;
};

TEST_F(stick_fixture, copy_to_a_stick_without_a_program_asks_nothing) {
  auto& e = default_env();
  auto out = settings::snimi_na_stick(ws(), v);
  EXPECT_TRUE(out.kopirano);
  // A question is due only when the stick already holds a copy; here its folder has not been made
  // yet.
  EXPECT_TRUE(confirmer.asked.empty());
  EXPECT_TRUE(e.exists(on_stick() + "promet.dbf"));
  EXPECT_TRUE(e.exists(on_stick() + "KORISNIK.MEM"));
  EXPECT_TRUE(e.exists(on_stick() + "20260105.007"));
  // The dataset folder holds these two files and the att folder, so their absence here comes from
  // the copying and not from the setup.
  EXPECT_FALSE(e.exists(on_stick() + "bilanca.html"));
  EXPECT_FALSE(e.exists(on_stick() + "_rad.dbf"));
  EXPECT_FALSE(e.exists(on_stick() + "att"));
  // Both safety folders exist; the stick's is empty, the computer's holds
  // the working folder by rule A.
  ASSERT_FALSE(out.sigurnosna_racunala.empty());
  EXPECT_NE(out.sigurnosna_racunala.find("verudidiv"), std::string::npos);
  EXPECT_NE(out.sigurnosna_sticka.find("verudidiv_stick"), std::string::npos);
  EXPECT_TRUE(e.exists(out.sigurnosna_racunala + "/promet.dbf"));
  EXPECT_FALSE(e.exists(out.sigurnosna_racunala + "/bilanca.html"));
  EXPECT_TRUE(e.is_dir(out.sigurnosna_sticka));
  // A listing that fails is replaced by a list with one entry, so an unreadable folder fails the
  // check instead of passing for an empty one.
  EXPECT_TRUE(e.list(out.sigurnosna_sticka).value_or({{"x"}}).empty());
  EXPECT_EQ(progress.back(), "gotovo");
  // The tables must be usable again once the copy is over, since the workspace goes on working
  // with them.
  EXPECT_TRUE(ws().tables.get("promet"));
  EXPECT_EQ(ws().settings.korstick, stick.path());
}

// No on_stopu is set, so the scripted confirmer gives its default answer, which counts here as a
// refusal. The safety folders are written all the same, so they do not depend on the answer.
TEST_F(stick_fixture, an_existing_copy_answered_x_stays_but_both_safety_folders_are_written) {
  auto& e = default_env();
  ASSERT_TRUE(e.make_dirs(on_stick()).ok());
  ASSERT_TRUE(e.write_file_atomic(on_stick() + "korisnik.mem", "stari").ok());
  ASSERT_TRUE(e.write_file_atomic(on_stick() + "promet.dbf", "stari promet").ok());
  auto out = settings::snimi_na_stick(ws(), v);
  EXPECT_FALSE(out.kopirano);
  ASSERT_EQ(confirmer.asked.size(), 1u);
  EXPECT_EQ(confirmer.asked[0], settings::pitanje_kopija_na_sticku);
  // The old text must be found twice, on the stick because nothing was overwritten and in the
  // stick's safety folder because it was copied there.
  EXPECT_EQ(e.read_file(on_stick() + "promet.dbf").value_or(""), "stari promet");
  EXPECT_EQ(e.read_file(out.sigurnosna_sticka + "/promet.dbf").value_or(""), "stari promet");
  EXPECT_TRUE(e.exists(out.sigurnosna_racunala + "/promet.dbf"));
}

TEST_F(stick_fixture, copy_back_takes_rule_c_and_reads_the_settings_again) {
  auto& e = default_env();
  // The stick's copy: another organisation name in its settings, a report,
  // an error log and an icon that must not come back.
  settings::record there = ws().settings;
  // Two fields are changed because they must end differently: korime1 is taken over from the
  // stick, while korputtp keeps the computer's value.
  there.korime1 = "Škola sa sticka";
  there.korputtp = "/opt/stick/writer";
  ASSERT_TRUE(e.make_dirs(on_stick()).ok());
  {
    // A second workspace writes the settings in the program's own format. Its folder is given
    // without the closing slash, and the block ends its life before the table files are put beside
    // it.
    app::workspace other(e, on_stick().substr(0, on_stick().size() - 1),
                         *platform::secret_key::random());
    ASSERT_TRUE(other.settings_files().save(there).ok());
  }
  // The stick's postings: the computer's with one more.
  for (const char* n : {"promet.dbf", "promet.cdx"})
    ASSERT_TRUE(e.copy_file(set.dir.file(n), on_stick() + n).ok());
  {
    // Opened with the tags from the catalogue, as its index file was copied with it. The block
    // closes the table before its bytes are read below.
    auto t = platform::dbf::table::open(e, on_stick() + "promet.dbf",
                                        {.tags = data::find_table("promet")->def.tags});
    ASSERT_TRUE(t.ok());
    auto r = (*t)->blank();
    ASSERT_TRUE(r.set_text("racun", "77777").ok());
    ASSERT_TRUE((*t)->append(r).ok());
  }
  // Kept as whole file contents, so the later comparison shows that the table came over byte for
  // byte, extra posting included.
  const std::string stick_postings = e.read_file(on_stick() + "promet.dbf").value_or("");
  // One name for each kind rule C refuses: report, numbered log, icon, bak file, leading
  // underscore and library. Rule B refuses only "d.dll" of these, which is why "x.html" is still
  // expected in the stick's safety folder.
  for (const char* n : {"x.html", "20250101.007", "a.ico", "b.bak", "_c.dbf", "d.dll"})
    ASSERT_TRUE(e.write_file_atomic(on_stick() + n, "ne").ok());
  ws().settings.korputtp = "/usr/bin/libreoffice";
  // Copying back needs the answer pot_da; without it the call stops after the question.
  confirmer.on_stopu = [](const std::string&) { return std::string(app::pot_da); };

  auto out = settings::ucitaj_sa_sticka(ws(), v);
  EXPECT_TRUE(out.kopirano);
  EXPECT_EQ(confirmer.asked, (std::vector<std::string>{settings::pitanje_vracanja}));
  EXPECT_EQ(e.read_file(set.dir.file("promet.dbf")).value_or(""), stick_postings);
  for (const char* n : {"x.html", "20250101.007", "a.ico", "b.bak", "_c.dbf", "d.dll"})
    EXPECT_FALSE(e.exists(set.dir.file(n))) << n;
  EXPECT_EQ(ws().settings.korime1, "Škola sa sticka");
  // The settings were read again from the stick's file, yet this path must survive, as it says
  // where a program lies on this computer.
  EXPECT_EQ(ws().settings.korputtp, "/usr/bin/libreoffice");
  EXPECT_EQ(statuses.front(), "1/3");
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "3/3"), statuses.end());
  // The title is the organisation name from the stick, so the closing message has to come after
  // the settings are read again.
  EXPECT_EQ(messages, (std::vector<std::string>{"Škola sa sticka: GOTOVO"}));
  // The computer's safety copy holds the old postings table, by rule B
  // (HTML reports included).
  EXPECT_NE(e.read_file(out.sigurnosna_racunala + "/promet.dbf").value_or(stick_postings),
            stick_postings);
  EXPECT_TRUE(e.exists(out.sigurnosna_racunala + "/bilanca.html"));
  EXPECT_TRUE(e.exists(out.sigurnosna_sticka + "/x.html"));
}

// The stick is there and the answer is yes, but it has no folder for this program. The computer's
// table must stay as it was, and the stick's safety folder is made but left empty.
TEST_F(stick_fixture, copy_back_from_a_stick_without_a_program_copies_nothing) {
  auto& e = default_env();
  confirmer.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  const std::string before = e.read_file(set.dir.file("promet.dbf")).value_or("");
  auto out = settings::ucitaj_sa_sticka(ws(), v);
  EXPECT_FALSE(out.kopirano);
  EXPECT_TRUE(e.is_dir(out.sigurnosna_sticka));
  EXPECT_TRUE(e.list(out.sigurnosna_sticka).value_or({{"x"}}).empty());
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(e.read_file(set.dir.file("promet.dbf")).value_or(""), before);
}

TEST_F(stick_fixture, an_empty_or_missing_stick_only_reopens_the_tables) {
  auto& e = default_env();
  for (const char* stick_name : {"", "/nema/ovog/sticka"}) {
    SCOPED_TRACE(stick_name);
    ws().settings.korstick = stick_name;
    auto out = settings::snimi_na_stick(ws(), v);
    EXPECT_FALSE(out.kopirano);
    EXPECT_TRUE(out.sigurnosna_racunala.empty());
    EXPECT_TRUE(ws().tables.get("promet"));
    // A stick that is named but not found is quoted in the message, so the user sees which path
    // was tried; the other pass expects the fixed text nema_usb.
    EXPECT_EQ(out.poruka, std::string(stick_name).empty()
                              ? std::string(settings::nema_usb)
                              : "Stick \"" + std::string(stick_name) +
                                    "\" nije pronađen: ništa nije kopirano.");
    // Guards back(), which is undefined on an empty vector. The list is not cleared between the
    // passes, so only its last entry belongs to the current one.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), out.poruka);
  }
  EXPECT_TRUE(e.list(backups.path()).value_or({{"x"}}).empty());
  // The copy back asks first, then does the same; "X" does nothing at all.
  ws().settings.korstick = "";
  // Without on_stopu the question is refused, and a refusal leaves the outcome's text empty: the
  // user chose it and needs no explanation.
  auto out = settings::ucitaj_sa_sticka(ws(), v);
  EXPECT_EQ(confirmer.asked.size(), 1u);
  EXPECT_FALSE(out.kopirano);
  EXPECT_TRUE(out.poruka.empty());
  // Answered "Da", it says that there is no stick.
  confirmer.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  out = settings::ucitaj_sa_sticka(ws(), v);
  EXPECT_FALSE(out.kopirano);
  EXPECT_EQ(out.poruka, settings::nema_usb);
  EXPECT_EQ(progress.back(), settings::nema_usb);
  EXPECT_TRUE(messages.empty());
}

// A file that cannot be written on the stick: the others are copied, and
// the copy ends with the count and the name, never "gotovo"; the copy back
// says no "GOTOVO" either.
TEST_F(stick_fixture, a_file_that_fails_ends_with_its_name_not_gotovo) {
  auto& e = default_env();
  ASSERT_TRUE(e.make_dirs(on_stick() + "promet.dbf").ok());  // a folder in the file's place
  auto out = settings::snimi_na_stick(ws(), v);
  // kopirano stays true when a single file fails; greske and nekopirane carry the failure. A
  // caller that looks at kopirano alone would miss it.
  EXPECT_TRUE(out.kopirano);
  EXPECT_TRUE(e.exists(on_stick() + "kpl.dbf"));
  ASSERT_EQ(out.greske.size(), 1u);
  EXPECT_EQ(out.nekopirane, std::vector<std::string>{"promet.dbf"});
  EXPECT_EQ(progress.back(), "1 datoteka nije kopirana: promet.dbf.");
  EXPECT_EQ(std::count(progress.begin(), progress.end(), "gotovo"), 0);

  // Back, from a stick whose kpl.dbf is no table: nothing comes back, and
  // the copy ends with why, not "gotovo".
  ASSERT_TRUE(e.write_file_atomic(on_stick() + "kpl.dbf", "nije tablica").ok());
  confirmer.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  // Drops the lines of the first copy, so the checks below speak of the copy back alone.
  progress.clear();
  auto back = settings::ucitaj_sa_sticka(ws(), v);
  EXPECT_FALSE(back.kopirano);
  ASSERT_FALSE(back.poruka.empty());
  EXPECT_EQ(progress.back(), back.poruka);
  EXPECT_EQ(std::count(progress.begin(), progress.end(), "gotovo"), 0);
  EXPECT_TRUE(messages.empty());
}

// The form follows the last digit except in the teens: 21 reads like 1 and 23 like 2, but 11 and
// 12 read like 5. Testing only the last digit would give "11 datoteka nije kopirana".
TEST(stick_words, the_count_of_failed_files_in_croatian) {
  struct row {
    size_t n;
    const char* words;
  } rows[] = {{1, "1 datoteka nije kopirana"},   {2, "2 datoteke nisu kopirane"},
              {4, "4 datoteke nisu kopirane"},   {5, "5 datoteka nije kopirano"},
              {11, "11 datoteka nije kopirano"}, {12, "12 datoteka nije kopirano"},
              {21, "21 datoteka nije kopirana"}, {23, "23 datoteke nisu kopirane"}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.n);
    settings::ishod_sticka i;
    // Only the number of errors matters here. No names are filled in, so the sentence ends right
    // after the count instead of going on with ": promet.dbf." as in the test above.
    i.greske.resize(r.n);
    EXPECT_EQ(settings::zavrsetak(i), std::string(r.words) + ".");
  }
  settings::ishod_sticka none;
  EXPECT_EQ(settings::zavrsetak(none), "gotovo");
}

}  // namespace
