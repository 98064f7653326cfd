// An env that passes everything to the real one but can be told to fail:
// the n-th write to a file (counting from 1 after arm_write), every lock,
// renames, or the syncs of files whose path holds a text. For tests of what a failed step leaves behind.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "passing_env.h"
#include "platform/env.h"

namespace testing_support {

class faulty_env final : public passing_env {
 public:
  // Fail the n-th write_at from now on (1 = the next one); 0 disarms.
  void arm_write(int n) {
    write_countdown_ = n;
    sticky_ = false;
    full_ = false;
  }
  // The disk fills up: the n-th write from now on and every one after it
  // fail, until disarmed with arm_write(0).
  void fill_after(int n) {
    write_countdown_ = n;
    sticky_ = n > 0;
    full_ = false;
  }
  void fail_renames(bool on) { fail_renames_ = on; }
  // Syncs of files whose path holds `part` fail (any thread); empty: none.
  void fail_syncs_of(const std::string& part) {
    std::lock_guard<std::mutex> g(syncs_mutex_);
    failing_syncs_ = part;
  }
  int writes_seen() const { return writes_seen_; }
  // Bytes read so far from files whose path ends with `suffix`.
  uint64_t bytes_read(const std::string& suffix) const {
    std::lock_guard<std::mutex> g(reads_mutex_);
    uint64_t n = 0;
    for (const auto& [p, b] : reads_)
      if (p.size() >= suffix.size() &&
          p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0)
        n += b;
    return n;
  }

  platform::result<std::unique_ptr<platform::file>> open(const std::string& path,
                                                         platform::open_mode mode) override {
    auto f = real().open(path, mode);
    if (!f) return f.error();
    return std::unique_ptr<platform::file>(new faulty_file(std::move(*f), *this));
  }
  platform::status rename(const std::string& a, const std::string& b) override {
    if (fail_renames_) return platform::status(platform::error_kind::io, "rename refused", a);
    return real().rename(a, b);
  }

 private:
  bool should_fail_write() {
    ++writes_seen_;
    if (full_) return true;
    if (write_countdown_ <= 0) return false;
    if (--write_countdown_ != 0) return false;
    full_ = sticky_.load();
    return true;
  }

  bool should_fail_sync(const std::string& path) const {
    std::lock_guard<std::mutex> g(syncs_mutex_);
    return !failing_syncs_.empty() && path.find(failing_syncs_) != std::string::npos;
  }

  class faulty_file final : public passing_file {
   public:
    faulty_file(std::unique_ptr<platform::file> f, faulty_env& e)
        : passing_file(std::move(f)), e_(e) {}
    platform::result<size_t> read_at(uint64_t o, void* b, size_t n) override {
      auto got = f_->read_at(o, b, n);
      if (got) {
        std::lock_guard<std::mutex> g(e_.reads_mutex_);
        e_.reads_[f_->path()] += *got;
      }
      return got;
    }
    platform::status write_at(uint64_t o, const void* b, size_t n) override {
      if (e_.should_fail_write())
        return platform::status(platform::error_kind::io, "Disk je pun (test).", f_->path());
      return f_->write_at(o, b, n);
    }
    platform::status sync() override {
      if (e_.should_fail_sync(f_->path()))
        return platform::status(platform::error_kind::io, "Disk se ne da zapisati (test).",
                                f_->path());
      return f_->sync();
    }

   private:
    faulty_env& e_;
  };

  std::atomic<int> write_countdown_{0};
  std::atomic<bool> sticky_{false};
  std::atomic<bool> full_{false};
  std::atomic<int> writes_seen_{0};
  bool fail_renames_ = false;
  mutable std::mutex syncs_mutex_;
  std::string failing_syncs_;
  mutable std::mutex reads_mutex_;
  std::map<std::string, uint64_t> reads_;
};

}  // namespace testing_support
