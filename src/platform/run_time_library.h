// A library of the system that is opened when it is first needed rather
// than at the program's start, and the functions found in it by name. The
// library stays open for the rest of the process.
#pragma once

namespace platform {

class run_time_library {
 public:
  // Opens the library `soname` (as "libcurl.so.4"), its symbols resolved at
  // once and kept to itself; a missing library leaves every find empty.
  explicit run_time_library(const char* soname);

  bool opened() const { return so_ != nullptr; }

  // Sets `fn` to the library's function `name`; nullptr when it lacks it.
  template <class F>
  void find(F*& fn, const char* name) {
    fn = reinterpret_cast<F*>(symbol(name));
    complete_ = complete_ && fn != nullptr;
  }

  // The library opened and every function asked for found in it.
  bool complete() const { return opened() && complete_; }

 private:
  void* symbol(const char* name) const;

  void* so_;
  bool complete_ = true;
};

}  // namespace platform
