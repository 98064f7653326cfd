// Debian's Chromium loading a page headless, for the tests of the pages the
// program writes: the document as the browser built it.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

struct chromium_page {
  bool loaded = false;  // Chromium ended well
  std::string dom;      // the document it dumped
};

// The sandbox is refused to the administrator, so it goes only then.
inline chromium_page chromium_dom_once(const std::string& path) {
  temp_dir profile;
  std::vector<std::string> args = {"/usr/bin/chromium", "--headless", "--disable-gpu"};
  if (::geteuid() == 0) args.push_back("--no-sandbox");
  args.push_back("--user-data-dir=" + profile.path());
  args.push_back("--dump-dom");
  args.push_back("file://" + path);
  chromium_page out;
  int pipefd[2];
  if (::pipe(pipefd) != 0) return out;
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
  char buf[4096];
  ssize_t n;
  while ((n = ::read(pipefd[0], buf, sizeof buf)) > 0) out.dom.append(buf, static_cast<size_t>(n));
  ::close(pipefd[0]);
  int st = 0;
  ::waitpid(pid, &st, 0);
  out.loaded = WIFEXITED(st) && WEXITSTATUS(st) == 0;
  return out;
}

// A headless browser started on a busy machine sometimes ends before it
// has loaded anything, whatever the page; that is tried again, twice.
inline chromium_page chromium_dom(const std::string& path) {
  chromium_page out;
  for (int attempt = 0; attempt < 3 && !out.loaded; ++attempt) out = chromium_dom_once(path);
  return out;
}

// Chromium printing the page at `path` into the PDF `pdf`, as the report
// output's converter does; whether it ended well and wrote the file.
inline bool chromium_pdf(const std::string& path, const std::string& pdf) {
  temp_dir profile;
  std::vector<std::string> args = {"/usr/bin/chromium", "--headless", "--disable-gpu"};
  if (::geteuid() == 0) args.push_back("--no-sandbox");
  args.push_back("--user-data-dir=" + profile.path());
  args.push_back("--no-pdf-header-footer");
  args.push_back("--print-to-pdf=" + pdf);
  args.push_back("file://" + path);
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int st = 0;
  ::waitpid(pid, &st, 0);
  return WIFEXITED(st) && WEXITSTATUS(st) == 0 && ::access(pdf.c_str(), R_OK) == 0;
}

}  // namespace testing_support
