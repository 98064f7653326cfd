// The inner state of an open table, shared by the files that implement it.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <unordered_map>

#include "platform/dbf/bytes.h"
#include "platform/dbf/header.h"
#include "platform/dbf/memo.h"
#include "platform/dbf/order.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace platform::dbf {

// Lock bytes lie far beyond any real end of file (docs/formats/dbf.md):
// one byte that every open holds (shared, or exclusive for an exclusive
// open), one for the header while a write lasts, one per record.
inline constexpr uint64_t lock_base = uint64_t{1} << 62;
inline constexpr uint64_t open_lock = lock_base;
inline constexpr uint64_t header_lock = lock_base + 1;
constexpr uint64_t record_lock(uint32_t recno) { return lock_base + 16 + recno; }

inline constexpr size_t page_bytes = 64 * 1024;
inline constexpr size_t cache_pages = 256;
inline constexpr size_t scan_bytes = 4 * 1024 * 1024;

// The byte a field of a new record is filled with: zeros for binary values
// and binary memo pointers (a blank pointer would point into the memo file),
// blanks for everything written as text.
inline char blank_byte(const field_info& f, const layout& l) {
  switch (f.type) {
    case field_type::integer:
    case field_type::double_:
    case field_type::datetime:
    case field_type::currency:
    case field_type::nullflags:
    case field_type::varbinary:
    case field_type::blob:
      return '\0';
    case field_type::memo:
    case field_type::general:
      return l.binary_memo_pointers() ? '\0' : ' ';
    default:
      return ' ';
  }
}

struct table_state {
  env* e = nullptr;
  std::string path;
  std::string name;  // file name for messages
  open_options opt;
  std::unique_ptr<file> f;
  std::unique_ptr<memo_file> memo;
  header h;
  std::string prefix;  // the 32 fixed header bytes as last read
  std::shared_ptr<const layout> lay;
  std::vector<tag_def> tags;
  std::vector<std::unique_ptr<order>> orders;
  std::set<uint32_t> locks;
  uint64_t generation = 0;
  int64_t known_mtime = 0;

  // Read cache: pages of whole records.
  uint32_t page_records = 1;
  struct page {
    std::string bytes;
    uint32_t records = 0;
  };
  std::unordered_map<uint32_t, page> pages;
  std::string scratch;

  uint64_t record_offset(uint32_t recno) const {
    return static_cast<uint64_t>(h.header_length) +
           static_cast<uint64_t>(recno - 1) * h.record_length;
  }

  status no_record(uint32_t recno) const {
    return status(error_kind::not_found,
                  "Zapis " + std::to_string(recno) + " ne postoji u tablici " + name + ".", path);
  }

  status damaged(std::string why) const {
    return status(error_kind::damaged, "Tablica " + name + " je oštećena (" + why + ").",
                  path + ": " + why);
  }

  status wait_lock(uint64_t offset, const char* what) {
    int64_t start = e->ticks();
    for (;;) {
      status st = f->try_lock(offset, 1, lock_kind::exclusive);
      if (st.ok() || st.kind() != error_kind::locked) return st;
      if ((e->ticks() - start) / 1000000 >= opt.lock_timeout_ms)
        return status(error_kind::locked,
                      std::string(what) + " tablice " + name +
                          " koristi drugi korisnik. Pokušajte ponovo malo kasnije.",
                      path + ": lock " + std::to_string(offset - lock_base));
      e->pause(2);
    }
  }

  void drop_cache() { pages.clear(); }

  void forget_orders() {
    for (auto& o : orders) o->invalidate();
  }

  // Reads the fixed header afresh and takes in what other opens changed.
  status sync_header() {
    char buf[header_prefix];
    auto n = f->read_at(0, buf, sizeof buf);
    if (!n) return n.error();
    auto p = parse_prefix(std::string_view(buf, *n), name);
    if (!p) return p.error();
    if (p->header_length != h.header_length || p->record_length != h.record_length)
      return status(error_kind::damaged,
                    "Drugi program je promijenio strukturu tablice " + name +
                        ". Izađite iz programa i uđite ponovo.",
                    path + ": structure changed");
    auto mt = f->modified();
    if (!mt) return mt.error();
    auto sz = f->size();
    if (!sz) return sz.error();
    if (static_cast<uint64_t>(p->header_length) +
            static_cast<uint64_t>(p->count) * p->record_length >
        *sz)
      return damaged("datoteka je kraća nego što zaglavlje kaže");
    bool foreign = p->count != h.count || p->change != h.change || *mt != known_mtime;
    prefix.assign(buf, sizeof buf);
    h.count = p->count;
    h.change = p->change;
    known_mtime = *mt;
    if (foreign) {
      drop_cache();
      forget_orders();
      ++generation;
    }
    return {};
  }

  status begin_write() {
    if (opt.read_only)
      return status(error_kind::invalid_input, "Tablica " + name + " je otvorena samo za čitanje.",
                    path);
    if (opt.mode == share_mode::exclusive) return {};
    if (auto st = wait_lock(header_lock, "Zaglavlje"); !st.ok()) return st;
    if (auto st = sync_header(); !st.ok()) {
      (void)f->unlock(header_lock, 1);
      return st;
    }
    return {};
  }

  void end_write() {
    if (opt.mode != share_mode::exclusive) (void)f->unlock(header_lock, 1);
  }

  // Writes the update date, the record count and the change counter; the
  // count in memory follows only when the header is written.
  status write_prefix(const date_time& now, uint32_t new_count) {
    std::string p = prefix;
    p[1] = static_cast<char>((now.day.year() - 1900) % 256);
    p[2] = static_cast<char>(now.day.month());
    p[3] = static_cast<char>(now.day.day());
    put_le32(p.data() + at_count, new_count);
    put_le32(p.data() + at_change, h.change + 1);
    if (auto st = f->write_at(1, p.data() + 1, at_change + 4 - 1); !st.ok()) return st;
    prefix = std::move(p);
    h.count = new_count;
    ++h.change;
    // Our own write moved the modification time; only other writers' moves
    // should count as foreign. Nobody else writes an exclusive table.
    if (opt.mode != share_mode::exclusive) {
      auto mt = f->modified();
      if (mt) known_mtime = *mt;
    }
    return {};
  }

  result<std::string> read_fresh(uint32_t recno) {
    std::string b(h.record_length, '\0');
    auto n = f->read_at(record_offset(recno), b.data(), b.size());
    if (!n) return n.error();
    if (*n != b.size()) return damaged("zapis " + std::to_string(recno) + " je odrezan");
    return b;
  }

  void patch_cache(uint32_t recno, const std::string& bytes) {
    uint32_t pg = (recno - 1) / page_records;
    auto it = pages.find(pg);
    if (it == pages.end()) return;
    uint32_t idx = (recno - 1) % page_records;
    if (idx < it->second.records)
      std::memcpy(it->second.bytes.data() + static_cast<size_t>(idx) * h.record_length,
                  bytes.data(), h.record_length);
    else
      pages.erase(it);
  }

  result<const char*> record_bytes(uint32_t recno) {
    // A record another open appended since the last refresh.
    if (recno > h.count && opt.mode != share_mode::exclusive) {
      if (auto st = sync_header(); !st.ok()) return st;
    }
    if (recno < 1 || recno > h.count) return no_record(recno);
    uint32_t pg = (recno - 1) / page_records;
    uint32_t idx = (recno - 1) % page_records;
    auto it = pages.find(pg);
    if (it == pages.end() || idx >= it->second.records) {
      if (pages.size() >= cache_pages) pages.clear();
      uint32_t first = pg * page_records + 1;
      uint32_t n = std::min<uint32_t>(page_records, h.count - first + 1);
      page p;
      p.bytes.resize(static_cast<size_t>(n) * h.record_length);
      auto got = f->read_at(record_offset(first), p.bytes.data(), p.bytes.size());
      if (!got) return got.error();
      if (*got != p.bytes.size()) return damaged("datoteka je kraća nego što zaglavlje kaže");
      p.records = n;
      it = pages.insert_or_assign(pg, std::move(p)).first;
    }
    return it->second.bytes.data() + static_cast<size_t>(idx) * h.record_length;
  }

  // Builds a stale order from the whole table.
  status build(order& o) {
    std::string entries;
    entries.reserve(static_cast<size_t>(h.count) * o.entry_width());
    std::string entry;
    size_t n = 0;
    status st = scan_all([&](const record_view& r) {
      if (o.entry_of(r, entry)) {
        entries.append(entry);
        ++n;
      }
      return true;
    });
    if (!st.ok()) return st;
    o.build(std::move(entries), n);
    return {};
  }

  status scan_blocks(const std::function<bool(const char*, uint32_t, uint32_t)>& visit) {
    const uint32_t per = std::max<uint32_t>(1, static_cast<uint32_t>(scan_bytes / h.record_length));
    std::string buf;
    for (uint32_t first = 1; first <= h.count; first += per) {
      uint32_t n = std::min<uint32_t>(per, h.count - first + 1);
      buf.resize(static_cast<size_t>(n) * h.record_length);
      auto got = f->read_at(record_offset(first), buf.data(), buf.size());
      if (!got) return got.error();
      if (*got != buf.size()) return damaged("datoteka je kraća nego što zaglavlje kaže");
      if (!visit(buf.data(), first, n)) return {};
    }
    return {};
  }

  status scan_all(const std::function<bool(const record_view&)>& visit) {
    return scan_blocks([&](const char* recs, uint32_t first, uint32_t n) {
      for (uint32_t i = 0; i < n; ++i)
        if (!visit(
                record_view(lay.get(), recs + static_cast<size_t>(i) * h.record_length, first + i)))
          return false;
      return true;
    });
  }

  status ensure_built(order& o) { return o.built() ? status() : build(o); }

  // A unique order may hold the key of `r` only for deleted records or r itself.
  status check_unique(const record_view& r) {
    if (r.deleted()) return {};
    std::string entry;
    for (auto& o : orders) {
      if (!o->tag().unique) continue;
      if (auto st = ensure_built(*o); !st.ok()) return st;
      if (!o->entry_of(r, entry)) continue;
      std::string_view key(entry.data(), o->key_width());
      for (auto p = o->lower_bound(key); p != o->end(); p = o->next(p)) {
        if (o->at(p).substr(0, o->key_width()) != key) break;
        uint32_t other = o->recno_at(p);
        if (other == r.recno()) continue;
        auto ob = read_fresh(other);
        if (!ob) return ob.error();
        if ((*ob)[0] == '*') continue;
        std::string shown = o->kind() == value_kind::text
                                ? r.fields().page().to_utf8(trim_right(key))
                                : o->tag().key;
        return status(error_kind::duplicate_key,
                      "Ključ „" + shown + "“ već postoji u tablici " + name + " (redoslijed " +
                          o->tag().name + ").",
                      path + ": duplicate key in order " + o->tag().name + ", record " +
                          std::to_string(other));
      }
    }
    return {};
  }

  void reindex(const record_view* before, const record_view* after) {
    std::string a, b;
    for (auto& o : orders) {
      if (!o->built()) continue;
      bool had = before && o->entry_of(*before, a);
      bool has = after && o->entry_of(*after, b);
      if (had && has && a == b) continue;
      if (had) o->erase(a);
      if (has) o->insert(b);
    }
  }

  status write_memos(record& r, std::string& bytes) {
    for (const auto& [field, data] : r.pending_memos()) {
      if (!memo) return damaged("nema memo datoteke");
      auto block = memo->append(data, true);
      if (!block) return block.error();
      const field_info& fi = (*lay)[field];
      char* p = bytes.data() + fi.offset;
      if (lay->binary_memo_pointers()) {
        put_le32(p, *block);
      } else {
        std::string digits = *block ? std::to_string(*block) : std::string();
        std::memset(p, ' ', static_cast<size_t>(fi.width));
        std::memcpy(p + fi.width - digits.size(), digits.data(), digits.size());
      }
    }
    return {};
  }

  status open_files(bool take_open_lock);
  // Replaces the table's files by a new .dbf built by `fill` (which writes
  // the records after the header and returns their count).
  status rebuild(std::string new_header,
                 const std::function<result<uint32_t>(file& out, uint64_t at)>& fill);
};

}  // namespace platform::dbf
