/*
 * Follows a scan from its proposed name to its record on an invoice: number the name, avoid taken
 * ones, scan one page as JPEG or several as TIFF, make a PDF of the pages and attach it. A script
 * takes the scanner's place and is steered by FAKE_SCAN_ environment variables. The set of
 * programs is built from the current settings at each request, so the tests change a setting first
 * and ask for the programs afterwards.
 */
#include "invoices/attachments/skeniranje.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/activity_log.h"
#include "invoices/attachments/privici.h"
#include "platform/codepage.h"
#include "platform/text.h"
#include "support/dataset_fixture.h"

namespace {

using platform::default_env;
using invoices::vrsta_skena;

const std::string fake_scanner =
    std::string(RUZUVIVA_SOURCE_DIR) + "/tests/invoices/fake_scanimage.py";

// The environment belongs to the whole process, so the variables are cleared on the way in, in
// case the shell had set them, and on the way out, so that no later test inherits them.
struct scans : testing_support::dataset_fixture {
  scans() {
    ws->settings.korputposta = "att";
    ws->ime_ = "Ana";
    EXPECT_TRUE(default_env().make_dirs(att()).ok());
    ws->settings.korputscan = fake_scanner;
    ::unsetenv("FAKE_SCAN_FAIL");
    ::unsetenv("FAKE_SCAN_PAGES");
    ::unsetenv("FAKE_SCAN_ARGS");
  }
  ~scans() {
    ::unsetenv("FAKE_SCAN_FAIL");
    ::unsetenv("FAKE_SCAN_PAGES");
    ::unsetenv("FAKE_SCAN_ARGS");
  }
  std::string att() { return dir.file("att"); }
  // One byte is enough, as the tests that use this care only whether the name is taken.
  void touch(const std::string& path) { std::ofstream(path, std::ios::binary) << "x"; }
  invoices::programi_skena programs() { return invoices::programi_iz_postavki(*ws, progs); }
  std::string last_log_line() {
    auto bytes = default_env().read_file(app::activity_log_path(*ws, default_env().now().day, true));
    if (!bytes) return {};
    std::string text = platform::codepage::cp1250().to_utf8(*bytes);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // The trailing line ends had to go first, or this would find the final newline and give an
    // empty line. A log of a single line has no newline left and is returned whole.
    const size_t nl = text.rfind('\n');
    return nl == std::string::npos ? text : text.substr(nl + 1);
  }
  // A file that cannot be read gives an empty string, so a check for content also fails when the
  // file is missing.
  std::string read(const std::string& path) {
    auto bytes = default_env().read_file(path);
    return bytes ? *bytes : std::string();
  }
  platform::system_programs progs;
};

}  // namespace

TEST(skeniranje, the_counter_rises_before_each_proposal_and_pads_to_four_digits) {
  scans f;
  f.ws->settings.korputposta = " att/ ";
  // `counter` is the setting before the call: 6 rises to 7 and gives scan0007, for a single page
  // and for a PDF alike. Four digits are a minimum, so 9999 gives scan10000 with five.
  struct row {
    const char* counter;
    vrsta_skena v;
    const char* name;
  } rows[] = {
      {"0", vrsta_skena::stranica, "scan0001.jpg"},
      {"6", vrsta_skena::stranica, "scan0007.jpg"},
      {"6", vrsta_skena::stranice, "scan0007.pdf"},
      {"9999", vrsta_skena::stranica, "scan10000.jpg"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    f.ws->settings.korscanrb = *platform::decimal::parse(r.counter);
    EXPECT_EQ(invoices::predlozi_ime_skena(*f.ws, r.v), f.att() + "/" + r.name);
    EXPECT_EQ(f.ws->settings.korputposta, "att");
  }
  // The raised number stays in the settings, ready for the next proposal.
  EXPECT_EQ(f.ws->settings.korscanrb, platform::decimal(10000));
}

TEST(skeniranje, a_taken_name_gets_the_first_free_number_in_brackets) {
  scans f;
  const std::string a = f.att() + "/";
  f.touch(a + "scan0007.jpg");
  f.touch(a + "scan0008.jpg");
  f.touch(a + "scan0008(1).jpg");
  f.touch(a + "stari.pdf");
  // The first page of `lani.pdf` would be written as `lani01.tif`, so this file makes that name
  // count as taken although there is no such PDF. In the same way `spojeno.tif` blocks
  // `spojeno.pdf`.
  f.touch(a + "lani01.tif");
  f.touch(a + "spojeno.tif");
  // The number in brackets starts at 1 and rises until the name is free: with scan0008.jpg and
  // scan0008(1).jpg there, the result is scan0008(2).jpg. A type in capitals is recognised and
  // written in small letters.
  struct row {
    const char* chosen;
    vrsta_skena v;
    const char* written;
  } rows[] = {
      {"scan0006.jpg", vrsta_skena::stranica, "scan0006.jpg"},
      {"scan0007.jpg", vrsta_skena::stranica, "scan0007(1).jpg"},
      {"scan0008.jpg", vrsta_skena::stranica, "scan0008(2).jpg"},
      // The dialog's name without its type gets it.
      {"scan0007", vrsta_skena::stranica, "scan0007(1).jpg"},
      {"scan0007.JPG", vrsta_skena::stranica, "scan0007(1).jpg"},
      {"stari.pdf", vrsta_skena::stranice, "stari(1).pdf"},
      // Pages would overwrite a first page or a joined TIFF already there.
      {"lani.pdf", vrsta_skena::stranice, "lani(1).pdf"},
      {"spojeno.pdf", vrsta_skena::stranice, "spojeno(1).pdf"},
      {"novo.pdf", vrsta_skena::stranice, "novo.pdf"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.chosen);
    // The name is only chosen, not reserved: nothing is created, so several rows in turn get the
    // same scan0007(1).jpg.
    EXPECT_EQ(invoices::slobodno_ime_skena(default_env(), a + r.chosen, r.v), a + r.written);
  }
}

// The fake scanner writes TIFF pages; the real joiner and converter of
// libtiff make the PDF, which poppler's reader counts.
TEST(skeniranje, pages_scanned_become_one_pdf_attached_by_its_path) {
  scans f;
  const invoices::programi_skena p = f.programs();
  // The percent sign is the hard case. The scanner receives a numbering pattern with `%02d` in it,
  // yet the first page must come out under the literal name `račun 50%01.tif`.
  struct row {
    const char* pages;
    const char* name;
  } rows[] = {{"2", "račun 50%.pdf"}, {"1", "jedna.pdf"}, {"3", "scan0001.pdf"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ::setenv("FAKE_SCAN_PAGES", r.pages, 1);
    const std::string put = f.att() + "/" + r.name;
    auto pages = invoices::skeniraj_stranice(p, put);
    ASSERT_TRUE(pages.ok()) << pages.error().describe();
    ASSERT_EQ(pages->size(), static_cast<size_t>(std::atoi(r.pages)));
    // Cuts the four characters of `.pdf`; the page number and `.tif` are put after what remains.
    const std::string stem = put.substr(0, put.size() - 4);
    EXPECT_EQ(pages->front(), stem + "01.tif");
    ASSERT_TRUE(invoices::pretvori_u_pdf(p, *pages, put).ok());
    ASSERT_TRUE(invoices::zapisi_sken(*f.ws, "K1", put).ok());

    platform::system_programs system;
    // The page count comes from a separate reader, so `pdfinfo` must be installed where the test
    // runs.
    auto info = system.run("pdfinfo", {put});
    ASSERT_TRUE(info.ok());
    ASSERT_TRUE(info->succeeded()) << info->err;
    const size_t at = info->out.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info->out;
    // Takes what stands between `Pages:`, six characters long, and the end of that line; the
    // padding is trimmed, leaving for example `2`.
    const std::string count(platform::trim(
        info->out.substr(at + 6, info->out.find('\n', at) - at - 6)));
    EXPECT_EQ(count, r.pages) << info->out;
    // The pages stay beside the PDF.
    EXPECT_TRUE(default_env().exists(stem + "01.tif"));
    EXPECT_TRUE(f.last_log_line().ends_with(" Ana novi skeniraj K1 *-* " + put))
        << f.last_log_line();
  }
  auto l = invoices::privici_racuna(*f.ws, "K1");
  ASSERT_EQ(l->size(), 3u);
  EXPECT_EQ(l->front().alink, f.att() + "/račun 50%.pdf");
  EXPECT_EQ(l->front().belink, "");
}

TEST(skeniranje, one_page_is_waited_for_and_the_scanner_gets_its_arguments) {
  scans f;
  const std::string args = f.dir.file("args.txt");
  ::setenv("FAKE_SCAN_ARGS", args.c_str(), 1);
  const std::string put = f.att() + "/scan0001.jpg";
  ASSERT_TRUE(invoices::skeniraj_stranicu(f.programs(), put).ok());
  // Reading the file right after the call shows that the call returned only once the scanner had
  // written it.
  EXPECT_FALSE(f.read(put).empty());
  EXPECT_EQ(f.read(args), "--format=jpeg\n--output-file=" + put + "\n");

  ASSERT_TRUE(invoices::skeniraj_stranice(f.programs(), f.att() + "/a;b $(x).pdf").ok());
  // The file now holds the second run's arguments alone. The name arrives as one argument with its
  // semicolon, blank and `$(x)` unchanged, so no shell has interpreted it; `%02d` with a start of
  // 1 numbers the pages from 01.
  EXPECT_EQ(f.read(args), "--format=tiff\n--batch=" + f.att() + "/a;b $(x)%02d.tif\n--batch-start=1\n");
}

TEST(skeniranje, a_scanner_that_fails_or_is_missing_writes_nothing_and_says_why) {
  scans f;
  ::setenv("FAKE_SCAN_FAIL", "1", 1);
  auto st = invoices::skeniraj_stranicu(f.programs(), f.att() + "/scan0001.jpg");
  ASSERT_FALSE(st.ok());
  // The scanner's own error text has to reach the caller's message.
  EXPECT_NE(st.message().find("no SANE devices found"), std::string::npos) << st.message();
  auto pages = invoices::skeniraj_stranice(f.programs(), f.att() + "/scan0002.pdf");
  ASSERT_FALSE(pages.ok());

  ::unsetenv("FAKE_SCAN_FAIL");
  // A program that is not there is told apart by its error kind from one that ran and failed.
  f.ws->settings.korputscan = f.dir.file("nema/skenera");
  st = invoices::skeniraj_stranicu(f.programs(), f.att() + "/scan0003.jpg");
  EXPECT_EQ(st.kind(), platform::error_kind::not_found);

  // A converter that is missing leaves the pages and no PDF.
  f.ws->settings.korputscan = fake_scanner;
  // The working scanner is set again before this, otherwise the scan would fail first and the
  // converter would not be reached.
  f.ws->settings.korputtiff2pdf = "nema-pretvaraca-u-pdf";
  pages = invoices::skeniraj_stranice(f.programs(), f.att() + "/scan0004.pdf");
  ASSERT_TRUE(pages.ok());
  EXPECT_FALSE(invoices::pretvori_u_pdf(f.programs(), *pages, f.att() + "/scan0004.pdf").ok());
  EXPECT_FALSE(default_env().exists(f.att() + "/scan0004.pdf"));
  // Scanning alone attaches nothing; the list stays empty because `zapisi_sken` was not called.
  EXPECT_TRUE(invoices::privici_racuna(*f.ws, "K1")->empty());
}
