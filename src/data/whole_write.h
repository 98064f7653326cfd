// A write of many records of the data set that is whole or absent after a
// crash (platform/dbf/journal.h), for every job that writes many records
// at once: a year-end or opening voucher, the vouchers generated from the
// books and the cash box, takeovers, imports, bulk invoicing.
//
//   auto w = data::whole_write::begin(ws.tables, "temeljnica „klase 3-8“");
//   w->attach("tem");  w->attach(ws.tables.promet());
//   ... appends and changes ...
//   if (failed) return w->failed(why);   // taken back, the user told which
//   w->finish();
//
// The journal lies in the data folder (the folder of the postings) and is
// taken back at the next opening of the data set when the process ended
// before finish.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/open_set.h"
#include "platform/dbf/journal.h"

namespace data {

class whole_write {
 public:
  static platform::result<std::unique_ptr<whole_write>> begin(open_set& set, std::string what);

  // The tables whose writes belong to the write from now on: a table of the
  // set by alias (not_open when it is not), a mirrored table in both its
  // copies, or any open table.
  platform::status attach(std::string_view alias);
  platform::status attach(mirrored_table& m);
  void attach(const std::shared_ptr<platform::dbf::table>& t) { w_->attach(t); }
  // A table the caller holds open for longer than the write (another
  // program's tables a takeover marks).
  void attach(platform::dbf::table& t) {
    borrowed_.emplace_back(&t, [](platform::dbf::table*) {});
    w_->attach(borrowed_.back());
  }

  // The write is whole.
  platform::status finish() { return w_->finish(); }
  // A failure halfway: what was written is taken back, and the failure
  // comes back with the text that says so after its own message.
  platform::status failed(const platform::status& why);
  std::string take_back() { return w_->take_back(); }

 private:
  explicit whole_write(open_set& set, std::unique_ptr<platform::dbf::whole_write> w)
      : set_(set), w_(std::move(w)) {}
  open_set& set_;
  // Ends after w_, which takes back through them.
  std::vector<std::shared_ptr<platform::dbf::table>> borrowed_;
  std::unique_ptr<platform::dbf::whole_write> w_;
};

// The folder the journals of the data set lie in: that of the postings.
std::string journal_dir(const open_set& set);

}  // namespace data
