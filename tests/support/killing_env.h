// An env that passes everything to the real one and ends the process with
// SIGKILL at the n-th write to any file (counting from 1 after arm), as a
// crash or kill -9 at that point would: for tests of what a crash in the
// middle of a write leaves. Unarmed it only counts the writes.
#pragma once

#include <signal.h>

#include <atomic>
#include <memory>
#include <string>

#include "passing_env.h"
#include "platform/env.h"

namespace testing_support {

class killing_env final : public passing_env {
 public:
  // Killed at the n-th write_at from now on (1 = the next one); 0 disarms.
  void arm(int n) {
    countdown_ = n;
    seen_ = 0;
  }
  // Writes since arm.
  int writes_seen() const { return seen_; }

  platform::result<std::unique_ptr<platform::file>> open(const std::string& path,
                                                         platform::open_mode mode) override {
    auto f = real().open(path, mode);
    if (!f) return f.error();
    return std::unique_ptr<platform::file>(new killing_file(std::move(*f), *this));
  }

 private:
  void before_write() {
    ++seen_;
    if (countdown_ > 0 && --countdown_ == 0) ::raise(SIGKILL);
  }

  class killing_file final : public passing_file {
   public:
    killing_file(std::unique_ptr<platform::file> f, killing_env& e)
        : passing_file(std::move(f)), e_(e) {}
    platform::status write_at(uint64_t o, const void* b, size_t n) override {
      e_.before_write();
      return f_->write_at(o, b, n);
    }

   private:
    killing_env& e_;
  };

  std::atomic<int> countdown_{0};
  std::atomic<int> seen_{0};
};

}  // namespace testing_support
