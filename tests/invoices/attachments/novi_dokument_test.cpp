// New letters and workbooks attached to an incoming invoice, read back by
// LibreOffice as the user's office suite opens them.
#include "invoices/attachments/novi_dokument.h"

#include <gtest/gtest.h>

#include "app/activity_log.h"
#include "invoices/attachments/privici.h"
#include "platform/codepage.h"
#include "platform/docx.h"
#include "platform/xlsx.h"
#include "support/dataset_fixture.h"
#include "support/lo_reader.h"
#include "support/recording_viewer.h"

namespace {

using invoices::vrsta_dokumenta;
using platform::default_env;

// A workspace with the firm's settings filled in. The values have stray spaces around them on
// purpose, as the headings must come out without them. The attachments folder is only named here,
// and obrasci is created empty.
struct folder : testing_support::dataset_fixture {
  folder() {
    auto& k = ws->settings;
    k.korputposta = "att";
    k.korime1 = " Osnovna škola „Đuro Šimić” ";
    k.korime2a = "Trg bana Jelačića 1 ";
    k.korime2b = " 10000 Zagreb";
    k.kormjesto = "Zagreb ";
    k.kordisa = " Ana Anić ";
    ws->ime_ = "Ana";
    EXPECT_TRUE(default_env().make_dirs(dir.file("obrasci")).ok());
  }
  // Kept out of the constructor so that a test can run with no template in place.
  void templates() {
    ASSERT_TRUE(platform::docx::write_blank(default_env(), dir.file("obrasci/prazno.docx")).ok());
    ASSERT_TRUE(platform::xlsx::write_blank(default_env(), dir.file("obrasci/prazno.xlsx")).ok());
  }
  // The log is kept in code page 1250 and is converted to compare with the UTF-8 literals here. A
  // log that cannot be read gives an empty string, which the tests take as nothing recorded.
  std::string log_text() {
    auto bytes =
        default_env().read_file(app::activity_log_path(*ws, default_env().now().day, true));
    return bytes ? platform::codepage::cp1250().to_utf8(*bytes) : std::string();
  }
  std::vector<invoices::privitak> list() { return *invoices::privici_racuna(*ws, "K1"); }
  testing_support::recording_viewer desktop;
};

const char* const underscores = "_______________________";

TEST(novi_dokument, the_letter_and_the_workbook_carry_the_firm_s_heading) {
  struct row {
    vrsta_dokumenta v;
    bool address;  // `korime2a` and `korime2b` given
    const char* prefix;
    const char* action;
  } rows[] = {
      {vrsta_dokumenta::word, true, "doc", "novi word dokument"},
      {vrsta_dokumenta::excel, true, "tab", "novi excel dokument"},
      {vrsta_dokumenta::word, false, "doc", "novi word dokument"},
      {vrsta_dokumenta::excel, false, "tab", "novi excel dokument"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.action) + (r.address ? "" : ", no address"));
    folder f;
    f.templates();
    if (!r.address) f.ws->settings.korime2a = f.ws->settings.korime2b = "  ";
    auto made = invoices::novi_dokument(*f.ws, "K1", r.v, f.desktop);
    ASSERT_TRUE(made.ok()) << made.error().describe();
    // In the attachments folder, made for it: the prefix, a fresh key and
    // the template's extension.
    const std::string att = f.dir.file("att") + "/";
    const std::string ext = r.v == vrsta_dokumenta::word ? ".docx" : ".xlsx";
    EXPECT_TRUE(made->starts_with(att + r.prefix)) << *made;
    EXPECT_TRUE(made->ends_with(ext));
    // The length fixes the form of the name: 3 characters of prefix and 10 of key between the
    // folder and the extension.
    EXPECT_EQ(made->size(), att.size() + 3 + 10 + ext.size());
    auto l = f.list();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].alink, *made);
    EXPECT_EQ(l[0].belink, "");
    const std::string log = f.log_text();
    // One line, each written after a line break.
    EXPECT_TRUE(log.starts_with("\r\nGDPR.kurATTAC ")) << log;
    EXPECT_TRUE(log.ends_with(" Ana " + std::string(r.action) + " K1 *-* " + *made)) << log;
    // The search starts after the leading line break, so any other one would mean a second entry.
    EXPECT_EQ(log.find('\n', 2), std::string::npos) << log;
    EXPECT_EQ(f.desktop.opened, std::vector<std::string>{*made});

    // The two parts are trimmed and joined by one space. Two blank parts still leave that space,
    // so the address line is " " and the town keeps its place below it.
    const std::string address = r.address ? "Trg bana Jelačića 1 10000 Zagreb" : " ";
    if (r.v == vrsta_dokumenta::word) {
      EXPECT_EQ(testing_support::text_of(*made, f.dir.path()),
                "Osnovna škola „Đuro Šimić”\n" + address + "\nZagreb\n\n\n\n\nRavnatelj:\n\n\n" +
                    underscores + "\n/    Ana Anić    /\n\n");
    } else {
      auto sheets = testing_support::read_back(*made, f.dir.path());
      ASSERT_EQ(sheets.size(), 1u);
      // The whole map is compared, so a further filled cell would fail the test too. The sheet's
      // name is left open.
      EXPECT_EQ(sheets.begin()->second,
                (testing_support::sheet_cells{
                    {"A1", "Osnovna škola „Đuro Šimić”"}, {"A2", address}, {"A3", "Zagreb"}}));
    }
    // The template stays blank for the next one.
    if (r.v == vrsta_dokumenta::word) {
      // A blank letter reads back as a single line break; a heading written into the template
      // instead of its copy would show here.
      auto blank = testing_support::text_of(f.dir.file("obrasci/prazno.docx"), f.dir.path());
      EXPECT_EQ(blank, "\n");
    }
  }
}

TEST(novi_dokument, a_missing_template_makes_and_records_nothing) {
  for (vrsta_dokumenta v : {vrsta_dokumenta::word, vrsta_dokumenta::excel}) {
    const std::string name =
        v == vrsta_dokumenta::word ? "obrasci/prazno.docx" : "obrasci/prazno.xlsx";
    SCOPED_TRACE(name);
    // In the second round a folder stands at the template's path. Something of that name exists,
    // but it must be reported just like a missing file.
    for (bool as_folder : {false, true}) {
      folder f;
      if (as_folder) {
        ASSERT_TRUE(default_env().make_dirs(f.dir.file(name)).ok());
      }
      auto made = invoices::novi_dokument(*f.ws, "K1", v, f.desktop);
      ASSERT_FALSE(made.ok());
      EXPECT_EQ(made.error().kind(), platform::error_kind::not_found);
      EXPECT_NE(made.error().message().find(name), std::string::npos) << made.error().message();
      EXPECT_TRUE(f.list().empty());
      EXPECT_EQ(f.log_text(), "");
      EXPECT_TRUE(f.desktop.opened.empty());
      // Not even the attachments folder may be left behind when there is no template to copy.
      EXPECT_FALSE(default_env().exists(f.dir.file("att")));
    }
  }
}

// An error from novi_dokument does not always mean that nothing was made. When only the heading or
// the opening fails, the file exists, is listed with the invoice and is logged, and the error
// tells what went wrong.
TEST(novi_dokument, a_template_that_cannot_be_headed_is_still_attached_and_opened) {
  struct failing_desktop : testing_support::recording_viewer {
    platform::status open_with_desktop(const std::string& path) override {
      // The path is noted before the refusal, so the test can see that opening was tried.
      opened.push_back(path);
      return platform::status(platform::error_kind::refused, "Sustav nema program.");
    }
  };
  for (bool damaged : {true, false}) {
    SCOPED_TRACE(damaged ? "damaged template" : "no program to open it");
    folder f;
    f.templates();
    if (damaged) {
      // A docx file is a zip package, so this single letter can be copied as a file but not opened
      // to write the heading.
      ASSERT_TRUE(default_env().write_file_atomic(f.dir.file("obrasci/prazno.docx"), "x").ok());
    }
    failing_desktop shown;
    testing_support::recording_viewer plain;
    // Each round has one cause of failure: a damaged template with a viewer that works, or a good
    // template with one that refuses. The cast gives both branches the common base type.
    app::opener& desktop = damaged ? static_cast<app::opener&>(plain) : shown;
    auto made = invoices::novi_dokument(*f.ws, "K1", vrsta_dokumenta::word, desktop);
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error().kind(),
              damaged ? platform::error_kind::damaged : platform::error_kind::refused);
    auto l = f.list();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_TRUE(default_env().exists(l[0].alink));
    EXPECT_EQ((damaged ? plain : shown).opened, std::vector<std::string>{l[0].alink});
    // The path comes from the list of attachments, because made holds an error here and no path.
    EXPECT_NE(f.log_text().find(" novi word dokument K1 *-* " + l[0].alink), std::string::npos);
  }
}

}  // namespace
