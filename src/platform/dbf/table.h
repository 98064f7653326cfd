// An open dBase table with its memo file and its index orders.
//
// The table engine reads and writes the tables of dBase III, FoxPro 2 and
// Visual FoxPro programs (docs/formats/dbf.md), ours and theirs, so that
// several copies of the program, and other programs of the same family, can
// work on one data folder at once.
//
// Sharing. A table is opened shared or exclusive. Every write takes the
// table's header lock for the few system calls it lasts, reads the header
// afresh, writes, and tells the other opens through a change counter in the
// header that something changed. An open sees the appends and changes of
// others after `refresh` (views call it when they go to the top or seek).
// Record locks are for a program that holds a record while the user edits
// it: a write of a record another open has locked waits for it, and fails
// with `locked` after the time-out.
//
// Crash safety. An append writes the record (and its memos) before the
// header's record count; a change writes one record. Nothing makes a table
// shorter but pack and zap, and those, like adding fields, build a new file
// that replaces the old one by a rename; and an open that has the table
// alone, which cuts away a record written without its count. Keys follow
// their records into the .cdx; what a crash in between leaves there is
// found when the table next opens and the file is built anew then
// (docs/formats/dbf.md, "After a crash"). A write whose keys cannot be
// written keeps its record and succeeds; take_notices tells the user.
//
// Orders. The engine keeps the index orders in memory, loaded at their first
// use from the table's structural compound index file (.cdx) or, for an
// order the file cannot hold, built from the key expression; every write of
// this open keeps them and the file's tags in step, tags of other programs
// included. Another open's writes make them load again at their next use.
// Locks are those of the Visual FoxPro scheme, so that the other programs of
// the family and this one see each other's locks (docs/formats/dbf.md).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/record.h"
#include "platform/dbf/structure.h"
#include "platform/env.h"

namespace platform::dbf {

class order;
class memo_file;
struct table_state;

// What a write of many records that must be whole (journal.h) is told
// before each record of an open is written, under the table's header lock:
// when it refuses, nothing is written.
class write_journal {
 public:
  virtual ~write_journal() = default;
  // Records `first`, `first` + 1 ... are about to be appended with these
  // bytes.
  virtual status adding(const std::string& table_path, uint32_t first,
                        std::span<const std::string> records) = 0;
  // Record `recno` is about to change from `before` to `after`.
  virtual status changing(const std::string& table_path, uint32_t recno, std::string_view before,
                          std::string_view after) = 0;
};

enum class share_mode { shared, exclusive };

struct open_options {
  share_mode mode = share_mode::shared;
  bool read_only = false;
  // Index orders kept over the table (from the table catalogue).
  std::vector<tag_def> tags;
  // How long a write waits for a lock another open holds.
  int lock_timeout_ms = 10000;
  // Orders live in the table's structural .cdx: read from it, kept in step
  // with every write, and the file built when it is missing. Off for
  // private copies that are thrown away: orders in memory only, and a .cdx
  // beside the table is left alone.
  bool index_file = true;
};

class table {
 public:
  ~table();
  table(const table&) = delete;
  table& operator=(const table&) = delete;

  // Opens an existing table ("promet.dbf"; the memo file is found beside it).
  // damaged when the header or the file size do not agree; locked when it
  // is to be exclusive and another open has it, or shared and another has it
  // exclusively.
  static result<std::shared_ptr<table>> open(env& e, const std::string& path,
                                             open_options options = {});
  // Creates a new empty table (and its memo file when it has memo fields)
  // and opens it. Fails when the file exists.
  static result<std::shared_ptr<table>> create(env& e, const std::string& path,
                                               const table_def& def, open_options options = {});

  const std::string& path() const;
  const layout& fields() const;
  const std::shared_ptr<const layout>& layout_ptr() const;
  bool exclusive() const;
  bool read_only() const;
  env& environment() const;

  // Records in the table, deleted ones included, as of the last refresh or
  // write of this open.
  uint32_t count() const;
  // Takes in what other opens wrote since. Cheap when nothing changed.
  status refresh();

  // A record to fill and append: all fields blank.
  record blank() const;
  // Record by number (1..count).
  result<record> read(uint32_t recno);
  // The bytes of a record, valid until the next call on this table.
  result<record_view> peek(uint32_t recno);
  // Memo of a record's memo field (stored bytes; see text_memo for text).
  result<std::string> memo(const record_view& r, int field);
  result<std::string> text_memo(const record_view& r, std::string_view field);

  // Appends a record with its memos; `r` becomes the stored record (its
  // recno set). duplicate_key when a unique order would get a second key.
  // Once the record is counted the append succeeds: keys that cannot reach
  // the index file leave a notice (the record is saved, the file built anew).
  result<uint32_t> append(record& r);
  // Appends the records `rs` in their order, each as append would, a part
  // of at most append_part records at a time: a part under one hold of the
  // header lock, its records (after their memos) in one write and then the
  // header with their count once, the records locked until their keys are
  // in, and the keys of the part put into the index file together (with a
  // batch's, inside begin_batch and end_batch, those it held before going
  // in first when there would be more than a part's). A crash leaves, as with
  // append, whole records counted or records never counted. Stops at the
  // first record that cannot go in (a unique key taken, a write refused):
  // the records before it that were stored stay stored, and `appended`,
  // when given, tells how many they are, from the first on.
  status append_many(std::span<record> rs, size_t* appended = nullptr);
  // The most records that go in under one hold of the header lock, and
  // whose keys wait at once: well within what the other opens take for
  // appends in progress.
  static constexpr size_t append_part = 32;
  // Writes back the fields of `r` that differ from what it was read with,
  // over what the table holds now, and its pending memos; `r` becomes the
  // stored record. A record whose deletion mark was changed with
  // set_deleted is deleted or recalled as well.
  status write(record& r);
  // Changes a record under its lock: reads it afresh, lets `change` set
  // fields, writes what changed.
  status update(uint32_t recno, const std::function<status(record&)>& change);
  // Deletion mark: the record stays until pack. recall refuses with
  // duplicate_key when a unique order already holds its key.
  status remove(uint32_t recno);
  status recall(uint32_t recno);

  // Needs the table opened exclusively. zap empties the table; pack drops
  // deleted records (and memo blocks no record uses). Both rebuild the files.
  status zap();
  status pack();
  // Adds fields at the end of the record, keeping every record and memo.
  // Needs exclusive use.
  status add_fields(const std::vector<field_def>& fields);

  // Reads every record in stored order, in large blocks, and calls `visit`
  // until it returns false. Deleted records are passed too (r.deleted()).
  status scan(const std::function<bool(const record_view&)>& visit);
  // The same pass a block of records at a time: `visit` gets the bytes of
  // `n` consecutive records from record `first` on (record_length() each),
  // for loops that must not pay a call per record.
  status scan_blocks(
      const std::function<bool(const char* records, uint32_t first, uint32_t n)>& visit);
  int record_length() const;
  // The bytes of `n` records from record `first` on (within count() as it
  // stands) read straight from the file into `out`, n * record_length()
  // bytes, for a pass that shares the records out among threads: calls from
  // several threads at once are safe while nothing writes or refreshes this
  // open meanwhile. damaged when the file is shorter than its header says.
  status read_records(uint32_t first, uint32_t n, char* out) const;
  // Starts reading records `first` to `first` + n - 1 (those of them within
  // count()) into memory without waiting, for a read_records of them, or of
  // some of them, that follows: a hint, nothing fails.
  void read_ahead(uint32_t first, uint32_t n) const;
  // The same bytes as read_records when the system holds all of them in
  // memory, read without waiting for the disk: true then; false when some
  // are not in memory (or cannot be read so, or the records are not
  // there), and `out` holds nothing certain: the caller reads them with
  // read_records. Safe from several threads as read_records is.
  bool read_records_in_memory(uint32_t first, uint32_t n, char* out) const;

  // Record locks held by this open until unlocked or the table is closed.
  status lock_record(uint32_t recno);
  status unlock_record(uint32_t recno);
  bool holds_lock(uint32_t recno) const;
  // The lock of the whole file (FLOCK in xBase terms): no other open can
  // lock a record or append while it is held, and it waits for the record
  // locks others hold. Writes of this open go on as usual.
  status lock_file();
  status unlock_file();

  // Appends that belong together (the postings of one voucher): between
  // begin_batch and end_batch each append writes its record and header as
  // always, while the keys of a shared open wait and go into the index file
  // together at end_batch, under one lock of it, each changed page written
  // once. The records stay locked until their keys are in, as the family's
  // programs expect of appends in progress; a long batch goes in in parts,
  // and any other write or loading of an order puts the waiting keys in
  // first. Batches nest; the outermost end puts the keys in.
  void begin_batch();
  status end_batch();

  // Writes what this open holds back: an exclusive open writes the changed
  // pages of its index file in batches, and here at the latest (when the
  // table closes without it, a failure there leaves the file to be rebuilt
  // at the next open).
  status flush();

  // Reads every tag of the index file whole, as the first use of each
  // order does: a damaged file is built anew (and the
  // user told, see take_notices) when this open can have the table alone.
  // For tables brought in from outside, before they take the place of the
  // data set's own. With `records_must_fit`, a sound file whose keys do not
  // fit the records (a key that is not the record's, a record without one)
  // is damage of the table: damaged, naming it, and nothing is rebuilt.
  status check_index(bool records_must_fit = false);

  // What the engine did on its own that the user should hear of: an index
  // file rebuilt because it did not match the table, or one that could not
  // be kept. Each text once.
  std::vector<std::string> take_notices();
  // Called each time a notice is left, so that the user can hear of it at
  // once. It may run in the middle of a write, with locks held: it must not
  // use the table, only arrange for the notices to be taken afterwards.
  void set_notice_listener(std::function<void()> f);

  // Index orders. `order_of` builds the order when it is stale.
  status add_tag(const tag_def& tag);
  const std::vector<tag_def>& tags() const;
  result<order*> order_of(std::string_view tag);

  // The records whose field `field` may hold `bytes` (stored bytes in the
  // table's code page), found from an order over that field alone instead
  // of a pass over the table: every record, deleted ones too, whose field
  // holds `bytes` followed by nothing but blanks and NULs is in `out`, in
  // ascending record order, perhaps with a few others (the caller looks at
  // each record). false when no order can say so for certain (none over
  // the field alone, no usable index file, records whose keys may not be
  // in it yet): the caller passes over the table instead. The table is
  // refreshed first.
  result<bool> records_keyed(std::string_view field, std::string_view bytes,
                             std::vector<uint32_t>& out);

  // Every append and change of this open is told to `j` before it is
  // written, until set_journal(nullptr).
  void set_journal(write_journal* j);
  write_journal* journal() const;

  // Counts the writes this open made; views use it to notice changes.
  uint64_t generation() const;

 private:
  table();
  friend class view;
  std::unique_ptr<table_state> s_;
};

// A batch of appends on a table for the life of a scope (none for null):
// the keys go in when it ends, or at finish(), which tells how that went.
class append_batch {
 public:
  explicit append_batch(table* t) : t_(t) {
    if (t_) t_->begin_batch();
  }
  ~append_batch() { (void)finish(); }
  append_batch(const append_batch&) = delete;
  append_batch& operator=(const append_batch&) = delete;
  status finish() {
    table* t = t_;
    t_ = nullptr;
    return t ? t->end_batch() : status();
  }

 private:
  table* t_;
};

}  // namespace platform::dbf
