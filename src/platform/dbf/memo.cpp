/*
 * Stores and fetches memo texts as runs of fixed-size blocks, in three layouts chosen by kind_.
 * open reads the block size from the header and create sets it; read and append then turn block
 * numbers into byte offsets with it, so a wrong size would misplace both. append takes the next
 * free block from the first four bytes of the file, writes the padded memo there and moves that
 * pointer last, so a write that stops in between leaves only blocks that no record points to.
 * Block 0 stands for the empty memo in both directions.
 */
#include "platform/dbf/memo.h"

#include <cstring>

#include "platform/dbf/bytes.h"
#include "platform/dbf/header.h"

namespace platform::dbf {

namespace {

constexpr uint32_t header_size = 512;
// No memo is longer than this; a length beyond it is a damaged pointer.
constexpr uint64_t max_memo = 256u << 20;

}  // namespace

std::string memo_path(env& e, const std::string& table_path, bool fpt) {
  std::string base = table_path;
  size_t dot = base.find_last_of('.');
  size_t slash = base.find_last_of('/');
  // A dot counts as the start of an extension only after the last slash: "data.2/promet" keeps its
  // whole name and becomes "data.2/promet.fpt".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
  const char* lower = fpt ? ".fpt" : ".dbt";
  const char* upper = fpt ? ".FPT" : ".DBT";
  // The small-letter name wins when both spellings exist.
  if (!e.exists(base + lower) && e.exists(base + upper)) return base + upper;
  // Keep the case of the table's own extension for a new memo file.
  if (dot != std::string::npos && table_path.size() > dot + 1 && table_path[dot + 1] == 'D' &&
      !e.exists(base + lower))
    return base + upper;
  return base + lower;
}

// dbt3 is the fallback for every dialect that neither test picks out.
memo_kind memo_kind_of(dialect d) {
  if (fpt_memo(d)) return memo_kind::fpt;
  return d == dialect::dbase4_memo ? memo_kind::dbt4 : memo_kind::dbt3;
}

const std::string& memo_file::path() const { return f_->path(); }

status memo_file::damaged(std::string why) const {
  return status(error_kind::damaged, "Memo datoteka " + f_->path() + " je oštećena (" + why + ").",
                f_->path() + ": " + why);
}

result<std::unique_ptr<memo_file>> memo_file::open(env& e, const std::string& path, memo_kind kind,
                                                   bool writable) {
  auto f = e.open(path, writable ? open_mode::read_write : open_mode::read);
  if (!f) return f.error();
  std::unique_ptr<memo_file> m(new memo_file);
  m->f_ = std::move(*f);
  m->kind_ = kind;
  char h[32];
  auto n = m->f_->read_at(0, h, sizeof h);
  if (!n) return n.error();
  // The fpt block size lies in bytes 6 and 7, so fewer than eight bytes cannot be used; a header
  // shorter than the 32 bytes asked for is otherwise accepted.
  if (*n < 8) return m->damaged("zaglavlje je prekratko");
  if (kind == memo_kind::fpt) {
    // The size is big-endian: bytes 00 40 give 64.
    uint32_t bs = (static_cast<uint8_t>(h[6]) << 8) | static_cast<uint8_t>(h[7]);
    // FoxPro stores a block size of 0 for one-byte blocks only in odd cases;
    // treat 0 as the default it stands for in FoxBASE files.
    m->block_size_ = bs == 0 ? 1 : bs;
  } else {
    // A .dbt has blocks of 512 unless it is dbt4 and bytes 20 and 21 name a size of at least 64; a
    // header too short to hold them keeps 512.
    m->block_size_ = 512;
    if (*n >= 22) {
      uint32_t bs = le16(h + 20);
      if (kind == memo_kind::dbt4 && bs >= 64) m->block_size_ = bs;
    }
  }
  return m;
}

result<std::unique_ptr<memo_file>> memo_file::create(env& e, const std::string& path,
                                                     memo_kind kind) {
  auto f = e.open(path, open_mode::replace);
  if (!f) return f.error();
  std::unique_ptr<memo_file> m(new memo_file);
  m->f_ = std::move(*f);
  m->kind_ = kind;
  std::string h(header_size, '\0');
  if (kind == memo_kind::fpt) {
    m->block_size_ = 64;
    // The header takes the first 512 / 64 = 8 blocks, so the first memo goes to block 8.
    put_be32(h.data(), header_size / m->block_size_);
    h[6] = 0;
    h[7] = static_cast<char>(m->block_size_);
  } else {
    m->block_size_ = 512;
    // The header fills block 0 of a .dbt, so the free pointer starts at 1.
    put_le32(h.data(), 1);
    if (kind == memo_kind::dbt3)
      h[16] = 0x03;
    else {
      put_le16(h.data() + 20, static_cast<uint16_t>(m->block_size_));
    }
  }
  if (auto st = m->f_->write_at(0, h.data(), h.size()); !st.ok()) return st;
  return m;
}

result<std::string> memo_file::read(uint32_t block) {
  if (block == 0) return std::string();
  auto size = f_->size();
  if (!size) return size.error();
  // Widened before multiplying: block 10000000 of 512 bytes starts at 5120000000, past what 32
  // bits hold.
  uint64_t at = static_cast<uint64_t>(block) * block_size_;
  // A block inside the header is refused as well as one past the end: with fpt blocks of 64, block
  // 7 starts at 448 and fails, block 8 at 512 passes.
  if (at < (kind_ == memo_kind::fpt ? header_size : block_size_) || at >= *size)
    return damaged("zapis pokazuje na blok " + std::to_string(block) + " izvan datoteke");

  if (kind_ == memo_kind::fpt) {
    char h[8];
    auto n = f_->read_at(at, h, 8);
    if (!n) return n.error();
    if (*n < 8) return damaged("blok " + std::to_string(block) + " je odrezan");
    uint64_t len = be32(h + 4);
    // The length is checked before the string is allocated, so a damaged one cannot ask for
    // gigabytes.
    if (len > max_memo || at + 8 + len > *size)
      return damaged("memo u bloku " + std::to_string(block) + " prelazi kraj datoteke");
    std::string out(static_cast<size_t>(len), '\0');
    auto r = f_->read_at(at + 8, out.data(), out.size());
    if (!r) return r.error();
    return out;
  }

  // dBase IV blocks start with FF FF 08 00 and a length that counts those 8
  // bytes; dBase III memos run to a 0x1A terminator.
  char h[8];
  auto n = f_->read_at(at, h, 8);
  if (!n) return n.error();
  // The layout is told by the block's own first bytes, not by kind_. A short last block gives
  // fewer than 8 bytes and goes on to the search for the terminator.
  if (*n >= 8 && static_cast<uint8_t>(h[0]) == 0xFF && static_cast<uint8_t>(h[1]) == 0xFF &&
      h[2] == 0x08 && h[3] == 0x00) {
    uint64_t len = le32(h + 4);
    // A length under 8 would wrap round in the subtraction below. A stored 13 means 5 bytes of
    // text.
    if (len < 8 || len > max_memo || at + len > *size)
      return damaged("memo u bloku " + std::to_string(block) + " prelazi kraj datoteke");
    std::string out(static_cast<size_t>(len - 8), '\0');
    auto r = f_->read_at(at + 8, out.data(), out.size());
    if (!r) return r.error();
    return out;
  }
  std::string out;
  std::string buf(block_size_, '\0');
  for (uint64_t pos = at; pos < *size; pos += block_size_) {
    auto r = f_->read_at(pos, buf.data(), buf.size());
    if (!r) return r.error();
    std::string_view chunk(buf.data(), *r);
    size_t end = chunk.find('\x1A');
    if (end != std::string_view::npos) {
      out.append(chunk.substr(0, end));
      return out;
    }
    out.append(chunk);
    if (out.size() > max_memo) break;
  }
  // Some writers leave the last memo without its terminator at the end of the file.
  return out;
}

result<uint32_t> memo_file::append(std::string_view bytes, bool text) {
  if (bytes.empty()) return uint32_t{0};
  if (bytes.size() > max_memo)
    return status(error_kind::invalid_input, "Memo je predugačak.", f_->path());
  char h[8];
  // The free pointer is read from the file at each append, not remembered, because other programs
  // may have appended since the last one.
  auto n = f_->read_at(0, h, 4);
  if (!n) return n.error();
  if (*n < 4) return damaged("zaglavlje je prekratko");
  uint32_t next = kind_ == memo_kind::fpt ? be32(h) : le32(h);
  auto size = f_->size();
  if (!size) return size.error();
  // Never trust a free pointer that points into what is already there.
  uint64_t end_blocks = (*size + block_size_ - 1) / block_size_;
  uint32_t first_free = kind_ == memo_kind::fpt ? header_size / block_size_ : 1;
  // With blocks of 64, a file of 1000 bytes ends in block 15, so a pointer of 9 is raised to 16. A
  // pointer beyond the end is kept.
  if (next < first_free || next < end_blocks)
    next = static_cast<uint32_t>(std::max<uint64_t>(end_blocks, first_free));

  std::string blockdata;
  if (kind_ == memo_kind::fpt) {
    blockdata.resize(8);
    put_be32(blockdata.data(), text ? 1 : 0);
    put_be32(blockdata.data() + 4, static_cast<uint32_t>(bytes.size()));
    blockdata.append(bytes);
  } else if (kind_ == memo_kind::dbt4) {
    blockdata.resize(8);
    blockdata[0] = '\xFF';
    blockdata[1] = '\xFF';
    blockdata[2] = 0x08;
    blockdata[3] = 0x00;
    // This length counts the 8 bytes before the text, while the fpt length above does not: a memo
    // of 5 bytes stores 13 here and 5 there.
    put_le32(blockdata.data() + 4, static_cast<uint32_t>(bytes.size() + 8));
    blockdata.append(bytes);
  } else {
    blockdata.assign(bytes);
    blockdata += "\x1A\x1A";
  }
  // Rounded up to whole blocks and padded with zeros: 60 bytes of fpt text and 8 of block header
  // make 68, so two blocks of 64.
  uint64_t blocks = (blockdata.size() + block_size_ - 1) / block_size_;
  blockdata.resize(static_cast<size_t>(blocks * block_size_), '\0');
  uint64_t at = static_cast<uint64_t>(next) * block_size_;
  // Tested before anything is written, so a full file stays as it was. blocks has 64 bits, so the
  // sum does not wrap.
  if (next + blocks > 0xFFFFFFFFu)
    return status(error_kind::io, "Memo datoteka je puna.", f_->path());
  if (auto st = f_->write_at(at, blockdata.data(), blockdata.size()); !st.ok()) return st;
  char np[4];
  uint32_t new_next = static_cast<uint32_t>(next + blocks);
  if (kind_ == memo_kind::fpt)
    put_be32(np, new_next);
  else
    put_le32(np, new_next);
  // If this write fails the memo is already in the file but unused; the next append finds the file
  // end beyond the old pointer and starts after it.
  if (auto st = f_->write_at(0, np, 4); !st.ok()) return st;
  return next;
}

}  // namespace platform::dbf
