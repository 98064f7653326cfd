// The tables of a sibling program of the family (the cash box, the pupils'
// ledger) in a folder of its own, named by a setting.
//
// Those tables belong to the other program: it may hold them open while we
// read them and write our few marks into them. So they are always opened
// shared, apart from our own tables (a sibling's "kir.dbf" or "ugo.dbf"
// lives beside our `kir` and `ugo`, never in their place), records the
// other program deleted are passed over, a field an older version of it
// lacks reads blank, and every mark is written into one record at a time
// under that record's lock, so the other program's own writes to the same
// table go on.
//
// A folder setting is a path typed by the user: blanks around it and
// separators at its end are dropped (the setting keeps the tidy form), and
// an empty setting means the folder is not set, never the root of the file
// system.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/env.h"
#include "platform/status.h"

namespace data {

// The folder of `setting`, tidied as above and stored back into it; empty
// when the setting is empty.
std::string sibling_folder(std::string& setting);

// The path of table `name` ("racun") in `dir`, found whatever the case of
// the name on disk; empty when the folder is not set or holds no such file.
std::string sibling_table_path(platform::env& e, const std::string& dir, std::string_view name);

// One open table of a sibling program.
class sibling_table {
 public:
  // Opens the table at `path` shared (for reading only with `read_only`).
  // not_found naming the file when it is not there; what the engine says
  // when it cannot be read.
  static platform::result<std::shared_ptr<sibling_table>> open(platform::env& e,
                                                               const std::string& path,
                                                               bool read_only = false);

  platform::dbf::table& table() { return *t_; }
  const std::string& path() const { return t_->path(); }
  // Whether this version of the other program's table has the field.
  bool has(std::string_view field) const { return t_->fields().find(field) >= 0; }

  // Calls `visit(const record_view&)` for every record the other program
  // has not deleted, in stored order, after taking in what it wrote since.
  template <class Visit>
  platform::status each(Visit&& visit) {
    if (auto st = t_->refresh(); !st.ok()) return st;
    return platform::dbf::for_each_live(*t_, std::forward<Visit>(visit));
  }

  // Changes record `recno` under its record lock (read afresh, `change`
  // sets fields, what changed is written). A field `change` sets must
  // exist: callers test has() for the optional ones. locked when the other
  // program holds the record past the engine's time-out.
  platform::status mark(uint32_t recno,
                        const std::function<platform::status(platform::dbf::record&)>& change);

 private:
  explicit sibling_table(std::shared_ptr<platform::dbf::table> t) : t_(std::move(t)) {}
  std::shared_ptr<platform::dbf::table> t_;
};

// The sibling tables a window works with, each under a name of its own
// ("RACUN", "OBRACUN"): opening a name again closes what it held.
class sibling_set {
 public:
  // Opens `path` under `name`. The name holds nothing after a failure.
  platform::status open(std::string name, platform::env& e, const std::string& path);
  void close(std::string_view name);
  void close_all() { tables_.clear(); }
  // The table of a name, nullptr when none is open under it.
  sibling_table* get(std::string_view name) const;
  // The table of a name, or not_found "Tablica <name> nije otvorena.".
  platform::result<sibling_table*> require(std::string_view name) const;

 private:
  std::map<std::string, std::shared_ptr<sibling_table>, std::less<>> tables_;
};

}  // namespace data
