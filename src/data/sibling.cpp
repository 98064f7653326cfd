/*
 * Opens tables from another program's folder and keeps them by name. A folder setting is tidied by
 * sibling_folder(), turned into a path by sibling_table_path(), and that path is opened through
 * sibling_set::open(). An empty path stands for both an unset folder and an absent file, and
 * opening it gives not_found.
 */
#include "data/sibling.h"

#include "data/dataset.h"
#include "data/open_set.h"
#include "platform/text.h"

namespace data {

namespace dbf = platform::dbf;
using platform::result;
using platform::status;

std::string sibling_folder(std::string& setting) {
  std::string dir = platform::trimmed(setting, platform::spaces_and_tabs);
  // A folder typed with a separator at its end ("c:\suc\"): the file names
  // are joined with one of their own.
  while (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  setting = dir;
  return dir;
}

std::string sibling_table_path(platform::env& e, const std::string& dir, std::string_view name) {
  if (dir.empty()) return {};
  std::string path = table_path(e, dir, name);
  return e.exists(path) ? path : std::string();
}

result<std::shared_ptr<sibling_table>> sibling_table::open(platform::env& e,
                                                           const std::string& path,
                                                           bool read_only) {
  if (path.empty() || !e.exists(path))
    return status(platform::error_kind::not_found,
                  "Datoteka " + (path.empty() ? std::string("tablice") : path) + " ne postoji.",
                  path);
  auto t = dbf::table::open(e, path, {.read_only = read_only});
  if (!t) return t.error();
  return std::shared_ptr<sibling_table>(new sibling_table(std::move(*t)));
}

status sibling_table::mark(uint32_t recno, const std::function<status(dbf::record&)>& change) {
  return t_->update(recno, change);
}

status sibling_set::open(std::string name, platform::env& e, const std::string& path) {
  // emplace() leaves an existing entry untouched, so the old table has to go first.
  close(name);
  auto t = sibling_table::open(e, path);
  if (!t) return t.error();
  tables_.emplace(std::move(name), std::move(*t));
  return {};
}

void sibling_set::close(std::string_view name) {
  if (auto it = tables_.find(name); it != tables_.end()) tables_.erase(it);
}

// The set keeps ownership: the pointer must not be used after its name is closed or opened again.
sibling_table* sibling_set::get(std::string_view name) const {
  auto it = tables_.find(name);
  return it == tables_.end() ? nullptr : it->second.get();
}

result<sibling_table*> sibling_set::require(std::string_view name) const {
  if (sibling_table* t = get(name)) return t;
  return not_open(name);
}

}  // namespace data
