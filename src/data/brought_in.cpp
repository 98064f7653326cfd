#include "data/brought_in.h"

#include <algorithm>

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

// The first field of a record whose bytes do not read as the field's type
// (a number that is no number, a date that is no date ...), or -1; -2 for
// a deletion byte that is neither blank nor '*'.
int unreadable_field(const dbf::record_view& r) {
  const char del = r.bytes()[0];
  if (del != ' ' && del != '*') return -2;
  const dbf::layout& l = r.fields();
  auto all = [](std::string_view b, char c) {
    return std::all_of(b.begin(), b.end(), [c](char x) { return x == c; });
  };
  for (int i = 0; i < l.size(); ++i) {
    const std::string_view b = r.raw(i);
    switch (l[i].type) {
      case dbf::field_type::numeric:
      case dbf::field_type::floating: {
        if (all(b, '\0') || all(b, '*')) break;
        bool ok = true;
        (void)r.number(i, &ok);
        if (!ok) return i;
        break;
      }
      case dbf::field_type::date: {
        if (all(b, ' ') || all(b, '\0') || all(b, '0')) break;
        if (b.size() != 8 || !std::all_of(b.begin(), b.end(), [](char c) {
              return c >= '0' && c <= '9';
            }))
          return i;
        const int y = std::stoi(std::string(b.substr(0, 4)));
        const int m = std::stoi(std::string(b.substr(4, 2)));
        const int d = std::stoi(std::string(b.substr(6, 2)));
        if (!platform::date::from_ymd(y, m, d)) return i;
        break;
      }
      case dbf::field_type::logical:
        if (b.size() != 1 || std::string_view("TtFfYyNn ?\0").find(b[0]) == std::string_view::npos)
          return i;
        break;
      case dbf::field_type::memo:
      case dbf::field_type::general:
        if (!l.binary_memo_pointers() &&
            !std::all_of(b.begin(), b.end(),
                         [](char c) { return c == ' ' || c == '\0' || (c >= '0' && c <= '9'); }))
          return i;
        break;
      default:
        break;
    }
  }
  return -1;
}

// A table whose records do not read as their fields' types is damaged, as
// a damaged header is: the first such record is named.
status records_readable(dbf::table& t, const std::string& file) {
  status bad;
  auto st = t.scan([&](const dbf::record_view& r) {
    const int f = unreadable_field(r);
    if (f == -1) return true;
    const std::string what =
        f == -2 ? "oznaka brisanja" : "polje „" + r.fields()[f].name + "“";
    bad = status(error_kind::damaged,
                 "Tablica " + file + " je oštećena: zapis " + std::to_string(r.recno()) +
                     " ne čita se kako treba (" + what + ").",
                 file + ": record " + std::to_string(r.recno()));
    return false;
  });
  if (!st.ok()) return st;
  return bad;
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
    if (auto st = records_readable(**t, name); !st.ok()) return st;
    // Records that do not agree with their own index are damage too: the
    // index is not built anew over them.
    if (auto st = (*t)->check_index(true); !st.ok()) return st;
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

namespace {

// The name of the table a file of the set belongs to: "kom" of "kom.cdx".
std::string table_of(const std::string& path) {
  std::string n = platform::file_name(path);
  if (size_t dot = n.find('.'); dot != std::string::npos) n.resize(dot);
  return n;
}

bool table_file(const std::string& path) {
  const std::string n = platform::ascii_lower(platform::file_name(path));
  for (const char* ext : {".dbf", ".cdx", ".fpt", ".dbt"})
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ext) == 0) return true;
  return false;
}

}  // namespace

status file_swap::hold_alone(const std::string& target) {
  if (!table_file(target) || !e_.exists(target)) return {};
  auto f = e_.open(target, platform::open_mode::read_write);
  if (!f) return f.error();
  const std::string name = table_of(target);
  // Another program of the family has the table open while it holds this
  // lock shared (or exclusive).
  if (!(*f)->try_lock_file(platform::lock_kind::exclusive).ok())
    return status(error_kind::locked,
                  "Tablicu " + name + " (" + platform::file_name(target) +
                      ") drži otvorenu drugi korisnik ili program. Ništa nije učitano: zatvorite "
                      "je ondje pa učitajte ponovo.",
                  target);
  // A program that locks records or the whole file without that lock:
  // every lock of either scheme lies between 0x40000000 and 0x7FFFFFFE.
  constexpr uint64_t locks_from = 0x40000000, locks_length = 0x3FFFFFFF;
  if (!(*f)->try_lock(locks_from, locks_length, platform::lock_kind::exclusive).ok())
    return status(error_kind::locked,
                  "Tablicu " + name + " (" + platform::file_name(target) +
                      ") drži zaključanu drugi korisnik ili program. Ništa nije učitano: pustite "
                      "je ondje pa učitajte ponovo.",
                  target);
  held_.push_back(std::move(*f));
  return {};
}

status file_swap::put(const std::vector<replacement>& files) {
  steps_.clear();
  held_.clear();
  for (const auto& f : files) steps_.push_back({f.to + ".ucitano", f.to, {}, false});
  // No table another program has open or locked is replaced: each stays
  // held alone until the files are in place, so none can open it meanwhile.
  struct let_go {
    std::vector<std::unique_ptr<platform::file>>& held;
    ~let_go() { held.clear(); }
  } release{held_};
  for (const auto& s : steps_)
    if (auto st = hold_alone(s.target); !st.ok()) {
      steps_.clear();
      return st;
    }
  for (size_t i = 0; i < files.size(); ++i) {
    status st = e_.copy_file(files[i].from, steps_[i].copy);
    // The new file is read and written by those who could the old one.
    if (st.ok() && e_.exists(steps_[i].target)) st = e_.keep_access(steps_[i].target, steps_[i].copy);
    if (!st.ok()) {
      undo();
      return st;
    }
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
