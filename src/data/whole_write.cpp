/*
 * Puts the tables a job writes to under one platform journal, so that their writes can be taken
 * back together. begin picks the folder and opens the journal, and attach then has to name a table
 * before the job writes to it. A mirrored table in network mode is attached twice, once as the
 * local copy and once as the shared table.
 */
#include "data/whole_write.h"

namespace data {

namespace dbf = platform::dbf;
using platform::result;
using platform::status;

std::string journal_dir(const open_set& set) {
  if (auto p = set.get("promet")) return platform::parent_dir(p->path());
  if (auto t = set.get("tem")) return platform::parent_dir(t->path());
  return {};
}

result<std::unique_ptr<whole_write>> whole_write::begin(open_set& set, std::string what) {
  std::string dir = journal_dir(set);
  // In network mode the readers' postings are the local copy: the journal
  // belongs beside the shared tables.
  if (auto& s = set.promet().shared_table()) dir = platform::parent_dir(s->path());
  if (dir.empty()) return not_open("promet");
  auto w = dbf::whole_write::begin(set.environment(), dir, std::move(what));
  if (!w) return w.error();
  return std::unique_ptr<whole_write>(new whole_write(set, std::move(*w)));
}

status whole_write::attach(std::string_view alias) {
  if (mirrored_table* m = set_.mirrored(alias)) return attach(*m);
  auto t = set_.require(alias);
  if (!t) return t.error();
  w_->attach(*t);
  return {};
}

status whole_write::attach(mirrored_table& m) {
  if (!m.is_open()) return not_open(m.name());
  w_->attach(m.table());
  if (m.network()) {
    // An error from here on comes back with the local copy already attached.
    auto shared = m.shared_for_writes();
    if (!shared) return shared.error();
    if (m.shared_table()) w_->attach(m.shared_table());
  }
  return {};
}

status whole_write::failed(const status& why) {
  // An empty text leaves the failure unchanged; otherwise its kind and context are kept.
  const std::string told = w_->take_back();
  if (told.empty()) return why;
  return status(why.kind(), why.message() + "\n\n" + told, why.context());
}

}  // namespace data
