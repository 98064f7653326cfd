// One index order of an open table, kept in memory.
//
// An entry is the record's key, encoded so that comparing bytes sorts as
// the order should, followed by its record number (big-endian), so every
// entry is distinct and entries of equal keys stand in record order. The
// entries live in sorted chunks of a few hundred, which keeps inserts and
// deletes cheap on tables of millions of records.
//
// Keys are encoded as the compound index files of the dBase family hold
// them (docs/formats/dbf.md), so that an order loads from a tag of the
// table's .cdx without a pass over the table, and writes into it:
// - text: the bytes padded with blanks to the expression's width, each
//   through the order's weights (the family's windows-1250 order, or our
//   case-blind Croatian order for orders kept in memory only);
// - number: the value as an IEEE double, big-endian, with the sign bit set
//   for zero and positive values and every bit inverted for negative ones
//   (8 bytes); so is a date, as its Julian day number (0 when empty);
// - logical: 'F' or 'T'.
// A descending order inverts the key bytes and the record number, which
// makes it the ascending order read backwards, as the family reads it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/cdx.h"
#include "platform/dbf/expr.h"
#include "platform/dbf/structure.h"

namespace platform::dbf {

class order {
 public:
  static result<order> compile(const tag_def& tag, const layout& fields);

  // Whether a .cdx tag can hold this order: its key fits the format and its
  // order is the one other programs keep (orders by our case-blind Croatian
  // collation, of keys not made capital by UPPER, are kept in memory only).
  bool held() const { return held_; }
  // How the order's keys stand in a .cdx tag.
  const cdx_key_form& form() const { return form_; }
  // The record's key as a .cdx tag stores it, or false when the condition
  // leaves the record out.
  bool cdx_key_of(const record_view& r, std::string& out) const;
  // An entry from a .cdx key and its record, and the .cdx key of an entry.
  void entry_from_cdx(const char* key, uint32_t recno, std::string& out) const;
  void cdx_key_of_entry(std::string_view entry, std::string& out) const;

  const tag_def& tag() const { return tag_; }
  const std::string& name() const { return tag_.name; }
  value_kind kind() const { return key_.kind(); }
  size_t key_width() const { return key_width_; }
  size_t entry_width() const { return key_width_ + 4; }
  bool has_condition() const { return has_condition_; }

  // The record's entry, or false when the condition leaves it out.
  bool entry_of(const record_view& r, std::string& out) const;
  // Encoded keys for seeking, from what a caller has in hand. Text comes as
  // UTF-8 and is converted; unless `full`, it is not padded, so it can be a
  // prefix.
  result<std::string> encode_text(std::string_view utf8, bool full = false) const;
  // Text already in the table's code page, encoded as given (a prefix, not
  // padded), for comparing with entries.
  std::string encode_bytes(std::string_view bytes) const;
  std::string encode_number(const decimal& v) const;
  std::string encode_date(platform::date d) const;
  std::string encode_flag(bool v) const;

  // Storage.
  bool built() const { return built_; }
  void invalidate();
  // Sorts `entries` (concatenated, entry_width each) and takes them.
  void build(std::string entries, size_t count);
  // Loading from a .cdx tag in bulk: start_load, then the tag's keys in its
  // ascending order a run at a time (each key form().length bytes, as the
  // tag holds it), then finish_load. The keys go straight into the order's
  // chunks in its own encoding; false from add_from_cdx when a key does not
  // follow the one before (a damaged tag: the order stays unbuilt).
  void start_load();
  bool add_from_cdx(const char* keys, const uint32_t* recnos, size_t n);
  // Entries of records the tag lacked (sorted into place) go in with the
  // rest; the order is built.
  void finish_load(std::string extra = {}, size_t extra_count = 0);
  void insert(std::string_view entry);
  bool erase(std::string_view entry);
  size_t size() const { return size_; }

  // A place in the order: chunk and index in it. end() is one past the last.
  struct pos {
    size_t chunk = 0, index = 0;
    friend bool operator==(const pos&, const pos&) = default;
  };
  pos begin() const { return {0, 0}; }
  pos end() const { return {chunks_.size(), 0}; }
  // First entry not less than `probe` (compared over the probe's length,
  // so a key prefix finds its first record).
  pos lower_bound(std::string_view probe) const;
  // First entry greater than `probe` over the probe's length.
  pos upper_bound(std::string_view probe) const;
  pos next(pos p) const;
  // The entry before p; false at the start.
  bool prev(pos& p) const;
  std::string_view at(pos p) const;
  uint32_t recno_at(pos p) const;

 private:
  order() = default;
  void encode_value(const value& v, std::string& out) const;
  std::string encoded(const value& v) const;
  pos bound(std::string_view probe, bool after_equal) const;
  void split(size_t chunk);

  void take_sorted(const std::string& entries, const uint32_t* index, size_t count);
  // The byte each .cdx key byte becomes in an entry (weights, inverted for
  // a descending order).
  std::array<uint8_t, 256> from_cdx_bytes() const;
  std::array<uint8_t, 256> load_map_{};

  tag_def tag_;
  expression key_;
  expression condition_;
  bool has_condition_ = false;
  const collation* collation_ = nullptr;
  const codepage* page_ = nullptr;
  size_t key_width_ = 0;
  bool held_ = false;
  cdx_key_form form_;

  mutable value scratch_;  // the key of the record being encoded, reused

  bool built_ = false;
  size_t size_ = 0;
  std::vector<std::string> chunks_;  // each a run of sorted entries
};

}  // namespace platform::dbf
