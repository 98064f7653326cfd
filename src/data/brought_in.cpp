#include "data/brought_in.h"

#include "data/catalogue.h"
#include "data/dataset.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace data {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::status;

namespace {

// The kinds of value a field holds, for telling a table of another layout
// from an older one with other widths.
const char* kind_of(dbf::field_type t) {
  switch (t) {
    case dbf::field_type::character:
    case dbf::field_type::varchar:
      return "tekst";
    case dbf::field_type::memo:
    case dbf::field_type::general:
    case dbf::field_type::blob:
    case dbf::field_type::varbinary:
      return "memo";
    case dbf::field_type::numeric:
    case dbf::field_type::floating:
    case dbf::field_type::integer:
    case dbf::field_type::double_:
    case dbf::field_type::currency:
      return "broj";
    case dbf::field_type::date:
    case dbf::field_type::datetime:
      return "datum";
    case dbf::field_type::logical:
      return "logičko polje";
    case dbf::field_type::nullflags:
      break;
  }
  return "";
}

status other_layout(const std::string& file, const std::string& why) {
  return status(error_kind::damaged,
                "Tablica " + file + " nema strukturu koju program očekuje (" + why + ").",
                file + ": " + why);
}

// The table's fields against its catalogue entry.
status fits_catalogue(platform::env& e, const std::string& path, const table_entry& entry) {
  auto t = dbf::table::open(e, path, {.read_only = true, .index_file = false});
  if (!t) return t.error();
  const dbf::layout& l = (*t)->fields();
  const std::string file = platform::file_name(path);
  size_t present = 0;
  for (const auto& f : entry.def.fields) {
    int i = l.find(f.name);
    if (i < 0) continue;
    ++present;
    const std::string have = kind_of(l[i].type), want = kind_of(f.type);
    if (have != want)
      return other_layout(file, "polje „" + f.name + "“ je " + have + ", a treba biti " + want);
  }
  if (present * 2 < entry.def.fields.size())
    return other_layout(file, "od " + std::to_string(entry.def.fields.size()) +
                                  " polja tablice ima ih samo " + std::to_string(present));
  return {};
}

bool is_table(const std::string& name) {
  const std::string n = platform::ascii_lower(name);
  return n.size() > 4 && n.compare(n.size() - 4, 4, ".dbf") == 0;
}

}  // namespace

platform::result<std::vector<std::string>> check_brought_in(platform::env& e,
                                                            const std::string& dir,
                                                            const std::vector<std::string>& names) {
  std::vector<std::string> notices;
  for (const auto& name : names) {
    if (!is_table(name)) continue;
    const std::string path = platform::join_path(dir, name);
    const table_entry* entry = find_table(name.substr(0, name.size() - 4));
    platform::result<std::shared_ptr<dbf::table>> t = status(error_kind::not_found, "", "");
    if (entry && entry->where != location::named && !entry->def.fields.empty()) {
      if (auto st = fits_catalogue(e, path, *entry); !st.ok()) return st;
      t = open_table(e, dir, *entry, {.mode = dbf::share_mode::exclusive});
    } else {
      // A plan's line file or a file of the set that nothing reads: as it
      // is, with the tags its index file has.
      t = dbf::table::open(e, path, {.mode = dbf::share_mode::exclusive});
    }
    if (!t) return t.error();
    if (auto st = (*t)->check_index(); !st.ok()) return st;
    for (auto& n : (*t)->take_notices()) notices.push_back(std::move(n));
  }
  return notices;
}

bool all_open(const open_set& set, const std::vector<std::string>& names) {
  for (const auto& name : names) {
    if (!is_table(name)) continue;
    const table_entry* entry = find_table(name.substr(0, name.size() - 4));
    if (entry && entry->area != 0 && !entry->def.fields.empty() && !set.is_open(entry->alias))
      return false;
  }
  return true;
}

file_swap::~file_swap() {
  // Copies left beside their targets by a swap that never finished.
  for (const auto& s : steps_)
    if (!s.placed) (void)e_.remove(s.copy);
}

status file_swap::put(const std::vector<replacement>& files) {
  steps_.clear();
  for (const auto& f : files) steps_.push_back({f.to + ".ucitano", f.to, {}, false});
  for (size_t i = 0; i < files.size(); ++i)
    if (auto st = e_.copy_file(files[i].from, steps_[i].copy); !st.ok()) {
      undo();
      return st;
    }
  for (auto& s : steps_) {
    if (e_.exists(s.target)) {
      s.old = s.target + ".prije";
      if (auto st = e_.rename(s.target, s.old); !st.ok()) {
        s.old.clear();
        undo();
        return st;
      }
    }
    s.placed = true;
    if (auto st = e_.rename(s.copy, s.target); !st.ok()) {
      undo();
      return st;
    }
  }
  return {};
}

void file_swap::undo() {
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
    if (it->placed) {
      if (!it->old.empty())
        (void)e_.rename(it->old, it->target);
      else
        (void)e_.remove(it->target);
    }
    (void)e_.remove(it->copy);
  }
  steps_.clear();
}

void file_swap::keep() {
  for (const auto& s : steps_)
    if (!s.old.empty()) (void)e_.remove(s.old);
  steps_.clear();
}

}  // namespace data
