// Quick password hashes for tests of what is done with passwords (compared,
// kept, changed, never shown), not of how costly they are to guess. A full
// hash takes a good part of a second, and many times that on a loaded
// machine, so a test that makes a dozen of them can run out of time while
// nothing is wrong. While a quick_password_hashes object lives, new hashes
// take few iterations; the stored form still names its count, and checking
// a hash takes the count it names, so every comparison is the program's own.
// Every test program links this in place of the program's count
// (platform/secret_iterations.cpp); without such an object it is the full
// count.
#pragma once

namespace testing_support {

class quick_password_hashes {
 public:
  static constexpr int iterations = 1000;
  quick_password_hashes();
  ~quick_password_hashes();
  quick_password_hashes(const quick_password_hashes&) = delete;
  quick_password_hashes& operator=(const quick_password_hashes&) = delete;

 private:
  int before_;
};

}  // namespace testing_support
