/*
 * Runs the report output code against real files and real child processes, with shell scripts
 * standing in for the viewers and converters. The installation fixture makes a temporary program
 * folder, writes an HTML report into it and opens a workspace there. A test puts scripts into its
 * bin folder, calls open_report or hitivanka with a choice number, and then compares three traces:
 * the calls noted by recording_programs, the questions and messages noted by fake_opener, and the
 * files the scripts left. The last tests check the helpers for PDF names, file URLs, special
 * folders and signature titles without starting a program.
 */
#include "app/report_output.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "app/errors.h"
#include "platform/html.h"
#include "platform/machine.h"
#include "support/temp_dir.h"
#include "support/wait.h"

using platform::decimal;
using platform::default_env;
using platform::error_kind;
using testing_support::temp_dir;

namespace {

// Sets an environment variable for one test and puts the old value back.
class scoped_env {
 public:
  // The old value is copied into a std::string before setenv runs, because the pointer from getenv
  // points into the environment and may not survive a change to it.
  scoped_env(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  // A variable that was unset before is removed again instead of being left as an empty string.
  // Guards in one scope are destroyed in reverse order, so nested changes of the same name unwind
  // correctly.
  ~scoped_env() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Held as a bare pointer and used again in the destructor, so the name must outlive the object.
  // The tests here pass string literals.
  const char* name_;
  // Empty when the variable did not exist, which is different from holding "".
  std::optional<std::string> old_;
};

// Stands in for the desktop: records what it is asked and answers the
// folder chooser as told.
struct fake_opener : app::opener {
  std::vector<std::string> opened;
  std::vector<std::string> asked;  // title|prompt|start
  // Without a value the chooser acts as if the user had closed it; that is the default, so a test
  // that wants a PDF must set it.
  std::optional<std::string> folder;
  std::vector<app::shown_message> shown;

  // Nothing is launched. The path is noted and a default status returned, so the desktop route can
  // be tested on a machine with no desktop.
  platform::status open_with_desktop(const std::string& path) override {
    opened.push_back(path);
    return {};
  }
  std::optional<std::string> choose_folder(const std::string& title, const std::string& prompt,
                                           const std::string& start) override {
    // Joined into one string so that a test compares the title, the prompt and the start folder in
    // a single check.
    asked.push_back(title + "|" + prompt + "|" + start);
    return folder;
  }
  void show_message(const app::shown_message& m) override { shown.push_back(m); }
};

// The system's programs, with every start and run written down.
struct recording_programs : platform::programs {
  // The search path goes to the real implementation, and the tests pass their own bin folder. A
  // converter looked up by name is then found only if the test has put a script there.
  explicit recording_programs(std::string search_path) : real(std::move(search_path)) {}
  platform::system_programs real;
  struct call {
    std::string program;
    std::vector<std::string> args;
  };
  // An entry is added before the call is passed on, so a start that fails is recorded as well. An
  // empty list therefore shows that no start was even attempted.
  std::vector<call> started, ran;

  // Lookups are passed on without a record; tests count starts and runs, not searches.
  platform::result<std::string> find(std::string_view name) override { return real.find(name); }
  platform::status start(std::string_view program, const std::vector<std::string>& args,
                         const std::string& dir, int watch_ms) override {
    // The program name arrives as a string_view and is copied, so the record stays valid after the
    // caller's text is gone.
    started.push_back({std::string(program), args});
    return real.start(program, args, dir, watch_ms);
  }
  platform::result<platform::run_output> run(std::string_view program,
                                             const std::vector<std::string>& args,
                                             const platform::run_options& options) override {
    ran.push_back({std::string(program), args});
    return real.run(program, args, options);
  }
};

std::string script(const std::string& path, const std::string& body) {
  // The stream is a temporary that ends with this statement, so the file is flushed and closed
  // before anyone runs it. Linux refuses to execute a file that is still open for writing.
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), 0755);
  // Handing back the path lets a caller assign the new script straight to a setting.
  return path;
}

// A fake viewer that writes its arguments, one per line, into `record`.
std::string fake_viewer(const std::string& path, const std::string& record) {
  // The list is written under a temporary name and then renamed in the same folder. The rename is
  // one step, so a test waiting for the record never sees half of it. The record path stands in
  // single quotes in the script and must not contain one itself.
  return script(path, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record +
                          ".tmp'\nmv '" + record + ".tmp' '" + record + "'\n");
}


std::string read(const std::string& path) {
  auto t = default_env().read_file(path);
  return t ? *t : std::string("<none>");
}

// A program folder with a blank in its name, a report in it, a folder of
// fake programs and a folder to copy PDFs into.
struct installation {
  // Must stay the first member: the folders below are initialised from it in declaration order,
  // and it is destroyed after the workspace that uses them.
  temp_dir dir;
  std::string program = dir.file("program mapa");
  std::string bin = dir.file("bin");
  // The blank, the non-ASCII letter and the number sign show that the chosen folder is passed on
  // as it stands.
  std::string out = dir.file("odredište #1");
  // A shell would split this name at the blanks and the semicolon and would run the part in
  // $(...), leaving a file X. Passed as a plain argument it is just a file name.
  std::string report_name = "izvještaj $(touch X); a.html";
  std::unique_ptr<app::workspace> ws;

  installation() {
    // The folders have to exist before the report is written into one of them. EXPECT is used
    // because the ASSERT macros return from the function, which a constructor does not allow.
    for (const auto& d : {program, bin, out}) EXPECT_TRUE(default_env().make_dirs(d).ok());
    ws = std::make_unique<app::workspace>(default_env(), program, *platform::secret_key::random());
    write_report();
    ws->settings.korexcel = report_name;
  }
  std::string report() const { return platform::join_path(program, report_name); }
  // Returns void because ASSERT leaves the function with a bare return. A failure here ends this
  // function alone; the constructor that called it carries on.
  void write_report() const {
    auto page = platform::html_page::begin(default_env(), report(), "komitenti",
                                           platform::table_rules::grid);
    ASSERT_TRUE(page.ok()) << page.error().describe();
    page->heading("Šifra i naziv: Đurđevac d.o.o.");
    page->open_table();
    page->header_row({"Po.", "šifra", "naziv"});
    page->row({"1", "0001", "Čakovečki mlinovi"});
    page->close_table();
    ASSERT_TRUE(page->finish().ok());
  }
};

}  // namespace

TEST(report_output, each_output_choice_opens_the_report_with_its_viewer) {
  installation inst;
  auto& ws = *inst.ws;
  ws.settings.korputtp = fake_viewer(inst.bin + "/tp", inst.dir.file("tp.rec"));
  ws.settings.korputtk = fake_viewer(inst.bin + "/tk", inst.dir.file("tk.rec"));
  ws.settings.korputchrome = fake_viewer(inst.bin + "/chrome", inst.dir.file("chrome.rec"));
  ws.settings.korputfirefox = fake_viewer(inst.bin + "/firefox", inst.dir.file("firefox.rec"));

  struct row {
    std::string choice;
    std::string viewer;  // "" nothing, "desktop" the opener, else the fake's name
  } rows[] = {
      {"1", "desktop"}, {"2", "tp"},     {"3", "tk"}, {"4", "chrome"},
      {"5", "firefox"}, {"9", "chrome"}, {"0", ""},   {"7", ""},
      {"8", ""},        {"1.5", ""},     {"-1", ""},
  };
  // One workspace serves all rows, so whatever a row changes in the settings or on disk has to be
  // put back for the next.
  for (const auto& r : rows) {
    SCOPED_TRACE("korpr_ " + r.choice);
    recording_programs progs(inst.bin);
    fake_opener ui;
    // Set again because choice 1 replaces the bare name with the full path; the row for choice 2
    // would otherwise start from that path.
    ws.settings.korexcel = inst.report_name;
    // Only the programs are given here; the other options keep their defaults.
    auto st = app::open_report(ws, *decimal::parse(r.choice), ui, {.programs = &progs});
    ASSERT_TRUE(st.ok()) << st.describe();
    if (r.viewer.empty() || r.viewer == "desktop") {
      EXPECT_TRUE(progs.started.empty());
      EXPECT_TRUE(progs.ran.empty());
      EXPECT_EQ(ui.opened, r.viewer.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{inst.report()});
      // The desktop choice leaves the full path for whoever reads it next.
      EXPECT_EQ(ws.settings.korexcel, r.viewer.empty() ? inst.report_name : inst.report());
      continue;
    }
    EXPECT_TRUE(ui.opened.empty());
    ASSERT_EQ(progs.started.size(), 1u);
    // The program started is the path from the setting, exactly as written there. The records are
    // named after the viewer, so choices 4 and 9 both look for chrome.rec.
    EXPECT_EQ(progs.started[0].program, inst.bin + "/" + r.viewer);
    // Chromium will not run for the administrator with its sandbox on; for
    // anyone else it keeps it.
    std::vector<std::string> args{inst.report()};
    if (r.viewer == "chrome" && platform::running_as_root())
      args.insert(args.begin(), "--no-sandbox");
    // The whole list is compared, so an extra argument, or a report name broken at its blanks,
    // fails here.
    EXPECT_EQ(progs.started[0].args, args);
    std::string rec = inst.dir.file(r.viewer + ".rec");
    // The script runs as a separate process and may still be writing when open_report returns, so
    // the test waits for the renamed record before reading it.
    ASSERT_TRUE(testing_support::wait_for_file(rec));
    std::string expected;
    for (const auto& a : args) expected += a + "\n";
    EXPECT_EQ(read(rec), expected);
    // Choices 4 and 9 share chrome.rec. If the record of 4 stayed, the wait in the row for 9 would
    // end at once on the old file.
    EXPECT_TRUE(default_env().remove(rec).ok());
    EXPECT_EQ(ws.settings.korexcel, inst.report_name);
  }
  // Checked once after all rows: if a step had run the report name through a shell in the program
  // folder, the file X would be here.
  EXPECT_FALSE(default_env().exists(platform::join_path(inst.program, "X")));
}

// Each row breaks one thing and expects an error kind and certain words in the message. A viewer
// setting of three blanks counts as not set, like an empty one. In the last row both the report
// name and the viewer are empty, and the answer is not_found about the report, not invalid_input
// about the setting: the report is looked at first.
TEST(report_output, a_viewer_that_cannot_be_used_is_reported_with_its_setting) {
  installation inst;
  auto& ws = *inst.ws;
  std::string plain = inst.bin + "/nije_program";
  // An ordinary new file has no execute permission, so this one exists but cannot be started. That
  // is refused, while a missing file is not_found.
  std::ofstream(plain) << "tekst";
  struct row {
    std::string name;
    std::string choice;
    std::string korputtp, korputchrome;
    std::string korexcel;
    error_kind kind;
    // Every piece must occur somewhere in the message; the full wording is left open.
    std::vector<std::string> in_message;
  } rows[] = {
      {"word processor not set",
       "2",
       "   ",
       "",
       inst.report_name,
       error_kind::invalid_input,
       {"korputtp", "obradu teksta"}},
      {"browser not set",
       "9",
       "",
       "",
       inst.report_name,
       error_kind::invalid_input,
       {"korputchrome"}},
      {"path from another system",
       "2",
       "c:\\program files\\office\\winword.exe",
       "",
       inst.report_name,
       error_kind::not_found,
       {"winword.exe", "korputtp"}},
      {"missing file",
       "4",
       "",
       inst.bin + "/nema",
       inst.report_name,
       error_kind::not_found,
       {inst.bin + "/nema", "korputchrome"}},
      {"not a program", "2", plain, "", inst.report_name, error_kind::refused, {plain, "korputtp"}},
      {"no report written", "1", "", "", "nema.html", error_kind::not_found, {"nema.html"}},
      {"no report named", "2", "", "", "", error_kind::not_found, {"izvještaj"}},
  };
  // All three settings are written for every row, so a row cannot pass or fail on a value left by
  // the one before.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    recording_programs progs(inst.bin);
    fake_opener ui;
    ws.settings.korputtp = r.korputtp;
    ws.settings.korputchrome = r.korputchrome;
    ws.settings.korexcel = r.korexcel;
    auto st = app::open_report(ws, *decimal::parse(r.choice), ui, {.programs = &progs});
    EXPECT_EQ(st.kind(), r.kind) << st.describe();
    for (const auto& piece : r.in_message)
      EXPECT_NE(st.message().find(piece), std::string::npos) << st.message();
    // Neither route may have been tried. Since starts are noted before they happen, an empty list
    // means the viewer was turned down beforehand.
    EXPECT_TRUE(ui.opened.empty());
    EXPECT_TRUE(progs.started.empty());
  }
}

// hitivanka is called for its effects and its outcome is read from them: on failure one message to
// the user and an entry in the error log, on success silence. The empty korputtp makes choice 2
// fail before any process is started.
TEST(report_output, hitivanka_tells_the_user_and_logs_what_failed) {
  installation inst;
  auto& ws = *inst.ws;
  ws.procedura = "KPL.print.1.";
  ws.settings.korputtp = "";
  fake_opener ui;
  app::hitivanka(ws, 2, ui);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].text.find("korputtp"), std::string::npos) << ui.shown[0].text;
  // The log path is built from the program folder and the day, so the test asks for today's file
  // in its own temporary folder.
  auto log = app::error_log_path(inst.program, default_env().now().day);
  EXPECT_NE(read(log).find("korputtp"), std::string::npos);

  // A second opener starts with empty lists, so the message of the failed call is not counted
  // against the successful one.
  fake_opener fine;
  app::hitivanka(ws, 1, fine);
  EXPECT_TRUE(fine.shown.empty());
  EXPECT_EQ(fine.opened.size(), 1u);
}

// Choice 5 starts the fake browser and watches it for a limited time. Ending within the watch with
// a non-zero code or by a signal is a failure; ending with 0, or still running when the watch is
// over, is not. With sleep 3 and a watch of 1000 ms the script outlives the watch by about two
// seconds.
TEST(report_output, a_viewer_that_fails_at_once_is_told_with_where_the_report_is) {
  installation inst;
  auto& ws = *inst.ws;
  struct row {
    const char* name;
    std::string body;  // the fake browser's script
    bool fails;
    // How long the viewer is watched. The watch ends when the viewer does,
    // so a viewer that ends is watched for as long as a loaded machine may
    // take to start it; one that keeps running outlives a short watch.
    int watch_ms;
  } rows[] = {
      {"refuses and exits 1", "echo 'Running as root is not supported' >&2\nexit 1\n", true,
       60000},
      {"killed by a signal", "kill -9 $$\n", true, 60000},
      {"hands the page on and exits 0", "exit 0\n", false, 60000},
      {"keeps running", "sleep 3\n", false, 1000},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Every row rewrites the same file. The script that keeps running is in the last row, so no
    // script is replaced while its shell may still be reading it.
    ws.settings.korputfirefox = script(inst.bin + "/preglednik", r.body);
    recording_programs progs(inst.bin);
    fake_opener ui;
    ws.settings.korexcel = inst.report_name;
    app::hitivanka(ws, 5, ui, {.programs = &progs, .viewer_watch_ms = r.watch_ms});
    // Holds for the failing rows too, because the start is noted before its result is known.
    ASSERT_EQ(progs.started.size(), 1u);
    if (!r.fails) {
      // The text after << is evaluated only if the check fails, and then shown has at least one
      // element, so the index is valid.
      EXPECT_TRUE(ui.shown.empty()) << ui.shown[0].text;
      continue;
    }
    ASSERT_EQ(ui.shown.size(), 1u);
    const std::string& text = ui.shown[0].text;
    EXPECT_NE(text.find("odmah završio"), std::string::npos) << text;
    // The user can still find the page: its name and its folder are named.
    EXPECT_NE(text.find(app::where_written(inst.report())), std::string::npos) << text;
    EXPECT_NE(text.find(inst.report_name), std::string::npos) << text;
    EXPECT_NE(text.find(inst.program), std::string::npos) << text;
  }
  // A viewer that is not there says so, with the same line.
  ws.settings.korputfirefox = inst.bin + "/nema";
  // A null programs pointer is a legal option value. The missing viewer is reported to the user
  // all the same.
  fake_opener ui;
  app::hitivanka(ws, 5, ui, {.programs = nullptr});
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].text.find(app::where_written(inst.report())), std::string::npos)
      << ui.shown[0].text;
}

namespace {

// Fake converters: each records its arguments and writes the file the
// converter's form names.
std::string fake_wkhtmltopdf(const std::string& path, const std::string& record,
                             const std::string& action) {
  // The empty loop leaves the last argument in $last, which is where the converter is told to
  // write, and action can use it. The record needs no rename, since the converter is run to its
  // end before the test reads it.
  return script(path, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record +
                          "'\nfor last in \"$@\"; do :; done\n" + action);
}
// Writes its PDF to the path given in --print-to-pdf=, with that prefix stripped by the shell.
// printf reads its text as a format, so %% comes out as one % and the file begins with %PDF.
// Without that argument no file is made.
std::string fake_chromium(const std::string& path, const std::string& record) {
  return script(path, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record +
                          "'\nfor a in \"$@\"; do case \"$a\" in --print-to-pdf=*) "
                          "printf '%%PDF-1.4 chromium' > \"${a#--print-to-pdf=}\";; esac; done\n");
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t p; (p = text.find('\n', from)) != std::string::npos; from = p + 1)
    out.push_back(text.substr(from, p - from));
  return out;
}

}  // namespace

// Follows choice 6 from end to end: ask for a folder, convert, keep one PDF beside the report and
// one in the chosen folder, and open the latter.
TEST(report_output, a_pdf_is_made_copied_into_the_chosen_folder_and_opened) {
  installation inst;
  auto& ws = *inst.ws;
  std::string rec = inst.dir.file("wk.rec");
  fake_wkhtmltopdf(inst.bin + "/wkhtmltopdf", rec, "printf '%%PDF-1.4 wk' > \"$last\"\n");
  // The second converter is installed as well, so that its missing record later proves it was not
  // run.
  fake_chromium(inst.bin + "/chromium", inst.dir.file("chromium.rec"));
  // With HOME in the temporary folder and the configuration folder pointing to a path that does
  // not exist, the machine's own desktop settings have no influence. The chooser then starts in
  // the Desktop folder created below.
  scoped_env home("HOME", inst.dir.path());
  scoped_env config("XDG_CONFIG_HOME", inst.dir.file("nema"));
  ASSERT_TRUE(default_env().make_dirs(inst.dir.file("Desktop")).ok());

  recording_programs progs(inst.bin);
  fake_opener ui;
  ui.folder = inst.out;
  auto st = app::open_report(ws, 6, ui, {.programs = &progs});
  ASSERT_TRUE(st.ok()) << st.describe();

  // Only the ending changes; blanks, semicolon and $(...) stay in the PDF's name.
  const std::string pdf = "izvještaj $(touch X); a.pdf";
  EXPECT_EQ(ui.asked,
            std::vector<std::string>{"izbor|izaberite odredišnu mapu|" + inst.dir.file("Desktop")});
  // Both copies must hold what the fake converter wrote, which shows that the file was passed on
  // and not made twice.
  EXPECT_EQ(read(platform::join_path(inst.out, pdf)), "%PDF-1.4 wk");
  EXPECT_EQ(read(platform::join_path(inst.program, pdf)), "%PDF-1.4 wk");
  EXPECT_EQ(ui.opened, std::vector<std::string>{platform::join_path(inst.out, pdf)});
  // The first converter of the chain made it; chromium was not needed.
  ASSERT_EQ(progs.ran.size(), 1u);
  auto args = lines(read(rec));
  // The count comes first because the indexes below would otherwise run past the end of a short
  // list.
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[0], "--quiet");
  EXPECT_EQ(args[1], "--enable-local-file-access");
  EXPECT_EQ(args[2], inst.report());
  // The converter writes under the final name, but in a scratch folder and not directly in the
  // program folder.
  EXPECT_EQ(platform::file_name(args[3]), pdf);
  EXPECT_FALSE(default_env().exists(args[3]));  // the scratch folder is gone
  EXPECT_FALSE(default_env().exists(inst.dir.file("chromium.rec")));
}

// Here wkhtmltopdf is present but exits with 1, so the same request goes on to chromium. The
// fallback must end like a first success: the PDF in both places and an ok status, with no trace
// of the earlier error.
TEST(report_output, when_the_first_converter_fails_the_next_one_makes_the_pdf) {
  installation inst;
  auto& ws = *inst.ws;
  fake_wkhtmltopdf(inst.bin + "/wkhtmltopdf", inst.dir.file("wk.rec"),
                   "echo 'cannot connect to X server' >&2\nexit 1\n");
  std::string rec = inst.dir.file("chromium.rec");
  fake_chromium(inst.bin + "/chromium", rec);
  recording_programs progs(inst.bin);
  fake_opener ui;
  ui.folder = inst.out;
  // A simple name for the copied report keeps the expected paths short; difficult names are tested
  // above.
  ws.settings.korexcel = "komitenti.html";
  ASSERT_TRUE(default_env().copy_file(inst.report(), inst.program + "/komitenti.html").ok());
  auto st = app::open_report(ws, 6, ui, {.programs = &progs});
  ASSERT_TRUE(st.ok()) << st.describe();
  EXPECT_EQ(read(inst.out + "/komitenti.pdf"), "%PDF-1.4 chromium");
  EXPECT_EQ(read(inst.program + "/komitenti.pdf"), "%PDF-1.4 chromium");
  // Two runs: the failed wkhtmltopdf, then chromium.
  ASSERT_EQ(progs.ran.size(), 2u);

  auto args = lines(read(rec));
  auto has = [&](const std::string& a) {
    return std::find(args.begin(), args.end(), a) != args.end();
  };
  // Counts arguments with a given beginning. rfind with position 0 can match only at the start of
  // the text, so it works as a prefix test.
  auto starting = [&](const std::string& prefix) {
    return std::count_if(args.begin(), args.end(),
                         [&](const std::string& a) { return a.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(has("--headless"));
  EXPECT_TRUE(has("--disable-gpu"));
  EXPECT_EQ(has("--no-sandbox"), platform::running_as_root());
  // Exactly one profile folder and one output file are named. Their paths differ from run to run,
  // so only the prefix is checked.
  EXPECT_EQ(starting("--user-data-dir="), 1);
  EXPECT_EQ(starting("--print-to-pdf="), 1);
  // Chromium gets the page as a file URL in last place, whereas wkhtmltopdf is given the plain
  // path.
  EXPECT_EQ(args.back(), app::file_url(inst.program + "/komitenti.html"));
}

// Exit code 0 alone does not count as success: the converter must also have left a file that is a
// PDF. The last row gives a 60-second sleep 300 ms and expects it to be stopped; a slow machine
// only makes that later, so the short limit does not make the row unreliable.
TEST(report_output, a_failed_conversion_copies_and_opens_nothing) {
  struct row {
    std::string name;
    std::string wkhtmltopdf;  // body of the fake; "" none installed
    int timeout_ms;
    error_kind kind;
    std::string in_message;
  } rows[] = {
      {"no converter installed", "", 60000, error_kind::not_found, "wkhtmltopdf ili chromium"},
      {"exits 0 without a file", "exit 0\n", 60000, error_kind::refused, "nije napravio PDF"},
      {"writes a page that is no PDF", "echo '<html>greška</html>' > \"$last\"\n", 60000,
       error_kind::refused, "nije napravio PDF"},
      {"fails with a message", "echo 'Loading page failed' >&2\nexit 2\n", 60000,
       error_kind::refused, "Loading page failed"},
      {"never finishes", "sleep 60\n", 300, error_kind::refused, "prekinut"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // A new installation for each row, so that no converter, record or PDF of one case is there in
    // the next.
    installation inst;
    auto& ws = *inst.ws;
    if (!r.wkhtmltopdf.empty())
      fake_wkhtmltopdf(inst.bin + "/wkhtmltopdf", inst.dir.file("wk.rec"), r.wkhtmltopdf);
    // A PDF of an earlier run lies in the working folder: it must not be
    // taken for this run's.
    ws.settings.korexcel = "komitenti.html";
    ASSERT_TRUE(default_env().copy_file(inst.report(), inst.program + "/komitenti.html").ok());
    ASSERT_TRUE(
        default_env().write_file_atomic(inst.program + "/komitenti.pdf", "%PDF-1.4 staro").ok());
    recording_programs progs(inst.bin);
    fake_opener ui;
    ui.folder = inst.out;
    auto st = app::open_report(ws, 6, ui, {.programs = &progs, .pdf_timeout_ms = r.timeout_ms});
    EXPECT_EQ(st.kind(), r.kind) << st.describe();
    EXPECT_NE(st.message().find(r.in_message), std::string::npos) << st.message();
    // The old PDF is still in the working folder at this point. A copy in the chosen folder would
    // mean it had been taken for the new one.
    EXPECT_FALSE(default_env().exists(inst.out + "/komitenti.pdf"));
    EXPECT_TRUE(ui.opened.empty());
  }
}

// Closing the chooser is a decision of the user and not an error: the status is ok and no
// converter has run. This also fixes the order, with the folder asked for before any conversion.
TEST(report_output, closing_the_folder_chooser_makes_and_copies_nothing) {
  installation inst;
  auto& ws = *inst.ws;
  fake_wkhtmltopdf(inst.bin + "/wkhtmltopdf", inst.dir.file("wk.rec"),
                   "printf '%%PDF-1.4' > \"$last\"\n");
  recording_programs progs(inst.bin);
  fake_opener ui;  // answers nothing
  auto st = app::open_report(ws, 6, ui, {.programs = &progs});
  EXPECT_TRUE(st.ok()) << st.describe();
  EXPECT_EQ(ui.asked.size(), 1u);
  EXPECT_TRUE(progs.ran.empty());
  EXPECT_TRUE(ui.opened.empty());
  auto out = default_env().list(inst.out);
  // ASSERT, because the next check dereferences the listing.
  ASSERT_TRUE(out.ok());
  EXPECT_TRUE(out->empty());
  EXPECT_FALSE(
      default_env().exists(platform::join_path(inst.program, app::pdf_name(inst.report_name))));

  // A folder that is not there is an error, not a silent copy elsewhere.
  ui.folder = inst.dir.file("nema");
  st = app::open_report(ws, 6, ui, {.programs = &progs});
  EXPECT_EQ(st.kind(), error_kind::not_found);
  EXPECT_TRUE(ui.opened.empty());
}

// Uses the machine's own chromium and skips itself when neither of its two usual program names is
// found. The path goes in as pdf_converter, so the search through the converter chain is not part
// of this test.
TEST(report_output, chromium_makes_a_real_pdf_of_a_report) {
  platform::system_programs system;
  auto chromium = system.find("chromium");
  if (!chromium) chromium = system.find("chromium-browser");
  if (!chromium) GTEST_SKIP() << "chromium is not installed (scripts/deps.sh installs it)";

  installation inst;
  auto& ws = *inst.ws;
  // Scratch folders go under the program's own temporary folder; none is
  // left behind there.
  std::string tmp = platform::own_temp_dir(default_env());
  ASSERT_FALSE(tmp.empty());

  fake_opener ui;
  ui.folder = inst.out;
  auto st = app::open_report(ws, 6, ui, {.pdf_converter = *chromium});
  ASSERT_TRUE(st.ok()) << st.describe();

  const std::string pdf = app::pdf_name(inst.report_name);
  for (const auto& folder : {inst.out, inst.program}) {
    SCOPED_TRACE(folder);
    std::string bytes = read(platform::join_path(folder, pdf));
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    // A real page takes far more than the few bytes of a header, so this rules out an empty stub.
    EXPECT_GT(bytes.size(), 1000u);
  }
  EXPECT_EQ(ui.opened, std::vector<std::string>{platform::join_path(inst.out, pdf)});
  auto left = default_env().list(tmp);
  ASSERT_TRUE(left.ok());
  // Scratch folders are recognised by names beginning with pdf-. Other entries in the temporary
  // folder are ignored.
  for (const auto& e : *left) EXPECT_EQ(e.name.rfind("pdf-", 0), std::string::npos) << e.name;
}

// Only a final .htm or .html is replaced. The dot in "1200.2026" stays, a dot in a folder name is
// not an ending, and a name that is nothing but ".html" gets .pdf added.
TEST(report_output, names_and_urls_of_report_files) {
  struct row {
    std::string korexcel, pdf;
  } rows[] = {
      {"komitenti.html", "komitenti.pdf"},
      {"racunski_plan.htm", "racunski_plan.pdf"},
      {"kartica 1200.2026.html", "kartica 1200.2026.pdf"},
      {"bez_nastavka", "bez_nastavka.pdf"},
      {"/tmp/mapa.v2/izvj", "/tmp/mapa.v2/izvj.pdf"},
      {".html", ".html.pdf"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.korexcel);
    EXPECT_EQ(app::pdf_name(r.korexcel), r.pdf);
  }
  // Slashes stay, and other special characters become percent codes of their UTF-8 bytes: a blank
  // is %20 and č, two bytes long, is %C4%8D. An unescaped # would start a fragment and cut the
  // path short.
  EXPECT_EQ(app::file_url("/tmp/a b/#1%/č.html"), "file:///tmp/a%20b/%231%25/%C4%8D.html");

  temp_dir dir;
  app::workspace ws(default_env(), dir.path(), *platform::secret_key::random());
  // A bare name is taken from the program folder; one that is already absolute is kept.
  EXPECT_EQ(app::report_path(ws, "jedinice.html"), dir.path() + "/jedinice.html");
  EXPECT_EQ(app::report_path(ws, "/drugdje/jedinice.html"), "/drugdje/jedinice.html");
  // A program folder given relative to the current folder still gives a
  // full path: viewers and converters start in other folders.
  app::workspace relative(default_env(), "mapa/program", *platform::secret_key::random());
  EXPECT_EQ(app::report_path(relative, "jedinice.html"),
            default_env().current_dir() + "/mapa/program/jedinice.html");
}

// putevi turns a folder number into a path, using the user-dirs.dirs file for the desktop and the
// documents. It gives an empty string for a folder that is missing and not to be created, and for
// numbers it has no folder for.
TEST(report_output, special_folders_follow_the_desktop_conventions) {
  temp_dir dir;
  scoped_env home("HOME", dir.path());
  scoped_env config("XDG_CONFIG_HOME", dir.file("cfg"));
  // Set but empty, which has to count as not set: the row for local application data expects
  // .local/share under HOME.
  scoped_env data("XDG_DATA_HOME", "");
  ASSERT_TRUE(default_env().make_dirs(dir.file("cfg")).ok());
  const std::string dirs = dir.file("cfg/user-dirs.dirs");
  using namespace app::special_folder;

  struct row {
    std::string name;
    std::string user_dirs;  // "" none
    int folder;
    bool create;
    std::vector<std::string> existing;
    // "." stands for HOME itself, since an empty text already means that no path is returned.
    std::string expected;  // relative to HOME, "" empty result
  } rows[] = {
      {"no user-dirs file: ~/Desktop", "", desktop_directory, false, {"Desktop"}, "Desktop"},
      {"the desktop of the user's language",
       "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumenti\"\nXDG_DESKTOP_DIR=\"$HOME/Radna "
       "površina\"\n",
       desktop,
       false,
       {"Radna površina"},
       "Radna površina"},
      {"an absolute desktop path",
       "XDG_DESKTOP_DIR=\"" + dir.file("abs") + "\"\n",
       desktop,
       false,
       {"abs"},
       "abs"},
      {"the home folder as desktop", "XDG_DESKTOP_DIR=\"$HOME/\"\n", desktop, false, {}, "."},
      {"missing and not to be created", "", desktop, false, {}, ""},
      {"missing and created", "", desktop, true, {}, "Desktop"},
      {"documents",
       "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenti\"\n",
       documents,
       false,
       {"Dokumenti"},
       "Dokumenti"},
      {"local application data", "", local_application_data, true, {}, ".local/share"},
      {"program files: none here", "", program_files, true, {}, ""},
      {"an unknown number", "", 99, true, {}, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    (void)default_env().remove(dirs);
    // Folders made by earlier rows are removed, or the rows for a missing desktop would find one.
    // Most of them do not exist in a given row, so the result of the removal is ignored.
    for (const char* d : {"Desktop", "Radna površina", "abs", "Dokumenti", ".local"})
      (void)default_env().remove_tree(dir.file(d));
    if (!r.user_dirs.empty()) {
      ASSERT_TRUE(default_env().write_file_atomic(dirs, r.user_dirs).ok());
    }
    for (const auto& d : r.existing) ASSERT_TRUE(default_env().make_dirs(dir.file(d)).ok());
    // The row with "$HOME/" expects the bare HOME path, without the slash at the end.
    std::string expected = r.expected.empty()  ? ""
                           : r.expected == "." ? dir.path()
                                               : dir.file(r.expected);
    std::string got = app::putevi(default_env(), r.folder, r.create);
    EXPECT_EQ(got, expected);
    if (!expected.empty()) {
      // A path that is returned must exist, which for the rows with create set means that the
      // folder was really made.
      EXPECT_TRUE(default_env().is_dir(got));
    }
  }
}

// The numbers 0 and 4 lie just outside the three titles and give an empty text.
TEST(report_output, the_signature_title_follows_korpotfakoo) {
  struct row {
    int korpotfakoo;
    std::string title;
  } rows[] = {{0, ""}, {1, "odgovorna osoba"}, {2, "Ravnatelj"}, {3, "Ravnateljica"}, {4, ""}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.korpotfakoo);
    EXPECT_EQ(app::odgovornaosoba(r.korpotfakoo), r.title);
  }
}
