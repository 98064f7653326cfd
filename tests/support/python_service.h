// A test server written in Python, run by Debian's own Python: started with
// its arguments, asked to write the port it listens on into a file, and
// ended with its object, or with the test program when that dies first.
#pragma once

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/env.h"
#include "support/run.h"
#include "support/temp_dir.h"

namespace testing_support {

class python_service {
 public:
  // Runs `script` (under tests/support) with `args` and "--port-file" with a
  // file of `dir`, and waits for the port to appear there: until the server
  // has written it or ended, for a minute at most (a loaded machine can take
  // seconds to start Python). `quiet` sends what it prints on its error
  // stream away too.
  python_service(const temp_dir& dir, const std::string& script, std::vector<std::string> args,
                 bool quiet = false)
      : port_file_(dir.file("port")) {
    std::vector<std::string> argv_text = {debian_python(),
                                          std::string(RUZUVIVA_SOURCE_DIR) + "/tests/support/" + script,
                                          "--port-file", port_file_};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      // A test program stopped by its time limit takes the server with it.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != parent) ::_exit(127);
      int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      if (quiet) ::dup2(null, 2);
      std::vector<char*> argv;
      for (auto& a : argv_text) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    if (pid_ < 0) return;
    auto& e = platform::default_env();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (port_ == 0) {
      if (auto text = e.read_file(port_file_); text.ok() && !text->empty()) {
        port_ = std::atoi(text->c_str());
        break;
      }
      int st = 0;
      if (::waitpid(pid_, &st, WNOHANG) == pid_) {
        pid_ = -1;  // it ended without a port
        break;
      }
      if (std::chrono::steady_clock::now() > give_up) break;
      ::usleep(10000);
    }
  }
  ~python_service() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int st = 0;
      ::waitpid(pid_, &st, 0);
    }
  }
  python_service(const python_service&) = delete;
  python_service& operator=(const python_service&) = delete;

  // 0 when the server did not start.
  int port() const { return port_; }

 private:
  std::string port_file_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace testing_support
