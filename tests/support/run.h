// Runs an outside program for a test (an argument list, no shell) and
// returns its exit code and what it wrote to standard output.
#pragma once

#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

struct run_result {
  int code = -1;
  std::string out;
};

// A program started with its standard output on a pipe.
struct spawned {
  pid_t pid = -1;
  int out = -1;
};

inline spawned spawn(const std::vector<std::string>& args) {
  spawned s;
  int pipefd[2];
  if (::pipe(pipefd) != 0) return s;
  s.pid = ::fork();
  if (s.pid == 0) {
    ::dup2(pipefd[1], 1);
    ::close(pipefd[0]);
    ::close(pipefd[1]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipefd[1]);
  s.out = pipefd[0];
  return s;
}

// Reads what is left of its output and waits for it to end.
inline run_result finish(spawned& s) {
  run_result r;
  if (s.pid <= 0) return r;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(s.out, buf, sizeof buf)) > 0) r.out.append(buf, static_cast<size_t>(n));
  ::close(s.out);
  int st = 0;
  ::waitpid(s.pid, &st, 0);
  s = {};
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline run_result run(const std::vector<std::string>& args) {
  spawned s = spawn(args);
  return finish(s);
}

// Debian's own Python, where Debian's python3-* modules load.
inline const char* debian_python() { return "/usr/bin/python3"; }

}  // namespace testing_support
