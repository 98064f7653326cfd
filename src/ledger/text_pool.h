// The stored texts of postings as the ledger's long prints keep them: a
// print of a year holds a million postings until it writes them, so each
// posting keeps small numbers into pools of distinct codes and offsets into
// one block of text, never strings of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"

namespace ledger {

// Distinct texts of a field by number: each stored value is converted once.
// A pass looks up several fields of every posting, so the lookup is an open
// addressing table over the stored bytes rather than a node map, and a
// slot keeps the hash so that only a likely match is compared.
class text_pool {
 public:
  explicit text_pool(const platform::codepage& page) : page_(&page), slots_(1024) {}

  // The number of the stored bytes `raw`, made on first sight.
  uint32_t id(std::string_view raw);
  // The text as UTF-8, and as it was stored.
  const std::string& text(uint32_t id) const { return texts_[id]; }
  const std::string& raw(uint32_t id) const { return raw_[id]; }
  size_t size() const { return texts_.size(); }

 private:
  struct slot {
    uint32_t hash = 0;
    int32_t index = -1;
  };
  static uint32_t hash(std::string_view s);
  void place(size_t index);

  const platform::codepage* page_;
  std::vector<slot> slots_;
  std::vector<std::string> raw_, texts_;
  std::vector<uint32_t> hashes_;
};

// A stored text field without its trailing blanks (or NULs). The notes are
// long fields mostly blank, so the blanks are skipped eight at a time.
std::string_view trimmed_field(std::string_view field);

// Stored bytes of `page` as UTF-8 into `out`, reusing its room.
void to_utf8_into(const platform::codepage& page, std::string_view bytes, std::string& out);

}  // namespace ledger
