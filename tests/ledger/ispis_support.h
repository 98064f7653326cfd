// Readers of the ledger's HTML reports for the tests: Python's html.parser
// from Debian's own Python (html_cells.py says what it prints), and
// Debian's Chromium loading the page headless.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/run.h"
#include "support/temp_dir.h"

namespace ledger_testing {

// The lines html_cells.py prints for the page.
inline std::vector<std::string> html_lines(const std::string& path) {
  auto r = testing_support::run({testing_support::debian_python(),
                                 std::string(RUZUVIVA_SOURCE_DIR) + "/tests/ledger/html_cells.py",
                                 path});
  EXPECT_EQ(r.code, 0) << path;
  std::vector<std::string> out;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The rows of the page's tables ("ROW\t..." lines without "ROW\t").
inline std::vector<std::string> html_rows(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.rfind("ROW\t", 0) == 0) out.push_back(l.substr(4));
  return out;
}

inline bool has_line(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const auto& l : lines)
    if (l == wanted) return true;
  return false;
}

// Whether headless Chromium loads the page and hands its document back.
// The sandbox is refused to the administrator, so it goes only then.
inline bool chromium_loads(const std::string& path) {
  testing_support::temp_dir profile;
  std::vector<std::string> args = {"/usr/bin/chromium", "--headless", "--disable-gpu"};
  if (::geteuid() == 0) args.push_back("--no-sandbox");
  args.push_back("--user-data-dir=" + profile.path());
  args.push_back("--dump-dom");
  args.push_back("file://" + path);
  int pipefd[2];
  if (::pipe(pipefd) != 0) return false;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipefd[1], 1);
    // Chromium talks about the missing desktop bus on stderr; that is not
    // the page's doing.
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 2);
    ::close(pipefd[0]);
    ::close(pipefd[1]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipefd[1]);
  std::string dom;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(pipefd[0], buf, sizeof buf)) > 0) dom.append(buf, static_cast<size_t>(n));
  ::close(pipefd[0]);
  int st = 0;
  ::waitpid(pid, &st, 0);
  const bool exited = WIFEXITED(st) && WEXITSTATUS(st) == 0;
  EXPECT_TRUE(exited) << path;
  EXPECT_NE(dom.find("</html>"), std::string::npos) << path;
  return exited && dom.find("</html>") != std::string::npos;
}

}  // namespace ledger_testing
