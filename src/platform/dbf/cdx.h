// Compound index files (.cdx): the B-trees of 512-byte pages in which
// FoxPro and the other dBase programs of the family keep a table's index
// tags (docs/formats/dbf.md, "Compound index files").
//
// A file begins with its directory, itself a compact index: its keys are
// the tag names and its record numbers the offsets of the tags' headers.
// Each tag has a header (root page, key length, options, key and condition
// expressions) and its pages: interior pages with whole keys, leaves with
// keys compressed against the key before. Keys stand in ascending order of
// key, then record number; a descending tag is the same tree read from the
// end.
//
// `cdx_file` reads the tags of a file and changes their keys in place, page
// by page, as the other programs do, so that they and we keep one file in
// step. Every change moves the file's change counter; pages read before are
// trusted only while the counter stands where this open last saw it. The
// locks that keep two writers apart are the caller's (table_state).
// `write_cdx` writes a whole new file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/codepage.h"
#include "platform/env.h"
#include "platform/status.h"

namespace platform::dbf {

inline constexpr uint32_t cdx_page = 512;

// How the keys of one tag compare and what pads them.
struct cdx_key_form {
  char type = 'C';  // C text, N number, D date, L logical
  uint16_t length = 0;
  // The order of text keys; nullptr compares bytes.
  const collation* order = nullptr;
  char pad() const { return type == 'C' ? ' ' : '\0'; }
};

enum : uint8_t {
  cdx_unique = 0x01,
  cdx_for = 0x08,
  cdx_compact = 0x20,
  cdx_compound = 0x40,
  cdx_structural = 0x80,
};

struct cdx_tag {
  std::string name;  // as stored: upper case
  // Expressions as stored, in the table's code page.
  std::string key;
  std::string condition;
  uint32_t header = 0;  // offset of the tag's header
  uint32_t root = 0;
  uint16_t key_length = 0;
  uint8_t options = 0;
  bool descending = false;
  // What is wrong with the header when it does not hold a tag as the
  // family writes one (offsets or lengths of the expressions out of
  // range, an expression that is not an expression's text, options of the
  // directory); empty when it does. Another program's tag may still use
  // functions this engine cannot evaluate: that is not wrong here.
  std::string malformed;
  bool unique() const { return (options & cdx_unique) != 0; }
};

class cdx_file {
 public:
  // Takes an open .cdx file; `name` is the file name for messages.
  cdx_file(std::unique_ptr<file> f, std::string name);
  ~cdx_file();

  file& handle() { return *f_; }
  const std::string& name() const { return name_; }

  // Reads the header, the directory and every tag's header afresh.
  // damaged when they do not hold together.
  status load();
  const std::vector<cdx_tag>& tags() const { return tags_; }
  // Index of a tag by name (any case), -1 when there is none.
  int find(std::string_view tag) const;

  // The change counter as this open last read or wrote it.
  uint32_t change() const { return change_; }
  // Reads the counter. When it moved, another program changed the file:
  // cached pages are dropped and the directory read again; returns true.
  result<bool> refresh();

  // Every key of a tag in ascending order: `visit(key, recno)`, the key
  // `length` bytes, valid during the call. damaged for pages that do not
  // hold a valid tree or keys out of order.
  status walk(int tag, const cdx_key_form& form,
              const std::function<void(const char* key, uint32_t recno)>& visit);
  // The same keys a leaf at a time, for loading an order in bulk:
  // `visit(keys, recnos, n)` gets a leaf's n keys one after the other
  // (`length` bytes each) and their records; false stops. The pages are
  // checked as by walk, but the order of the keys is the caller's to check
  // (in the form it keeps them in).
  status walk_leaves(
      int tag, const cdx_key_form& form,
      const std::function<bool(const char* keys, const uint32_t* recnos, size_t n)>& visit);

  // The keys of a tag from the first entry not less than (`key`, 0) on, in
  // ascending order, a leaf's run at a time as walk_leaves hands them out,
  // until `visit` returns false or the tag ends: the keys of one value
  // without a walk of the whole tag. Pages and the order of the keys are
  // checked on the way; damaged when they do not hold a valid tree.
  status walk_from(
      int tag, const cdx_key_form& form, std::string_view key,
      const std::function<bool(const char* keys, const uint32_t* recnos, size_t n)>& visit);

  // Changes of one write, kept until commit. insert leaves an entry that is
  // already there alone; erase returns not_found when the entry is missing.
  // Inserts wait and go into the tree in key order, before anything reads
  // the tree or writes its pages, so that the keys one leaf takes need one
  // descent between them.
  status insert(int tag, const cdx_key_form& form, std::string_view key, uint32_t recno);
  status erase(int tag, const cdx_key_form& form, std::string_view key, uint32_t recno);
  // `recno` when the tag holds the entry (key, recno), else 0.
  result<uint32_t> holds(int tag, const cdx_key_form& form, std::string_view key, uint32_t recno);
  // The record of the first entry with `key`, 0 when none has it.
  result<uint32_t> first_of(int tag, const cdx_key_form& form, std::string_view key);
  // Writes the changed pages and moves the counter. Nothing to write: no-op.
  status commit();
  // Pages changed and not yet written.
  size_t pending() const { return dirty_.size(); }
  // What this program's writers keep in the directory header, in bytes the
  // format leaves unused (the family's programs leave them as they are):
  // how many of the table's records have their keys in the tags, which
  // holds only while `stamp` is the change field (a write by another
  // program moves the field and leaves these alone), and how many writers
  // of ours are between writing a record and writing its keys. As last
  // read (load, refresh) or written.
  struct coverage {
    uint32_t indexed = 0;
    uint32_t stamp = 0;
    uint32_t writers = 0;
  };
  coverage covered() const;
  // Whether `covered().indexed` holds for the file as it is.
  bool coverage_current() const;
  // The writers' count moved by `delta`, written at once (under the
  // caller's exclusive lock, after a refresh).
  status announce(int delta);
  // Writes the changed pages and then, in one write, the change field moved
  // by one and the coverage: `indexed` records with keys (stamped with the
  // new change field; none: the count and its stamp stay as they are) and
  // the writers' count moved by `writers`. No page changed: only the
  // coverage is written, the change field stays.
  status commit_covered(std::optional<uint32_t> indexed, int writers);
  // Says that `indexed` records have their keys, as of the change field as
  // it stands (written at once).
  status cover(uint32_t indexed);
  // Why the file is shorter than its pages (cut by a crash or a copy that
  // stopped): a length that is not whole pages, less than the length
  // stamped with the coverage while the stamp holds, or a tag's root past
  // the end; empty when none.
  std::string cut_short();
  // A mark in the header that changes are held back (by an exclusive open,
  // which writes them in batches): a file found so marked was left with
  // changes missing and is not to be trusted.
  bool unfinished() const { return unfinished_; }
  status set_unfinished(bool on);
  // Forgets changes not written (after a failed step) and every cached page.
  void discard();

 private:
  struct node;
  struct path_step {
    uint32_t at;
    size_t index;
    node* n = nullptr;  // the page at `at`, when the path was found
  };
  // The node of a step: as the descent found it (a page stays where it is
  // in the cache while changes are under way), else looked up.
  result<node*> on_path(const path_step& s, const cdx_key_form& form);

  // Pages are kept decoded while the counter stands; changed ones are
  // encoded and written at commit.
  result<node*> get(uint32_t at, const cdx_key_form& form);
  // The leaf pages of the tree under `root`, in key order, from its
  // interior pages level by level.
  status leaves_of(uint32_t root, const cdx_key_form& form, uint64_t size,
                   std::vector<uint32_t>& level);
  result<node*> fresh_node(uint16_t attr, const cdx_key_form& form);
  // Marks the page to be written at the next commit.
  void touch(node& n);
  static void measure(node& n, const cdx_key_form& f);
  static bool fits(const node& n, const cdx_key_form& f);
  void put_entry(node& n, size_t i, const char* key, uint32_t recno, uint32_t child,
                 const cdx_key_form& f);
  void take_entry(node& n, size_t i, const cdx_key_form& f);
  result<uint32_t> allocate();
  // The path from the tag's root down to the leaf where the entry stands
  // or would stand, into `path` (its room used again), and that leaf.
  status descend(int tag, const cdx_key_form& form, std::string_view key, uint32_t recno,
                 std::vector<path_step>& path, node*& leaf);
  // Where an entry stands or would stand: the path to its leaf, the leaf
  // and the index in it, and whether the entry is there.
  struct spot {
    std::vector<path_step> path;
    node* leaf;
    size_t index;
    bool found;
  };
  result<spot> locate(int tag, const cdx_key_form& form, std::string_view key, uint32_t recno);
  status locate_into(int tag, const cdx_key_form& form, std::string_view key, uint32_t recno,
                     spot& s);
  // The node at the end of `path` changed: it is split while it does not
  // fit, and the keys above it follow its last one.
  status store(std::vector<path_step>& path, const cdx_key_form& form);
  status raise_last(const std::vector<path_step>& path, size_t level, const cdx_key_form& form);
  status unlink_child(std::vector<path_step>& path, size_t level, const cdx_key_form& form);
  status relink(uint32_t at, bool right, uint32_t to, const cdx_key_form& form);
  status damaged(const std::string& why) const;

  std::unique_ptr<file> f_;
  std::string name_;
  std::vector<cdx_tag> tags_;
  uint32_t change_ = 0;
  bool unfinished_ = false;
  // Bytes 8 to 39 of the directory header as last read or written: the
  // change field, what lies between (written back as read) and the coverage.
  std::string head_ = std::string(32, '\0');
  status write_pages();
  void committed();
  // Inserts waiting to go into the tree (insert), and the form of each
  // tag they are for.
  struct waiting_key {
    int tag;
    uint32_t recno;
    size_t at;  // of the key in waiting_bytes_
  };
  std::vector<waiting_key> waiting_;
  std::string waiting_bytes_;
  std::vector<cdx_key_form> waiting_form_;
  // Puts the waiting inserts into the tree.
  status put_waiting();
  // Splits of pages so far: a path found before the last split may lead
  // elsewhere now.
  uint64_t splits_ = 0;
  std::unordered_map<uint32_t, node> nodes_;
  // Pages kept decoded before leaves are let go: the bound, or twice the
  // pages left after the last letting go when the interior pages alone
  // come near the bound, so that a large index is not walked at every
  // commit.
  size_t trim_at_ = 0;
  // The decoded root of each tag, once a descent has found it; emptied
  // whenever pages leave the cache.
  std::vector<node*> roots_;
  // The pages changed since the last commit, each once (node::dirty).
  std::vector<node*> dirty_;
  uint64_t end_ = 0;  // end of the file while changes are pending; 0 unknown
};

// What a new file holds of one tag.
struct cdx_tag_def {
  std::string name;  // upper case
  std::string key;   // expressions in the table's code page
  std::string condition;
  bool descending = false;
  bool unique = false;
  cdx_key_form form;
};

// Writes a complete file to `out` from offset 0 (an empty file): the tags in
// the order given, each with the keys `next(tag, key, recno)` hands out in
// ascending order until it returns false. `change` starts the counter;
// `indexed`, when known, is the count of the table's records whose keys the
// tags hold.
status write_cdx(file& out, const std::vector<cdx_tag_def>& tags,
                 const std::function<bool(size_t tag, std::string& key, uint32_t& recno)>& next,
                 uint32_t change, std::optional<uint32_t> indexed = std::nullopt);

// The keys of one tag in ascending order, for the writer below: each source
// is read by one thread at a time.
class cdx_key_source {
 public:
  virtual ~cdx_key_source() = default;
  // The next key and its record; false after the last, or when the keys
  // cannot be had (failed() says why).
  virtual bool next(std::string& key, uint32_t& recno) = 0;
  // Back to the first key.
  virtual void rewind() = 0;
  virtual status failed() const { return {}; }
};

// The tags' keys in runs whose tags are written side by side, one thread
// each: `ready(first)` makes the keys of the tags from `first` on ready, as
// many as it can hold at once, and returns the end of the run (past
// first); `source(tag)` gives a tag of the run its keys; `done(first, end)`
// lets the run's keys go. The file is the same as the one the writer above
// makes from the same keys.
struct cdx_tag_runs {
  std::function<result<size_t>(size_t first)> ready;
  std::function<std::unique_ptr<cdx_key_source>(size_t tag)> source;
  std::function<void(size_t first, size_t end)> done;
};
status write_cdx(file& out, const std::vector<cdx_tag_def>& tags, const cdx_tag_runs& runs,
                 uint32_t change, std::optional<uint32_t> indexed = std::nullopt);

}  // namespace platform::dbf
