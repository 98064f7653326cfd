// The program's only road to the operating system.
//
// Logic and the table engine reach files, locks, folders, the clock and the
// machine through an `env`. The workspace holds the real one; tests wrap it
// to fix the clock or to make the n-th write or lock fail.
//
// Byte-range locks are advisory locks owned by the open file, so two opens of
// one table in the same process exclude each other just as two processes do,
// and closing one open never drops the locks of another.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date.h"
#include "platform/status.h"

namespace platform {

enum class open_mode {
  read,        // existing file, read only
  read_write,  // existing file
  create,      // new file, read and write; fails when it exists
  replace,     // new or emptied file, read and write
  append,      // new or existing file; every write goes to its end (logs)
};

enum class lock_kind { shared, exclusive };

// An open file. Reads and writes take explicit offsets; there is no file
// position, so a file can be shared by views without stepping on each other.
class file {
 public:
  virtual ~file() = default;
  // Reads up to n bytes at offset; fewer only at the end of the file.
  virtual result<size_t> read_at(uint64_t offset, void* buf, size_t n) = 0;
  // Writes all n bytes at offset.
  virtual status write_at(uint64_t offset, const void* buf, size_t n) = 0;
  virtual result<uint64_t> size() = 0;
  // Modification stamp in nanoseconds (changes when anyone writes).
  virtual result<int64_t> modified() = 0;
  virtual status truncate(uint64_t size) = 0;
  virtual status sync() = 0;
  // Starts writing the bytes [offset, offset+n) to the disk without waiting
  // for them, so that a long file written on is mostly there when sync()
  // comes; sync() still waits for everything. Only a hint: nothing fails.
  virtual void write_behind(uint64_t offset, uint64_t n) {}
  // Starts reading the bytes [offset, offset+n) into memory without
  // waiting, for reads of them that follow: a file read in many short
  // pieces from the disk then arrives in a few long reads. Only a hint:
  // nothing fails.
  virtual void read_ahead(uint64_t offset, uint64_t n) {}
  // Reads up to n bytes at offset as far as the system holds them in
  // memory, without waiting for the disk: the bytes read, fewer than n
  // (0 too) where one is not in memory, the file ends, or the system
  // cannot read so. A read that waits for nothing tells a caller that the
  // file is in memory and needs no read_ahead. Nothing fails: the caller
  // reads what is left with read_at.
  virtual size_t read_in_memory_at(uint64_t offset, void* buf, size_t n) { return 0; }
  // Takes a lock on [offset, offset+length) without waiting: locked when
  // another open holds a conflicting lock.
  virtual status try_lock(uint64_t offset, uint64_t length, lock_kind kind) = 0;
  virtual status unlock(uint64_t offset, uint64_t length) = 0;
  // A lock on the file as a whole (flock), shared or exclusive, without
  // waiting; held by this open like the byte-range locks. The dBase programs
  // of the family open tables under it: shared for shared use, exclusive for
  // exclusive use. Taking the other kind converts the lock, and a refused
  // conversion may leave none: take it again. locked when another open
  // conflicts.
  virtual status try_lock_file(lock_kind kind) = 0;
  virtual status unlock_file() = 0;
  virtual const std::string& path() const = 0;
};

struct dir_entry {
  std::string name;
  bool is_dir = false;
};

class env {
 public:
  virtual ~env() = default;

  virtual result<std::unique_ptr<file>> open(const std::string& path, open_mode mode) = 0;
  virtual bool exists(const std::string& path) = 0;
  virtual bool is_dir(const std::string& path) = 0;
  virtual status remove(const std::string& path) = 0;
  // Replaces `to` by `from` in one step (both in one folder).
  virtual status rename(const std::string& from, const std::string& to) = 0;
  virtual status copy_file(const std::string& from, const std::string& to) = 0;
  virtual status make_dirs(const std::string& path) = 0;
  virtual status remove_tree(const std::string& path) = 0;
  virtual result<std::vector<dir_entry>> list(const std::string& dir) = 0;
  // Writes a whole file through a temporary file in the same folder that
  // replaces the old one only when complete.
  virtual status write_file_atomic(const std::string& path, std::string_view bytes);
  virtual result<std::string> read_file(const std::string& path);
  // Gives the file `to`, written anew to take the place of `of`, the mode,
  // owner and group (as far as this user may give them) and access list of
  // `of`, so that everyone who could read and write the old file can the
  // new one.
  virtual status keep_access(const std::string& of, const std::string& to);

  virtual date_time now() = 0;
  // Monotonic nanoseconds, for time-outs.
  virtual int64_t ticks() = 0;
  // Gives up the processor for about `ms` milliseconds (lock retries only).
  virtual void pause(int ms) = 0;
  virtual std::string temp_dir() = 0;
  virtual std::string current_dir() = 0;
};

// The real system.
env& default_env();

// Paths: joined with '/', compared as the system compares them.
std::string join_path(std::string_view dir, std::string_view name);
std::string file_name(std::string_view path);
std::string parent_dir(std::string_view path);
// A name made of outside text (an account number) that is safe as a file's
// name in any folder and as a link in a page: every character but the ASCII
// letters and digits, '-' and '_' becomes '_', so the name can neither
// leave the folder nor hide as a dot file; an empty text gives "_".
std::string safe_file_name(std::string_view utf8);

}  // namespace platform
