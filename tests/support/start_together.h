// Child processes that begin a piece of work at one moment: each says when
// it is ready, and the parent lets them all go once every one has (or has
// ended), so that the work overlaps however slowly each one starts.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace testing_support {

class start_together {
 public:
  start_together() : ok_(::pipe(ready_) == 0 && ::pipe(go_) == 0) {}
  start_together(const start_together&) = delete;
  start_together& operator=(const start_together&) = delete;

  // In a child, once its own setup is done: says so, then waits for the
  // word to begin. False when the word never comes.
  bool ready_and_wait() {
    ::close(ready_[0]);
    ::close(go_[1]);
    char c = 'r';
    bool said = ::write(ready_[1], &c, 1) == 1;
    ::close(ready_[1]);
    char go = 0;
    return said && ::read(go_[0], &go, 1) == 1;
  }

  // In the parent, after forking `children`: waits until every one is ready
  // or has ended, then lets them go. False when one ended before it was
  // ready (its exit status tells why).
  bool go(int children) {
    if (!ok_) return false;
    ::close(ready_[1]);
    ::close(go_[0]);
    int ready = 0;
    char c = 0;
    while (ready < children && ::read(ready_[0], &c, 1) == 1) ++ready;
    std::string word(static_cast<size_t>(children), 'g');
    bool sent = ::write(go_[1], word.data(), word.size()) == static_cast<ssize_t>(word.size());
    ::close(go_[1]);
    ::close(ready_[0]);
    return sent && ready == children;
  }

 private:
  int ready_[2] = {-1, -1};
  int go_[2] = {-1, -1};
  bool ok_;
};

// Waits for the child `pid` to end: its exit code, 100 when it did not end
// by exiting (a signal killed it).
inline int exit_code(pid_t pid) {
  int st = 0;
  ::waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : 100;
}

}  // namespace testing_support
