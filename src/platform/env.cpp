/*
 * Turns POSIX calls into the `file` and `env` interfaces that the rest of the program reads,
 * writes, locks and lists through. default_env() hands out the one posix_env; its open() gives a
 * posix_file that owns a descriptor until it is destroyed. System failures go through os_error(),
 * which builds a Croatian sentence for the user and an English context for the log. Whole files
 * are replaced by writing a temporary beside the target, syncing it, closing it and renaming it,
 * in that order, so a reader finds either the old content or the new. The path helpers at the end
 * work on text alone and touch no disk.
 */
#include "platform/env.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <thread>

namespace platform {

namespace {

// Sorts an errno value into a status. Callers can tell apart only not_found and locked by kind;
// the other cases stay io and differ in their message. `err` comes by value because building the
// strings below may itself change errno.
status os_error(std::string_view what, const std::string& path, int err) {
  error_kind kind = error_kind::io;
  std::string msg;
  switch (err) {
    case ENOENT:
      kind = error_kind::not_found;
      msg = "Datoteka ne postoji: " + path;
      break;
    case EACCES:
    case EPERM:
      msg = "Nemate pravo pristupa datoteci: " + path;
      break;
    case ENOSPC:
      msg = "Na disku nema mjesta za datoteku: " + path;
      break;
    case EEXIST:
      msg = "Datoteka već postoji: " + path;
      break;
    case EAGAIN:
      kind = error_kind::locked;
      msg = "Datoteku koristi drugi korisnik: " + path;
      break;
    case EISDIR:
      msg = "Na mjestu datoteke je mapa: " + path;
      break;
    case ENOTDIR:
      msg = "Mapa datoteke ne postoji: " + path;
      break;
    case EROFS:
      msg = "Disk je samo za čitanje, datoteka se ne može pisati: " + path;
      break;
    case EDQUOT:
      msg = "Prekoračen je dopušteni prostor na disku za datoteku: " + path;
      break;
    case EMFILE:
    case ENFILE:
      msg = "Otvoreno je previše datoteka, ne mogu otvoriti: " + path;
      break;
    case ENAMETOOLONG:
      msg = "Naziv datoteke je predugačak: " + path;
      break;
    case EIO:
      msg = "Greška diska pri čitanju ili pisanju datoteke: " + path;
      break;
    case EBUSY:
    case ETXTBSY:
      msg = "Datoteka je zauzeta: " + path;
      break;
    default:
      // The system's own words are English: they go to the context (the
      // log), the user reads the error number.
      msg = "Greška pri radu s datotekom " + path + " (sistemska greška " + std::to_string(err) +
            ").";
  }
  // Three parts: the kind for the program, the message for the user, and the operation, path and
  // strerror() text as context.
  return status(kind, std::move(msg), std::string(what) + " " + path + ": " + std::strerror(err));
}

// Owns its descriptor. No file position is used: reads and writes go through pread and pwrite with
// the caller's offset.
class posix_file final : public file {
 public:
  posix_file(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  // Closing also gives up the locks taken through this descriptor, both the byte ranges and the
  // flock.
  ~posix_file() override { ::close(fd_); }

  // Loops because pread may return fewer bytes than asked before the end of the file. Asked for
  // 100 bytes at offset 4090 of a 4096-byte file, the first pass gets 6, the second gets 0, and
  // the result is 6. An error after some bytes reports the error, not the partial count.
  result<size_t> read_at(uint64_t offset, void* buf, size_t n) override {
    size_t done = 0;
    auto* p = static_cast<char*>(buf);
    while (done < n) {
      ssize_t r = ::pread(fd_, p + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        // A signal cut the call short before it moved any byte; the same read is simply made
        // again.
        if (errno == EINTR) continue;
        return os_error("read", path_, errno);
      }
      if (r == 0) break;
      done += static_cast<size_t>(r);
    }
    return done;
  }

  // A short write is carried on from where it stopped, so success means that n bytes were taken.
  // With n = 0 no call is made. The bytes may still be in the system's memory until sync().
  status write_at(uint64_t offset, const void* buf, size_t n) override {
    size_t done = 0;
    const auto* p = static_cast<const char*>(buf);
    while (done < n) {
      ssize_t r = ::pwrite(fd_, p + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return os_error("write", path_, errno);
      }
      done += static_cast<size_t>(r);
    }
    return {};
  }

  result<uint64_t> size() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return os_error("stat", path_, errno);
    return static_cast<uint64_t>(st.st_size);
  }

  result<int64_t> modified() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return os_error("stat", path_, errno);
    // Widened to 64 bits before the multiplication: 2 seconds and 5 nanoseconds give 2000000005.
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  }

  status truncate(uint64_t size) override {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return os_error("truncate", path_, errno);
    return {};
  }

  status sync() override {
    // fdatasync waits for the data and for what is needed to read it back, such as a new size, but
    // may leave the time stamps for later.
    if (::fdatasync(fd_) != 0) return os_error("sync", path_, errno);
    return {};
  }

  void write_behind(uint64_t offset, uint64_t n) override {
#ifdef __linux__
    (void)::sync_file_range(fd_, static_cast<off_t>(offset), static_cast<off_t>(n),
                            SYNC_FILE_RANGE_WRITE);
#endif
  }

  // The result is dropped, as for a hint it may be. To the system a length of 0 means up to the
  // end of the file.
  void read_ahead(uint64_t offset, uint64_t n) override {
    (void)::posix_fadvise(fd_, static_cast<off_t>(offset), static_cast<off_t>(n),
                          POSIX_FADV_WILLNEED);
  }

  // Uses preadv2 with RWF_NOWAIT, which returns what the page cache holds and gives EAGAIN rather
  // than wait for the disk. A short result does not end the loop: the next pass finds out whether
  // the following byte is there too. Where the flag is not defined the answer is 0, and the caller
  // falls back to read_at().
  size_t read_in_memory_at(uint64_t offset, void* buf, size_t n) override {
#if defined(__linux__) && defined(RWF_NOWAIT)
    size_t done = 0;
    auto* p = static_cast<char*>(buf);
    while (done < n) {
      struct iovec v = {p + done, n - done};
      ssize_t r = ::preadv2(fd_, &v, 1, static_cast<off_t>(offset + done), RWF_NOWAIT);
      if (r < 0 && errno == EINTR) continue;
      // EAGAIN: the next byte is on the disk; anything else (a system or a
      // file system without such reads) reads as not in memory.
      if (r <= 0) break;
      done += static_cast<size_t>(r);
    }
    return done;
#else
    (void)offset;
    (void)buf;
    (void)n;
    return 0;
#endif
  }

  // F_OFD_SETLK returns at once instead of waiting. A shared lock needs a descriptor open for
  // reading, an exclusive one a descriptor open for writing. A length of 0 covers everything from
  // the offset on, however far the file grows.
  status try_lock(uint64_t offset, uint64_t length, lock_kind kind) override {
    // Open-file-description locks: owned by this open, not by the process.
    struct flock fl;
    // The clearing is needed: the open-file-description commands refuse a struct whose l_pid is
    // not 0.
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = kind == lock_kind::shared ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    while (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
      if (errno == EINTR) continue;
      // A conflict may come as either value. It gets its own message here, since a record and not
      // the whole file may be what is in use, and since os_error() would report EACCES as a
      // missing right.
      if (errno == EAGAIN || errno == EACCES)
        return status(error_kind::locked, "Datoteku ili zapis koristi drugi korisnik: " + path_,
                      "lock " + path_);
      return os_error("lock", path_, errno);
    }
    return {};
  }

  // Works by range, not by an earlier call: freeing the middle of a held range leaves locks on
  // both sides, and freeing a range that is not held succeeds.
  status unlock(uint64_t offset, uint64_t length) override {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    while (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
      if (errno == EINTR) continue;
      return os_error("unlock", path_, errno);
    }
    return {};
  }

  status try_lock_file(lock_kind kind) override {
    // Without LOCK_NB flock would block until the other user lets go.
    int op = (kind == lock_kind::shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    while (::flock(fd_, op) != 0) {
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK)
        return status(error_kind::locked, "Datoteku koristi drugi korisnik: " + path_,
                      "flock " + path_);
      return os_error("flock", path_, errno);
    }
    return {};
  }

  status unlock_file() override {
    while (::flock(fd_, LOCK_UN) != 0) {
      if (errno == EINTR) continue;
      return os_error("unlock", path_, errno);
    }
    return {};
  }

  const std::string& path() const override { return path_; }

 private:
  int fd_;
  std::string path_;
};

class posix_env final : public env {
 public:
  result<std::unique_ptr<file>> open(const std::string& path, open_mode mode) override {
    // Keeps the descriptor out of programs started by exec, where an inherited copy would also
    // keep the locks alive.
    int flags = O_CLOEXEC;
    switch (mode) {
      case open_mode::read:
        flags |= O_RDONLY;
        break;
      case open_mode::read_write:
        flags |= O_RDWR;
        break;
      case open_mode::create:
        // O_EXCL makes the check and the creation one step: of two programs creating the same name
        // one gets EEXIST.
        flags |= O_RDWR | O_CREAT | O_EXCL;
        break;
      case open_mode::replace:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
      // Open for writing only, so read_at() fails on such a file. On Linux pwrite on an O_APPEND
      // descriptor ignores the offset, so write_at() appends whatever offset it is given.
      case open_mode::append:
        // Several programs write one log: the system puts each write at the end.
        flags |= O_WRONLY | O_CREAT | O_APPEND;
        break;
    }
    // 0666 is the upper limit of the rights for a new file; the process umask takes its bits away.
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return os_error("open", path, errno);
    // A folder opens without an error when asked for read only, so it is caught here instead of at
    // the first read.
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      return status(error_kind::io, "Na mjestu datoteke je mapa: " + path, "open " + path);
    }
    return std::unique_ptr<file>(new posix_file(fd, path));
  }

  // Follows links, so a link whose target is gone counts as absent. So does a path that cannot be
  // looked up for another reason, such as a folder closed to this user.
  bool exists(const std::string& path) override {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
  }

  bool is_dir(const std::string& path) override {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  status remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) {
      // Linux answers unlink on a folder with EISDIR; an empty folder is then removed by rmdir. If
      // that fails too, errno holds the reason rmdir gave.
      if (errno == EISDIR && ::rmdir(path.c_str()) == 0) return {};
      return os_error("remove", path, errno);
    }
    return {};
  }

  // The system replaces an existing target in one step. It does so only within one file system,
  // which is why temporaries are made beside their targets.
  status rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0)
      return os_error("rename", from + " -> " + to, errno);
    return {};
  }

  // Copies into a temporary next to `to` in pieces of 1 MiB and renames it at the end, so an
  // existing target stays whole while the copy runs. A file of 2.5 MiB takes reads of 1, 1 and 0.5
  // MiB, then one of 0 that ends the loop.
  status copy_file(const std::string& from, const std::string& to) override {
    auto src = open(from, open_mode::read);
    if (!src) return src.error();
    std::string tmp = to + ".kopija~";
    auto dst = open(tmp, open_mode::replace);
    if (!dst) return dst.error();
    std::string buf(1 << 20, '\0');
    uint64_t off = 0;
    for (;;) {
      auto n = (*src)->read_at(off, buf.data(), buf.size());
      if (!n) {
        ::unlink(tmp.c_str());
        return n.error();
      }
      if (*n == 0) break;
      if (auto st = (*dst)->write_at(off, buf.data(), *n); !st.ok()) {
        ::unlink(tmp.c_str());
        return st;
      }
      off += *n;
    }
    // Synced before the rename, so that the new name does not come to stand for content that has
    // not reached the disk.
    if (auto st = (*dst)->sync(); !st.ok()) {
      ::unlink(tmp.c_str());
      return st;
    }
    dst->reset();
    return rename(tmp, to);
  }

  // Makes the missing parents first by calling itself. For "a/b/c" with nothing there it goes down
  // to "a", whose parent is empty, then makes "a", "a/b" and "a/b/c" on the way back. An empty
  // path and an existing folder are successes.
  status make_dirs(const std::string& path) override {
    if (path.empty() || is_dir(path)) return {};
    if (exists(path))
      return status(error_kind::io, "Na mjestu mape je datoteka: " + path, "mkdir " + path);
    std::string parent = parent_dir(path);
    if (!parent.empty() && parent != path) {
      if (auto st = make_dirs(parent); !st.ok()) return st;
    }
    // EEXIST is no failure: another program may have made the folder since the check above.
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return os_error("mkdir", path, errno);
    return {};
  }

  // Uses lstat, so a link to a folder is removed as a link and the folder behind it keeps its
  // content. A missing path is success. The first failure ends the work, and what was removed by
  // then stays removed.
  status remove_tree(const std::string& path) override {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
      return errno == ENOENT ? status() : os_error("stat", path, errno);
    if (!S_ISDIR(st.st_mode)) return remove(path);
    auto entries = list(path);
    if (!entries) return entries.error();
    for (const auto& e : *entries)
      if (auto s = remove_tree(join_path(path, e.name)); !s.ok()) return s;
    if (::rmdir(path.c_str()) != 0) return os_error("rmdir", path, errno);
    return {};
  }

  // Entries come in the order the system gives them, unsorted.
  result<std::vector<dir_entry>> list(const std::string& dir) override {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return os_error("list", dir, errno);
    std::vector<dir_entry> out;
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      // These two must go: remove_tree() walks this list and would otherwise descend into the
      // folder itself and its parent.
      if (name == "." || name == "..") continue;
      // The entry's type comes with its name on most file systems; a link,
      // or a type the file system does not tell, is looked up.
      const bool folder = e->d_type == DT_DIR   ? true
                          : e->d_type == DT_LNK || e->d_type == DT_UNKNOWN
                              ? is_dir(join_path(dir, name))
                              : false;
      out.push_back({name, folder});
    }
    ::closedir(d);
    return out;
  }

  date_time now() override {
    auto t = std::chrono::system_clock::now();
    auto secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    ::localtime_r(&secs, &tm);
    // Taken from the same instant as the seconds, so the two belong together: a count ending in
    // 7045 leaves 45.
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000);
    date_time out;
    // tm counts years from 1900 and months from 0, so 100 and 11 mean December 2000.
    if (auto d = date::from_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday)) out.day = *d;
    out.time = {tm.tm_hour, tm.tm_min, tm.tm_sec, ms};
    return out;
  }

  // Only the difference of two readings means anything; the clock does not jump when the system
  // time is set.
  int64_t ticks() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  void pause(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

  std::string temp_dir() override {
    const char* t = std::getenv("TMPDIR");
    // A TMPDIR that is set but empty counts as not set.
    return t && *t ? std::string(t) : std::string("/tmp");
  }

  std::string current_dir() override {
    char buf[4096];
    if (::getcwd(buf, sizeof buf)) return buf;
    return ".";
  }
};

}  // namespace

// The first failure is carried in `st` and skips the steps after it, down to the removal of the
// temporary. The file is synced and closed, and has been given the old file's access, before the
// rename makes it visible.
status env::write_file_atomic(const std::string& path, std::string_view bytes) {
  // A unique temporary name in the same folder, so that the rename replaces
  // the file in one step and two writers never share a temporary.
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  std::string tmp = path + "." + std::to_string(rng() % 100000000) + ".tmp~";
  // `create` refuses a name that exists, so a drawn number already in use ends in an error instead
  // of overwriting someone's file.
  auto f = open(tmp, open_mode::create);
  if (!f) return f.error();
  status st = (*f)->write_at(0, bytes.data(), bytes.size());
  if (st.ok()) st = (*f)->sync();
  f->reset();
  if (st.ok() && exists(path)) st = keep_access(path, tmp);
  if (st.ok()) st = rename(tmp, path);
  if (!st.ok()) (void)remove(tmp);
  return st;
}

// Works on the temporary before it takes the old name, so there is no moment when the file stands
// there with the wrong rights.
status env::keep_access(const std::string& of, const std::string& to) {
  struct stat old_st;
  if (::stat(of.c_str(), &old_st) != 0) return os_error("stat", of, errno);
  struct stat new_st;
  if (::stat(to.c_str(), &new_st) != 0) return os_error("stat", to, errno);
  // Owner and group first (a change of owner clears the set-id bits). Only
  // the superuser gives a file away, and a user can give it only a group
  // of their own; what cannot be had stays, and the mode still opens it to
  // those the old file let in.
  if (new_st.st_uid != old_st.st_uid || new_st.st_gid != old_st.st_gid) {
    // When owner and group together are refused, the group alone is tried; an owner of -1 tells
    // chown to leave the owner as it is. A second refusal is accepted.
    if (::chown(to.c_str(), old_st.st_uid, old_st.st_gid) != 0)
      (void)!::chown(to.c_str(), static_cast<uid_t>(-1), old_st.st_gid);
  }
  // The mask drops the file type and keeps the rights with the set-id and sticky bits: 0100644
  // becomes 0644.
  if (::chmod(to.c_str(), old_st.st_mode & 07777) != 0) return os_error("chmod", to, errno);
  // The access list, where the file system keeps one.
  for (const char* name : {"system.posix_acl_access"}) {
    char value[4096];
    // A file with nothing beyond its mode bits has no such attribute; the call fails and the mode
    // set above is all there is to carry over.
    const ssize_t n = ::getxattr(of.c_str(), name, value, sizeof value);
    if (n < 0) continue;
    if (::setxattr(to.c_str(), name, value, static_cast<size_t>(n), 0) != 0 && errno != ENOTSUP &&
        errno != EOPNOTSUPP)
      return os_error("setxattr", to, errno);
  }
  return {};
}

// Sized by the length at the start. Bytes added meanwhile are not read, and if the file shrinks
// from 10 bytes to 7 before the read, the result is cut to 7.
result<std::string> env::read_file(const std::string& path) {
  auto f = open(path, open_mode::read);
  if (!f) return f.error();
  auto size = (*f)->size();
  if (!size) return size.error();
  std::string out(static_cast<size_t>(*size), '\0');
  auto n = (*f)->read_at(0, out.data(), out.size());
  if (!n) return n.error();
  out.resize(*n);
  return out;
}

env& default_env() {
  // Built at the first call, which the language makes once even when threads race for it.
  static posix_env e;
  return e;
}

// Puts in a slash only where one is needed: "d" and "a" give "d/a", "/" and "a" give "/a", and an
// empty folder gives just "a". The name is not examined.
std::string join_path(std::string_view dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  std::string out(dir);
  if (out.back() != '/') out += '/';
  out += name;
  return out;
}

// With no slash the whole text is the name; "a/b.dbf" gives "b.dbf", and "a/" gives an empty name.
std::string file_name(std::string_view path) {
  size_t p = path.find_last_of('/');
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

// Works byte by byte but counts characters: "č/1" gives "__1", since the second byte of "č" is
// skipped along with the first. Different texts can give one name, as "a/b" and "a.b" both do.
std::string safe_file_name(std::string_view utf8) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[pos]);
    const bool ascii = c < 0x80;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter || (c >= '0' && c <= '9') || c == '-' || c == '_')
      out += static_cast<char>(c);
    else
      out += '_';
    // One '_' for each character, however many bytes it takes in UTF-8.
    ++pos;
    if (!ascii)
      while (pos < utf8.size() && (static_cast<unsigned char>(utf8[pos]) & 0xC0) == 0x80) ++pos;
  }
  return out.empty() ? "_" : out;
}

// Trailing slashes are dropped first, so "a/b/" gives "a". "/a" and "/" give "/", and a bare name
// gives an empty text, which make_dirs() takes as the end of its way up.
std::string parent_dir(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  size_t p = path.find_last_of('/');
  if (p == std::string_view::npos) return {};
  if (p == 0) return "/";
  return std::string(path.substr(0, p));
}

}  // namespace platform
