/*
 * Opens, creates, reads and changes a dBase table that other programs may have open too; the table
 * methods work on the header, layout, locks, orders and waiting keys held in one table_state.
 * Changes run between begin_write and end_write, and every way out in between has to reach
 * end_write. Inside, the journal is told before the record is written, and the header is stamped
 * after it. The index keys come after end_write, at once or when a batch is flushed, with the
 * record lock held until then. Exclusive opens skip the record locks and the header refresh.
 */
#include "platform/dbf/table.h"

#include "platform/dbf/table_state.h"

namespace platform::dbf {

namespace {

// Appends of a batch whose keys may wait at once.
constexpr size_t batch_part = table::append_part;

}  // namespace

table::table() : s_(std::make_unique<table_state>()) {}
table::~table() {
  // Index changes an exclusive open held back go out now; a failure leaves
  // the file marked unfinished, and the next open rebuilds it.
  if (s_) {
    (void)s_->flush_batch();
    (void)s_->flush_index();
  }
}

// Builds what depends on the header in the order of dependence: the layout from the header, then
// the memo file and the orders from the layout. With take_open_lock false the open lock is left
// alone.
status table_state::open_files(bool take_open_lock) {
  if (take_open_lock) {
    lock_kind k = opt.mode == share_mode::exclusive ? lock_kind::exclusive : lock_kind::shared;
    if (auto st = wait_file_lock(*f, k); !st.ok()) {
      // Only a refusal by another user's lock is turned into a message for the user; other errors
      // pass unchanged.
      if (st.kind() != error_kind::locked) return st;
      return status(
          error_kind::locked,
          opt.mode == share_mode::exclusive
              ? "Tablicu " + name + " koristi drugi korisnik; ne može se otvoriti isključivo."
              : "Tablicu " + name + " drugi korisnik drži otvorenu isključivo.",
          path + ": open lock");
    }
  }
  std::string head;
  auto parsed = read_header(*f, name, &head);
  if (!parsed) return parsed.error();
  h = std::move(*parsed);
  prefix = head.substr(0, header_prefix);
  lay = std::make_shared<const layout>(make_layout(h));
  // A record longer than page_bytes would give 0 records to a page, so at least one is kept.
  page_records = std::max<uint32_t>(1, static_cast<uint32_t>(page_bytes / h.record_length));
  drop_cache();

  memo.reset();
  if (lay->has_memo()) {
    bool fpt = fpt_memo(h.format);
    std::string mp = memo_path(*e, path, fpt);
    if (!e->exists(mp))
      return status(error_kind::damaged,
                    "Tablici " + name + " nedostaje memo datoteka " + file_name(mp) + ".", mp);
    auto mf = memo_file::open(*e, mp, memo_kind_of(h.format), !opt.read_only);
    if (!mf) return mf.error();
    memo = std::move(*mf);
  }

  orders.clear();
  for (const auto& t : tags) {
    // The orders are only compiled here and follow the sequence of tags; their keys are read in
    // later, by ensure_built.
    auto o = order::compile(t, *lay);
    if (!o) return std::move(o.error()).with_context(name + " tag " + t.name);
    orders.push_back(std::make_unique<order>(std::move(*o)));
  }
  auto mt = f->modified();
  if (mt) known_mtime = *mt;
  // Callers that remember generation() can tell from this that what they read earlier may be
  // stale.
  ++generation;
  return {};
}

// Removes bytes behind the last counted record, such as a record whose append stopped before the
// count was written.
status table_state::cut_left_over() {
  if (opt.read_only) return {};
  const uint64_t end = record_offset(h.count + 1);
  auto size = f->size();
  if (!size) return size.error();
  // One byte past the records is the end mark. If they end at 796, a file of 796 or 797 bytes is
  // left as it is, while one of 847 is cut to 796 and given its mark again.
  if (*size <= end + 1) return {};
  // Only when no other open is appending (its record may be that one).
  auto alone = have_alone();
  if (!alone) return alone.error();
  status st;
  if (*alone) {
    const char eof = 0x1A;
    st = f->truncate(end);
    if (st.ok()) st = f->write_at(end, &eof, 1);
  }
  // Runs whether or not the file was cut, so that the lock asked for by have_alone does not stay;
  // an earlier error is the one reported.
  if (auto back = back_to_shared(); !back.ok() && st.ok()) st = back;
  return st;
}

result<std::shared_ptr<table>> table::open(env& e, const std::string& path, open_options options) {
  std::shared_ptr<table> t(new table());
  table_state& s = *t->s_;
  s.e = &e;
  s.path = path;
  s.name = file_name(path);
  s.opt = options;
  s.tags = options.tags;
  if (!e.exists(path))
    return status(error_kind::not_found, "Tablica " + s.name + " ne postoji.", path);
  auto f = e.open(path, options.read_only ? open_mode::read : open_mode::read_write);
  if (!f) return f.error();
  s.f = std::move(*f);
  // The order is fixed: cut_left_over needs the count that open_files reads, and open_index
  // follows once the orders are compiled.
  if (auto st = s.open_files(true); !st.ok()) return st;
  if (auto st = s.cut_left_over(); !st.ok()) return st;
  if (auto st = s.open_index(); !st.ok()) return st;
  return t;
}

result<std::shared_ptr<table>> table::create(env& e, const std::string& path, const table_def& def,
                                             open_options options) {
  if (e.exists(path))
    return status(error_kind::invalid_input, "Tablica " + file_name(path) + " već postoji.", path);
  auto head = build_header(def, e.now().day);
  if (!head) return head.error();
  // The tags must compile before anything is written.
  {
    std::string probe = *head;
    auto parsed = parse_header(probe, probe.size(), file_name(path));
    if (!parsed) return parsed.error();
    layout l = make_layout(*parsed);
    for (const auto& t : def.tags)
      if (auto o = order::compile(t, l); !o) return std::move(o.error()).with_context(def.name);
  }
  // The memo file is made before the table, because open_files refuses a table with memo fields
  // whose memo file is absent.
  if (has_memo_fields(def)) {
    auto m =
        memo_file::create(e, memo_path(e, path, fpt_memo(def.format)), memo_kind_of(def.format));
    if (!m) return m.error();
  }
  {
    auto f = e.open(path, open_mode::create);
    if (!f) return f.error();
    // A new table is its header followed directly by the end mark, with no records between.
    std::string bytes = *head + "\x1A";
    if (auto st = (*f)->write_at(0, bytes.data(), bytes.size()); !st.ok()) {
      // The file is closed first, since some systems refuse to remove one that is open.
      f->reset();
      (void)e.remove(path);
      return st;
    }
  }
  // Tags given in the options win over those of the definition; the two lists are not merged.
  if (options.tags.empty()) options.tags = def.tags;
  return open(e, path, options);
}

const std::string& table::path() const { return s_->path; }
const layout& table::fields() const { return *s_->lay; }
const std::shared_ptr<const layout>& table::layout_ptr() const { return s_->lay; }
bool table::exclusive() const { return s_->opt.mode == share_mode::exclusive; }
bool table::read_only() const { return s_->opt.read_only; }
env& table::environment() const { return *s_->e; }
uint32_t table::count() const { return s_->h.count; }
uint64_t table::generation() const { return s_->generation; }
const std::vector<tag_def>& table::tags() const { return s_->tags; }

status table::refresh() {
  // Nobody else can change the file under an exclusive open, so the header in memory is current.
  if (s_->opt.mode == share_mode::exclusive) return {};
  return s_->sync_header();
}

record table::blank() const {
  // The blank in byte 0 marks the record as not deleted; the fields are then filled with the blank
  // of their own type.
  std::string b(s_->h.record_length, ' ');
  for (const auto& f : s_->lay->fields())
    std::memset(b.data() + f.offset, blank_byte(f, *s_->lay), static_cast<size_t>(f.width));
  // Number 0 means not stored yet: write() refuses it, and append() gives the real number.
  return record(s_->lay, std::move(b), 0);
}

result<record_view> table::peek(uint32_t recno) {
  auto b = s_->record_bytes(recno);
  if (!b) return b.error();
  // The view points at the table's own bytes without copying them, so it must not be kept across
  // calls that may reload or replace them; read() makes a copy.
  return record_view(s_->lay.get(), *b, recno);
}

result<record> table::read(uint32_t recno) {
  auto b = s_->record_bytes(recno);
  if (!b) return b.error();
  return record(s_->lay, std::string(*b, s_->h.record_length), recno);
}

result<std::string> table::memo(const record_view& r, int field) {
  const field_info& f = r.fields()[field];
  if (!is_memo_type(f.type))
    return status(error_kind::invalid_input, "Polje „" + f.name + "“ nije memo polje.", s_->path);
  uint32_t block = r.memo_block(field);
  // Block 0 means the field has no memo, which is an empty text and not an error, even without a
  // memo file.
  if (block == 0) return std::string();
  if (!s_->memo) return s_->damaged("nema memo datoteke");
  auto m = s_->memo->read(block);
  if (!m) return std::move(m.error()).with_context("record " + std::to_string(r.recno()));
  return m;
}

result<std::string> table::text_memo(const record_view& r, std::string_view field) {
  int i = s_->lay->find(field);
  if (i < 0)
    return status(error_kind::not_found, "Tablica nema polje „" + std::string(field) + "“.",
                  s_->path);
  auto m = memo(r, i);
  if (!m) return m;
  // memo() returns the stored bytes untouched, as binary memos need; only here are they converted
  // from the table's code page.
  return r.fields().page().to_utf8(*m);
}

result<uint32_t> table::append(record& r) {
  table_state& s = *s_;
  // This compares the layout object, not its contents: a record made before open_files built a new
  // layout is refused even if the fields are the same.
  if (r.layout_ptr() != s.lay)
    return status(error_kind::invalid_input, "Zapis ne pripada tablici " + s.name + ".", s.path);
  if (auto st = s.begin_write(); !st.ok()) return st;
  std::string bytes = r.bytes();
  // The number is taken only after begin_write has succeeded; a count read earlier could be out of
  // date and lead two programs to the same record.
  uint32_t recno = s.h.count + 1;
  auto fail = [&](status st) -> result<uint32_t> {
    s.end_write();
    return st;
  };
  // The highest record number given out is 0xFFFFFFFE, so recno never reaches 0xFFFFFFFF and count
  // + 1 cannot wrap.
  if (s.h.count == 0xFFFFFFFEu)
    return fail(status(error_kind::io, "Tablica " + s.name + " je puna.", s.path));
  // The new record is locked as the other programs lock it while they
  // append: a lock of the whole file keeps the append out.
  const bool shared = s.opt.mode != share_mode::exclusive && !s.file_locked;
  if (shared)
    if (auto st = s.wait_lock(s.record_lock(recno), "Zapis"); !st.ok()) return fail(st);
  auto release = [&] {
    if (shared) (void)s.f->unlock(s.record_lock(recno), 1);
  };
  {
    record_view probe(s.lay.get(), bytes.data(), recno);
    // The check comes before write_memos, so a refused record leaves no text in the memo file.
    if (auto st = s.check_unique(probe); !st.ok()) {
      release();
      return fail(st);
    }
  }
  // The memo pointers go into bytes here, so the journal and the file below both get the record in
  // its final form.
  if (auto st = s.write_memos(r, bytes); !st.ok()) {
    release();
    return fail(st);
  }
  if (s.journal)
    if (auto st = s.journal->adding(s.path, recno, std::span<const std::string>(&bytes, 1));
        !st.ok()) {
      release();
      return fail(st);
    }
  // The record goes first, the count after it: a crash in between leaves
  // a table without the new record, never a count without a record.
  std::string out = bytes + "\x1A";
  // The new record starts where the old end mark stood and overwrites it; the new mark goes out in
  // the same write.
  if (auto st = s.f->write_at(s.record_offset(recno), out.data(), out.size()); !st.ok()) {
    release();
    return fail(st);
  }
  // If this fails, the record lies beyond the count and readers do not see it; cut_left_over can
  // remove it at a later open.
  if (auto st = s.write_prefix(s.e->now(), recno); !st.ok()) {
    release();
    return fail(st);
  }
  record_view after(s.lay.get(), bytes.data(), recno);
  // With no record before, each key found is an addition and nothing is taken out.
  auto changes = s.key_changes(nullptr, &after);
  s.reindex(changes);
  s.forget_record(recno);
  ++s.generation;
  s.end_write();
  if (s.batch_depth > 0 && s.opt.mode != share_mode::exclusive && s.cdx_usable()) {
    // The keys wait for the rest of the batch, the record locked meanwhile.
    s.batch.push_back({std::move(changes), recno, !after.deleted(), shared, true});
    r.rebase(std::move(bytes), recno);
    // The record is already stored and r already carries its number, so an error from here on
    // concerns the keys and not the record.
    if (s.batch.size() >= batch_part)
      if (auto st = s.flush_batch(); !st.ok()) return st;
    return recno;
  }
  // The keys follow under the index lock alone, as the other programs add
  // theirs; the record stays locked until they are in.
  status indexed = s.update_index(changes, recno, !after.deleted(), true, false);
  release();
  // The stored bytes become the record's new base, so a later write() compares against them.
  r.rebase(std::move(bytes), recno);
  if (!indexed.ok()) return indexed;
  return recno;
}

// Stores the records in parts of at most append_part. On an error, appended still tells how many
// from the front of rs are in the table, so a caller can go on from there.
status table::append_many(std::span<record> rs, size_t* appended) {
  table_state& s = *s_;
  size_t done = 0;
  status st;
  while (st.ok() && done < rs.size()) {
    const size_t n = std::min(append_part, rs.size() - done);
    // Keys a batch already holds go in first when the part's would make
    // more of them wait than a part.
    if (s.batch_depth > 0 && s.batch.size() + n > batch_part) st = s.flush_batch();
    size_t stored = 0;
    if (st.ok()) st = s.append_run(rs.subspan(done, n), stored);
    done += stored;
  }
  if (appended) *appended = done;
  return st;
}

// Stores as many records from the front of part as it can. The first one that fails ends the run,
// those before it are still written, and its error is returned at the end with stored holding
// their number.
status table_state::append_run(std::span<record> part, size_t& stored) {
  stored = 0;
  if (auto st = begin_write(); !st.ok()) return st;
  if (h.count >= 0xFFFFFFFEu) {
    end_write();
    return status(error_kind::io, "Tablica " + name + " je puna.", path);
  }
  const uint32_t first = h.count + 1;
  // When the table has room for fewer records, those that fit are taken; the next call then
  // reports that it is full.
  uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(part.size(), 0xFFFFFFFEu - h.count));
  // The new records are locked as the other programs lock them while they
  // append: a lock of the whole file keeps the appends out.
  const bool shared = opt.mode != share_mode::exclusive && !file_locked;
  status stop;
  if (shared) {
    uint32_t taken = 0;
    stop = lock_run(first, n, taken);
    if (taken == 0) {
      end_write();
      return stop;
    }
    // The run goes on with the records whose locks were obtained; stop keeps the reason for the
    // rest until the end.
    n = taken;
  }
  // Unique orders are ready before the first key of the part goes into
  // them, so that each record is checked against those before it.
  for (auto& o : orders)
    if (o->tag().unique)
      if (auto st = ensure_built(*o); !st.ok()) {
        if (shared) unlock_run(first, n);
        end_write();
        return st;
      }
  std::vector<std::string> bytes(n);
  std::vector<std::vector<key_change>> changes(n);
  uint32_t k = 0;
  for (; k < n; ++k) {
    record& r = part[k];
    if (r.layout_ptr() != lay) {
      stop = status(error_kind::invalid_input, "Zapis ne pripada tablici " + name + ".", path);
      break;
    }
    std::string b = r.bytes();
    const uint32_t recno = first + k;
    // Earlier records of the part are not in the file yet, so the check gets their bytes, with
    // bytes[0] belonging to record first.
    if (auto st = check_unique(record_view(lay.get(), b.data(), recno), first, &bytes);
        !st.ok()) {
      stop = st;
      break;
    }
    if (auto st = write_memos(r, b); !st.ok()) {
      stop = st;
      break;
    }
    record_view after(lay.get(), b.data(), recno);
    changes[k] = key_changes(nullptr, &after);
    // The keys enter the orders in memory at once, so that the next record of the part is checked
    // against them.
    reindex(changes[k]);
    bytes[k] = std::move(b);
  }
  // Records after the one that failed will not be written, so their locks go now; after a full run
  // this is a run of 0.
  if (shared) unlock_run(first + k, n - k);
  n = k;
  // The orders in memory lose the keys of a part that did not reach the
  // file.
  auto fail = [&](status st) {
    // The newest keys are taken out first. Orders not built hold no keys, and an empty after means
    // that the record added none.
    for (uint32_t i = n; i-- > 0;)
      for (const auto& c : changes[i])
        if (orders[c.order]->built() && !c.after.empty()) orders[c.order]->erase(c.after);
    if (shared) unlock_run(first, n);
    end_write();
    return st;
  };
  // The very first record failed, so nothing is written and its error is returned.
  if (n == 0) return fail(stop);
  if (journal)
    if (auto st = journal->adding(path, first, std::span<const std::string>(bytes.data(), n));
        !st.ok())
      return fail(st);
  // The records go first, the count after them: a crash in between leaves
  // a table without the new records, never a count without its records.
  std::string out;
  out.reserve(static_cast<size_t>(n) * h.record_length + 1);
  for (const auto& b : bytes) out += b;
  out += '\x1A';
  if (auto st = f->write_at(record_offset(first), out.data(), out.size()); !st.ok())
    return fail(st);
  // With 100 records before and 3 new ones, first is 101 and the count becomes 103.
  if (auto st = write_prefix(e->now(), first + n - 1); !st.ok()) return fail(st);
  std::vector<index_step> steps(n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t recno = first + i;
    forget_record(recno);
    // The deletion byte has to be read here, because the next statement moves bytes[i] away.
    steps[i] = {std::move(changes[i]), recno, bytes[i][0] != '*', shared, true, false};
    part[i].rebase(std::move(bytes[i]), recno);
  }
  ++generation;
  end_write();
  stored = n;
  status keys;
  if (batch_depth > 0 && opt.mode != share_mode::exclusive && cdx_usable()) {
    // The keys wait for the rest of the batch, the records locked meanwhile.
    for (auto& step : steps) batch.push_back(std::move(step));
    if (batch.size() >= batch_part) keys = flush_batch();
  } else {
    // Keys a batch holds back go first, in the order of the writes.
    keys = flush_batch();
    // If the held keys could not go in, the new ones are not tried, but their records still have
    // to be unlocked.
    if (keys.ok())
      keys = update_index(steps);
    else
      release_steps(steps);
    recycle(steps);
  }
  // The error that cut the run short comes before one about keys, as it explains why stored is
  // less than asked for.
  return stop.ok() ? keys : stop;
}

// Stores the changes made to a record that was read earlier, merged with what others have written
// to it since. The lock is held from before the fresh read until the keys are in.
status table::write(record& r) {
  table_state& s = *s_;
  if (r.layout_ptr() != s.lay)
    return status(error_kind::invalid_input, "Zapis ne pripada tablici " + s.name + ".", s.path);
  uint32_t recno = r.recno();
  // Another program may have appended the record since the header was last read, so the count is
  // renewed before the number is refused.
  if (recno > s.h.count) (void)refresh();
  if (recno < 1 || recno > s.h.count) return s.no_record(recno);
  if (r.bytes() == r.original() && r.pending_memos().empty()) return {};
  // A lock the caller already holds is used and left in place; release gives back only one taken
  // here.
  bool own_lock = s.locks.count(recno) > 0 || s.file_locked;
  if (!own_lock && s.opt.mode != share_mode::exclusive) {
    if (auto st = s.wait_lock(s.record_lock(recno), "Zapis"); !st.ok()) return st;
  }
  auto release = [&] {
    if (!own_lock && s.opt.mode != share_mode::exclusive)
      (void)s.f->unlock(s.record_lock(recno), 1);
  };
  // Keys that will change are announced in the index file first, so that a
  // crash before they are in is found at the next open; taken back below,
  // or here when the write stops before its keys. An announcement that
  // cannot be written stops the write before anything is written.
  struct announcement {
    table_state& s;
    bool on = false;
    // The destructor takes the announcement back on every early return below.
    ~announcement() {
      if (on) (void)s.announce_write(-1);
    }
  } announced{s};
  if (s.opt.mode != share_mode::exclusive && s.keys_would_change(r)) {
    if (auto st = s.announce_write(+1); !st.ok()) {
      release();
      return st;
    }
    announced.on = true;
  }
  if (auto st = s.begin_write(); !st.ok()) {
    release();
    return st;
  }
  auto fail = [&](status st) {
    s.end_write();
    release();
    return st;
  };
  auto fresh = s.read_fresh(recno);
  if (!fresh) return fail(fresh.error());
  // Only what this program changed goes over what the table holds now.
  std::string merged = *fresh;
  const std::string& mine = r.bytes();
  const std::string& base = r.original();
  // The deletion mark is merged like a field, so changing a field does not undo a deletion made by
  // someone else.
  if (mine[0] != base[0]) merged[0] = mine[0];
  for (const auto& fi : s.lay->fields()) {
    // Fields are compared whole. If another user changed the name and this program the amount, the
    // stored record has both; if both changed the amount, this one wins.
    size_t o = static_cast<size_t>(fi.offset), w = static_cast<size_t>(fi.width);
    if (std::memcmp(mine.data() + o, base.data() + o, w) != 0)
      std::memcpy(merged.data() + o, mine.data() + o, w);
  }
  if (auto st = s.write_memos(r, merged); !st.ok()) return fail(st);
  // The old keys are worked out from what the file holds now and not from r.original(), since the
  // index follows the file.
  record_view before(s.lay.get(), fresh->data(), recno);
  record_view after(s.lay.get(), merged.data(), recno);
  if (auto st = s.check_unique(after); !st.ok()) return fail(st);
  status stamped;
  std::vector<table_state::key_change> changes;
  // The two can be equal, for example when another program has already stored the same values;
  // then there is nothing to write.
  if (merged != *fresh) {
    if (s.journal)
      if (auto st = s.journal->changing(s.path, recno, *fresh, merged); !st.ok()) return fail(st);
    if (auto st = s.f->write_at(s.record_offset(recno), merged.data(), merged.size()); !st.ok())
      return fail(st);
    // The record is written; a header that could not be stamped only keeps
    // other opens from noticing at once, so the change stands and the error
    // is still reported.
    stamped = s.write_prefix(s.e->now(), s.h.count);
    changes = s.key_changes(&before, &after);
    s.reindex(changes);
    // The cached copy is brought in line, so that later reads through this open see the new bytes.
    s.patch_cache(recno, merged);
    ++s.generation;
  }
  s.end_write();
  const bool told = announced.on;
  // From here update_index is told of the announcement through told, so the destructor must not
  // take it back a second time.
  announced.on = false;
  status indexed = s.update_index(changes, recno, merged[0] != '*', false, told);
  release();
  r.rebase(std::move(merged), recno);
  return stamped.ok() ? indexed : stamped;
}

// Locks the record before reading it, so that change works on bytes that other programs cannot
// alter before they are written back. If change returns an error, nothing is written.
status table::update(uint32_t recno, const std::function<status(record&)>& change) {
  table_state& s = *s_;
  bool own_lock = s.locks.count(recno) > 0 || s.file_locked;
  if (!own_lock && s.opt.mode != share_mode::exclusive) {
    if (auto st = s.wait_lock(s.record_lock(recno), "Zapis"); !st.ok()) return st;
    // Noting the lock makes the write() below treat it as already held: it neither waits for it
    // again nor releases it.
    s.locks.insert(recno);
  }
  status st;
  if (recno < 1 || recno > s.h.count) (void)refresh();
  auto fresh = (recno >= 1 && recno <= s.h.count) ? s.read_fresh(recno)
                                                  : result<std::string>(s.no_record(recno));
  if (!fresh)
    st = fresh.error();
  else {
    record r(s.lay, std::move(*fresh), recno);
    st = change(r);
    if (st.ok()) st = write(r);
  }
  if (!own_lock && s.opt.mode != share_mode::exclusive) {
    s.locks.erase(recno);
    (void)s.f->unlock(s.record_lock(recno), 1);
  }
  return st;
}

// Only sets the deletion mark; the record keeps its place and number, and recall() can bring it
// back.
status table::remove(uint32_t recno) {
  return update(recno, [](record& r) {
    r.set_deleted(true);
    return status();
  });
}

status table::recall(uint32_t recno) {
  return update(recno, [](record& r) {
    r.set_deleted(false);
    return status();
  });
}

status table::lock_record(uint32_t recno) {
  table_state& s = *s_;
  if (s.locks.count(recno) || s.opt.mode == share_mode::exclusive || s.file_locked) {
    // Under an exclusive open or a file lock nothing is locked in the file, but the wish is noted,
    // so that unlock_file can take the lock when the wider one goes.
    s.locks.insert(recno);
    return {};
  }
  if (auto st = s.wait_lock(s.record_lock(recno), "Zapis"); !st.ok()) return st;
  s.locks.insert(recno);
  return {};
}

status table::unlock_record(uint32_t recno) {
  table_state& s = *s_;
  if (!s.locks.erase(recno)) return {};
  // The wider lock still covers the record, so there is no lock of its own to give back.
  if (s.opt.mode == share_mode::exclusive || s.file_locked) return {};
  return s.f->unlock(s.record_lock(recno), 1);
}

bool table::holds_lock(uint32_t recno) const { return s_->locks.count(recno) > 0; }

status table::lock_file() {
  table_state& s = *s_;
  if (s.file_locked || s.opt.mode == share_mode::exclusive) {
    // An exclusive open already keeps others out, so only the flag is set.
    s.file_locked = true;
    return {};
  }
  if (auto st = s.wait_lock(*s.f, s.file_lock_start(), s.file_lock_length(), lock_kind::exclusive,
                            "Tablicu");
      !st.ok())
    return st;
  s.file_locked = true;
  return {};
}

status table::unlock_file() {
  table_state& s = *s_;
  if (!s.file_locked) return {};
  s.file_locked = false;
  if (s.opt.mode == share_mode::exclusive) return {};
  status st = s.f->unlock(s.file_lock_start(), s.file_lock_length());
  // Record locks this open holds lie inside the range: they are taken again.
  for (uint32_t r : s.locks)
    if (auto l = s.f->try_lock(s.record_lock(r), 1, lock_kind::exclusive); !l.ok() && st.ok())
      st = l;
  return st;
}

status table::flush() {
  // The waiting keys go first, so that flush_index also covers them.
  if (auto st = s_->flush_batch(); !st.ok()) return st;
  return s_->flush_index();
}

void table::set_journal(write_journal* j) { s_->journal = j; }
write_journal* table::journal() const { return s_->journal; }

void table::begin_batch() { ++s_->batch_depth; }

// Batches can be nested: only the outermost end puts the waiting keys in. An end without a begin
// leaves the depth at 0 and still flushes.
status table::end_batch() {
  if (s_->batch_depth > 0) --s_->batch_depth;
  if (s_->batch_depth > 0) return {};
  return s_->flush_batch();
}

std::vector<std::string> table::take_notices() {
  std::vector<std::string> out;
  // The swap empties the list, so each notice is handed out once.
  out.swap(s_->notices);
  return out;
}

void table::set_notice_listener(std::function<void()> f) { s_->on_notice = std::move(f); }

status table::scan(const std::function<bool(const record_view&)>& visit) {
  // The header is read again first, so that records other programs have appended are visited too.
  if (auto st = refresh(); !st.ok()) return st;
  return s_->scan_all(visit);
}

status table::scan_blocks(
    const std::function<bool(const char* records, uint32_t first, uint32_t n)>& visit) {
  if (auto st = refresh(); !st.ok()) return st;
  return s_->scan_blocks(visit);
}

int table::record_length() const { return s_->h.record_length; }

// Reads a run of records straight from the file into out, which must hold n times record_length()
// bytes. The count is not refreshed, so newer records of others are refused.
status table::read_records(uint32_t first, uint32_t n, char* out) const {
  const table_state& s = *s_;
  if (n == 0) return {};
  // The sum is taken in 64 bits so that it cannot wrap. With 10 records, first 8 and n 3 reach 10
  // and pass; n 4 reaches 11 and is refused.
  if (first < 1 || uint64_t{first} - 1 + n > s.h.count) return s.no_record(first + n - 1);
  const size_t bytes = static_cast<size_t>(n) * s.h.record_length;
  auto got = s.f->read_at(s.record_offset(first), out, bytes);
  if (!got) return got.error();
  if (*got != bytes) return s.damaged("datoteka je kraća nego što zaglavlje kaže");
  return {};
}

bool table::read_records_in_memory(uint32_t first, uint32_t n, char* out) const {
  const table_state& s = *s_;
  if (n == 0 || first < 1 || uint64_t{first} - 1 + n > s.h.count) return false;
  const size_t bytes = static_cast<size_t>(n) * s.h.record_length;
  // Part of the run in memory is not enough: anything short of all bytes gives false, and out may
  // not be used.
  return s.f->read_in_memory_at(s.record_offset(first), out, bytes) == bytes;
}

void table::read_ahead(uint32_t first, uint32_t n) const {
  const table_state& s = *s_;
  if (first < 1 || first > s.h.count || n == 0) return;
  // The run is cut at the last record: with 10 records, first 8 and n 100 leave 3.
  const uint32_t k = static_cast<uint32_t>(std::min<uint64_t>(n, uint64_t{s.h.count} - first + 1));
  s.f->read_ahead(s.record_offset(first), uint64_t{k} * s.h.record_length);
}

status table::add_tag(const tag_def& tag) {
  table_state& s = *s_;
  for (const auto& t : s.tags)
    if (t.name == tag.name)
      return status(error_kind::invalid_input, "Redoslijed „" + tag.name + "“ već postoji.",
                    s.path);
  // The tag is compiled before any list is touched, so a bad expression leaves the table as it
  // was.
  auto o = order::compile(tag, *s.lay);
  if (!o) return o.error();
  // This open's orders come first, those of other programs' tags after them.
  const auto at = static_cast<long>(s.tags.size());
  s.tags.push_back(tag);
  s.orders.insert(s.orders.begin() + at, std::make_unique<order>(std::move(*o)));
  // orders, held_tag and offered are read by the same index, so all three get an entry at the same
  // place.
  s.held_tag.insert(s.held_tag.begin() + at, -1);
  s.offered.insert(s.offered.begin() + at, true);
  if (s.cdx) s.link_tags();
  return {};
}

result<order*> table::order_of(std::string_view tag) {
  table_state& s = *s_;
  for (size_t i = 0; i < s.orders.size(); ++i) {
    order* o = s.orders[i].get();
    if (!s.offered[i] || !same_name(o->name(), tag)) continue;
    // An order is built when it is first asked for. The pointer stays owned by the table and
    // survives add_tag, but not a call of open_files, which clears the orders.
    if (auto st = s.ensure_built(*o); !st.ok()) return st;
    return o;
  }
  return status(error_kind::not_found,
                "Tablica " + s.name + " nema redoslijed „" + std::string(tag) + "“.", s.path);
}

}  // namespace platform::dbf
