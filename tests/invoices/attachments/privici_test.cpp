/*
 * Runs the attachment functions of an invoice against files on disk and a test dataset: adding
 * files with a copy, adding shortcuts and web addresses without one, stamping removals, and
 * checking the last entry when the list is left. The tests pass the fixture's workspace and an
 * invoice key such as K1 to a function, then read the outcome back through the invoice's list and
 * the day's log. Both accumulate within one fixture, so expected counts grow from step to step and
 * the order of calls matters.
 */
#include "invoices/attachments/privici.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "app/activity_log.h"
#include "platform/codepage.h"
#include "platform/text.h"
#include "support/dataset_fixture.h"

namespace {

using platform::default_env;

// Source files live in `izvori.d`, apart from the attachments folder `att`, so a test can tell a
// source from its copy and a file inside the folder from one outside. The folder setting starts
// with blanks around it and a trailing backslash, which the first test expects to be gone after an
// add.
struct folder : testing_support::dataset_fixture {
  folder() {
    ws->settings.korputposta = "  att\\ ";
    ws->ime_ = "Ana";
    EXPECT_TRUE(default_env().make_dirs(dir.file("att")).ok());
    // The dot in this folder's name matters for `bezpoint`: a type taken from the last dot of the
    // whole path would be `.d/bezpoint` instead of none.
    EXPECT_TRUE(default_env().make_dirs(dir.file("izvori.d")).ok());
  }
  std::string file(const std::string& name, const std::string& bytes = "sadržaj") {
    const std::string p = dir.file("izvori.d/" + name);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // path is handed out.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  // Gives today's log as lines without their line ends, skipping empty ones. A log that cannot be
  // read gives no lines, so a test may count them before anything has been logged.
  std::vector<std::string> log_lines() {
    auto bytes = default_env().read_file(app::activity_log_path(*ws, default_env().now().day, true));
    std::vector<std::string> out;
    if (!bytes) return out;
    // The log is written in windows-1250.
    const std::optional<std::string> text = platform::codepage::cp1250().to_utf8(*bytes);
    size_t at = 0;
    while (at < text->size()) {
      size_t end = text->find('\n', at);
      // A last line without a newline runs to the end of the text; `at` then passes the size and
      // the loop ends.
      if (end == std::string::npos) end = text->size();
      std::string line = text->substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) out.push_back(line);
      at = end + 1;
    }
    return out;
  }
  // A failed read is reported but still gives an empty list, so a test that indexes the result
  // should assert its size first.
  std::vector<invoices::privitak> list(const char* code = "K1") {
    auto l = invoices::privici_racuna(*ws, code);
    EXPECT_TRUE(l.ok());
    return l.ok() ? *l : std::vector<invoices::privitak>{};
  }
};

}  // namespace

TEST(privici, dropped_files_are_copied_logged_and_recorded_once_each) {
  folder f;
  const std::string a = f.file("racun.pdf"), b = f.file("ponuda.xlsx"), c = f.file("bezpoint");
  // The empty path is passed over without an error: four paths go in, three are counted, recorded
  // and logged.
  auto n = invoices::dodaj_datoteke(*f.ws, "K1", {a, "", b, c}, invoices::nacin_dodavanja::drop);
  ASSERT_TRUE(n.ok()) << n.error().describe();
  EXPECT_EQ(*n, 3);
  // The trimmed setting without its separator is kept.
  EXPECT_EQ(f.ws->settings.korputposta, "att");
  auto l = f.list();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].alink, a);
  EXPECT_EQ(l[2].alink, c);
  const std::string att = f.dir.file("att") + "/";
  EXPECT_TRUE(l[0].belink.starts_with(att));
  EXPECT_TRUE(l[0].belink.ends_with(".pdf"));
  // A copy is named by a ten-character key followed by the source's type, so `.pdf` adds 10 + 4
  // characters to the folder.
  EXPECT_EQ(l[0].belink.size(), att.size() + 10 + 4);
  EXPECT_TRUE(l[1].belink.ends_with(".xlsx"));
  // No dot in the name, though the folder has one: the bare key.
  EXPECT_EQ(l[2].belink.size(), att.size() + 10);
  for (const auto& p : l) EXPECT_EQ(*default_env().read_file(p.belink), "sadržaj");
  auto lines = f.log_lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].starts_with("GDPR.kurATTAC "));
  EXPECT_TRUE(lines[0].ends_with(" Ana novi drop shortcut K1 *-* " + a + " *-* " + l[0].belink))
      << lines[0];

  // Again with one already there: only the new one.
  const std::string d = f.file("novi.txt");
  n = invoices::dodaj_datoteke(*f.ws, "K1", {a, d}, invoices::nacin_dodavanja::paste);
  ASSERT_TRUE(n.ok());
  EXPECT_EQ(*n, 1);
  EXPECT_EQ(f.list().size(), 4u);
  lines = f.log_lines();
  // Three lines from the first call and one for `novi.txt`; the path already on the list writes
  // none.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[3].find(" novi paste shortcut K1 *-* " + d + " *-* "), std::string::npos);
  // Another invoice's list is its own.
  EXPECT_TRUE(f.list("K2").empty());
}

TEST(privici, a_shortcut_and_a_web_address_have_no_copy) {
  folder f;
  const std::string a = f.file("ugovor.pdf");
  EXPECT_TRUE(*invoices::dodaj_precac(*f.ws, "K1", a));
  // The call succeeds both times; its value tells whether a record was added, so a repeated path
  // gives false rather than an error.
  EXPECT_FALSE(*invoices::dodaj_precac(*f.ws, "K1", a));
  struct row {
    const char* text;
    bool added;
  } rows[] = {
      {"HTTPS://www.example.hr/racun", true},
      {"http://eracun.hr", true},
      {"http://eracun.hr", false},  // already there
      {"www.example.hr", false},
      {"htt", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(*invoices::dodaj_adresu(*f.ws, "K1", r.text), r.added);
  }
  auto l = f.list();
  // One shortcut and two addresses. Refused and repeated entries leave neither a record nor a log
  // line.
  ASSERT_EQ(l.size(), 3u);
  for (const auto& p : l) EXPECT_EQ(p.belink, "");
  auto lines = f.log_lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].starts_with("KNJ.KURATTAC "));
  EXPECT_TRUE(lines[0].ends_with(" novi shortcut K1 *-* " + a)) << lines[0];
  EXPECT_TRUE(lines[1].ends_with(" novi web adresa K1 *-* HTTPS://www.example.hr/racun"));
}

TEST(privici, removal_stamps_the_record_and_keeps_the_files) {
  folder f;
  const std::string a = f.file("a.pdf"), b = f.file("b.pdf");
  ASSERT_TRUE(invoices::dodaj_datoteke(*f.ws, "K1", {a, b}, invoices::nacin_dodavanja::drop).ok());
  // Taken before the removal, as the record number and the copy's path can no longer be read from
  // the list afterwards.
  const auto before = f.list();
  // A path that is not an attachment of the invoice does not make the call fail.
  ASSERT_TRUE(invoices::obrisi_privitke(*f.ws, "K1", {a, "/nije/privitak"}).ok());
  auto l = f.list();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].alink, b);
  EXPECT_TRUE(default_env().exists(a));
  EXPECT_TRUE(default_env().exists(before[0].belink));
  // Removal only marks the record as deleted, so reading it by number still returns it, now with
  // the day and the workstation's stamp.
  auto r = f.ws->tables.get("kurattac")->read(before[0].recno);
  EXPECT_TRUE(r->deleted());
  EXPECT_EQ(r->day("datdel"), default_env().now().day);
  EXPECT_EQ(platform::trim(r->text("macdel")), f.ws->lcthishex);
  EXPECT_TRUE(f.log_lines().back().ends_with(" briši K1 *-* " + a));
}

TEST(privici, leaving_the_list_removes_only_what_is_empty_inside_or_gone) {
  struct row {
    const char* name;
    int kind;  // 0 web, 1 folder, 2 empty file outside, 3 empty inside, 4 source gone, copy there,
               // 5 both gone, 6 a file with content
    bool removed;
    // What the new log line must hold right before the source path; null means that no line may be
    // added.
    const char* log;
  } rows[] = {
      {"a web address", 0, false, nullptr},
      {"a folder", 1, false, nullptr},
      {"an empty file outside the attachments folder", 2, false, nullptr},
      {"an empty file inside it", 3, true, " briši - filesize=0 K1 *-* "},
      {"the source gone, its copy there", 4, false, nullptr},
      {"source and copy gone", 5, true, " briši - ne postoji datoteka K1 *-* "},
      {"a file with content", 6, false, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // A new fixture for each row keeps the list at one entry, which the counts of 0 and 1 below
    // rely on.
    folder f;
    std::string source;
    switch (r.kind) {
      case 0:
        source = "https://example.hr";
        ASSERT_TRUE(*invoices::dodaj_adresu(*f.ws, "K1", source));
        break;
      case 1:
        source = f.dir.file("izvori.d");
        ASSERT_TRUE(*invoices::dodaj_precac(*f.ws, "K1", source));
        break;
      case 2:
        source = f.file("prazna.txt", "");
        ASSERT_TRUE(*invoices::dodaj_precac(*f.ws, "K1", source));
        break;
      case 3:
        source = f.dir.file("att/prazna.txt");
        // Creates the file without writing to it, so its size is 0.
        std::ofstream(source).flush();
        ASSERT_TRUE(*invoices::dodaj_precac(*f.ws, "K1", source));
        break;
      // Both kinds add the file with a copy and then remove the source. The surviving copy is
      // enough to keep the entry; kind 5 removes that as well.
      case 4:
      case 5:
        source = f.file("otisla.pdf");
        ASSERT_TRUE(
            invoices::dodaj_datoteke(*f.ws, "K1", {source}, invoices::nacin_dodavanja::drop).ok());
        ASSERT_TRUE(default_env().remove(source).ok());
        if (r.kind == 5) {
          ASSERT_TRUE(default_env().remove(f.list()[0].belink).ok());
        }
        break;
      default:
        source = f.file("puna.txt");
        ASSERT_TRUE(*invoices::dodaj_precac(*f.ws, "K1", source));
    }
    // Counted after the setup, because adding the entry writes a log line of its own.
    const size_t lines_before = f.log_lines().size();
    auto last = f.list().back();
    auto out = invoices::provjeri_zadnji(*f.ws, "K1", last);
    ASSERT_TRUE(out.ok()) << out.error().describe();
    EXPECT_EQ(*out, r.removed);
    EXPECT_EQ(f.list().size(), r.removed ? 0u : 1u);
    auto lines = f.log_lines();
    if (r.log) {
      ASSERT_EQ(lines.size(), lines_before + 1);
      EXPECT_TRUE(lines.back().starts_with("KUR.privici "));
      EXPECT_TRUE(lines.back().ends_with(std::string(r.log) + source)) << lines.back();
    } else {
      EXPECT_EQ(lines.size(), lines_before);
    }
    if (r.kind == 2) {
      EXPECT_TRUE(default_env().exists(source));
    }
    // Here the file itself is deleted from disk along with its entry, whereas `obrisi_privitke`
    // leaves both source and copy in place.
    if (r.kind == 3) {
      EXPECT_FALSE(default_env().exists(source));
    }
  }
}
