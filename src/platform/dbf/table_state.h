// The inner state of an open table, shared by the files that implement it.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <set>
#include <span>
#include <unordered_map>

#include "platform/dbf/bytes.h"
#include "platform/dbf/cdx.h"
#include "platform/dbf/header.h"
#include "platform/dbf/memo.h"
#include "platform/dbf/order.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace platform::dbf {

// Locks follow the Visual FoxPro scheme the other programs of the family
// use (docs/formats/dbf.md, Sharing): a table with a structural .cdx locks
// record n at 0x7FFFFFFE - n and its header (appends) at 0x7FFFFFFE; one
// without locks record n at 0x40000000 + its offset in the file and the
// header at 0x40000000. A lock of the whole file covers every record lock.
// Shared and exclusive use are flock() locks on the .dbf and the .cdx; the
// .cdx itself is locked at 0x7FFFFFFE, shared to read, exclusive to write.
inline constexpr uint64_t cdx_lock_top = 0x7FFFFFFE;
inline constexpr uint64_t cdx_file_lock_length = 0x07FFFFFF;
inline constexpr uint64_t plain_lock_base = 0x40000000;
inline constexpr uint64_t plain_file_lock_length = 0x3FFFFFFD;
inline constexpr uint64_t index_lock = 0x7FFFFFFE;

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
  bool file_locked = false;
  write_journal* journal = nullptr;
  uint64_t generation = 0;
  int64_t known_mtime = 0;

  // The structural .cdx and what each order has in it.
  bool cdx_locks = false;  // the lock scheme of a table with a structural .cdx
  std::unique_ptr<cdx_file> cdx;
  // Damaged and not yet rebuilt: neither read nor written until then.
  bool cdx_broken = false;
  std::vector<int> held_tag;  // per order: its tag in the .cdx, -1 in memory only
  std::vector<bool> offered;  // per order: reached by name (false for a tag of
                              // another program whose name one of ours has)
  std::vector<std::string> notices;
  std::function<void()> on_notice;
  // Leaves a notice for take_notices and says so to the listener.
  void tell(std::string text) {
    notices.push_back(std::move(text));
    if (on_notice) on_notice();
  }

  // Read cache: pages of whole records, read when records are read one
  // after another, and records read alone, when they come from all over the
  // table (an order walked): a page for each of those would read and throw
  // away sixty records for every one used.
  uint32_t page_records = 1;
  struct page {
    std::unique_ptr<char[]> bytes;
    uint32_t records = 0;
  };
  std::unordered_map<uint32_t, page> pages;
  std::unordered_map<uint32_t, std::string> singles;
  // How far apart the last records asked for lay.
  uint32_t last_read = 0;
  std::array<uint32_t, 4> gaps{UINT32_MAX / 8, UINT32_MAX / 8, UINT32_MAX / 8, UINT32_MAX / 8};
  uint32_t gap_at = 0;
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

  uint64_t header_lock() const { return cdx_locks ? cdx_lock_top : plain_lock_base; }
  uint64_t record_lock(uint32_t recno) const {
    return cdx_locks ? cdx_lock_top - recno : plain_lock_base + record_offset(recno);
  }
  // 0x77FFFFFF or 0x40000001, up to 0x7FFFFFFD either way.
  uint64_t file_lock_start() const {
    return cdx_locks ? cdx_lock_top - cdx_file_lock_length : plain_lock_base + 1;
  }
  uint64_t file_lock_length() const {
    return cdx_locks ? cdx_file_lock_length : plain_file_lock_length;
  }

  status wait_lock(file& on, uint64_t offset, uint64_t length, lock_kind kind, const char* what) {
    int64_t start = e->ticks();
    for (;;) {
      status st = on.try_lock(offset, length, kind);
      if (st.ok() || st.kind() != error_kind::locked) return st;
      if ((e->ticks() - start) / 1000000 >= opt.lock_timeout_ms)
        return status(error_kind::locked,
                      std::string(what) + " tablice " + name +
                          " koristi drugi korisnik. Pokušajte ponovo malo kasnije.",
                      on.path() + ": lock " + std::to_string(offset));
      e->pause(2);
    }
  }
  // The whole-file lock of an open. A shared open waits while another open
  // holds the file to itself for a moment (an index file written anew); an
  // exclusive open asks once.
  status wait_file_lock(file& on, lock_kind kind) {
    int64_t start = e->ticks();
    for (;;) {
      status st = on.try_lock_file(kind);
      if (st.ok() || st.kind() != error_kind::locked || kind == lock_kind::exclusive) return st;
      if ((e->ticks() - start) / 1000000 >= opt.lock_timeout_ms) return st;
      e->pause(2);
    }
  }
  status wait_lock(uint64_t offset, const char* what) {
    return wait_lock(*f, offset, 1, lock_kind::exclusive, what);
  }
  // Whether another open holds the lock of a record (a record another
  // program is writing, whose keys may not have reached the .cdx yet).
  bool locked_by_other(uint32_t recno) {
    if (locks.count(recno) || opt.mode == share_mode::exclusive || file_locked) return false;
    uint64_t at = record_lock(recno);
    if (!f->try_lock(at, 1, lock_kind::exclusive).ok()) return true;
    (void)f->unlock(at, 1);
    return false;
  }

  // How many of the records first..last other opens hold locked, counted
  // as far as `enough`: a run of records whose locks can all be taken at
  // once holds none, else it is halved, the later half first. An open that
  // holds record locks of its own looks at each record alone (a run locked
  // to look is let go whole, and would take its own locks with it).
  uint32_t locked_by_others(uint32_t first, uint32_t last, uint32_t enough) {
    if (first > last || enough == 0 || opt.mode == share_mode::exclusive || file_locked) return 0;
    if (!locks.empty() || !batch.empty()) {
      uint32_t n = 0;
      for (uint32_t r = last; r >= first && n < enough; --r) {
        const bool mine = std::any_of(batch.begin(), batch.end(),
                                      [&](const auto& step) { return step.recno == r; });
        if (!mine && locked_by_other(r)) ++n;
      }
      return n;
    }
    if (first == last) return locked_by_other(first) ? 1 : 0;
    const uint64_t a = record_lock(first), b = record_lock(last);
    const uint64_t at = std::min(a, b), length = std::max(a, b) - at + 1;
    if (f->try_lock(at, length, lock_kind::exclusive).ok()) {
      (void)f->unlock(at, length);
      return 0;
    }
    const uint32_t mid = first + (last - first) / 2;
    uint32_t n = locked_by_others(mid + 1, last, enough);
    if (n < enough) n += locked_by_others(first, mid, enough - n);
    return n;
  }

  void drop_cache() {
    pages.clear();
    singles.clear();
  }
  // A record this open has just appended or changed in the file.
  void forget_record(uint32_t recno) {
    pages.erase((recno - 1) / page_records);
    singles.erase(recno);
  }

  void forget_orders() {
    for (auto& o : orders) o->invalidate();
  }
  bool cdx_usable() const { return cdx && !cdx_broken; }

  // Reads the fixed header afresh and takes in what other opens changed;
  // with `index_too`, also what they changed in the .cdx alone (a write
  // looks at the .cdx under its own lock instead).
  status sync_header(bool index_too = true) {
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
    // Another program may change only the index (a tag built anew).
    if (index_too && cdx_usable()) {
      auto moved = cdx->refresh();
      if (!moved) {
        note_broken_cdx(moved.error());
      } else if (*moved) {
        link_tags();
        foreign = true;
      }
    }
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
    if (auto st = wait_lock(header_lock(), "Zaglavlje"); !st.ok()) return st;
    if (auto st = sync_header(false); !st.ok()) {
      (void)f->unlock(header_lock(), 1);
      return st;
    }
    return {};
  }

  void end_write() {
    if (opt.mode != share_mode::exclusive) (void)f->unlock(header_lock(), 1);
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

  // One record as the file holds it now, read alone (not through the cache
  // of pages).
  result<std::string> read_fresh(uint32_t recno) {
    std::string b(h.record_length, '\0');
    auto n = f->read_at(record_offset(recno), b.data(), b.size());
    if (!n) return n.error();
    if (*n != b.size()) return damaged("zapis " + std::to_string(recno) + " je odrezan");
    return b;
  }

  void patch_cache(uint32_t recno, const std::string& bytes) {
    if (auto one = singles.find(recno); one != singles.end()) one->second = bytes;
    uint32_t pg = (recno - 1) / page_records;
    auto it = pages.find(pg);
    if (it == pages.end()) return;
    uint32_t idx = (recno - 1) % page_records;
    if (idx < it->second.records)
      std::memcpy(it->second.bytes.get() + static_cast<size_t>(idx) * h.record_length, bytes.data(),
                  h.record_length);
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
    // The same record asked for again (read, then read whole) says nothing.
    const uint32_t gap = recno > last_read ? recno - last_read : last_read - recno;
    if (gap != 0) {
      gaps[gap_at++ % gaps.size()] =
          last_read == 0 ? UINT32_MAX / 8 : std::min(gap, UINT32_MAX / 8);
      last_read = recno;
    }
    auto it = pages.find(pg);
    if (it != pages.end() && idx < it->second.records)
      return it->second.bytes.get() + static_cast<size_t>(idx) * h.record_length;
    if (auto one = singles.find(recno); one != singles.end()) return one->second.data();
    // Where the last records asked for lay close together (read one after
    // another, or an order's records a few apart), the page is read: more of
    // it will be. Otherwise the record is read alone, so that an order
    // walked over records a page or so apart, a few side by side now and
    // then (a partner's postings), reads each record once rather than a
    // page for each.
    uint64_t spread = 0;
    for (uint32_t g : gaps) spread += g;
    const bool near = spread <= std::max<uint32_t>(gaps.size(), page_records / 2);
    if (!near && page_records > 1) {
      if (singles.size() >= cache_pages * 16) singles.clear();
      auto b = read_fresh(recno);
      if (!b) return b.error();
      return singles.insert_or_assign(recno, std::move(*b)).first->second.data();
    }
    if (pages.size() >= cache_pages) pages.clear();
    uint32_t first = pg * page_records + 1;
    uint32_t n = std::min<uint32_t>(page_records, h.count - first + 1);
    page p;
    const size_t bytes = static_cast<size_t>(n) * h.record_length;
    p.bytes.reset(new char[bytes]);
    auto got = f->read_at(record_offset(first), p.bytes.get(), bytes);
    if (!got) return got.error();
    if (*got != bytes) return damaged("datoteka je kraća nego što zaglavlje kaže");
    p.records = n;
    it = pages.insert_or_assign(pg, std::move(p)).first;
    return it->second.bytes.get() + static_cast<size_t>(idx) * h.record_length;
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

  // Builds several stale orders in one pass over the table (table_build.cpp):
  // the records shared out among threads by ranges, each taking every
  // order's entries from its own; each order is then sorted on a thread of
  // its own. For an index file written anew.
  status build_orders(const std::vector<size_t>& which);
  // What building an order takes in memory at its peak, and how much the
  // orders built together may take.
  size_t build_footprint(const order& o) const {
    return static_cast<size_t>(h.count) * (2 * o.entry_width() + 20);
  }
  static constexpr size_t build_budget = size_t{384} << 20;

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

  size_t index_of(const order& o) const {
    for (size_t i = 0; i < orders.size(); ++i)
      if (orders[i].get() == &o) return i;
    return orders.size();
  }
  status ensure_built(order& o) {
    if (o.built()) return {};
    size_t i = index_of(o);
    if (i < orders.size() && held_tag[i] >= 0 && cdx_usable() && o.tag().unique) {
      // A unique order is built from the table; its tag is walked, so that
      // a damaged one shows.
      if (auto st = check_unique_tag(i); !st.ok()) return st;
      if (o.built()) return {};
    }
    if (i < orders.size() && held_tag[i] >= 0 && cdx_usable() && !o.tag().unique) {
      status st = load_from_cdx(i);
      if (st.ok() || st.kind() != error_kind::damaged) return st;
      if (auto r = repair_cdx(st); !r.ok()) return r;
      if (o.built()) return {};
      if (held_tag[i] >= 0 && cdx_usable()) return load_from_cdx(i);
    }
    return build(o);
  }

  // A unique order may hold the key of `r` only for deleted records or r itself.
  // `pending`: the bytes of records from `pending_first` on whose keys are
  // in the orders in memory while the records are not yet in the file.
  status check_unique(const record_view& r, uint32_t pending_first = 0,
                      const std::vector<std::string>* pending = nullptr) {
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
        if (pending && other >= pending_first && other - pending_first < pending->size()) {
          if ((*pending)[other - pending_first][0] == '*') continue;
        } else {
          auto ob = read_fresh(other);
          if (!ob) return ob.error();
          if ((*ob)[0] == '*') continue;
        }
        // The key as the record has it: a held order's entry turns back into
        // the stored text; one by weights alone names the key expression.
        std::string shown = o->tag().key;
        if (o->kind() == value_kind::text && o->held()) {
          std::string raw;
          o->cdx_key_of_entry(o->at(p), raw);
          shown = r.fields().page().to_utf8(trim_right(raw));
        }
        return status(error_kind::duplicate_key,
                      "Ključ „" + shown + "“ već postoji u tablici " + name + " (redoslijed " +
                          o->tag().name + ").",
                      path + ": duplicate key in order " + o->tag().name + ", record " +
                          std::to_string(other));
      }
    }
    return {};
  }

  // The keys a write changes, for the orders in memory and for the .cdx.
  struct key_change {
    size_t order;
    std::string before, after;  // entries; empty when the record is not in the order
  };
  // The changes come in a list whose keys went into the index file before
  // (spare_changes), their room used again: a run of appends allocates no
  // key once it is under way.
  std::vector<key_change> key_changes(const record_view* before, const record_view* after) {
    std::vector<key_change> out;
    if (!spare_changes.empty()) {
      out = std::move(spare_changes.back());
      spare_changes.pop_back();
    }
    size_t used = 0;
    std::string& a = entry_before;
    std::string& b = entry_after;
    for (size_t i = 0; i < orders.size(); ++i) {
      order& o = *orders[i];
      bool had = before && o.entry_of(*before, a);
      bool has = after && o.entry_of(*after, b);
      bool deletion = before && after && before->deleted() != after->deleted();
      if (had == has && (!had || a == b) && !(deletion && o.tag().unique && held_tag[i] >= 0))
        continue;
      if (used == out.size()) out.emplace_back();
      key_change& c = out[used++];
      c.order = i;
      if (had)
        c.before.assign(a);
      else
        c.before.clear();
      if (has)
        c.after.assign(b);
      else
        c.after.clear();
    }
    out.resize(used);
    return out;
  }
  // Lists of changes kept for key_changes, and its two entries.
  std::vector<std::vector<key_change>> spare_changes;
  std::string entry_before, entry_after;
  void reindex(const std::vector<key_change>& changes) {
    for (const auto& c : changes) {
      order& o = *orders[c.order];
      if (!o.built()) continue;
      if (!c.before.empty()) o.erase(c.before);
      if (!c.after.empty()) o.insert(c.after);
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
  // A record an append wrote and never counted (the process ended in
  // between) is cut away when this open has the table alone: the other
  // programs of the family count records by the file's size, and the
  // record was never reported saved.
  status cut_left_over();

  // The structural .cdx (table_index.cpp).
  // Opens the table's .cdx, matches its tags to the orders, adds orders for
  // tags of other programs, and builds the file or the tags it lacks when
  // no other program has the table open.
  status open_index();
  // A tag with the name of one of this open's own orders whose header does
  // not hold a tag as the family writes one, or holds our key with a key of
  // another length, is damage (not another program's tag): damaged then.
  status own_tags_readable() const;
  // Points each held order at its tag again after the directory changed.
  void link_tags();
  status load_from_cdx(size_t i);
  // Walks a held unique order's tag: the records it names exist, each once.
  status check_unique_tag(size_t i);
  // Every key of a held order's tag, a leaf at a time, under the index's
  // read lock, then `after` (when given) under the same lock, once the walk
  // went well; not_found with no message when the order has no usable tag
  // after all.
  status walk_held(size_t i, const std::function<bool(const char*, const uint32_t*, size_t)>& visit,
                   const std::function<status()>& after = {});
  // A damaged .cdx: rebuilt when this open can have the table alone, else
  // left alone until it can; the user is told either way.
  status repair_cdx(const status& why);
  void note_broken_cdx(const status& why, bool tell = true);
  // Whether this open has the table to itself (converting its shared lock
  // to an exclusive one), and back.
  result<bool> have_alone();
  status back_to_shared();
  // Writes the .cdx anew from the table with every order it can hold.
  status write_index_file();
  // Puts a write's key changes into the .cdx, under its lock: the record
  // `recno`, which is not deleted when `live`.
  status update_index(const std::vector<key_change>& changes, uint32_t recno, bool live,
                      bool appended, bool announced);
  // The keys of one write of a record, put into the .cdx alone or with a
  // batch.
  struct index_step {
    std::vector<key_change> changes;
    uint32_t recno = 0;
    bool live = true;
    bool locked = false;     // the record lock this open took for it, freed after
    bool appended = false;   // a new record: one more with its keys
    bool announced = false;  // a change whose writer the file counts
  };
  status update_index(std::vector<index_step>& steps);
  // Keeps the change lists of steps done for the next key_changes (a few
  // parts' worth) and empties `steps`.
  void recycle(std::vector<index_step>& steps);
  // Frees the record locks the steps hold, the locks of records side by
  // side together where the lock scheme puts them side by side.
  void release_steps(std::vector<index_step>& steps);
  // Appends of a batch whose keys wait (shared opens only).
  int batch_depth = 0;
  std::vector<index_step> batch;
  // One part of table::append_many (table.cpp): the records of `part` that
  // can go in, from the first on, under one hold of the header lock;
  // `stored` tells how many did, the status why the others did not.
  status append_run(std::span<record> part, size_t& stored);
  // The locks of the records first..first + n - 1 (n > 0): with a
  // structural .cdx they lie side by side and are taken as one range, else
  // one by one; `taken` tells how many were, from the first on.
  status lock_run(uint32_t first, uint32_t n, uint32_t& taken) {
    taken = 0;
    if (cdx_locks) {
      if (auto st = wait_lock(*f, record_lock(first + n - 1), n, lock_kind::exclusive, "Zapis");
          !st.ok())
        return st;
      taken = n;
      return {};
    }
    for (; taken < n; ++taken)
      if (auto st = wait_lock(record_lock(first + taken), "Zapis"); !st.ok()) return st;
    return {};
  }
  void unlock_run(uint32_t first, uint32_t n) {
    if (n == 0) return;
    if (cdx_locks) {
      (void)f->unlock(record_lock(first + n - 1), n);
      return;
    }
    for (uint32_t i = 0; i < n; ++i) (void)f->unlock(record_lock(first + i), 1);
  }
  // Puts the waiting keys in and frees their records' locks.
  status flush_batch();
  // Crash safety of the .cdx (docs/formats/dbf.md, "After a crash"). A
  // shared commit writes with its pages how many records have their keys
  // (one more for each append; left unknown when another program wrote the
  // file last), and takes the announced writers back.
  status commit_covered(uint32_t appended, uint32_t announced);
  // Whether writing `r` changes keys of a tag of the file.
  bool keys_would_change(const record& r);
  // A change of keys is announced in the file before its record is written
  // (delta +1) and taken back after (-1, with the commit or on failure).
  status announce_write(int delta);
  // At open: what a crash left (writers of ours that never finished, fewer
  // records with keys than records, or the last records without their
  // keys in a file another program wrote last) is damage. An open that has
  // the table alone and finds the last records' keys in such a file says
  // every record has its keys, so that later opens can count again.
  status check_crash();
  std::string probe_tail();
  status update_unique(const key_change& c, int tag, const std::string& before,
                       const std::string& after, uint32_t recno, bool live);
  // The record stands but its keys could not be written: the file is built
  // anew at once when this open has the table alone, else left to be; the
  // user is told that the record is saved, and the write succeeds.
  status kept_without_index(const status& why);
  std::string cdx_file_path() const;
  // What a rebuilt table's index keeps of the orders before: the other
  // programs' tags, and which of ours give way to theirs.
  struct index_plan {
    std::vector<tag_def> foreign;
    std::vector<bool> offered;
    std::vector<bool> clash;
  };
  index_plan plan_index() const;
  status reopen_index(const index_plan& p, bool renumbered);
  // An exclusive open writes the .cdx's changed pages in batches (no other
  // program can read it meanwhile), the file marked unfinished until then.
  bool deferring = false;
  status flush_index();
  bool repairing = false;     // a rebuild of the .cdx is under way
  bool strict_fit = false;    // check_index(true): records that misfit the index are damage
  bool misfit = false;        // the last load found records that do not fit their keys
  bool just_written = false;  // the .cdx was just built: what it lacks, it cannot hold
  bool converted = false;     // the shared open lock is exclusive for a while
  // Replaces the table's files by a new .dbf built by `fill` (which writes
  // the records after the header and returns their count).
  status rebuild(std::string new_header,
                 const std::function<result<uint32_t>(file& out, uint64_t at)>& fill);
};

}  // namespace platform::dbf
