#include "platform/dbf/journal.h"

#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>

#include "platform/dbf/header.h"
#include "platform/dbf/memo.h"

namespace platform::dbf {

namespace {

constexpr std::string_view prefix = "pisanje-";
constexpr std::string_view suffix = ".jnl";
constexpr std::string_view first_word = "whole-write 1";

uint64_t fingerprint(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h ^ bytes.size();
}

std::string hex64(uint64_t v) {
  char b[17];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
  return b;
}

std::string hex_of(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

int nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool from_hex(std::string_view hex, std::string& out) {
  if (hex.size() % 2) return false;
  out.clear();
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    int a = nibble(hex[i]), b = nibble(hex[i + 1]);
    if (a < 0 || b < 0) return false;
    out += static_cast<char>(a * 16 + b);
  }
  return true;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t a = 0;
  for (;;) {
    size_t b = s.find(sep, a);
    if (b == std::string_view::npos) {
      out.push_back(s.substr(a));
      return out;
    }
    out.push_back(s.substr(a, b - a));
    a = b + 1;
  }
}

// One line of a journal: a record added, or changed from `before`.
struct step {
  bool added = true;
  std::string table;
  uint32_t recno = 0;
  uint64_t after = 0;
  std::string before;
};

struct parsed {
  std::string what;
  std::vector<step> steps;
};

// Lines cut short by a crash (no newline yet) are not there: their records
// were never written.
bool parse(std::string_view text, parsed& out) {
  size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    if (nl == std::string_view::npos) break;
    std::string_view line = text.substr(at, nl - at);
    at = nl + 1;
    auto parts = split(line, '\t');
    if (first) {
      if (parts.size() < 2 || parts[0] != first_word) return false;
      out.what = std::string(parts[1]);
      first = false;
      continue;
    }
    step s;
    if ((parts[0] == "add" && parts.size() == 4) || (parts[0] == "chg" && parts.size() == 5)) {
      s.added = parts[0] == "add";
      s.table = std::string(parts[1]);
      try {
        s.recno = static_cast<uint32_t>(std::stoul(std::string(parts[2])));
        s.after = std::stoull(std::string(parts[3]), nullptr, 16);
      } catch (...) {
        return false;
      }
      if (!s.added && !from_hex(parts[4], s.before)) return false;
      out.steps.push_back(std::move(s));
    } else {
      return false;
    }
  }
  return !first;
}

std::string table_name(const std::string& path) {
  std::string n = file_name(path);
  size_t dot = n.rfind('.');
  if (dot != std::string::npos) n.resize(dot);
  for (char& c : n)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return n;
}

// "promet 96, tem 1"
std::string per_table(const std::map<std::string, size_t>& counts) {
  std::string out;
  for (const auto& [t, n] : counts) {
    if (!out.empty()) out += ", ";
    out += t + " " + std::to_string(n);
  }
  return out;
}

struct undo_result {
  std::map<std::string, size_t> removed, restored;
  std::map<std::string, std::set<uint32_t>> left;
  status failed;
};

// Takes the steps back, last first. `table_of` gives the open of a table
// by its path (null when it cannot be opened: `why` says why).
undo_result undo(const std::vector<step>& steps,
                 const std::function<std::shared_ptr<table>(const std::string&, status&)>& table_of) {
  undo_result out;
  for (size_t i = steps.size(); i-- > 0;) {
    const step& s = steps[i];
    status why;
    std::shared_ptr<table> t = table_of(s.table, why);
    if (!t) {
      out.failed = why;
      return out;
    }
    if (auto st = t->refresh(); !st.ok()) {
      out.failed = st;
      return out;
    }
    const std::string name = table_name(s.table);
    // Past the count: never counted, so not there.
    if (s.recno < 1 || s.recno > t->count()) continue;
    bool taken = false, other = false;
    status st = t->update(s.recno, [&](record& r) {
      const uint64_t now = fingerprint(r.bytes());
      if (now != s.after) {
        // A change that never reached the file leaves its record as it was.
        other = s.added || now != fingerprint(s.before);
        return status();
      }
      if (s.added) {
        if (r.deleted()) return status();
        r.set_deleted(true);
      } else {
        r.mutable_bytes() = s.before;
      }
      taken = true;
      return status();
    });
    if (!st.ok()) {
      out.failed = st;
      return out;
    }
    if (taken) ++(s.added ? out.removed : out.restored)[name];
    if (other) out.left[name].insert(s.recno);
  }
  return out;
}

std::string told(const std::string& what, const undo_result& u, bool at_open) {
  std::string text = "Pisanje „" + what + "“ nije dovršeno";
  text += at_open ? " (program je prekinut usred pisanja)" : "";
  if (!u.failed.ok()) {
    text += " i sada se ne može poništiti (" + u.failed.message() +
            "); poništit će se kod sljedećeg otvaranja podataka.";
    return text;
  }
  text += ", pa je poništeno: ništa od njega nije ostalo upisano.";
  if (!u.removed.empty()) text += " Uklonjeni zapisi: " + per_table(u.removed) + ".";
  if (!u.restored.empty()) text += " Vraćeni izmijenjeni zapisi: " + per_table(u.restored) + ".";
  if (!u.left.empty()) {
    text += " Ostavljeni su zapisi koje je u međuvremenu promijenio drugi korisnik ili program:";
    bool first = true;
    for (const auto& [t, recnos] : u.left) {
      text += first ? " " : "; ";
      first = false;
      text += t;
      bool one = true;
      for (uint32_t n : recnos) {
        text += (one ? " " : ", ") + std::to_string(n);
        one = false;
      }
    }
    text += ".";
  }
  if (!at_open) return text;
  return text + " Pokrenite ga ponovo.";
}

// What was written to a table and its memo file is on the disk. The files
// are opened anew for it: a sync reaches every write to the file, whichever
// open made it, and the locks of the table's own open stay as they are.
status sync_table_files(env& e, const table& t) {
  std::vector<std::string> paths{t.path()};
  if (t.fields().has_memo())
    paths.push_back(memo_path(e, t.path(), fpt_memo(t.fields().format())));
  for (const std::string& p : paths) {
    auto f = e.open(p, open_mode::read);
    // A file removed while the table was open (the shared copy of network
    // mode gone missing) holds nothing anyone will read again.
    if (!f && f.error().kind() == error_kind::not_found) continue;
    if (!f) return f.error();
    if (auto st = (*f)->sync(); !st.ok()) return st;
  }
  return {};
}

}  // namespace

bool is_journal_name(std::string_view name) {
  return name.size() > prefix.size() + suffix.size() && name.substr(0, prefix.size()) == prefix &&
         name.substr(name.size() - suffix.size()) == suffix;
}

result<std::unique_ptr<whole_write>> whole_write::begin(env& e, const std::string& dir,
                                                        std::string what) {
  std::unique_ptr<whole_write> w(new whole_write());
  w->e_ = &e;
  w->what_ = std::move(what);
  for (char& c : w->what_)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  std::random_device rd;
  for (int attempt = 0;; ++attempt) {
    const uint64_t n = (static_cast<uint64_t>(rd()) << 32) ^ rd() ^ static_cast<uint64_t>(::getpid());
    std::string path = join_path(dir, std::string(prefix) + hex64(n) + std::string(suffix));
    auto f = e.open(path, open_mode::create);
    if (!f) {
      if (attempt < 3 && e.exists(path)) continue;
      return status(error_kind::io,
                    "Dnevnik pisanja ne može se napisati u mapi " + dir + ": " + f.error().message(),
                    path);
    }
    w->f_ = std::move(*f);
    w->path_ = path;
    break;
  }
  // Held while the write is under way: an opening of the folder meanwhile
  // sees that it is not left over.
  if (auto st = w->f_->try_lock_file(lock_kind::exclusive); !st.ok()) {
    (void)e.remove(w->path_);
    return st;
  }
  if (auto st = w->put(std::string(first_word) + "\t" + w->what_ + "\n", true); !st.ok()) {
    w->f_.reset();
    (void)e.remove(w->path_);
    w->over_ = true;
    return st;
  }
  return w;
}

whole_write::~whole_write() {
  if (!over_) (void)take_back();
}

void whole_write::attach(const std::shared_ptr<table>& t) {
  if (!t || over_) return;
  for (const auto& w : tables_)
    if (w.lock() == t) return;
  // A write inside a larger one belongs to the larger one, which takes it
  // back with its own.
  if (t->journal()) return;
  t->set_journal(this);
  tables_.push_back(t);
}

void whole_write::let_go() {
  for (const auto& w : tables_)
    if (auto t = w.lock(); t && t->journal() == this) t->set_journal(nullptr);
}

status whole_write::put(const std::string& lines, bool synced) {
  if (!f_) return status(error_kind::io, "Dnevnik pisanja nije otvoren.", path_);
  if (auto st = f_->write_at(end_, lines.data(), lines.size()); !st.ok()) return st;
  // A line is in the file before its record is: whatever reads the files
  // after the writer was killed finds it. The tables are not synced at each
  // write, nor are these lines (a sync under the table's header lock at
  // every record would hold every other writer back); the journal itself
  // is, once it exists.
  if (synced)
    if (auto st = f_->sync(); !st.ok()) return st;
  end_ += lines.size();
  return {};
}

status whole_write::adding(const std::string& table_path, uint32_t first,
                           std::span<const std::string> records) {
  std::string lines;
  for (size_t i = 0; i < records.size(); ++i)
    lines += "add\t" + table_path + "\t" + std::to_string(first + i) + "\t" +
             hex64(fingerprint(records[i])) + "\n";
  return put(lines);
}

status whole_write::changing(const std::string& table_path, uint32_t recno,
                             std::string_view before, std::string_view after) {
  return put("chg\t" + table_path + "\t" + std::to_string(recno) + "\t" +
             hex64(fingerprint(after)) + "\t" + hex_of(before) + "\n");
}

status whole_write::finish() {
  if (over_) return {};
  // The records are on the disk before the journal that could take them
  // back is gone: after a power cut, a removed journal with records still
  // only in memory would leave part of the write. A table that cannot be
  // synced keeps the write open, to be taken back.
  for (const auto& w : tables_)
    if (auto t = w.lock())
      if (auto st = sync_table_files(*e_, *t); !st.ok()) return st;
  let_go();
  over_ = true;
  f_.reset();
  return e_->remove(path_);
}

std::string whole_write::take_back() {
  if (over_) return {};
  let_go();
  over_ = true;
  std::string text;
  auto read = e_->read_file(path_);
  parsed p;
  if (read && parse(*read, p)) {
    std::map<std::string, std::shared_ptr<table>> opened;
    undo_result u = undo(p.steps, [&](const std::string& path, status& why) {
      for (const auto& w : tables_)
        if (auto t = w.lock(); t && t->path() == path) return t;
      auto& t = opened[path];
      if (!t) {
        auto o = table::open(*e_, path);
        if (!o) {
          why = o.error();
          return std::shared_ptr<table>();
        }
        t = *o;
      }
      return t;
    });
    text = told(what_, u, false);
    if (u.failed.ok()) (void)e_->remove(path_);
  } else {
    text = told(what_, undo_result{.failed = read ? status(error_kind::damaged,
                                                           "dnevnik pisanja nije čitljiv", path_)
                                                   : read.error()},
                false);
  }
  f_.reset();
  return text;
}

std::vector<std::string> take_back_unfinished(env& e, const std::string& dir) {
  std::vector<std::string> out;
  auto entries = e.list(dir);
  if (!entries) return out;
  for (const auto& d : *entries) {
    if (d.is_dir || !is_journal_name(d.name)) continue;
    const std::string path = join_path(dir, d.name);
    auto f = e.open(path, open_mode::read_write);
    if (!f) continue;
    // A running write holds its journal.
    if (!(*f)->try_lock_file(lock_kind::exclusive).ok()) continue;
    // Another opening may have taken it back and removed it meanwhile.
    if (!e.exists(path)) continue;
    auto text = e.read_file(path);
    if (!text) continue;
    // A journal cut before its first line was whole: nothing of its write
    // was written yet.
    if (text->find('\n') == std::string::npos) {
      (void)e.remove(path);
      continue;
    }
    parsed p;
    if (!parse(*text, p)) {
      out.push_back("Dnevnik pisanja " + d.name +
                    " nije čitljiv; pisanje koje opisuje nije poništeno. Provjerite podatke.");
      continue;
    }
    std::map<std::string, std::shared_ptr<table>> opened;
    undo_result u = undo(p.steps, [&](const std::string& tp, status& why) {
      auto& t = opened[tp];
      if (!t) {
        // A table moved with its folder is found beside the journal.
        std::string at = tp;
        if (!e.exists(at)) at = join_path(dir, file_name(tp));
        auto o = table::open(e, at);
        if (!o) {
          why = o.error();
          return std::shared_ptr<table>();
        }
        t = *o;
      }
      return t;
    });
    out.push_back(told(p.what, u, true));
    if (u.failed.ok()) (void)e.remove(path);
  }
  return out;
}

}  // namespace platform::dbf
