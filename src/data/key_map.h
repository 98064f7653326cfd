// A hash map from fixed-width byte keys to dense indexes.
//
// The passes over the postings sum a million records by account, unit,
// partner or voucher: a key is the stored bytes of a field or of a few
// fields laid side by side, blank padding included, so no text is made,
// trimmed or converted per posting. Keys are kept in one block of memory in
// the order they were first seen; index i names the i-th distinct key, and
// the caller keeps its values in a vector of its own at the same index.
//
// The first sixteen bytes of a key also sit in its slot, so that a code of
// the postings (ten bytes) is found with one memory access: the records
// stream through the cache and would push a second one out.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace data {

class key_map {
 public:
  explicit key_map(int width) : width_(width < 1 ? 1 : width), slots_(1024) {}

  int width() const { return width_; }
  // Room for `n` keys without growing.
  void reserve(size_t n) {
    size_t want = slots_.size();
    while ((n + 1) * 4 > want * 3) want *= 2;
    if (want != slots_.size()) rehash(want);
    keys_.reserve(n * static_cast<size_t>(width_));
  }
  uint32_t size() const { return count_; }

  // The index of `key` (width() bytes), added when it is new.
  uint32_t add(const char* key) {
    uint64_t a, b;
    const uint64_t h = hash(key, a, b);
    for (size_t mask = slots_.size() - 1, i = h & mask;; i = (i + 1) & mask) {
      slot& s = slots_[i];
      if (s.index == 0) {
        if ((static_cast<size_t>(count_) + 1) * 4 > slots_.size() * 3) {
          grow();
          return add(key);
        }
        keys_.insert(keys_.end(), key, key + width_);
        s = {a, b, ++count_};
        return count_ - 1;
      }
      if (s.a == a && s.b == b && (width_ <= 16 || same(s.index - 1, key))) return s.index - 1;
    }
  }

  // Asks the processor to fetch the slot where a search for `key` starts, so
  // that a search of it a little later does not wait for memory: a pass
  // calls it for a record a few ahead of the one it works on.
  void prefetch(const char* key) const {
    uint64_t a, b;
    __builtin_prefetch(&slots_[hash(key, a, b) & (slots_.size() - 1)]);
  }

  // The index of `key`, or -1 when it is not there.
  int64_t find(const char* key) const {
    uint64_t a, b;
    const uint64_t h = hash(key, a, b);
    for (size_t mask = slots_.size() - 1, i = h & mask;; i = (i + 1) & mask) {
      const slot& s = slots_[i];
      if (s.index == 0) return -1;
      if (s.a == a && s.b == b && (width_ <= 16 || same(s.index - 1, key))) return s.index - 1;
    }
  }

  const char* key(uint32_t index) const { return keys_.data() + size_t{index} * width_; }
  // The block of keys; the map is empty afterwards.
  std::vector<char> release_keys() {
    std::vector<char> out;
    out.swap(keys_);
    slots_.assign(1024, slot{});
    count_ = 0;
    return out;
  }

 private:
  struct slot {
    uint64_t a = 0, b = 0;  // the key's first sixteen bytes, zero-padded
    uint32_t index = 0;     // 1 + the key's index; 0 for a free slot
  };

  // The hash of a key, and its first sixteen bytes as two words.
  uint64_t hash(const char* p, uint64_t& a, uint64_t& b) const {
    a = 0, b = 0;
    // Whole words where the key has them: a copy of a length known only
    // at run time would be a call for every posting.
    if (width_ >= 16) {
      std::memcpy(&a, p, 8);
      std::memcpy(&b, p + 8, 8);
    } else if (width_ > 8 && std::endian::native == std::endian::little) {
      // The last eight bytes, of which those past the first word are the
      // high ones: shifted down, zeros above them.
      std::memcpy(&a, p, 8);
      std::memcpy(&b, p + width_ - 8, 8);
      b >>= 8 * (16 - width_);
    } else if (width_ > 8) {
      std::memcpy(&a, p, 8);
      std::memcpy(&b, p + 8, static_cast<size_t>(width_ - 8));
    } else if (width_ == 8) {
      std::memcpy(&a, p, 8);
    } else {
      std::memcpy(&a, p, static_cast<size_t>(width_));
    }
    uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    for (int n = 16; n < width_; n += 8) {
      uint64_t w = 0;
      std::memcpy(&w, p + n, static_cast<size_t>(width_ - n < 8 ? width_ - n : 8));
      h = (h ^ w) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
  }

  bool same(uint32_t index, const char* key) const {
    return std::memcmp(keys_.data() + size_t{index} * width_, key, static_cast<size_t>(width_)) ==
           0;
  }

  void grow() { rehash(slots_.size() * 2); }

  void rehash(size_t size) {
    std::vector<slot> bigger(size);
    const size_t mask = bigger.size() - 1;
    for (const slot& s : slots_) {
      if (s.index == 0) continue;
      uint64_t a, b;
      size_t i = hash(key(s.index - 1), a, b) & mask;
      while (bigger[i].index != 0) i = (i + 1) & mask;
      bigger[i] = s;
    }
    slots_.swap(bigger);
  }

  int width_;
  std::vector<char> keys_;
  std::vector<slot> slots_;
  uint32_t count_ = 0;
};

}  // namespace data
