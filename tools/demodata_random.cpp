/*
 * Turns one seed into repeatable numbers and unique codes. An rng holds four state words that each
 * draw moves on, and its ranged draws go through next(), so an added or dropped draw shifts the
 * later ones. A code_source keeps its own offsets and two separate counters, so drawing codes does
 * not disturb the numbers.
 */
#include "demodata_random.h"

namespace demodata {

namespace {

uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// The code spaces and multipliers of their bijections. A multiplier that
// shares no factor with the space (neither 2 nor 3 for powers of 36) makes
// counter * multiplier + offset a permutation of the space.
constexpr uint64_t space9 = 101559956668416ull;  // 36^9
constexpr uint64_t space8 = 2821109907456ull;    // 36^8
constexpr uint64_t step9 = 62768062609385ull;
constexpr uint64_t step8 = 1743445923209ull;

std::string base36(uint64_t v, int width) {
  static constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string out(static_cast<size_t>(width), '0');
  for (int i = width - 1; i >= 0; --i) {
    out[static_cast<size_t>(i)] = digits[v % 36];
    v /= 36;
  }
  return out;
}

// The product needs 128 bits: with step9 it passes 64 bits after some 290,000 codes, and the
// wrapped value would no longer be a permutation of the space.
uint64_t permute(uint64_t counter, uint64_t step, uint64_t offset, uint64_t space) {
  unsigned __int128 x = static_cast<unsigned __int128>(counter) * step + offset;
  return static_cast<uint64_t>(x % space);
}

}  // namespace

rng::rng(uint64_t seed) {
  uint64_t x = seed;
  // Four successive splitmix outputs differ, so the state cannot be all zero, where the generator
  // would stay stuck.
  for (auto& s : s_) s = splitmix(x);
}

uint64_t rng::next() {
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

uint64_t rng::below(uint64_t n) {
  return static_cast<uint64_t>((static_cast<unsigned __int128>(next()) * n) >> 64);
}

int64_t rng::between(int64_t lo, int64_t hi) {
  return lo + static_cast<int64_t>(below(static_cast<uint64_t>(hi - lo) + 1));
}

bool rng::chance(int percent) { return static_cast<int>(below(100)) < percent; }

platform::decimal rng::amount(int64_t lo_cents, int64_t hi_cents) {
  // Squaring the uniform t favours small amounts: between 30000 and 600000 cents, t = 500000 lands
  // a quarter of the way up, at 172500.
  const __int128 t = static_cast<__int128>(below(1000000));
  const __int128 cents = lo_cents + (static_cast<__int128>(hi_cents - lo_cents) * t * t) /
                                        (static_cast<__int128>(1000000) * 1000000);
  return platform::decimal::from_units(cents, 2);
}

code_source::code_source(uint64_t seed) {
  uint64_t x = seed ^ 0xC0DEC0DEC0DEull;
  record_offset_ = splitmix(x) % space9;
  short_offset_ = splitmix(x) % space8;
}

std::string code_source::record_code() {
  return "_" + base36(permute(records_++, step9, record_offset_, space9), 9);
}

std::string code_source::short_code() {
  return base36(permute(shorts_++, step8, short_offset_, space8), 8);
}

}  // namespace demodata
