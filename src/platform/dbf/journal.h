// Writes of many records that are whole or absent after a crash.
//
// A voucher of a hundred postings, a run of invoices or a takeover writes
// its records one part after another; a process that ends in between
// (kill -9, a power cut) would leave the first parts standing. A
// `whole_write` keeps a small journal in the data folder
// (docs/formats/journal.md): before each record of the tables attached to
// it is appended or changed, under the table's header lock, the journal
// gets a line naming the record (and, for a change, the bytes it had), and
// the line is in the file before the record is written. When the write is
// whole the journal is removed; a write that stops halfway (a lock another
// program holds, a full disk) is taken back at once, and one whose process
// ended is taken back when the data folder is next opened
// (take_back_unfinished): its new records are deleted and its changed ones
// get their bytes back, each under its record lock, so that the other
// programs of the family read valid tables at every moment.
//
// A record is taken back only while it still holds what this write put
// there: a record another program changed since, or one that took the
// place of a record never counted, is left and named.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/env.h"

namespace platform::dbf {

class whole_write final : public write_journal {
 public:
  // Starts a write that the user knows as `what` ("temeljnica „klase
  // 3-8“"), its journal in `dir` (the data folder).
  static result<std::unique_ptr<whole_write>> begin(env& e, const std::string& dir,
                                                    std::string what);
  // A write neither finished nor taken back is taken back here.
  ~whole_write() override;
  whole_write(const whole_write&) = delete;
  whole_write& operator=(const whole_write&) = delete;

  // The appends and changes of this open of `t` from now on belong to the
  // write (until finish or take_back). A table that is already part of a
  // write under way stays with that one: its writes are taken back with it.
  void attach(const std::shared_ptr<table>& t);
  // The write is whole: the tables' files are synced to the disk, then the
  // tables are let go and the journal removed. A sync that fails comes back
  // with the write still open (the destructor or take_back takes it back).
  status finish();
  // Takes back what the write wrote. The text for the user says which
  // write was taken back and what of it was left; when it cannot be done
  // now (a lock), the journal stays for the next opening of the folder and
  // the text says so.
  std::string take_back();
  // Whether finish or take_back ran.
  bool over() const { return over_; }
  const std::string& what() const { return what_; }
  const std::string& journal_path() const { return path_; }

  status adding(const std::string& table_path, uint32_t first,
                std::span<const std::string> records) override;
  status changing(const std::string& table_path, uint32_t recno, std::string_view before,
                  std::string_view after) override;

 private:
  whole_write() = default;
  status put(const std::string& lines, bool synced = false);
  void let_go();

  env* e_ = nullptr;
  std::string path_;
  std::string what_;
  std::unique_ptr<file> f_;
  uint64_t end_ = 0;
  bool over_ = false;
  std::vector<std::weak_ptr<table>> tables_;
};

// The journals in `dir` of writes whose process ended before they were
// whole (a journal a running program holds is left alone): each write is
// taken back and its journal removed. One text for the user per write.
std::vector<std::string> take_back_unfinished(env& e, const std::string& dir);

// Whether a file name is that of a journal.
bool is_journal_name(std::string_view name);

}  // namespace platform::dbf
