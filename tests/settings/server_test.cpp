// The server backup and restore against a real HTTPS service on the
// loopback address, with the archives read by Debian's 7z.
#include <gtest/gtest.h>

#include "app/activity_log.h"
#include "platform/codepage.h"
#include "platform/dbf/table.h"
#include "platform/zip.h"
#include "settings/azp.h"
#include "settings/ucitavanje.h"
#include "support/backup_server.h"
#include "support/dataset_fixture.h"
#include "support/run.h"

using platform::default_env;
using settings::poruka_servisa;
using testing_support::backup_server;
using testing_support::run;
using testing_support::temp_dir;

namespace {

// The same constant feeds the server's accepted login and the client's settings, so the two sides
// can't drift apart.
constexpr const char* oib = "12345678903";
// The colon, the letters outside ASCII and the space have to reach the server unchanged, or the
// login in these tests fails.
constexpr const char* http_password = "Tajna:čž 7";
constexpr const char* zip_password = "abcdefghi";

// Counts the live records: the scan also hands over deleted ones, which add 0. The callback
// returns true to go on to the next record. A table that isn't open gives 0, so a test that needs
// to tell the two apart asserts the table first.
uint32_t postings(app::workspace& ws) {
  auto t = ws.tables.get("promet");
  uint32_t n = 0;
  if (t)
    (void)t->scan([&](const platform::dbf::record_view& r) {
      n += r.deleted() ? 0 : 1;
      return true;
    });
  return n;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves this helper but not the
// test that called it.
void add_posting(app::workspace& ws, const std::string& racun) {
  auto t = ws.tables.get("promet");
  ASSERT_TRUE(t);
  auto r = t->blank();
  ASSERT_TRUE(r.set_text("racun", racun).ok());
  ASSERT_TRUE(r.set_number("duguje", platform::decimal(100)).ok());
  ASSERT_TRUE(t->append(r).ok());
}

// Each test gets its own certificates, data set and running server, with settings under which a
// backup and a restore succeed. A test then spoils one thing, so that a failure can be put down to
// that thing.
struct server_fixture : ::testing::Test {
  void SetUp() override {
    // The order matters: the server is given paths of certificate files, which must exist by then,
    // and the settings need the port, which is known once the server is up.
    ASSERT_TRUE(testing_support::make_test_ca(certs));
    server = std::make_unique<backup_server>(testing_support::backup_server_options{
        certs.file("server.pem"), certs.file("server.key"), std::string(oib) + "@localhost",
        http_password});
    // Port 0 is taken to mean that the server isn't listening; going on would make the later
    // failures misleading.
    ASSERT_NE(server->port(), 0);
    auto& s = set.ws->settings;
    s.korime1 = "Škola d.o.o.";
    s.korime_ = "Ana";
    // The server knows the user as the oib with "@localhost" behind it. The settings hold no such
    // joined name, just the oib here and the domain in a field of its own.
    s.koroib = oib;
    s.korserverhost = "localhost";
    s.korserverdomena = "localhost";
    s.korserverport = server->port();
    s.korserverlozinka = http_password;
    // The client checks the server against this test authority; the test with the other
    // certificate leaves it in place and is refused.
    s.korservercert = certs.file("ca.pem");
    s.korziplozinka = zip_password;
    ASSERT_TRUE(set.ws->save_settings().ok());
  }

  // Names of the uploads in the server's folder, without the ".type" file kept beside an upload.
  // The length is tested first because size() - 5 would wrap round for a shorter name and substr
  // would throw. A folder that can't be listed counts as empty.
  std::vector<std::string> stored() const {
    std::vector<std::string> out;
    for (const auto& d : default_env().list(server->root()).value_or({}))
      if (d.name.size() < 5 || d.name.substr(d.name.size() - 5) != ".type") out.push_back(d.name);
    return out;
  }

  // The captions start afresh here, so a test can compare them with the exact list of one backup.
  poruka_servisa backup() {
    captions.clear();
    return settings::azp(*set.ws, [&](const std::string& c) { captions.push_back(c); });
  }

  // Plays the user's part in a restore through three callbacks and keeps what was shown and asked.
  // Unlike backup() it doesn't clear the captions, so a test that compares them clears them first.
  // An empty result means that the restore ended without a message, as after the answer "no".
  std::optional<poruka_servisa> restore(bool yes = true) {
    settings::ucitavanje_veze v;
    v.natpis = [&](const std::string& c) { captions.push_back(c); };
    // Takes the first archive offered, which is the newest, and chooses nothing when the list is
    // empty.
    v.izbor = [&](const std::vector<settings::arhiva_na_serveru>& list) -> std::optional<size_t> {
      offered = list;
      return list.empty() ? std::nullopt : std::optional<size_t>(0);
    };
    v.da_ne = [&](const std::string& q) {
      asked.push_back(q);
      return yes;
    };
    return settings::ucitavanjesaservera(*set.ws, v);
  }

  // Members are destroyed in reverse order, so the server goes before the data set and before the
  // folder with its certificates.
  temp_dir certs;
  testing_support::dataset_fixture set;
  std::unique_ptr<backup_server> server;
  std::vector<std::string> captions, asked;
  std::vector<settings::arhiva_na_serveru> offered;
};

TEST_F(server_fixture, backup_uploads_a_flat_aes_archive_and_restore_brings_it_back) {
  add_posting(*set.ws, "11121");
  add_posting(*set.ws, "22111");
  poruka_servisa p = backup();
  EXPECT_EQ(p.vrsta, poruka_servisa::ikona::informacija) << p.tekst;
  EXPECT_EQ(p.tekst, "201 Created");
  EXPECT_TRUE(p.nestaje);
  EXPECT_EQ(captions, (std::vector<std::string>{"pripremam...", "šaljem..."}));
  ASSERT_EQ(stored().size(), 1u);
  const std::string name = stored()[0];
  // rfind with position 0 can match at the very start and nowhere else, so this tests a prefix.
  // "Škola d.o.o." has become "Skoladoo": the accent, the blank and the dots are gone.
  EXPECT_EQ(name.rfind("Skoladoo_", 0), 0u) << name;
  EXPECT_EQ(default_env().read_file(server->root() + "/" + name + ".type").value_or(""),
            "application/zip");
  // The archive stays in the working folder and is the one on the service.
  EXPECT_EQ(default_env().read_file(set.dir.file(name)).value_or("a"),
            default_env().read_file(server->root() + "/" + name).value_or("b"));

  auto listed = run({"/usr/bin/7z", "l", "-slt", std::string("-p") + zip_password,
                     server->root() + "/" + name});
  ASSERT_EQ(listed.code, 0) << listed.out;
  // The line break right after the name is part of the match, and "Path = " stands right before
  // it, so a member stored under a folder wouldn't be found.
  for (const char* member : {"Path = promet.dbf\n", "Path = vod.dbf\n", "Path = KORISNIK.MEM\n"})
    EXPECT_NE(listed.out.find(member), std::string::npos) << member;
  EXPECT_NE(listed.out.find("AES-256"), std::string::npos);
  // Zip members are stored without a leading slash, so the slash of the folder's path is cut off
  // before the search; with it, a stored full path would go unnoticed.
  EXPECT_EQ(listed.out.find("Path = " + set.dir.path().substr(1)), std::string::npos);
  // The "t" command unpacks the members in memory and checks their checksums, which also proves
  // the password; the listing above doesn't read the contents.
  EXPECT_EQ(run({"/usr/bin/7z", "t", std::string("-p") + zip_password, server->root() + "/" + name})
                .code,
            0);

  // The backup line of the day.
  auto log = default_env().read_file(
      app::activity_log_path(set.dir.path(), default_env().now().day, true));
  ASSERT_TRUE(log.ok());
  // The log is written in code page 1250, where "š" is one byte and not the two of UTF-8, so the
  // text is converted before the search.
  EXPECT_NE(log->find(*platform::codepage::cp1250().from_utf8("zaštita podataka na ruzuviva server")),
            std::string::npos);
  EXPECT_EQ(log->find(http_password), std::string::npos);

  // Changed data come back as they were when the archive was made.
  add_posting(*set.ws, "33111");
  // Three postings now stand against two in the archive, so the count after the restore tells
  // which state is in place.
  ASSERT_EQ(postings(*set.ws), 3u);
  captions.clear();
  auto r = restore();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->tekst, "učitano.");
  EXPECT_EQ(r->vrsta, poruka_servisa::ikona::informacija);
  // Asserted before counting, since the restore has to leave the tables open again and postings()
  // would report a closed one as 0.
  ASSERT_TRUE(set.ws->tables.get("promet"));
  EXPECT_EQ(postings(*set.ws), 2u);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].ime, name);
  ASSERT_EQ(asked.size(), 1u);
  // The first 20 characters are the date and time with one blank: "21/12/2019" is 10, a blank 1,
  // "14:30:05" 8 and the next blank 1. The question therefore has a blank before its question
  // mark.
  EXPECT_EQ(asked[0], "Želite li učitati stanje " + offered[0].prikaz.substr(0, 20) + "?");
  EXPECT_EQ(captions, (std::vector<std::string>{"pripremam...", "spajanje na server...",
                                                "preuzimanje.."}));
  EXPECT_TRUE(default_env().exists(set.dir.file("popis.html")));

  // The safety archive holds the state before the restore (three postings).
  std::string safety;
  // The uploaded archive lies in the same folder but can't match: its name has the folder's part
  // before "Ana", while a safety archive has the fixed "knj" there.
  for (const auto& d : default_env().list(set.dir.path()).value_or({}))
    if (d.name.find("_knj_Ana_") != std::string::npos) safety = d.name;
  ASSERT_FALSE(safety.empty());
  temp_dir out;
  // Unpacked into a folder of its own, so that the old table can be opened beside the restored one
  // of the same name.
  ASSERT_TRUE(platform::zip_extract(set.dir.file(safety), zip_password, out.path()).ok());
  auto old = platform::dbf::table::open(default_env(), out.file("promet.dbf"), {.read_only = true});
  ASSERT_TRUE(old.ok());
  uint32_t live = 0;
  (void)(*old)->scan([&](const platform::dbf::record_view& v) {
    live += v.deleted() ? 0 : 1;
    return true;
  });
  EXPECT_EQ(live, 3u);
  // No folder of the unpacking is left behind.
  for (const auto& d : default_env().list(set.dir.path()).value_or({}))
    EXPECT_EQ(d.name.find(".ucitavanje"), std::string::npos) << d.name;
}

TEST_F(server_fixture, answering_no_changes_nothing) {
  add_posting(*set.ws, "11121");
  ASSERT_EQ(backup().tekst, "201 Created");
  add_posting(*set.ws, "33111");
  auto r = restore(false);
  EXPECT_FALSE(r);
  // The archive holds one posting and the folder two, so a restore carried out despite the answer
  // would show as 1.
  EXPECT_EQ(postings(*set.ws), 2u);
}

TEST_F(server_fixture, a_wrong_login_is_shown_as_a_failure_and_changes_nothing) {
  // Changed in the client's settings alone; the server still expects the right password.
  set.ws->settings.korserverlozinka = "kriva";
  add_posting(*set.ws, "11121");
  poruka_servisa p = backup();
  EXPECT_EQ(p.vrsta, poruka_servisa::ikona::stop);
  EXPECT_FALSE(p.nestaje);
  EXPECT_NE(p.tekst.find("401"), std::string::npos) << p.tekst;
  EXPECT_TRUE(stored().empty());

  auto r = restore();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->vrsta, poruka_servisa::ikona::stop);
  EXPECT_EQ(r->tekst.rfind("Ne mogu se logirati.", 0), 0u) << r->tekst;
  EXPECT_EQ(postings(*set.ws), 1u);
  // The login fails before there is a list to choose from, so the user is never asked.
  EXPECT_TRUE(asked.empty());
}

TEST_F(server_fixture, an_untrusted_certificate_is_refused) {
  // The login is the same as the main server's and just the certificate differs, so the refusal
  // can't come from the user name or password.
  backup_server other({certs.file("other.pem"), certs.file("other.key"),
                       std::string(oib) + "@localhost", http_password});
  ASSERT_NE(other.port(), 0);
  set.ws->settings.korserverport = other.port();
  poruka_servisa p = backup();
  EXPECT_EQ(p.vrsta, poruka_servisa::ikona::stop);
  EXPECT_EQ(p.tekst.rfind("Ne mogu se logirati.", 0), 0u) << p.tekst;
  EXPECT_NE(p.tekst.find("Certifikat"), std::string::npos) << p.tekst;
  // The upload must not have reached the server's folder either: the certificate is checked before
  // the data is sent.
  EXPECT_TRUE(default_env().list(other.root()).value_or({}).empty());
}

TEST_F(server_fixture, without_an_archive_password_nothing_leaves_the_machine) {
  set.ws->settings.korziplozinka.clear();
  poruka_servisa p = backup();
  EXPECT_EQ(p.vrsta, poruka_servisa::ikona::stop);
  EXPECT_TRUE(stored().empty());
}

// The archive comes first: without the service set it is made in the
// working folder all the same, under a name the restore offers, and the
// message says that it was not sent.
TEST_F(server_fixture, without_a_server_the_local_archive_is_made_and_kept) {
  add_posting(*set.ws, "11121");
  // Each row starts again from this copy, so the second row has its host back and lacks the
  // password alone.
  const settings::record saved = set.ws->settings;
  struct row {
    const char* name;
    void (*unset)(settings::record&);
    const char* reason;
  } rows[] = {
      {"no host", [](settings::record& s) { s.korserverhost = s.korserverdomena = ""; },
       "Poslužitelj za zaštitu podataka nije upisan"},
      {"no service password", [](settings::record& s) { s.korserverlozinka.clear(); },
       "Lozinka za poslužitelj zaštite podataka nije upisana"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Archives of an earlier row are removed, so that the one found below was made by this row's
    // backup.
    for (const auto& d : default_env().list(set.dir.path()).value_or({}))
      if (d.name.size() > 4 && d.name.substr(d.name.size() - 4) == ".zip") {
        ASSERT_TRUE(default_env().remove(set.dir.file(d.name)).ok()); }
    set.ws->settings = saved;
    r.unset(set.ws->settings);
    poruka_servisa p = backup();
    EXPECT_EQ(p.vrsta, poruka_servisa::ikona::stop);
    EXPECT_NE(p.tekst.find("nije poslana"), std::string::npos) << p.tekst;
    EXPECT_NE(p.tekst.find(r.reason), std::string::npos) << p.tekst;
    // The caption for sending is missing: the backup stopped after making the archive and didn't
    // try to connect.
    EXPECT_EQ(captions, std::vector<std::string>{"pripremam..."});
    EXPECT_TRUE(stored().empty());
    std::string archive;
    for (const auto& d : default_env().list(set.dir.path()).value_or({}))
      if (d.name.rfind("Skoladoo_", 0) == 0) archive = d.name;
    ASSERT_FALSE(archive.empty());
    EXPECT_NE(p.tekst.find(archive), std::string::npos) << p.tekst;
    // The working folder's path holds no "knj": the name carries "_KN_".
    EXPECT_NE(archive.find("_KN_"), std::string::npos) << archive;
    auto listed =
        run({"/usr/bin/7z", "l", "-slt", std::string("-p") + zip_password, set.dir.file(archive)});
    ASSERT_EQ(listed.code, 0) << listed.out;
    for (const char* member : {"Path = promet.dbf\n", "Path = KORISNIK.MEM\n"})
      EXPECT_NE(listed.out.find(member), std::string::npos) << member;
  }
}

// Archives made by Python's zipfile with members of our choosing.
std::string python_zip(const temp_dir& dir, const std::vector<std::pair<std::string, std::string>>& m) {
  // Names and paths are pasted into the script as raw Python strings: a backslash stays as it is,
  // but a single quote in one would end the string early. Mode 'w' overwrites x.zip, so an archive
  // lasts until the next call with the same folder.
  std::string script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n";
  for (const auto& [name, from] : m)
    script += "z.write(r'" + from + "', r'" + name + "')\n";
  script += "z.close()\n";
  EXPECT_EQ(run({testing_support::debian_python(), "-c", script, dir.file("x.zip")}).code, 0);
  return dir.file("x.zip");
}

TEST_F(server_fixture, archives_with_foreign_members_or_truncated_leave_the_data_as_it_was) {
  add_posting(*set.ws, "11121");
  const std::string promet = set.dir.file("promet.dbf");
  const std::string before = default_env().read_file(promet).value_or("");
  temp_dir z;
  ASSERT_TRUE(default_env().write_file_atomic(z.file("x.txt"), "x").ok());
  app::silent_ui ui;
  // In each archive promet.dbf is the single byte "x", so a restore that copied the known member
  // before refusing the other would change the bytes compared below.
  for (const auto& members : std::vector<std::vector<std::pair<std::string, std::string>>>{
           {{"promet.dbf", z.file("x.txt")}, {"../x", z.file("x.txt")}},
           {{"promet.dbf", z.file("x.txt")}, {"/tmp/x", z.file("x.txt")}},
           {{"promet.dbf", z.file("x.txt")}, {"nepoznato.exe", z.file("x.txt")}},
           {{"promet.dbf", z.file("x.txt")}, {"prNEMA.dbf", z.file("x.txt")}}}) {
    SCOPED_TRACE(members.back().first);
    std::string archive = python_zip(z, members);
    auto st = settings::vrati_arhivu(*set.ws, archive, "", ui);
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(default_env().read_file(promet).value_or(""), before);
    // This is where "../x" would land if it were followed from an unpacking folder inside the data
    // folder.
    EXPECT_FALSE(default_env().exists(set.dir.file("x")));
    EXPECT_FALSE(default_env().exists(set.dir.file("nepoznato.exe")));
    EXPECT_TRUE(set.ws->tables.get("promet"));
  }
  // A whole archive cut short.
  ASSERT_EQ(backup().tekst, "201 Created");
  const std::string name = stored()[0];
  std::string bytes = default_env().read_file(set.dir.file(name)).value_or("");
  // A zip file keeps its directory of members at the end, so cutting off the second half takes
  // that away.
  ASSERT_TRUE(default_env().write_file_atomic(z.file("cut.zip"), bytes.substr(0, bytes.size() / 2)).ok());
  // Added after the backup, so the data differs from the archive: 2 postings here against 1 there.
  add_posting(*set.ws, "33111");
  const std::string changed = default_env().read_file(promet).value_or("");
  auto st = settings::vrati_arhivu(*set.ws, z.file("cut.zip"), zip_password, ui);
  EXPECT_FALSE(st.ok());
  EXPECT_EQ(default_env().read_file(promet).value_or(""), changed);
  EXPECT_EQ(postings(*set.ws), 2u);
}

TEST(listing, archives_are_offered_newest_first_by_their_names) {
  // The rows vary what the reader must cope with: tags and extension in capitals, an escaped
  // "&amp;", a file that is no archive, a stamp with month 13 and day 99, and a row without a
  // link. The href differs from the text throughout, which shows that the name comes from the
  // text.
  const std::string page =
      "<html><body><table><tr><th>Name</th><th>Date</th><th>Size</th></tr>"
      "<tr><td><a href=\"a\">Skola_knj19_Ana_20191221_143005.zip</a></td><td>x</td><td>1234</td></tr>"
      "<tr><td><a href=\"b\">Vrtic_ured_Iva_20200105_080000.zip</a></td><td>x</td><td>99</td></tr>"
      "<TR><TD><A HREF=\"c\">Skola_knj19_Ana_20191221_150000.ZIP</A></TD><TD>x</TD><TD>7</TD></TR>"
      "<tr><td><a href=\"d\">popis.html</a></td><td>x</td><td>1</td></tr>"
      "<tr><td><a href=\"e\">Skola_knj19_Ana_20191399_143005.zip</a></td><td>x</td><td>1</td></tr>"
      "<tr><td><a href=\"f\">A&amp;B_x_y_20180101_000000.zip</a></td><td>x</td><td>5</td></tr>"
      "<tr><td>bez veze</td><td>x</td><td>5</td></tr>"
      "</table></body></html>";
  auto list = settings::arhive_s_popisa(page);
  std::vector<std::string> names;
  for (const auto& a : list) names.push_back(a.ime);
  // The order follows the stamp inside the name, neither the page nor the alphabet: 20200105 comes
  // before 20191221, and within that day 150000 before 143005. Two of these names hold no "knj",
  // so this function doesn't filter on it.
  EXPECT_EQ(names, (std::vector<std::string>{"Vrtic_ured_Iva_20200105_080000.zip",
                                             "Skola_knj19_Ana_20191221_150000.ZIP",
                                             "Skola_knj19_Ana_20191221_143005.zip",
                                             "A&B_x_y_20180101_000000.zip"}));
  ASSERT_EQ(list.size(), 4u);
  // The stamp 20191221_143005 is turned into a readable date and time in front, and is left out of
  // the name together with the extension.
  EXPECT_EQ(list[2].prikaz, "21/12/2019 14:30:05       1234 Skola_knj19_Ana");
  EXPECT_EQ(list[2].velicina, 1234u);
  EXPECT_TRUE(settings::arhive_s_popisa("<html><body><table></table></body></html>").empty());
}

TEST(archive_name, parts_are_cut_and_made_safe) {
  platform::date_time at{*platform::date::from_ymd(2019, 12, 21), {14, 30, 5, 0}};
  EXPECT_EQ(settings::ime_arhive("Škola d.o.o.", "/knj19", "Ana", at),
            "Skoladoo_knj19_Ana_20191221_143005.zip");
  // An empty first part keeps its underscore, so the number of parts stays the same. The drive
  // letter is dropped with its colon.
  EXPECT_EQ(settings::ime_arhive("", "C:\\knj19", "Ana", at), "_knj19_Ana_20191221_143005.zip");
  // Each part is cut to 20 characters after cleaning. The firm and the user keep their beginning,
  // "OsnovnaskolaIvanaGor" and "MarijaHorvat-Kovacev", but the folder keeps its end,
  // "unovodstvoknjige2019", where the year stands. The hyphen survives.
  EXPECT_EQ(settings::ime_arhive("Osnovna škola Ivana Gorana Kovačića", "/home/racunovodstvo/knjige/2019",
                                 "Marija Horvat-Kovačević", at),
            "OsnovnaskolaIvanaGor_unovodstvoknjige2019_MarijaHorvat-Kovacev_20191221_143005.zip");
  EXPECT_EQ(settings::ime_sigurnosne_arhive("Škola", "Ana", at), "Skola_knj_Ana_20191221_143005.zip");
  // Without "KNJ" or "_KN_" the restore would never offer it: "_KN" goes
  // before the stamp.
  EXPECT_EQ(settings::ime_arhive("Škola", "/home/ana/2019", "Ana", at),
            "Skola_homeana2019_Ana_KN_20191221_143005.zip");
  // An empty user leaves two underscores in a row, and the mark still goes before the stamp.
  EXPECT_EQ(settings::ime_arhive("Škola", "/home/ana/2019", "", at),
            "Skola_homeana2019__KN_20191221_143005.zip");
  // The mark is looked for in the whole name and without regard to case: "Knj" in the firm's part
  // is enough, so no "_KN" is added.
  EXPECT_EQ(settings::ime_arhive("Knjigovodstvo", "/home/ana", "Ana", at),
            "Knjigovodstvo_homeana_Ana_20191221_143005.zip");
}

}  // namespace
