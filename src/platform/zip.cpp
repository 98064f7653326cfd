#include "platform/zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>

#include <zip.h>

#include "platform/env.h"

namespace platform {

namespace {

std::string libzip_text(zip_error_t* e) { return e ? zip_error_strerror(e) : "?"; }

// What an archive's error code means to the user.
status archive_failure(int code, const std::string& path, const std::string& detail) {
  std::string context = "zip " + path + ": " + detail;
  switch (code) {
    case ZIP_ER_NOENT:
      return status(error_kind::not_found, "Arhiva " + path + " ne postoji.", context);
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_CRC:
      return status(error_kind::damaged, "Arhiva " + path + " nije cijela ili je oštećena.",
                    context);
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return status(error_kind::refused, "Lozinka arhive " + path + " nije ispravna.", context);
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_COMPNOTSUPP:
      return status(error_kind::unsupported,
                    "Arhiva " + path + " zaštićena je ili sažeta na način koji program ne čita.",
                    context);
    default:
      return status(error_kind::io, "Arhiva " + path + " ne može se pročitati ni zapisati.",
                    context);
  }
}

// The failure of an error code libzip gave outside an open archive.
status code_failure(int code, const std::string& path, const std::string& what) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  status st = archive_failure(code, path, what.empty() ? libzip_text(&e) : what + ": " + libzip_text(&e));
  zip_error_fini(&e);
  return st;
}

// A member that fails its check is named in what the user reads.
status member_failure(status st, const std::string& member) {
  if (st.kind() != error_kind::damaged) return st;
  return status(st.kind(),
                "Datoteka " + member + " u arhivi nije cijela ili je oštećena. " + st.message(),
                st.context());
}

struct archive {
  zip_t* z = nullptr;
  status open(const std::string& path, int flags) {
    int code = 0;
    z = zip_open(path.c_str(), flags, &code);
    return z ? status() : code_failure(code, path, "");
  }
  ~archive() {
    if (z) zip_discard(z);
  }
};

bool readable(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return ok;
}

struct progress_state {
  const std::vector<zip_member>* members;
  const std::function<void(const std::string&)>* tell;
  size_t told = 0;
};

// libzip reports the share of the writing done; the member being written
// is taken from the share of members, which is close enough for a caption.
void on_progress(zip_t*, double done, void* user) {
  auto* s = static_cast<progress_state*>(user);
  const size_t n = s->members->size();
  size_t at = std::min(n, static_cast<size_t>(done * static_cast<double>(n)));
  while (s->told < at) (*s->tell)((*s->members)[s->told++].name);
}

}  // namespace

bool safe_member_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  return true;
}

status zip_write(const std::string& path, const std::vector<zip_member>& members,
                 std::string_view password,
                 const std::function<void(const std::string& name)>& progress) {
  std::set<std::string> names;
  for (const auto& m : members) {
    if (!safe_member_name(m.name) || !names.insert(m.name).second)
      return status(error_kind::invalid_input, "Neispravno ime datoteke u arhivi: " + m.name,
                    "zip " + path);
    if (!readable(m.source))
      return status(errno == ENOENT ? error_kind::not_found : error_kind::io,
                    "Ne mogu dodati " + m.source, "zip " + path + ": " + std::strerror(errno));
  }
  archive a;
  if (auto st = a.open(path, ZIP_CREATE | ZIP_TRUNCATE); !st.ok()) return st;
  const std::string pass(password);
  for (const auto& m : members) {
    zip_source_t* src = zip_source_file_create(m.source.c_str(), 0, -1, nullptr);
    if (!src)
      return status(error_kind::io, "Ne mogu dodati " + m.source, "zip " + path);
    zip_int64_t i = zip_file_add(a.z, m.name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (i < 0) {
      zip_source_free(src);
      return status(error_kind::io, "Ne mogu dodati " + m.source,
                    "zip " + path + ": " + libzip_text(zip_get_error(a.z)));
    }
    if (!pass.empty() &&
        zip_file_set_encryption(a.z, static_cast<zip_uint64_t>(i), ZIP_EM_AES_256, pass.c_str()) !=
            0)
      return status(error_kind::unsupported, "Arhiva se ne može zaštititi lozinkom.",
                    "zip " + path + ": " + libzip_text(zip_get_error(a.z)));
  }
  progress_state ps{&members, &progress};
  if (progress) zip_register_progress_callback_with_state(a.z, 0.01, on_progress, nullptr, &ps);
  if (zip_close(a.z) != 0) {
    status st = archive_failure(zip_error_code_zip(zip_get_error(a.z)), path,
                                libzip_text(zip_get_error(a.z)));
    // The archive is dropped with its temporary file; an older archive of
    // the same name stays as it was.
    return st;
  }
  a.z = nullptr;
  if (progress)
    while (ps.told < members.size()) progress(members[ps.told++].name);
  return {};
}

result<std::vector<zip_entry>> zip_list(const std::string& path) {
  archive a;
  if (auto st = a.open(path, ZIP_RDONLY | ZIP_CHECKCONS); !st.ok()) return st;
  std::vector<zip_entry> out;
  zip_int64_t n = zip_get_num_entries(a.z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(a.z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name)
      return archive_failure(ZIP_ER_INCONS, path, "stat " + std::to_string(i));
    zip_entry e;
    e.name = st.name;
    e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    out.push_back(std::move(e));
  }
  return out;
}

status zip_extract(const std::string& path, std::string_view password, const std::string& dir) {
  archive a;
  if (auto st = a.open(path, ZIP_RDONLY | ZIP_CHECKCONS); !st.ok()) return st;
  const zip_int64_t n = zip_get_num_entries(a.z, 0);
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(a.z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    std::string s = name ? name : "";
    if (!safe_member_name(s) || !seen.insert(s).second)
      return status(error_kind::invalid_input,
                    "Arhiva sadrži datoteku s nedopuštenim imenom: " + s, "zip " + path);
    // A link (or a device, a folder) stored under a file's name would be
    // unpacked as the text of its target: only plain files come out.
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(a.z, static_cast<zip_uint64_t>(i), 0, &opsys,
                                         &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX) {
      const mode_t mode = static_cast<mode_t>(attributes >> 16);
      if ((mode & S_IFMT) != 0 && !S_ISREG(mode))
        return status(error_kind::invalid_input,
                      "Arhiva sadrži poveznicu ili posebnu datoteku umjesto obične datoteke: " + s,
                      "zip " + path + ": mode " + std::to_string(mode));
    }
    names.push_back(std::move(s));
  }
  // What the archive unpacks to, as its directory says, must fit the free
  // space of the folder: an archive that unpacks to more than the disk
  // holds is refused before a byte is written. Each member is then held to
  // its stated size while it is read.
  std::vector<uint64_t> sizes;
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    uint64_t size = 0;
    if (zip_stat_index(a.z, static_cast<zip_uint64_t>(i), 0, &st) == 0 &&
        (st.valid & ZIP_STAT_SIZE))
      size = st.size;
    sizes.push_back(size);
    total += size;
  }
  struct statvfs space;
  if (::statvfs(dir.c_str(), &space) == 0) {
    const uint64_t free = static_cast<uint64_t>(space.f_bavail) * space.f_frsize;
    if (total > free)
      return status(error_kind::invalid_input,
                    "Arhiva " + file_name(path) + " raspakirana ima " +
                        std::to_string(total >> 20) + " MB, a u mapi " + dir +
                        " slobodno je samo " + std::to_string(free >> 20) +
                        " MB. Ništa nije raspakirano.",
                    "zip " + path);
  }
  const std::string pass(password);
  std::vector<char> buf(1 << 16);
  for (zip_int64_t i = 0; i < n; ++i) {
    const std::string& name = names[static_cast<size_t>(i)];
    zip_file_t* f = zip_fopen_index_encrypted(a.z, static_cast<zip_uint64_t>(i), 0,
                                              pass.empty() ? nullptr : pass.c_str());
    if (!f)
      return member_failure(archive_failure(zip_error_code_zip(zip_get_error(a.z)), path,
                                            name + ": " + libzip_text(zip_get_error(a.z))),
                            name);
    const std::string to = dir + "/" + name;
    int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      zip_fclose(f);
      return status(error_kind::io, "Datoteka " + to + " ne može se zapisati.",
                    std::string("zip: ") + std::strerror(errno));
    }
    status failed;
    uint64_t unpacked = 0;
    for (;;) {
      zip_int64_t got = zip_fread(f, buf.data(), buf.size());
      if (got < 0) {
        failed = member_failure(archive_failure(zip_error_code_zip(zip_file_get_error(f)), path,
                                                name + ": " + libzip_text(zip_file_get_error(f))),
                                name);
        break;
      }
      if (got == 0) break;
      unpacked += static_cast<uint64_t>(got);
      if (unpacked > sizes[static_cast<size_t>(i)]) {
        failed = member_failure(archive_failure(ZIP_ER_INCONS, path, name + ": longer than stated"),
                                name);
        break;
      }
      const char* p = buf.data();
      size_t left = static_cast<size_t>(got);
      while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
          failed = status(error_kind::io, "Datoteka " + to + " ne može se zapisati.",
                          std::string("zip: ") + std::strerror(errno));
          break;
        }
        p += w;
        left -= static_cast<size_t>(w);
      }
      if (!failed.ok()) break;
    }
    if (failed.ok() && ::fsync(fd) != 0)
      failed = status(error_kind::io, "Datoteka " + to + " ne može se zapisati.",
                      std::string("zip: ") + std::strerror(errno));
    ::close(fd);
    int closed = zip_fclose(f);
    if (failed.ok() && closed != 0) failed = member_failure(code_failure(closed, path, name), name);
    if (!failed.ok()) return failed;
  }
  return {};
}

}  // namespace platform
