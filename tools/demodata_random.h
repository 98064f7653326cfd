// Chance and codes for the demo data set, fixed by the seed.
//
// The same seed must give the same data folder on every machine and with
// every standard library, so the generator draws its numbers from its own
// generator (xoshiro256**, seeded through splitmix64) and never from the
// library's distributions, whose results the standard leaves open.
//
// Record codes look like the program's own: an underscore and nine
// characters of digits and capital letters, voucher and outgoing-invoice
// codes eight such characters. They are unique because each is a counter
// passed through a bijection of its code space, not because they are random.
#pragma once

#include <cstdint>
#include <string>

#include "platform/decimal.h"

namespace demodata {

class rng {
 public:
  explicit rng(uint64_t seed);

  uint64_t next();
  // 0 .. n-1; n must be at least 1.
  uint64_t below(uint64_t n);
  // lo .. hi inclusive.
  int64_t between(int64_t lo, int64_t hi);
  // True with the chance percent / 100.
  bool chance(int percent);
  // An amount from lo to hi cents, more often small than large (the
  // spread of invoice amounts), with two decimals.
  platform::decimal amount(int64_t lo_cents, int64_t hi_cents);

 private:
  uint64_t s_[4];
};

// Unique codes drawn from counters.
class code_source {
 public:
  explicit code_source(uint64_t seed);
  // "_" and nine characters: codepro, codekur, svod.
  std::string record_code();
  // Eight characters: codedok of a voucher, codekir of an outgoing invoice.
  std::string short_code();

 private:
  uint64_t records_ = 0, shorts_ = 0;
  uint64_t record_offset_, short_offset_;
};

}  // namespace demodata
