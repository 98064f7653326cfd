/*
 * Gives each distinct raw text a fixed number and keeps its UTF-8 form beside it, with two helpers
 * for field bytes. The number is a position in parallel vectors of raw bytes, hashes and converted
 * texts. The slots only lead there by hash, so they can be rebuilt without changing a number.
 */
#include "ledger/text_pool.h"

#include <cstring>

namespace ledger {

uint32_t text_pool::id(std::string_view raw) {
  const uint32_t h = hash(raw);
  // Masking needs a slot count that is a power of two, which doubling keeps.
  const size_t mask = slots_.size() - 1;
  for (size_t i = h & mask;; i = (i + 1) & mask) {
    const slot& s = slots_[i];
    if (s.index < 0) break;
    if (s.hash == h && raw_[static_cast<size_t>(s.index)] == raw)
      return static_cast<uint32_t>(s.index);
  }
  const uint32_t n = static_cast<uint32_t>(texts_.size());
  raw_.emplace_back(raw);
  hashes_.push_back(h);
  texts_.push_back(page_->to_utf8(raw));
  // Keeping at least half the slots free ends every probe: with 16 slots, the ninth text doubles
  // them to 32. The refill covers the new text too, as it is already in raw_.
  if (raw_.size() * 2 > slots_.size()) {
    slots_.assign(slots_.size() * 2, slot{});
    for (size_t k = 0; k < raw_.size(); ++k) place(k);
  } else {
    place(n);
  }
  return n;
}

uint32_t text_pool::hash(std::string_view s) {
  uint64_t h = 0xcbf29ce484222325ull ^ s.size();
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

void text_pool::place(size_t index) {
  const size_t mask = slots_.size() - 1;
  for (size_t i = hashes_[index] & mask;; i = (i + 1) & mask)
    if (slots_[i].index < 0) {
      slots_[i] = {hashes_[index], static_cast<int32_t>(index)};
      return;
    }
}

std::string_view trimmed_field(std::string_view field) {
  size_t n = field.size();
  constexpr uint64_t blanks = 0x2020202020202020ull;
  // Drops whole words of blanks first and leaves the rest to the byte loop: "AB" with 14 blanks
  // loses 8, then 6.
  while (n >= 8) {
    uint64_t w;
    std::memcpy(&w, field.data() + n - 8, 8);
    if (w != blanks) break;
    n -= 8;
  }
  while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == '\0')) --n;
  return field.substr(0, n);
}

void to_utf8_into(const platform::codepage& page, std::string_view bytes, std::string& out) {
  // Three bytes for each input byte is the most the loop writes, so p needs no bounds check; the
  // last resize cuts the surplus. The input must not point into out.
  out.resize(bytes.size() * 3);
  char* p = out.data();
  for (char ch : bytes) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      *p++ = ch;
      continue;
    }
    const char32_t c = page.code_point(ch);
    if (c < 0x800) {
      *p++ = static_cast<char>(0xC0 | (c >> 6));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *p++ = static_cast<char>(0xE0 | (c >> 12));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  out.resize(static_cast<size_t>(p - out.data()));
}

}  // namespace ledger
