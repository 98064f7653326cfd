// The memo file beside a table: .fpt (FoxPro) or .dbt (dBase III and IV).
//
// A memo field of a record holds the number of the first block of its text
// in the memo file. We never overwrite a memo in place: a changed memo is
// appended as new blocks and the record then points to them, so a crash in
// between leaves the record with its old memo. Pack drops what no record
// points to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/dbf/structure.h"
#include "platform/env.h"
#include "platform/status.h"

namespace platform::dbf {

enum class memo_kind { fpt, dbt3, dbt4 };

// The memo file a table of dialect `d` has.
memo_kind memo_kind_of(dialect d);

class memo_file {
 public:
  // Opens an existing memo file; damaged when its header makes no sense.
  static result<std::unique_ptr<memo_file>> open(env& e, const std::string& path, memo_kind kind,
                                                 bool writable);
  // Creates an empty memo file (replacing any file of that name).
  static result<std::unique_ptr<memo_file>> create(env& e, const std::string& path, memo_kind kind);

  // The memo that starts at `block`; damaged when the block lies outside
  // the file or its length runs past the end.
  result<std::string> read(uint32_t block);
  // Appends a memo and returns its first block. The caller holds the
  // table's write lock, so no other writer moves the free pointer meanwhile.
  result<uint32_t> append(std::string_view bytes, bool text);

  uint32_t block_size() const { return block_size_; }
  const std::string& path() const;
  file& handle() { return *f_; }

 private:
  memo_file() = default;
  status damaged(std::string why) const;

  std::unique_ptr<file> f_;
  memo_kind kind_ = memo_kind::fpt;
  uint32_t block_size_ = 64;
};

// Path of the memo file of a table file ("promet.dbf" -> "promet.fpt"),
// choosing the existing spelling of the extension when one exists.
std::string memo_path(env& e, const std::string& table_path, bool fpt);

}  // namespace platform::dbf
