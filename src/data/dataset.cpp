#include "data/dataset.h"

#include <optional>

#include "platform/dbf/header.h"
#include "platform/text.h"

namespace data {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

std::string table_path(platform::env& e, const std::string& dir, std::string_view name) {
  return file_path(e, dir, platform::ascii_lower(name) + ".dbf");
}

std::string file_path(platform::env& e, const std::string& dir, std::string_view name) {
  std::string direct = platform::join_path(dir, name);
  if (e.exists(direct)) return direct;
  const std::string want = platform::ascii_lower(name);
  if (auto entries = e.list(dir)) {
    for (const auto& d : *entries)
      if (!d.is_dir && platform::ascii_lower(d.name) == want)
        return platform::join_path(dir, d.name);
  }
  return direct;
}

namespace {

// The fields of the table at `path` from its header alone, as an open of
// the table reads them; nothing when the header cannot be read so (the
// open then tells why).
std::optional<dbf::layout> fields_of(platform::env& e, const std::string& path) {
  auto f = e.open(path, platform::open_mode::read);
  if (!f) return std::nullopt;
  auto parsed = dbf::read_header(**f, platform::file_name(path));
  if (!parsed) return std::nullopt;
  return dbf::make_layout(*parsed);
}

}  // namespace

result<std::vector<dbf::field_def>> missing_fields(platform::env& e, const std::string& path,
                                                   const table_entry& entry) {
  // Only the fields are read, from the header: neither the memo file nor
  // the index file is looked at. A header that does not read so is opened
  // as a table, which tells what is wrong with it.
  std::optional<dbf::layout> fields = fields_of(e, path);
  std::shared_ptr<dbf::table> t;
  if (!fields) {
    auto opened = dbf::table::open(e, path, {.read_only = true, .index_file = false});
    if (!opened) return opened.error();
    t = std::move(*opened);
  }
  const dbf::layout& l = fields ? *fields : t->fields();
  std::vector<dbf::field_def> out;
  for (const auto& f : entry.def.fields)
    if (l.find(f.name) < 0) out.push_back(f);
  return out;
}

result<std::shared_ptr<dbf::table>> open_table(platform::env& e, const std::string& dir,
                                               const table_entry& entry,
                                               dbf::open_options options) {
  const std::string path = table_path(e, dir, entry.def.name);
  if (options.tags.empty()) options.tags = entry.def.tags;
  auto missing = missing_fields(e, path, entry);
  if (!missing) return missing.error();
  if (!missing->empty()) {
    auto ex = dbf::table::open(e, path, {dbf::share_mode::exclusive});
    if (!ex) {
      std::string names;
      for (const auto& f : *missing) names += (names.empty() ? "" : ", ") + f.name;
      return status(ex.error().kind(),
                    "Tablici " + platform::file_name(path) + " nedostaju polja (" + names +
                        "), a ne mogu ih dodati dok je drugi korisnik drži otvorenu. "
                        "Zatvorite program na ostalim računalima i pokušajte ponovo.",
                    path + ": " + ex.error().context());
    }
    if (auto st = (*ex)->add_fields(*missing); !st.ok()) return st;
  }
  return dbf::table::open(e, path, options);
}

status create_dataset(platform::env& e, const std::string& data_dir,
                      const std::string& program_dir) {
  for (const auto& entry : catalogue()) {
    if (entry.where == location::named) continue;
    // Working tables of the program folder are made by the steps that
    // build them (selections, the execution report rows).
    if (entry.where == location::program_folder && entry.area == 0) continue;
    const std::string& dir = entry.where == location::data_folder ? data_dir : program_dir;
    if (auto st = e.make_dirs(dir); !st.ok()) return st;
    const std::string path = table_path(e, dir, entry.def.name);
    if (e.exists(path)) continue;
    // A file of the set whose fields nothing names is made with one text
    // field, so that a new set is complete and opens without a failure.
    dbf::table_def def = entry.def;
    if (def.fields.empty()) def.fields = {dbf::character("opis", 80)};
    auto t = dbf::table::create(e, path, def);
    if (!t) return t.error();
  }
  return {};
}

}  // namespace data
