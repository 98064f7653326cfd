/*
 * Starts real programs through platform::system_programs and checks what comes back: run() waits
 * and hands over output and exit code, start() returns while the program is still going, find()
 * resolves a name. Many cases write a small shell script into a temp_dir and judge it by what it
 * printed or by the files it left there. awkward_arguments and split_nul belong together: the
 * arguments go out as a vector, come back as NUL-ended strings and must compare equal. Where a
 * process outlives the call under test, its state is polled through files or /proc instead of
 * being assumed after a fixed delay.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "support/temp_dir.h"
#include "support/wait.h"

using platform::default_env;
using platform::error_kind;
using testing_support::temp_dir;
using testing_support::wait_for_file;

namespace {

// Writes an executable script (started by exec through its #! line).
std::string script(const temp_dir& dir, const std::string& name, const std::string& body) {
  std::string path = dir.file(name);
  // The stream is a temporary, so it is flushed and closed when this statement ends. That has to
  // happen before the script is started: Linux refuses to exec a file that is still open for
  // writing.
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), 0755);
  return path;
}

// Returns the pieces that end in a NUL and drops whatever follows the last one: "a", NUL, NUL, "b"
// gives "a" and "". An empty argument therefore stays visible as an entry of its own, and newlines
// inside an argument do no harm.
std::vector<std::string> split_nul(const std::string& s) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t p; (p = s.find('\0', from)) != std::string::npos; from = p + 1)
    out.push_back(s.substr(from, p - from));
  return out;
}


// Alive and not a zombie waiting for a parent that does not reap it.
bool running(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  // No stat file means that no process has this number any more.
  if (!std::getline(stat, line)) return false;
  // The second field of the line is the program's name in parentheses, and the name may itself
  // hold spaces or a ")". Only the last ")" surely ends it; the state letter stands two characters
  // on, as the S in "12 (a) b) S".
  size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

// Texts that a shell would split, expand or run if they were pasted into a command line. The
// entries that name SEMI, SUBST, BACK, PIPE and AND would each leave a file of that name, and the
// tests look for those five names, so a new entry of this sort needs its name added to both lists.
const std::vector<std::string> awkward_arguments = {"dva dijela",
                                                    "\"u navodnicima\"",
                                                    "it's",
                                                    "a; touch SEMI",
                                                    "$(touch SUBST)",
                                                    "`touch BACK`",
                                                    "*",
                                                    "",
                                                    "$HOME",
                                                    "red\nnovi red",
                                                    "| cat > PIPE",
                                                    "--zastavica",
                                                    "žđčćš Račun.html",
                                                    "\\back\\slash",
                                                    "  vodeći razmaci",
                                                    "&& touch AND"};

}  // namespace

TEST(process, arguments_reach_the_program_byte_for_byte) {
  temp_dir dir;
  platform::system_programs progs;
  // The program receives the four characters %s\0 and turns the last two into a NUL byte itself.
  // printf repeats its format until the arguments run out, so sixteen arguments come back as
  // sixteen NUL-ended pieces.
  std::vector<std::string> args = {"%s\\0"};
  args.insert(args.end(), awkward_arguments.begin(), awkward_arguments.end());
  platform::run_options options;
  // The commands hidden in the arguments use relative names, so a file made by one of them would
  // land in this folder, where the checks below look.
  options.working_dir = dir.path();
  auto out = progs.run("printf", args, options);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_TRUE(out->succeeded());
  auto got = split_nul(out->out);
  // This must stop the test on a mismatch, since the loop indexes awkward_arguments by positions
  // in got.
  ASSERT_EQ(got.size(), awkward_arguments.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(awkward_arguments[i]);
    EXPECT_EQ(got[i], awkward_arguments[i]);
  }
  // Nothing was run by a shell in the working folder.
  for (const char* f : {"SEMI", "SUBST", "BACK", "PIPE", "AND"}) {
    SCOPED_TRACE(f);
    EXPECT_FALSE(default_env().exists(dir.file(f)));
  }
}

TEST(process, a_started_viewer_gets_its_arguments_and_is_not_waited_for) {
  temp_dir dir;
  // The viewer records its arguments, then waits for the test's go: start()
  // would never return if it waited for it.
  std::string viewer =
      script(dir, "viewer",
             "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + dir.file("args.tmp") +
                 "'\nmv '" + dir.file("args.tmp") + "' '" + dir.file("args") + "'\nwhile [ ! -e '" +
                 dir.file("go") + "' ]; do sleep 0.05; done\ntouch '" + dir.file("done") + "'\n");
  platform::system_programs progs;
  ASSERT_TRUE(progs.start(viewer, awkward_arguments, dir.path()).ok());
  // The script writes args.tmp and renames it to args at the end, so once args exists it is
  // complete and can be read without a further wait.
  ASSERT_TRUE(wait_for_file(dir.file("args")));
  // The script cannot reach its last line before the file go exists, so this holds however fast or
  // slow the machine is.
  EXPECT_FALSE(default_env().exists(dir.file("done")));
  auto text = default_env().read_file(dir.file("args"));
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(split_nul(*text), awkward_arguments);
  // Creating the file releases the script's loop. Waiting for done then shows that the viewer
  // lived on after start() returned, and lets it finish its work before the folder is removed.
  std::ofstream(dir.file("go")) << "";
  EXPECT_TRUE(wait_for_file(dir.file("done")));
  for (const char* f : {"SEMI", "SUBST", "BACK", "PIPE", "AND"})
    EXPECT_FALSE(default_env().exists(dir.file(f)));
}

TEST(process, a_program_that_cannot_be_started_says_why) {
  temp_dir dir;
  std::string plain = dir.file("obicna.txt");
  std::ofstream(plain) << "tekst";
  ::chmod(plain.c_str(), 0644);
  // The mode bits allow running it, so a lookup accepts it, but exec answers ENOENT because the
  // interpreter on the #! line does not exist. That is why its row expects not_found, unlike the
  // file without an execute bit.
  std::string no_interpreter = dir.file("bez_tumaca");
  std::ofstream(no_interpreter) << "#!/nema/takvog/sh\n";
  ::chmod(no_interpreter.c_str(), 0755);
  ASSERT_TRUE(default_env().make_dirs(dir.file("mapa")).ok());

  // The kinds tell three cases apart: no name given is invalid_input, a name or path that leads
  // nowhere is not_found, and something that is there but cannot be run, such as a folder or a
  // plain text file, is refused.
  struct row {
    std::string program;
    error_kind kind;
    std::string in_message;
  } rows[] = {
      {"", error_kind::invalid_input, "nije zadan"},
      {"nema-takvog-programa-ruzuviva", error_kind::not_found, "nema-takvog-programa-ruzuviva"},
      {dir.file("nema/programa"), error_kind::not_found, dir.file("nema/programa")},
      {"c:\\program files\\k-meleon\\k-meleon.exe", error_kind::not_found, "k-meleon"},
      {dir.file("mapa"), error_kind::refused, "mapa"},
      {plain, error_kind::refused, plain},
      // Found, but exec fails: the child's failure must come back from the
      // started program as well as from the waited one.
      {no_interpreter, error_kind::not_found, no_interpreter},
  };
  // The search path is the test's own folder, so a bare name cannot be met by a program installed
  // on the machine.
  platform::system_programs progs(dir.path());
  for (const auto& r : rows) {
    SCOPED_TRACE(r.program);
    auto started = progs.start(r.program, {"x"});
    EXPECT_EQ(started.kind(), r.kind) << started.describe();
    EXPECT_NE(started.message().find(r.in_message), std::string::npos) << started.message();
    auto ran = progs.run(r.program, {"x"});
    ASSERT_FALSE(ran.ok());
    EXPECT_EQ(ran.error().kind(), r.kind) << ran.error().describe();
    EXPECT_NE(ran.error().message().find(r.in_message), std::string::npos);
  }
  // A missing working folder is the program's failure too, not a silent
  // start elsewhere.
  auto in_missing = progs.run("/bin/true", {}, {.working_dir = dir.file("nema")});
  ASSERT_FALSE(in_missing.ok());
  EXPECT_NE(in_missing.error().message().find(dir.file("nema")), std::string::npos);
}

TEST(process, programs_are_found_on_the_search_path_only) {
  temp_dir dir;
  ASSERT_TRUE(default_env().make_dirs(dir.file("a")).ok());
  ASSERT_TRUE(default_env().make_dirs(dir.file("b")).ok());
  std::string in_b = script(dir, "b/alat", "exit 0\n");
  // Folder a comes first in the search path, so the lookup meets this file before the script in b
  // and must go on past it because it has no execute bit.
  std::ofstream(dir.file("a/alat")) << "not executable";  // skipped, not taken
  platform::system_programs progs(dir.file("a") + ":" + dir.file("b"));
  auto found = progs.find("alat");
  ASSERT_TRUE(found.ok()) << found.error().describe();
  EXPECT_EQ(*found, in_b);
  // sh does exist on the machine, but in neither of the two folders given. A name with a slash, as
  // in the next check, is taken as a path and needs no search.
  EXPECT_EQ(progs.find("sh").error().kind(), error_kind::not_found);
  EXPECT_TRUE(progs.find("/bin/sh").ok());
}

TEST(process, a_waited_program_gives_its_output_exit_code_folder_and_environment) {
  temp_dir dir;
  // A file of ours opened without close-on-exec must not reach the program.
  int leaked = ::open(dir.file("tablica.dbf").c_str(), O_CREAT | O_RDWR, 0644);
  // Numbers 0 to 2 are the standard streams, which the program has in any case. The number is
  // written into the script, which looks it up under /proc/$$/fd and prints "cisto" when it is
  // absent.
  ASSERT_GE(leaked, 3);
  std::string prog = script(dir, "prog",
                            "pwd\necho \"$RUZUVIVA_PROBA\"\n"
                            "if [ -e /proc/$$/fd/" +
                                std::to_string(leaked) +
                                " ]; then echo naslijedio; else echo cisto; fi\n"
                                "echo prva >&2\necho 'zadnja greška' >&2\nexit 3\n");
  platform::system_programs progs;
  platform::run_options options;
  options.working_dir = dir.path();
  options.environment = {{"RUZUVIVA_PROBA", "vrijednost s razmakom"}};
  auto out = progs.run(prog, {}, options);
  ::close(leaked);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  // A non-zero exit is not a failure of run(): the result is ok and carries the output, while
  // succeeded() is false. exit_status() is what turns the code into an error.
  EXPECT_EQ(out->exit_code, 3);
  EXPECT_FALSE(out->succeeded());
  EXPECT_EQ(out->out, dir.path() + "\nvrijednost s razmakom\ncisto\n");
  EXPECT_EQ(out->err, "prva\nzadnja greška\n");
  auto st = platform::exit_status(*out, "prog");
  EXPECT_EQ(st.kind(), error_kind::refused);
  // The message quotes only the last line of the error output, so "prva" does not appear in it.
  EXPECT_EQ(st.message(), "Program prog je završio s greškom 3: zadnja greška.");
  EXPECT_TRUE(platform::exit_status(platform::run_output{.exit_code = 0}, "prog").ok());
}

TEST(process, a_time_out_ends_the_program_and_what_it_started) {
  temp_dir dir;
  // The script stores the number of its background sleep first and then sleeps itself, so at the
  // time-out both the program and a process it started are still there.
  std::string prog =
      script(dir, "spori", "sleep 60 &\necho $! > '" + dir.file("pid") + "'\nsleep 60\n");
  platform::system_programs progs;
  auto out = progs.run(prog, {}, {.timeout_ms = 500});
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().kind(), error_kind::refused);
  EXPECT_NE(out.error().message().find("prekinut"), std::string::npos);
  auto pid_text = default_env().read_file(dir.file("pid"));
  ASSERT_TRUE(pid_text.ok());
  int helper = std::stoi(*pid_text);
  // The helper is not a child of the test, so it cannot be waited for and is polled through /proc.
  // running() counts a zombie as ended, because its new parent may be slow to collect it.
  EXPECT_TRUE(testing_support::wait_until([&] { return !running(helper); }));
}

TEST(process, a_helper_left_holding_the_output_does_not_keep_the_caller_waiting) {
  temp_dir dir;
  // The background sleep keeps the output pipe open after the program ends.
  std::string prog = script(dir, "ostavlja", "sleep 60 &\necho gotovo\n");
  platform::system_programs progs;
  // The helper sleeps for 60 seconds and the limit is 30, so reading until the pipe closes would
  // end in a time-out error. A good result shows that run() stops at the program's own end.
  auto out = progs.run(prog, {}, {.timeout_ms = 30000});
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_TRUE(out->succeeded());
  EXPECT_EQ(out->out, "gotovo\n");
}

TEST(process, large_output_is_read_while_the_program_writes_and_kept_to_the_limit) {
  temp_dir dir;
  // 4 MB on each stream: a program blocked on a full pipe would hang here.
  std::string prog =
      script(dir, "brbljavi", "head -c 4000000 /dev/zero\nhead -c 4000000 /dev/zero >&2\n");
  platform::system_programs progs;
  platform::run_options options;
  // The limit holds for each stream on its own and bounds what is kept, not what is read. The
  // program still writes all its bytes and exits with 0; closing the pipes at the limit would end
  // head with SIGPIPE instead.
  options.output_limit = 1000;
  auto out = progs.run(prog, {}, options);
  ASSERT_TRUE(out.ok()) << out.error().describe();
  EXPECT_TRUE(out->succeeded());
  EXPECT_EQ(out->out.size(), 1000u);
  EXPECT_EQ(out->err.size(), 1000u);
}
