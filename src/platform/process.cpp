#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform {

namespace {

// Where the child failed, reported to the parent through a pipe that the
// successful exec closes.
enum stage : int {
  stage_devnull = 1,
  stage_dir = 2,
  stage_exec = 3,
  stage_fork = 4,
  stage_ended = 5,  // the started program ended with a failure while watched
};

struct child_report {
  int where = 0;
  int err = 0;
};

// Everything the child needs, built before fork: between fork and exec the
// child of a threaded program may only make async-signal-safe calls, so it
// must not allocate.
struct child_plan {
  std::string path;
  std::string dir;
  std::vector<std::string> arg_store;
  std::vector<char*> argv;
  std::vector<std::string> env_store;
  std::vector<char*> envp;
};

child_plan make_plan(const std::string& path, const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& extra_env,
                     const std::string& dir) {
  child_plan p;
  p.path = path;
  p.dir = dir;
  p.arg_store.reserve(args.size() + 1);
  p.arg_store.push_back(path);
  for (const auto& a : args) p.arg_store.push_back(a);
  for (auto& a : p.arg_store) p.argv.push_back(a.data());
  p.argv.push_back(nullptr);

  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    std::string_view name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& [n, v] : extra_env)
      if (n == name) replaced = true;
    if (!replaced) p.env_store.emplace_back(entry);
  }
  for (const auto& [n, v] : extra_env) p.env_store.push_back(n + "=" + v);
  for (auto& e : p.env_store) p.envp.push_back(e.data());
  p.envp.push_back(nullptr);
  return p;
}

[[noreturn]] void child_fail(int report_fd, int where, int err) {
  child_report r{where, err};
  ssize_t ignored = ::write(report_fd, &r, sizeof r);
  (void)ignored;
  ::_exit(127);
}

void mark_inherited_files_cloexec() {
#ifdef SYS_close_range
  // CLOSE_RANGE_CLOEXEC: the program keeps none of our files, while the
  // report pipe stays open until exec succeeds.
  if (::syscall(SYS_close_range, 3u, ~0u, 4u) == 0) return;
#endif
  for (int fd = 3; fd < 65536; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// In the child: standard input from /dev/null, output to the given pipes
// (or /dev/null), default signal handling, the working folder, then exec.
[[noreturn]] void exec_child(const child_plan& p, int report_fd, int out_fd, int err_fd) {
  int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null_fd < 0) child_fail(report_fd, stage_devnull, errno);
  ::dup2(null_fd, 0);
  ::dup2(out_fd >= 0 ? out_fd : null_fd, 1);
  ::dup2(err_fd >= 0 ? err_fd : null_fd, 2);

  // Ignored signals and the blocked mask survive exec; a viewer must not
  // inherit ours (a GUI program commonly ignores SIGPIPE).
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  for (int s = 1; s < NSIG; ++s) ::sigaction(s, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);

  if (!p.dir.empty() && ::chdir(p.dir.c_str()) != 0) child_fail(report_fd, stage_dir, errno);
  mark_inherited_files_cloexec();
  ::execve(p.path.c_str(), p.argv.data(), p.envp.data());
  child_fail(report_fd, stage_exec, errno);
}

// A pipe whose ends are never 0, 1 or 2 (this program may run with its
// standard files closed) and are closed on exec.
bool make_pipe(int fds[2]) {
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    if (fds[i] > 2) continue;
    int moved = ::fcntl(fds[i], F_DUPFD_CLOEXEC, 3);
    ::close(fds[i]);
    fds[i] = moved;
  }
  return fds[0] >= 0 && fds[1] >= 0;
}

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

status start_error(const std::string& path, const std::string& dir, int where, int err) {
  std::string why = std::strerror(err);
  std::string context = "exec " + path + ": " + why;
  if (where == stage_dir)
    return status(error_kind::not_found,
                  "Program " + path + " se ne može pokrenuti: mapa " + dir + " nije dostupna.",
                  "chdir " + dir + ": " + why);
  switch (err) {
    case ENOENT:
      // The file is there (find() saw it), so what is missing is the
      // interpreter or a library it names.
      return status(error_kind::not_found,
                    "Program " + path +
                        " se ne može pokrenuti: nedostaje program ili knjižnica "
                        "koju on treba.",
                    context);
    case EACCES:
    case EPERM:
      return status(error_kind::refused,
                    "Program " + path + " se ne može pokrenuti: nemate pravo pokretanja.", context);
    case ENOEXEC:
      return status(error_kind::refused,
                    "Datoteka " + path + " nije program koji se može pokrenuti.", context);
    default:
      return status(error_kind::io, "Program " + path + " se ne može pokrenuti (sistemska greška " +
                        std::to_string(err) + ").",
                    context);
  }
}

// `code`: the exit code, or 128 + the signal that ended the program.
status ended_error(const std::string& path, int code) {
  std::string how =
      code > 128 ? "signalom " + std::to_string(code - 128) : "kodom " + std::to_string(code);
  return status(error_kind::refused,
                "Program " + path + " se pokrenuo, ali je odmah završio s greškom (" + how + ").",
                "start " + path + ": ended at once, " + how);
}

long long monotonic_ms() {
  timespec t;
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// In the middle process: waits up to `watch_ms` for the started program and
// reports a failure it ends with meanwhile. Only async-signal-safe calls.
[[noreturn]] void watch_child(pid_t viewer, int report_fd, int watch_ms) {
  const long long until = monotonic_ms() + watch_ms;
  for (;;) {
    int wstatus = 0;
    pid_t got = ::waitpid(viewer, &wstatus, WNOHANG);
    if (got == viewer) {
      int code = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus)
                                    : (WIFSIGNALED(wstatus) ? 128 + WTERMSIG(wstatus) : 0);
      // A program that could not be exec'd has said so itself already.
      if (code != 0) child_fail(report_fd, stage_ended, code);
      ::_exit(0);
    }
    if (got < 0 && errno != EINTR) ::_exit(0);
    if (monotonic_ms() >= until) ::_exit(0);
    timespec pause{0, 10 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
}

status fork_error(const std::string& path, int err) {
  return status(error_kind::io,
                "Program " + path + " se ne može pokrenuti: sustav nema dovoljno resursa.",
                "fork " + path + ": " + std::strerror(err));
}

// Reads the child's report: nothing (end of file) once exec succeeded.
std::optional<child_report> read_report(int fd) {
  child_report r;
  size_t got = 0;
  auto* p = reinterpret_cast<char*>(&r);
  while (got < sizeof r) {
    ssize_t n = ::read(fd, p + got, sizeof r - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (got < sizeof r) return std::nullopt;
  return r;
}

bool is_executable_file(const std::string& path, bool& is_dir) {
  struct stat st;
  is_dir = false;
  if (::stat(path.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) {
    is_dir = true;
    return false;
  }
  return true;
}

std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char buf[4096];
  if (!::getcwd(buf, sizeof buf)) return path;
  return std::string(buf) + "/" + path;
}

// Whether the child has ended, leaving it a zombie so that its process
// group cannot be taken by another process before we end the group.
bool has_ended(pid_t pid) {
  siginfo_t info;
  std::memset(&info, 0, sizeof info);
  if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
    return errno == ECHILD;
  return info.si_pid == pid;
}

void keep(std::string& into, const char* buf, size_t n, size_t limit) {
  if (into.size() < limit) into.append(buf, std::min(n, limit - into.size()));
}

}  // namespace

system_programs::system_programs() {
  auto p = environment_variable("PATH");
  search_path_ = p ? *p : "/usr/local/bin:/usr/bin:/bin";
}

system_programs::system_programs(std::string search_path) : search_path_(std::move(search_path)) {}

result<std::string> system_programs::find(std::string_view name) {
  if (name.empty()) return status(error_kind::invalid_input, "Program nije zadan.");
  std::string n(name);
  bool dir = false;
  if (n.find('/') != std::string::npos) {
    if (!is_executable_file(n, dir)) {
      if (dir) return status(error_kind::refused, "Umjesto programa zadana je mapa: " + n + ".", n);
      return status(error_kind::not_found, "Program ne postoji: " + n + ".", n);
    }
    if (::access(n.c_str(), X_OK) != 0)
      return status(error_kind::refused, "Datoteka " + n + " nije program koji se može pokrenuti.",
                    n + ": not executable");
    return absolute(n);
  }
  size_t from = 0;
  for (;;) {
    size_t colon = search_path_.find(':', from);
    std::string folder =
        search_path_.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
    // An empty entry of a search path is the current folder.
    std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + n;
    if (is_executable_file(candidate, dir) && ::access(candidate.c_str(), X_OK) == 0)
      return absolute(candidate);
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
  return status(error_kind::not_found,
                "Program " + n + " nije pronađen: nije instaliran ili nije u mapama putanje PATH.",
                n + " in " + search_path_);
}

status system_programs::start(std::string_view program, const std::vector<std::string>& args,
                              const std::string& working_dir, int watch_ms) {
  auto path = find(program);
  if (!path) return path.error();
  child_plan plan = make_plan(*path, args, {}, working_dir);
  int report[2];
  if (!make_pipe(report)) return fork_error(*path, errno);

  // Two forks: the middle process ends at once (or once it has watched the
  // viewer), so the viewer is nobody's child here, leaves no zombie behind,
  // and outlives this program in a session of its own.
  pid_t middle = ::fork();
  if (middle < 0) {
    int err = errno;
    close_fd(report[0]);
    close_fd(report[1]);
    return fork_error(*path, err);
  }
  if (middle == 0) {
    ::close(report[0]);
    ::setsid();
    pid_t viewer = ::fork();
    if (viewer < 0) child_fail(report[1], stage_fork, errno);
    if (viewer > 0) {
      if (watch_ms > 0) watch_child(viewer, report[1], watch_ms);
      ::_exit(0);
    }
    exec_child(plan, report[1], -1, -1);
  }
  close_fd(report[1]);
  int wstatus = 0;
  while (::waitpid(middle, &wstatus, 0) < 0 && errno == EINTR) {
  }
  auto failed = read_report(report[0]);
  close_fd(report[0]);
  if (failed) {
    if (failed->where == stage_fork) return fork_error(*path, failed->err);
    if (failed->where == stage_ended) return ended_error(*path, failed->err);
    return start_error(*path, working_dir, failed->where, failed->err);
  }
  return {};
}

result<run_output> system_programs::run(std::string_view program,
                                        const std::vector<std::string>& args,
                                        const run_options& options) {
  auto path = find(program);
  if (!path) return path.error();
  child_plan plan = make_plan(*path, args, options.environment, options.working_dir);
  int out[2] = {-1, -1}, err[2] = {-1, -1}, report[2] = {-1, -1};
  if (!make_pipe(out) || !make_pipe(err) || !make_pipe(report)) {
    int e = errno;
    for (int* p : {out, err, report}) {
      close_fd(p[0]);
      close_fd(p[1]);
    }
    return fork_error(*path, e);
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    int e = errno;
    for (int* p : {out, err, report}) {
      close_fd(p[0]);
      close_fd(p[1]);
    }
    return fork_error(*path, e);
  }
  if (pid == 0) {
    // A group of its own, so that a time-out ends the helpers it starts too.
    ::setpgid(0, 0);
    exec_child(plan, report[1], out[1], err[1]);
  }
  ::setpgid(pid, pid);
  close_fd(out[1]);
  close_fd(err[1]);
  close_fd(report[1]);

  auto failed = read_report(report[0]);
  close_fd(report[0]);
  if (failed) {
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    close_fd(out[0]);
    close_fd(err[0]);
    return start_error(*path, options.working_dir, failed->where, failed->err);
  }

  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(options.timeout_ms);
  auto left_ms = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
  };

  run_output result_out;
  bool timed_out = false;
  char buf[65536];
  // Reads what is ready; false when nothing was.
  auto read_ready = [&](int wait_ms) {
    pollfd fds[2];
    std::string* into[2];
    int* owner[2];
    nfds_t n = 0;
    if (out[0] >= 0) fds[n] = {out[0], POLLIN, 0}, into[n] = &result_out.out, owner[n++] = &out[0];
    if (err[0] >= 0) fds[n] = {err[0], POLLIN, 0}, into[n] = &result_out.err, owner[n++] = &err[0];
    if (n == 0) return false;
    int ready = ::poll(fds, n, wait_ms);
    if (ready <= 0) return false;
    for (nfds_t i = 0; i < n; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t got = ::read(*owner[i], buf, sizeof buf);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0)
        close_fd(*owner[i]);
      else
        keep(*into[i], buf, static_cast<size_t>(got), options.output_limit);
    }
    return true;
  };

  while (out[0] >= 0 || err[0] >= 0) {
    long long left = left_ms();
    if (left <= 0) {
      timed_out = true;
      break;
    }
    if (read_ready(static_cast<int>(std::min<long long>(left, 100)))) continue;
    // A helper it left behind may hold the pipes open after it has ended.
    if (has_ended(pid)) {
      while (read_ready(0)) {
      }
      break;
    }
  }
  while (!timed_out && !has_ended(pid)) {
    if (left_ms() <= 0) {
      timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Whatever it started and left running goes with it; its zombie still
  // holds the group id, so no other process can own that group yet.
  ::kill(-pid, SIGKILL);
  if (timed_out) ::kill(pid, SIGKILL);
  int wstatus = 0;
  pid_t waited;
  while ((waited = ::waitpid(pid, &wstatus, 0)) < 0 && errno == EINTR) {
  }
  close_fd(out[0]);
  close_fd(err[0]);
  if (timed_out) {
    int secs = (options.timeout_ms + 999) / 1000;
    return status(
        error_kind::refused,
        "Program " + *path + " nije završio u " + std::to_string(secs) + " s pa je prekinut.",
        *path + ": timed out after " + std::to_string(options.timeout_ms) + " ms");
  }
  if (waited == pid) {
    if (WIFEXITED(wstatus)) result_out.exit_code = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) result_out.signal = WTERMSIG(wstatus);
  }
  return result_out;
}

programs& default_programs() {
  static system_programs p;
  return p;
}

status exit_status(const run_output& out, std::string_view program) {
  if (out.succeeded()) return {};
  std::string last;
  size_t end = out.err.find_last_not_of("\r\n\t ");
  if (end != std::string::npos) {
    size_t start = out.err.find_last_of('\n', end);
    last = out.err.substr(start == std::string::npos ? 0 : start + 1,
                          end + 1 - (start == std::string::npos ? 0 : start + 1));
  }
  std::string how = out.signal != 0 ? "je prekinut signalom " + std::to_string(out.signal)
                                    : "je završio s greškom " + std::to_string(out.exit_code);
  std::string tail = out.err.size() > 2000 ? out.err.substr(out.err.size() - 2000) : out.err;
  return status(
      error_kind::refused,
      "Program " + std::string(program) + " " + how + (last.empty() ? "" : ": " + last) + ".",
      std::string(program) + ": " + tail);
}

bool running_as_root() { return ::geteuid() == 0; }

std::optional<std::string> environment_variable(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

}  // namespace platform
