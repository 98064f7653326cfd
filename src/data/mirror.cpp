/*
 * Carries the writes made to a table over to a shared copy of it when network() holds; otherwise
 * table_ is the table itself and the mirroring steps drop out. A write goes to the local table_
 * first, capture turns it into a self-contained change, and mirror has apply bring that change to
 * shared_. What shared_ could not take waits in pending_, and refresh replays it there before it
 * copies the shared files over the local ones. Failures to reach the shared table are told through
 * messages_ rather than returned by the write. open has to come first, as the paths and the order
 * by code are set there.
 */
#include "data/mirror.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "data/catalogue.h"
#include "data/dataset.h"
#include "data/open_set.h"
#include "platform/dbf/view.h"
#include "platform/text.h"

namespace data {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

bool is_memo(const dbf::field_info& f) {
  return f.type == dbf::field_type::memo || f.type == dbf::field_type::general ||
         f.type == dbf::field_type::blob;
}

// The path must end in a dot and three letters, since four characters are cut off: "x.dbf" becomes
// "x" and then "x.fpt" is tried first. Empty when none of the four names exists.
std::string memo_file_of(platform::env& e, const std::string& table_path) {
  std::string base = table_path.substr(0, table_path.size() - 4);
  for (const char* ext : {".fpt", ".FPT", ".dbt", ".DBT"})
    if (e.exists(base + ext)) return base + ext;
  return {};
}

}  // namespace

mirrored_table::mirrored_table(platform::env& e, std::string name, std::string code_field)
    : env_(e), name_(std::move(name)), code_field_(std::move(code_field)) {}

mirrored_table::~mirrored_table() = default;

std::string mirrored_table::shared_path() const { return table_path(env_, data_dir_, name_); }

// Empty when the layout has no code field, so callers treat a table without one like a record
// without a code.
std::string mirrored_table::code_of(const dbf::record_view& r) const {
  int f = r.fields().find(code_field_);
  return f < 0 ? std::string() : std::string(r.raw_text(f));
}

status mirrored_table::open(const std::string& data_dir, const std::string& local_dir,
                            const dbf::open_options& options) {
  close();
  // Set before shared_path() is called, which builds its result from data_dir_.
  data_dir_ = data_dir;
  local_dir_ = local_dir;
  options_ = options;
  // The code order finds a record of one copy in the other.
  if (std::none_of(options_.tags.begin(), options_.tags.end(),
                   [&](const dbf::tag_def& t) { return t.name == code_field_; }))
    options_.tags.push_back({code_field_, code_field_, "", false, false, ""});
  const std::string path = shared_path();
  if (!env_.exists(path))
    return status(error_kind::not_found, "Baza " + platform::ascii_upper(name_) + " ne postoji",
                  path);
  const table_entry* entry = find_table(name_);
  auto t = entry ? open_table(env_, data_dir_, *entry, options_)
                 : dbf::table::open(env_, path, options_);
  if (!t) return t.error();
  // Without a network the table just opened is the working one. With it, that table becomes
  // shared_ and the working table is opened from the local copy of its files.
  if (!network()) {
    table_ = std::move(*t);
    return {};
  }
  shared_ = std::move(*t);
  return copy_to_local();
}

void mirrored_table::close() {
  table_.reset();
  shared_.reset();
  shared_recno_.clear();
}

status mirrored_table::open_shared() {
  if (shared_) return {};
  auto t = dbf::table::open(env_, shared_path(), options_);
  if (!t) return t.error();
  shared_ = std::move(*t);
  return {};
}

// A null pointer is not an error: it means there is no shared table to take part, because
// network() is false or the file is absent. An error comes back when the file is there but cannot
// be opened, so callers test for both.
result<dbf::table*> mirrored_table::shared_for_writes() {
  if (!network() || !env_.exists(shared_path())) return static_cast<dbf::table*>(nullptr);
  if (auto st = open_shared(); !st.ok()) return st;
  return shared_.get();
}

// 0 stands for no such record, or no shared table to look in. No number is known to try first,
// hence the hint of 0, and deleted records do not count.
result<uint32_t> mirrored_table::shared_record(const std::string& code) {
  auto shared = shared_for_writes();
  if (!shared) return shared.error();
  if (!*shared) return uint32_t{0};
  return find(shared_, code, 0, false);
}

// Takes the local table's guard first and the shared one's second, then hands the second to the
// first, so the caller holds one object for both. If the second cannot be had, the first goes with
// the early return.
result<std::unique_ptr<code_guard>> mirrored_table::code_guards(dbf::table* shared) {
  auto guard = code_guard::take(*table_);
  if (!guard) return guard.error();
  if (shared) {
    auto g = code_guard::take(*shared);
    if (!g) return g.error();
    (*guard)->also(std::move(*g));
  }
  return guard;
}

// The other table is held weakly: when it is gone or was never set, it forbids nothing and the
// code counts as free.
result<bool> mirrored_table::free_in_other(const std::string& code) {
  const std::shared_ptr<dbf::table> other = free_in_.lock();
  if (!other) return true;
  auto used = code_taken(*other, code_field_, code);
  if (!used) return used.error();
  return !*used;
}

// The guards are taken before any code is looked up and leave inside the result, so the caller can
// store its record while still holding them. `keep` is preferred if neither copy nor the other
// table uses it; otherwise a new code is drawn.
result<held_code> mirrored_table::held_new_code(size_t length, const std::string& keep) {
  if (!table_) return not_open(name_);
  auto shared = shared_for_writes();
  if (!shared) return shared.error();
  held_code out;
  auto guard = code_guards(*shared);
  if (!guard) return guard.error();
  out.guard = std::move(*guard);
  if (!keep.empty()) {
    auto used = code_taken(*table_, code_field_, keep, *shared);
    if (!used) return used.error();
    auto free = *used ? result<bool>(false) : free_in_other(keep);
    if (!free) return free.error();
    if (*free) {
      out.code = keep;
      return out;
    }
  }
  // new_code is given both copies to look in, so a further attempt is needed just for a code that
  // the other table holds.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    auto code = new_code(env_, *table_, code_field_, length, *shared);
    if (!code) return code.error();
    auto free = free_in_other(*code);
    if (!free) return free.error();
    if (*free) {
      out.code = std::move(*code);
      return out;
    }
  }
  return status(platform::error_kind::io, "Ne mogu napraviti novu jedinstvenu oznaku zapisa.",
                table_->path());
}

// Draws the n codes in one go against both copies, then checks them one by one against the other
// table. As with a single code, the guards travel in the result.
result<held_codes> mirrored_table::held_new_codes(size_t n, size_t length) {
  if (!table_) return not_open(name_);
  auto shared = shared_for_writes();
  if (!shared) return shared.error();
  held_codes out;
  auto guard = code_guards(*shared);
  if (!guard) return guard.error();
  out.guard = std::move(*guard);
  auto codes = new_codes(env_, *table_, code_field_, length, n, *shared);
  if (!codes) return codes.error();
  out.codes = std::move(*codes);
  // A code the other table holds is drawn again.
  for (std::string& code : out.codes)
    for (int attempt = 0;; ++attempt) {
      auto free = free_in_other(code);
      if (!free) return free.error();
      if (*free) break;
      if (attempt >= 1000)
        return status(platform::error_kind::io, "Ne mogu napraviti novu jedinstvenu oznaku zapisa.",
                      table_->path());
      auto again = new_code(env_, *table_, code_field_, length, *shared);
      if (!again) return again.error();
      // Codes of this batch are in no table yet, so new_code cannot see them and the list is
      // searched here. A repeat is dropped: the old code stays, fails its test again in the next
      // attempt and leads to another draw.
      if (std::find(out.codes.begin(), out.codes.end(), *again) == out.codes.end())
        code = std::move(*again);
    }
  return out;
}

// The local table is closed first because its files are about to be replaced. If a later step
// fails, table_ stays empty, and the methods that test it answer that the table is not open.
status mirrored_table::copy_to_local() {
  table_.reset();
  if (auto st = env_.make_dirs(local_dir_); !st.ok()) return st;
  const std::string from = shared_path();
  const std::string to = platform::join_path(local_dir_, name_ + ".dbf");
  // The memo and index files go too: one left from the last copy would lie beside a table it was
  // not made for, for instance an old .dbt next to a new .fpt.
  for (const char* ext : {".dbf", ".fpt", ".dbt", ".cdx"}) {
    std::string old = platform::join_path(local_dir_, name_ + ext);
    if (env_.exists(old)) (void)env_.remove(old);
  }
  if (!env_.exists(from))
    return status(error_kind::not_found, "Baza " + platform::ascii_upper(name_) + " ne postoji",
                  from);
  // The memo first: a table copied after it never points past its end.
  if (std::string memo = memo_file_of(env_, from); !memo.empty()) {
    // The local name takes the extension in lower case, whatever the shared file has, so the
    // removal above finds the copy next time: "X.FPT" is stored with ".fpt".
    const std::string ext = platform::ascii_lower(memo.substr(memo.size() - 4));
    if (auto st = env_.copy_file(memo, platform::join_path(local_dir_, name_ + ext)); !st.ok())
      return st;
  }
  if (auto st = env_.copy_file(from, to); !st.ok()) return st;
  if (!env_.exists(to))
    return status(error_kind::not_found, "Baza " + platform::ascii_upper(name_) + " ne postoji",
                  to);
  dbf::open_options local = options_;
  local.mode = dbf::share_mode::exclusive;
  // The copy lives until the next refresh: its orders stay in memory rather
  // than in an index file built for it each time.
  local.index_file = false;
  auto t = dbf::table::open(env_, to, local);
  if (!t) return t.error();
  table_ = std::move(*t);
  // In a fresh copy the record numbers agree with the shared table's again, so the remembered
  // differences no longer hold.
  shared_recno_.clear();
  return {};
}

// Number 0 leaves out the heading: tell(5, "x") stores "Greška 5.", a line break and "x", while
// tell(0, "x") stores just "x".
void mirrored_table::tell(int number, const std::string& text) {
  std::string m = number ? "Greška " + std::to_string(number) + ".\n" + text : text;
  messages_.push_back(std::move(m));
}

std::vector<std::string> mirrored_table::take_messages() {
  // What the tables told on their own (a record saved whose keys did not
  // reach the index file) comes with the writer's messages, right after
  // the write.
  for (const auto* t : {&table_, &shared_})
    if (*t)
      for (auto& n : (*t)->take_notices()) messages_.push_back(std::move(n));
  std::vector<std::string> out;
  out.swap(messages_);
  return out;
}

// Copies all a change needs, bytes and memo texts, because it may be applied much later, after the
// local table has been replaced. Without `before` the change is an insert, which apply knows by
// the empty c.before.
mirrored_table::change mirrored_table::capture(const dbf::record_view* before,
                                               const dbf::record_view& after,
                                               const mirror_texts& texts) {
  change c;
  c.code = code_of(after);
  if (before) {
    std::string was = code_of(*before);
    // `was` is set when the write altered the code itself: the other copy still holds the record
    // under the old one and has to be searched by that.
    if (was != c.code) c.was = std::move(was);
  }
  c.recno = after.recno();
  c.texts = texts;
  const auto& l = after.fields();
  c.after.assign(after.bytes(), static_cast<size_t>(l.record_length()));
  if (before) c.before.assign(before->bytes(), static_cast<size_t>(l.record_length()));
  for (int i = 0; i < l.size(); ++i) {
    if (!is_memo(l[i])) continue;
    const auto& f = l[i];
    // The field in the record holds a reference into the memo file, not the text, so it is the
    // references that are compared. The text is then read from table_, which is why capture runs
    // after the local write.
    bool changed = !before || std::memcmp(before->bytes() + f.offset, after.bytes() + f.offset,
                                          static_cast<size_t>(f.width)) != 0;
    if (!changed) continue;
    auto m = table_->memo(after, i);
    c.memos[i] = m ? *m : std::string();
  }
  return c;
}

// Gives the record number in `target`, or 0 when there is none. The hint is no more than a guess:
// it counts if the record at that number carries the code, and otherwise the code order is
// searched.
result<uint32_t> mirrored_table::find(const std::shared_ptr<dbf::table>& target,
                                      const std::string& code, uint32_t hint, bool deleted_too) {
  // What another workstation wrote since counts: a line it deleted is not
  // the line to write over.
  if (auto st = target->refresh(); !st.ok()) return st;
  // Right after a copy both tables hold the same records at the same
  // numbers, so the record's own number is tried first.
  if (hint >= 1 && hint <= target->count()) {
    auto r = target->peek(hint);
    if (!r) return r.error();
    if ((deleted_too || !r->deleted()) && code_of(*r) == code) return hint;
  }
  // An empty code names no particular record, so apart from the hint there is nothing to search
  // by.
  if (code.empty()) return uint32_t{0};
  dbf::view v(target);
  v.show_deleted(deleted_too);
  if (auto st = v.set_order(code_field_); !st.ok()) return st;
  // The code is in the table's own code page, while seek is given UTF-8.
  auto found = v.seek(target->fields().page().to_utf8(code));
  if (!found) return found.error();
  return *found ? v.recno() : uint32_t{0};
}

// Used when the write changed the record's code, so c.was must be set. A record that had a code is
// found by the old one; one that had none is recognised by its whole former content.
result<uint32_t> mirrored_table::find_coded(const std::shared_ptr<dbf::table>& target,
                                            const change& c, uint32_t hint) {
  if (!platform::trim(*c.was, platform::field_padding).empty())
    return find(target, *c.was, hint, false);
  // No code to find it by: the record that still holds what this copy held,
  // at its own number or, when another program packed the table, alone
  // among the records without a code.
  if (auto st = target->refresh(); !st.ok()) return st;
  // Records of another length cannot be compared byte for byte, so such a target gives no match.
  if (target->fields().record_length() != static_cast<int>(c.before.size())) return uint32_t{0};
  auto same = [&](const dbf::record_view& r) {
    return platform::trim(code_of(r), platform::field_padding).empty() &&
           std::memcmp(r.bytes(), c.before.data(), c.before.size()) == 0;
  };
  if (hint >= 1 && hint <= target->count()) {
    auto r = target->peek(hint);
    if (!r) return r.error();
    if (same(*r)) return hint;
  }
  uint32_t found = 0;
  int matches = 0;
  auto st = target->scan([&](const dbf::record_view& r) {
    if (same(r)) {
      found = r.recno();
      ++matches;
    }
    // Stops at the second match. Two records with the same bytes cannot be told apart, so the
    // result is then 0 rather than a guess at the first.
    return matches < 2;
  });
  if (!st.ok()) return st;
  return matches == 1 ? found : uint32_t{0};
}

// `why` is filled in when the outcome is unavailable; record_missing means the target could be
// read but no longer has the record. The target is shared_ for mirroring and table_ when refresh
// replays onto a new copy.
mirrored_table::outcome mirrored_table::apply(const std::shared_ptr<dbf::table>& target,
                                              const change& c, uint32_t hint, status& why) {
  // The first byte of a record is its deletion mark. When '*' is being taken away, the target's
  // record is still marked deleted, so the search must include deleted ones.
  bool restoring = !c.before.empty() && c.before[0] == '*' && c.after[0] != '*';
  auto at = c.was ? find_coded(target, c, hint) : find(target, c.code, hint, restoring);
  if (!at) {
    why = at.error();
    return outcome::unavailable;
  }
  // The bytes in c were laid out as in table_, so their offsets have to be read with that layout
  // and not with the target's.
  const dbf::layout& mine = table_ ? table_->fields() : target->fields();
  const dbf::layout& theirs = target->fields();
  // An insert has no former bytes. An update whose record is gone is turned into an insert too if
  // its texts ask for that; otherwise it ends as record_missing.
  bool creating = c.before.empty() || (*at == 0 && c.texts.insert_when_missing);
  if (*at == 0 && !creating) return outcome::record_missing;

  dbf::record r;
  // An insert can arrive here with a record found, when its code is already in the target. That
  // record is then filled with all the fields instead of a second one being appended.
  if (*at) {
    auto got = target->read(*at);
    if (!got) {
      why = got.error();
      return outcome::unavailable;
    }
    r = std::move(*got);
  } else {
    r = target->blank();
  }
  // Field by field and by name, so that copies of other widths or layouts
  // still take what changed, and only what changed.
  dbf::record_view after(&mine, c.after.data(), c.recno);
  std::unique_ptr<dbf::record_view> before;
  if (!c.before.empty() && !creating)
    before = std::make_unique<dbf::record_view>(&mine, c.before.data(), c.recno);
  if (!before || c.before[0] != c.after[0]) r.set_deleted(c.after[0] == '*');
  for (int i = 0; i < mine.size(); ++i) {
    const auto& f = mine[i];
    if (f.type == dbf::field_type::nullflags) continue;
    // Leaves alone what this write did not touch, so another workstation's change to a different
    // field survives: with A=1, B=2 before and A=1, B=3 after, B alone is set.
    if (before && before->raw(i) == after.raw(i)) continue;
    int j = theirs.find(f.name);
    if (j < 0) continue;
    status st;
    if (is_memo(f)) {
      // Memos go over by content, since the reference in the record is valid in its own memo file
      // alone.
      auto m = c.memos.find(i);
      st = r.set_memo_bytes(f.name, m == c.memos.end() ? std::string() : m->second);
    } else if (theirs[j].type == f.type && theirs[j].width == f.width) {
      // Same type and width: the stored bytes fit as they are. The branches below go through the
      // value, so that a field of another width is written in the target's own form.
      st = r.set_raw(f.name, after.raw(i));
    } else if (f.type == dbf::field_type::character) {
      st = r.set_text(f.name, after.text(i));
    } else if (f.type == dbf::field_type::numeric || f.type == dbf::field_type::floating ||
               f.type == dbf::field_type::integer || f.type == dbf::field_type::currency) {
      st = r.set_number(f.name, after.number(i));
    } else if (f.type == dbf::field_type::date) {
      st = r.set_date(f.name, after.day(i));
    } else if (f.type == dbf::field_type::logical) {
      st = r.set_flag(f.name, after.flag(i));
    } else {
      st = r.set_raw(f.name, after.raw(i));
    }
    // Nothing has been written to the target yet, so a field that cannot be set leaves its record
    // as it was.
    if (!st.ok()) {
      why = st;
      return outcome::unavailable;
    }
  }
  if (*at) {
    if (auto st = target->write(r); !st.ok()) {
      why = st;
      return outcome::unavailable;
    }
  } else {
    auto n = target->append(r);
    if (!n) {
      why = n.error();
      return outcome::unavailable;
    }
    // Other workstations append too, so the new number can differ from the local one: local 101
    // may be shared 105. The next change of this code tries 105 first. Replays onto table_ must
    // not enter their numbers here.
    if (target == shared_) shared_recno_[c.code] = *n;
  }
  return outcome::written;
}

// Returns success even if the shared table did not take the change: the local write stands, and
// the user learns of the rest from the messages.
status mirrored_table::mirror(change c) {
  if (!network()) return {};
  // A change of a record whose earlier change still waits must wait behind it.
  bool waiting = std::any_of(pending_.begin(), pending_.end(),
                             [&](const change& p) { return p.code == c.code; });
  // Written ahead of the waiting one, the newer values would later be overwritten when refresh
  // replays the older change.
  if (waiting) {
    pending_.push_back(std::move(c));
    return {};
  }
  const std::string path = shared_path();
  if (!env_.exists(path)) {
    tell(c.texts.file_missing,
         "Zajednička tablica " + name_ +
             ".dbf nije dostupna. Promjena je sačuvana na ovom "
             "računalu i bit će upisana u zajedničku tablicu pri sljedećem osvježavanju.");
    pending_.push_back(std::move(c));
    return {};
  }
  status why;
  outcome o = outcome::unavailable;
  if (auto st = open_shared(); !st.ok())
    why = st;
  else {
    auto hint = shared_recno_.find(c.code);
    o = apply(shared_, c, hint == shared_recno_.end() ? c.recno : hint->second, why);
  }
  switch (o) {
    case outcome::written:
      break;
    case outcome::record_missing:
      // Another workstation removed the line: the shared table's state stands
      // and the next refresh brings this copy in step with it.
      tell(c.texts.record_missing,
           "Stavka " + c.code + " više ne postoji u zajedničkoj tablici " + name_ +
               " (možda ju je obrisao drugi korisnik). Promjena je ostala samo na ovom računalu "
               "i nestat će pri sljedećem osvježavanju.");
      break;
    case outcome::unavailable:
      tell(c.texts.file_missing,
           "Promjena nije upisana u zajedničku tablicu " + name_ + ".dbf (" + why.message() +
               "). Sačuvana je na ovom računalu i bit će upisana pri sljedećem osvježavanju.");
      // Moved last, because the message above still reads c.texts.
      pending_.push_back(std::move(c));
      break;
  }
  return {};
}

// Locks the table that appends must be ordered on: the shared one if there is a network, else
// table_. f is passed the shared table or null. With a network but no shared file, f runs with
// null and without a lock.
status mirrored_table::with_append_lock(const std::function<status(dbf::table* shared)>& f) {
  if (!table_) return not_open(name_);
  std::shared_ptr<dbf::table> target = table_;
  if (network()) {
    target.reset();
    if (env_.exists(shared_path())) {
      if (auto st = open_shared(); !st.ok()) return st;
      target = shared_;
    }
  }
  if (!target) return f(nullptr);
  if (auto st = target->lock_file(); !st.ok()) return st;
  // Refreshed after the lock is held, so f sees what others appended until then. The status is
  // kept rather than returned at once, so that the unlock below is reached on failure too.
  status st = target->refresh();
  if (st.ok()) st = f(network() ? target.get() : nullptr);
  (void)target->unlock_file();
  return st;
}

// The number returned is the local one; the shared table may give the record another.
result<uint32_t> mirrored_table::insert(dbf::record& r, const mirror_texts& texts) {
  auto n = table_->append(r);
  if (!n || !network()) return n;
  if (auto st = mirror(capture(nullptr, r.view(), texts)); !st.ok()) return st;
  return n;
}

status mirrored_table::insert_many(std::span<dbf::record> rs, size_t& inserted,
                                   const mirror_texts& texts) {
  inserted = 0;
  status st = table_->append_many(rs, &inserted);
  if (!network()) return st;
  // Mirrors what was really appended, even after a failure partway: with 3 of 5 appended, the
  // first 3 go to the shared table and the append error is still returned.
  for (size_t i = 0; i < inserted; ++i)
    if (auto m = mirror(capture(nullptr, rs[i].view(), texts)); !m.ok() && st.ok()) st = m;
  return st;
}

status mirrored_table::write(dbf::record& r, const mirror_texts& texts) {
  // Only the mirror needs the record as it stood before the write.
  if (!network()) return table_->write(r);
  // Read again from the table rather than taken from r, so the differences are measured against
  // what the table holds at this moment.
  auto before = table_->read(r.recno());
  if (!before) return before.error();
  return write_over(before->bytes(), r, texts);
}

status mirrored_table::write_fresh(dbf::record& r, const mirror_texts& texts) {
  if (!network()) return table_->write(r);
  // Read just now from the local copy, which only this program writes: what
  // the record was read with is what the table holds.
  const std::string before = r.original();
  return write_over(before, r, texts);
}

// `before` must have the layout of r, as it is viewed through r's fields. The local write is done
// in any case; equal bytes just spare the shared table an empty change.
status mirrored_table::write_over(const std::string& before, dbf::record& r,
                                  const mirror_texts& texts) {
  if (auto st = table_->write(r); !st.ok()) return st;
  if (before == r.bytes()) return {};
  dbf::record_view b(&r.fields(), before.data(), r.recno());
  return mirror(capture(&b, r.view(), texts));
}

// The numbers are gathered first, so the table is not written while it is being scanned. The first
// error ends the work, and records changed before it stay changed.
status mirrored_table::update_where(const std::function<bool(const dbf::record_view&)>& where,
                                    const std::function<status(dbf::record&)>& change_fn,
                                    const mirror_texts& texts) {
  std::vector<uint32_t> hits;
  if (auto st = table_->scan([&](const dbf::record_view& r) {
        if (!r.deleted() && where(r)) hits.push_back(r.recno());
        return true;
      });
      !st.ok())
    return st;
  for (uint32_t recno : hits) {
    auto r = table_->read(recno);
    if (!r) return r.error();
    if (auto st = change_fn(*r); !st.ok()) return st;
    if (auto st = write_fresh(*r, texts); !st.ok()) return st;
  }
  return {};
}

status mirrored_table::remove(uint32_t recno, const mirror_texts& texts) {
  auto r = table_->read(recno);
  if (!r) return r.error();
  // Already deleted counts as done, so no change is sent to the shared table. The record is marked
  // and keeps its place and number.
  if (r->deleted()) return {};
  r->set_deleted(true);
  return write_fresh(*r, texts);
}

// The opposite of remove. Clearing the mark yields a change from '*' to a blank mark, which is
// what makes apply look among deleted records.
status mirrored_table::recall(uint32_t recno, const mirror_texts& texts) {
  auto r = table_->read(recno);
  if (!r) return r.error();
  if (!r->deleted()) return {};
  r->set_deleted(false);
  return write_fresh(*r, texts);
}

status mirrored_table::refresh() {
  if (!network()) return table_ ? table_->refresh() : status();
  const std::string path = shared_path();
  // Returns before anything is touched: the waiting changes and the present local copy both stay
  // in use.
  if (!env_.exists(path))
    return status(error_kind::not_found, "Baza " + platform::ascii_upper(name_) + " ne postoji",
                  path);
  // What waits goes to the shared table first.
  std::vector<change> still;
  if (!pending_.empty()) {
    status opened = open_shared();
    for (auto& c : pending_) {
      status why = opened;
      // The hint is 0 because the shared table may have been packed or replaced while the change
      // waited, so the record is looked for by its code and not by an old number.
      outcome o = opened.ok() ? apply(shared_, c, 0, why) : outcome::unavailable;
      if (o == outcome::unavailable)
        still.push_back(std::move(c));
      else if (o == outcome::record_missing)
        tell(c.texts.record_missing, "Stavka " + c.code +
                                         " više ne postoji u zajedničkoj tablici " + name_ +
                                         "; njezina promjena nije upisana.");
    }
    if (!still.empty())
      tell(0, "U zajedničku tablicu " + name_ + ".dbf još nije upisano " +
                  std::to_string(still.size()) +
                  " promjena. Ostaju sačuvane na ovom računalu; program će ih pokušati upisati "
                  "pri sljedećem osvježavanju.");
  }
  pending_.clear();
  // Closed while its files are copied and opened anew afterwards.
  shared_.reset();
  if (auto st = copy_to_local(); !st.ok()) {
    // What was not taken is put back on both failure paths, or those changes would be lost with
    // `still`.
    pending_ = std::move(still);
    return st;
  }
  if (auto st = open_shared(); !st.ok()) {
    pending_ = std::move(still);
    return st;
  }
  // The fresh copy shows what this workstation changed and the shared table
  // has not taken yet.
  for (auto& c : still) {
    // The reason is not reported: the change stays in `still` whatever happens here, and the next
    // refresh tries it on the shared table again.
    status why;
    (void)apply(table_, c, 0, why);
  }
  pending_ = std::move(still);
  return {};
}

}  // namespace data
