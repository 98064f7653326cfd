// The one road by which postings and the two invoice books are written.
//
// On a network share the postings `promet` and the invoice books `kur` and
// `kir` are worked on local copies (network mode, the setting
// korbuffering): the program reads and sorts them on the workstation and
// writes every change twice, to the local copy and to the shared table in
// the data folder, finding the shared record by its code (codepro, codekur,
// codekir). Without network mode the table is the data folder's own and a
// write is simply a write.
//
// Every writer of these three tables goes through a mirrored_table, so no
// part of the program can forget the shared copy. A write the shared table
// refuses (its file is gone, it is locked, the record is not there) is not
// dropped: the user is told, the local copy keeps the change, and the change
// is written to the shared table at the next refresh, before the local copy
// is replaced by a fresh one.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/codes.h"
#include "platform/dbf/table.h"
#include "platform/env.h"

namespace data {

// A record code and the code locks it was drawn under (codes.h), to be
// kept until the record with the code is written.
struct held_code {
  std::string code;
  std::unique_ptr<code_guard> guard;
};

// Codes for records to be written together and the code locks they were
// drawn under, to be kept until the records are written.
struct held_codes {
  std::vector<std::string> codes;
  std::unique_ptr<code_guard> guard;
};

// The numbered messages of the mirror ("Greška 4."): what a writer shows
// when the shared file is missing and when the shared record is missing
// (0: say nothing).
struct mirror_texts {
  int file_missing = 8;
  int record_missing = 4;
  // A line the shared table lacks is added instead (a grid line entered).
  bool insert_when_missing = false;
};

// Messages of the kinds of write, as the writers of the ledger use them.
inline constexpr mirror_texts mirror_insert{8, 0, true};
inline constexpr mirror_texts mirror_ensure{8, 0, true};
inline constexpr mirror_texts mirror_typed_cell{5, 4};
inline constexpr mirror_texts mirror_change{8, 4};
inline constexpr mirror_texts mirror_quiet_change{8, 0};
inline constexpr mirror_texts mirror_delete{8, 7};

class mirrored_table {
 public:
  // `name` is the table's file name without extension ("promet"),
  // `code_field` the field that names a record in both copies.
  mirrored_table(platform::env& e, std::string name, std::string code_field);
  ~mirrored_table();

  // Opens the data folder's table shared, with the given orders. When
  // `local_dir` is not empty (network mode), the table is then copied there
  // and the copy opened exclusively; see refresh().
  platform::status open(const std::string& data_dir, const std::string& local_dir,
                        const platform::dbf::open_options& options);
  void close();
  bool is_open() const { return static_cast<bool>(table_); }
  bool network() const { return !local_dir_.empty(); }

  // The table readers use: the local copy in network mode.
  const std::shared_ptr<platform::dbf::table>& table() const { return table_; }
  // The data folder's table while network mode keeps it open, else null.
  const std::shared_ptr<platform::dbf::table>& shared_table() const { return shared_; }
  // Network mode: the data folder's table, opened when it is not yet (the
  // table every workstation adds records to, whose codes a new record's
  // code must differ from); null without network mode or when its file is
  // missing.
  platform::result<platform::dbf::table*> shared_for_writes();
  // Network mode: the number of the record with `code` in the data
  // folder's table (opened when it is not yet), 0 when it holds none or
  // without network mode.
  platform::result<uint32_t> shared_record(const std::string& code);

  // A new code of `length` characters for a record of this table, free in
  // it and, in network mode, in the shared table too: the local copy is
  // this workstation's alone, every workstation adds to the shared table,
  // two drawing at the same moment can draw the same code, and the mirror
  // would write the second record over the first. It is drawn under the
  // code lock of both tables, which the answer holds: keep it until the
  // record is written, so that the code stays free meanwhile. `keep`, a
  // code drawn earlier (when a window for a new record opened), is the
  // answer when it is still free in both.
  platform::result<held_code> held_new_code(size_t length = 10, const std::string& keep = {});
  // `n` codes as held_new_code draws them, each different from the others,
  // under one hold of the locks.
  platform::result<held_codes> held_new_codes(size_t n, size_t length = 10);
  // A table of other records whose codes the records of this one must not
  // take either (the offers, whose key an invoice made from one carries as
  // its code): held_new_code draws codes free there too. Its drawers draw
  // through held_new_code of this table, under the same locks.
  void codes_free_in(std::weak_ptr<platform::dbf::table> t) { free_in_ = std::move(t); }
  const std::string& name() const { return name_; }

  // Writes. Each writes the table and, in network mode, the shared table.
  // The status is the local write's; what the mirror could not do goes to
  // messages() and is kept for the next refresh.
  platform::result<uint32_t> insert(platform::dbf::record& r,
                                    const mirror_texts& texts = mirror_insert);
  // The records `rs` in their order as insert writes each, the table
  // taking them in parts (dbf::table::append_many); in network mode each
  // is then written to the shared table as insert writes it. `inserted`
  // tells how many went into the table, from the first on.
  platform::status insert_many(std::span<platform::dbf::record> rs, size_t& inserted,
                               const mirror_texts& texts = mirror_insert);
  platform::status write(platform::dbf::record& r, const mirror_texts& texts = mirror_change);
  // Changes every record that `where` picks (register code changes and the
  // like); each changed record is mirrored by its code.
  platform::status update_where(
      const std::function<bool(const platform::dbf::record_view&)>& where,
      const std::function<platform::status(platform::dbf::record&)>& change,
      const mirror_texts& texts = mirror_change);
  platform::status remove(uint32_t recno, const mirror_texts& texts = mirror_delete);

  // Runs `f` holding the lock of the whole table every workstation adds
  // to (dbf/table.h, lock_file: no other open appends or locks a record
  // meanwhile): the shared table in network mode, else the table itself,
  // refreshed first so that `f` sees what the others stored. `f`
  // gets the shared table in network mode (nullptr when its file is
  // missing: the insert then tells "Greška" as any write does), else
  // nullptr. `locked` when another writer holds the lock too long.
  platform::status with_append_lock(
      const std::function<platform::status(platform::dbf::table* shared)>& f);
  platform::status recall(uint32_t recno, const mirror_texts& texts = mirror_delete);

  // Network mode: writes what the shared table refused so far, then
  // replaces the local copy by a fresh copy of the shared table and applies
  // to it what still could not be written. Without network mode it only
  // refreshes the table. not_found ("Baza PROMET ne postoji") when the
  // shared table is missing: the caller ends the program.
  platform::status refresh();

  // Messages for the user since the last call ("Greška 8." and the
  // explanation of what is kept, and what the tables told on their own),
  // to be shown until the user closes them.
  std::vector<std::string> take_messages();
  // Changes the shared table has not taken yet.
  size_t pending() const { return pending_.size(); }

 private:
  // One change as it must reach the other copy: the record's bytes before
  // and after (before empty for a new record) and the text of its memos.
  struct change {
    std::string code;
    // The record's code before, when the change gave it another (a record
    // stored without a code gets one): the other copy holds it under that.
    std::optional<std::string> was;
    uint32_t recno = 0;  // in the copy it was made on
    std::string before, after;
    std::map<int, std::string> memos;
    mirror_texts texts;
  };
  enum class outcome { written, record_missing, unavailable };

  // write() for a record read from the table just before, without reading
  // it again.
  platform::status write_fresh(platform::dbf::record& r, const mirror_texts& texts);
  // Writes `r` and mirrors what changed from `before`, the record's bytes as
  // the table held them.
  platform::status write_over(const std::string& before, platform::dbf::record& r,
                              const mirror_texts& texts);
  change capture(const platform::dbf::record_view* before, const platform::dbf::record_view& after,
                 const mirror_texts& texts);
  platform::status mirror(change c);
  outcome apply(const std::shared_ptr<platform::dbf::table>& target, const change& c, uint32_t hint,
                platform::status& why);
  // The record with the code; a deleted one only when `deleted_too` (to
  // restore it). 0 when there is none.
  platform::result<uint32_t> find(const std::shared_ptr<platform::dbf::table>& target,
                                  const std::string& code, uint32_t hint, bool deleted_too);
  // The record a change that gave a new code is to be written on.
  platform::result<uint32_t> find_coded(const std::shared_ptr<platform::dbf::table>& target,
                                        const change& c, uint32_t hint);
  // The code locks of this table and of `shared` when given.
  platform::result<std::unique_ptr<code_guard>> code_guards(platform::dbf::table* shared);
  // Whether the table of codes_free_in holds no record with `code`.
  platform::result<bool> free_in_other(const std::string& code);
  platform::status open_shared();
  platform::status copy_to_local();
  void tell(int number, const std::string& text);
  std::string code_of(const platform::dbf::record_view& r) const;
  std::string shared_path() const;

  platform::env& env_;
  std::string name_;
  std::string code_field_;
  std::string data_dir_;
  std::string local_dir_;
  platform::dbf::open_options options_;
  std::shared_ptr<platform::dbf::table> table_;   // what readers see
  std::shared_ptr<platform::dbf::table> shared_;  // network mode: the data folder's table
  std::weak_ptr<platform::dbf::table> free_in_;   // see codes_free_in
  std::map<std::string, uint32_t> shared_recno_;  // codes of records we appended there
  std::vector<change> pending_;
  std::vector<std::string> messages_;
};

// The appends of one voucher through a mirrored table, as one batch of the
// table and, in network mode, of the shared table (platform::dbf::table::
// begin_batch): their keys go into the index files together when it ends.
class mirrored_batch {
 public:
  explicit mirrored_batch(mirrored_table& m)
      : local_(m.table().get()), shared_(m.shared_table().get()) {}
  // Puts the keys in; the first failure.
  platform::status finish() {
    platform::status a = local_.finish(), b = shared_.finish();
    return a.ok() ? b : a;
  }

 private:
  platform::dbf::append_batch local_, shared_;
};

}  // namespace data
