// The structural compound index file of a table: finding it, matching its
// tags to the orders, loading orders from it, keeping it in step with the
// writes, and building it anew (docs/formats/dbf.md).
#include <algorithm>
#include <cctype>

#include "platform/dbf/table_state.h"

namespace platform::dbf {

namespace {

// Records missing from a tag that may be other programs' appends in
// progress (locked, their keys not yet written); more is a damaged tag.
constexpr uint32_t appends_in_flight = 64;
constexpr uint32_t sampled_records = 16;
// The last records whose keys an open looks for in a file another program
// wrote last.
constexpr uint32_t tail_probes = 3;
// How far back from the end an open looks for unlocked records to probe,
// past the records of appends under way (the batches of several opens,
// their keys going in together, the records locked until then, and other
// programs' appends).
constexpr uint32_t pending_reach = 256;
// Changed pages an exclusive open holds back before it writes them: half
// the pages the index file keeps decoded, so that a page that takes many
// keys in a row of appends is written once for all of them.
constexpr size_t deferred_pages = 16384;

// Expressions compare without case and without blanks outside quotes.
std::string normalized(std::string_view x) {
  std::string out;
  char quote = 0;
  for (char c : x) {
    if (quote) {
      out += c;
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
      out += c;
    } else if (c != ' ') {
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

bool tag_name_fits(std::string_view n) {
  if (n.empty() || n.size() > 10) return false;
  return std::all_of(n.begin(), n.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

// The record a unique tag keeps for a key among those that have it: the
// first that is not deleted, else the first.
bool better_holder(bool live, uint32_t recno, bool have, bool have_live, uint32_t have_recno) {
  if (!have) return true;
  if (live != have_live) return live;
  return recno < have_recno;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string table_state::cdx_file_path() const {
  std::string base = path;
  std::string ext;
  size_t dot = base.find_last_of('.');
  if (dot != std::string::npos && base.find('/', dot) == std::string::npos) {
    ext = base.substr(dot);
    base.resize(dot);
  }
  if (e->exists(base + ".cdx")) return base + ".cdx";
  if (e->exists(base + ".CDX")) return base + ".CDX";
  bool capitals = !ext.empty() && std::all_of(ext.begin() + 1, ext.end(), [](char c) {
    return std::isupper(static_cast<unsigned char>(c));
  });
  return base + (capitals ? ".CDX" : ".cdx");
}

namespace {

// Whether an order can go into a .cdx tag: a key the format holds and a
// name and expressions it can store.
bool holdable(const order& o, const codepage& page) {
  if (!o.held() || !tag_name_fits(o.name())) return false;
  auto k = page.from_utf8(o.tag().key);
  auto c = page.from_utf8(o.tag().condition);
  return k && c && k->size() + c->size() <= 480;
}

// Whether a tag of the file is the order: same key, condition, direction
// and uniqueness.
bool same_tag(const cdx_tag& t, const order& o, const codepage& page) {
  return normalized(page.to_utf8(t.key)) == normalized(o.tag().key) &&
         normalized(page.to_utf8(t.condition)) == normalized(o.tag().condition) &&
         t.descending == o.tag().descending && t.unique() == o.tag().unique;
}

}  // namespace

status table_state::own_tags_readable() const {
  const codepage& page = lay->page();
  for (size_t i = 0; i < tags.size() && i < orders.size(); ++i) {
    const order& o = *orders[i];
    const int j = cdx->find(o.name());
    if (j < 0) continue;
    const cdx_tag& t = cdx->tags()[static_cast<size_t>(j)];
    std::string why = t.malformed;
    if (why.empty() && same_tag(t, o, page) && holdable(o, page) && t.key_length != o.form().length)
      why = "ključ duljine " + std::to_string(t.key_length) + " umjesto " +
            std::to_string(o.form().length);
    if (!why.empty())
      return status(error_kind::damaged,
                    "Indeksna datoteka " + cdx->name() + " je oštećena (zaglavlje oznake " +
                        t.name + ": " + why + ").",
                    cdx->handle().path() + ": tag " + t.name + ": " + why);
  }
  return {};
}

void table_state::link_tags() {
  const size_t asked = tags.size();
  held_tag.resize(orders.size(), -1);
  offered.resize(orders.size(), true);
  if (!cdx) {
    std::fill(held_tag.begin(), held_tag.end(), -1);
    return;
  }
  const auto& ct = cdx->tags();
  const codepage& page = lay->page();
  std::vector<bool> used(ct.size(), false);
  std::vector<bool> clash(ct.size(), false);
  for (size_t i = 0; i < orders.size(); ++i) {
    order& o = *orders[i];
    int j = cdx->find(o.name());
    held_tag[i] = -1;
    if (j < 0) continue;
    const cdx_tag& t = ct[static_cast<size_t>(j)];
    const bool same = same_tag(t, o, page);
    if (i >= asked) {
      // An order made for a tag of another program follows its tag.
      used[static_cast<size_t>(j)] = true;
      if (same && t.key_length == o.form().length) held_tag[i] = j;
      continue;
    }
    if (!same) {
      // Another program's tag of the same name: it stays as it is and is
      // kept in step, ours lives in memory.
      held_tag[i] = -2;
      clash[static_cast<size_t>(j)] = true;
      continue;
    }
    used[static_cast<size_t>(j)] = true;
    // A tag of ours built for other field widths is rebuilt with the file.
    if (holdable(o, page) && t.key_length == o.form().length) held_tag[i] = j;
  }
  for (size_t j = 0; j < ct.size(); ++j) {
    if (used[j]) continue;
    const cdx_tag& t = ct[j];
    tag_def d;
    d.name = lower(t.name);
    d.key = page.to_utf8(t.key);
    d.condition = page.to_utf8(t.condition);
    d.descending = t.descending;
    d.unique = t.unique();
    auto o = order::compile(d, *lay);
    if (!o || !o->held() || o->form().length != t.key_length) {
      std::string n = "Oznaku " + t.name + " indeksne datoteke " + cdx->name() +
                      " ovaj program ne može održavati (izraz „" + d.key +
                      "“); program koji ju je napravio treba je izgraditi ponovo.";
      if (std::find(notices.begin(), notices.end(), n) == notices.end()) tell(n);
      continue;
    }
    orders.push_back(std::make_unique<order>(std::move(*o)));
    held_tag.push_back(static_cast<int>(j));
    offered.push_back(!clash[j]);
  }
}

status table_state::open_index() {
  // Orders made for other programs' tags at an earlier look stay (views may
  // hold them); they follow their tags again below.
  held_tag.assign(orders.size(), -1);
  offered.assign(orders.size(), true);
  cdx.reset();
  cdx_broken = false;
  cdx_locks = false;
  if (!opt.index_file) return {};
  const std::string cp = cdx_file_path();
  const bool flagged = (h.flags & flag_cdx) != 0;
  const bool present = e->exists(cp);
  const bool shared = opt.mode != share_mode::exclusive;
  if (flagged && present) {
    auto cf = e->open(cp, opt.read_only ? open_mode::read : open_mode::read_write);
    if (!cf) return cf.error();
    lock_kind k = shared ? lock_kind::shared : lock_kind::exclusive;
    if (auto st = wait_file_lock(**cf, k); !st.ok()) {
      if (st.kind() != error_kind::locked) return st;
      return status(error_kind::locked,
                    "Tablicu " + name + " drugi korisnik drži otvorenu isključivo.",
                    cp + ": flock");
    }
    cdx = std::make_unique<cdx_file>(std::move(*cf), file_name(cp));
    cdx_locks = true;
    status st;
    if (shared) st = wait_lock(cdx->handle(), index_lock, 1, lock_kind::shared, "Indeks");
    if (st.ok()) {
      st = cdx->load();
      if (shared) (void)cdx->handle().unlock(index_lock, 1);
    }
    if (st.ok() && cdx->unfinished())
      st = status(error_kind::damaged, "izmjene indeksa nisu dovršene", cp);
    if (st.ok()) st = own_tags_readable();
    if (!st.ok() && cdx->unfinished() && st.kind() == error_kind::damaged)
      // The tags are known: they are rebuilt with the rest.
      link_tags();
    if (!st.ok()) {
      if (st.kind() != error_kind::damaged) return st;
      return repair_cdx(st);
    }
    link_tags();
    if (auto crash = check_crash(); !crash.ok()) {
      if (crash.kind() != error_kind::damaged) return crash;
      return repair_cdx(crash);
    }
  }
  bool missing = false;
  for (size_t i = 0; i < tags.size(); ++i)
    if (held_tag[i] == -1 && holdable(*orders[i], lay->page())) missing = true;
  if (missing && !opt.read_only && !repairing && !just_written) {
    // A new file, or tags the file lacks, need the table to ourselves: other
    // programs read the tag directory when they open the table.
    if (auto alone = have_alone(); !alone) {
      return alone.error();
    } else if (*alone) {
      repairing = true;
      status st = write_index_file();
      repairing = false;
      if (auto back = back_to_shared(); !back.ok()) return back;
      if (!st.ok()) return st;
      // A file just written that does not read back is not written again.
      just_written = true;
      repairing = true;
      st = open_index();
      repairing = false;
      just_written = false;
      return st;
    }
  }
  return {};
}

result<bool> table_state::have_alone() {
  if (opt.mode == share_mode::exclusive) return true;
  if (f->try_lock_file(lock_kind::exclusive).ok()) {
    converted = true;
    return true;
  }
  // A refused conversion may have let the shared lock go.
  if (auto st = wait_file_lock(*f, lock_kind::shared); !st.ok())
    return status(error_kind::locked,
                  "Tablicu " + name + " drugi korisnik drži otvorenu isključivo.",
                  path + ": flock");
  return false;
}

status table_state::back_to_shared() {
  if (!converted) return {};
  converted = false;
  if (auto st = f->try_lock_file(lock_kind::shared); !st.ok())
    return status(error_kind::locked,
                  "Tablicu " + name + " drugi korisnik drži otvorenu isključivo.",
                  path + ": flock");
  return {};
}

status table::check_index(bool records_must_fit) {
  table_state& s = *s_;
  s.strict_fit = records_must_fit;
  struct reset {
    table_state& s;
    ~reset() { s.strict_fit = false; }
  } back{s};
  for (size_t i = 0; i < s.orders.size() && s.cdx_usable(); ++i) {
    if (i >= s.held_tag.size() || s.held_tag[i] < 0) continue;
    order& o = *s.orders[i];
    // Loading the order from its tag checks it (and repairs the file); a
    // unique order lives in memory, built from the table, and its tag is
    // only walked.
    status st = o.tag().unique ? s.check_unique_tag(i) : s.ensure_built(o);
    if (!st.ok()) return st;
  }
  return {};
}

status table_state::check_unique_tag(size_t i) {
  // The count is read afresh under the index lock before the first key
  // comes, and may have grown since: the marks are sized then.
  std::vector<bool> seen;
  status bad;
  status st = walk_held(i, [&](const char*, const uint32_t* recnos, size_t n) {
    if (seen.size() != static_cast<size_t>(h.count) + 1)
      seen.resize(static_cast<size_t>(h.count) + 1, false);
    for (size_t q = 0; q < n; ++q) {
      const uint32_t r = recnos[q];
      if (r > h.count || seen[r]) {
        bad = status(error_kind::damaged, "ključ zapisa koji ne postoji", cdx->name());
        return false;
      }
      seen[r] = true;
    }
    return true;
  });
  if (st.kind() == error_kind::not_found && st.message().empty()) return {};
  if (st.ok()) st = bad;
  if (st.ok() || st.kind() != error_kind::damaged) return st;
  return repair_cdx(st);
}

status table_state::walk_held(
    size_t i, const std::function<bool(const char*, const uint32_t*, size_t)>& visit,
    const std::function<status()>& after) {
  if (auto st = flush_batch(); !st.ok()) return st;
  if (auto st = flush_index(); !st.ok()) return st;
  const bool shared = opt.mode != share_mode::exclusive;
  if (shared)
    if (auto st = wait_lock(cdx->handle(), index_lock, 1, lock_kind::shared, "Indeks"); !st.ok())
      return st;
  auto unlock = [&] {
    if (shared) (void)cdx->handle().unlock(index_lock, 1);
  };
  // The count of records is read under the index lock: the other programs
  // count a record before they write its keys.
  if (shared) {
    if (auto st = sync_header(); !st.ok()) {
      unlock();
      return st;
    }
  }
  if (!cdx_usable() || held_tag[i] < 0) {
    unlock();
    return status(error_kind::not_found, "", "");
  }
  status st = cdx->walk_leaves(held_tag[i], orders[i]->form(), visit);
  if (st.ok() && after) st = after();
  unlock();
  return st;
}

status table_state::load_from_cdx(size_t i) {
  order& o = *orders[i];
  std::vector<bool> seen;
  size_t n = 0;
  status bad;
  // The leaves go straight into the order's chunks; what the tag must hold
  // is checked on the way: records that exist, each once, keys in order.
  auto visit = [&](const char* keys, const uint32_t* recnos, size_t k) {
    if (seen.empty()) seen.assign(static_cast<size_t>(h.count) + 1, false);
    for (size_t q = 0; q < k; ++q) {
      const uint32_t r = recnos[q];
      if (r > h.count || seen[r]) {
        bad = status(error_kind::damaged, "ključ zapisa koji ne postoji", cdx->name());
        return false;
      }
      seen[r] = true;
    }
    if (!o.add_from_cdx(keys, recnos, k)) {
      bad = status(error_kind::damaged, "ključevi nisu po redu", cdx->name());
      return false;
    }
    n += k;
    return true;
  };
  // What the tag lacks and the records sampled are looked at before the
  // index lock goes: a record another program counted stands in the tag
  // or is still locked while its keys wait for that lock. Once the lock is
  // gone, a writer may put keys in and free its record, and a record missing
  // from the keys read, or changed since, would look like damage.
  auto check = [&]() -> status {
    if (!bad.ok()) return bad;
    if (seen.empty()) seen.assign(static_cast<size_t>(h.count) + 1, false);
    // A tag of every record lacks only records other programs are appending.
    std::string extra, entry;
    size_t extra_count = 0;
    if (!o.has_condition() && n < h.count) {
      if (h.count - n > appends_in_flight) {
        misfit = true;
        return status(error_kind::damaged, "ključeva je manje nego zapisa", cdx->name());
      }
      for (uint32_t r = 1; r <= h.count; ++r) {
        if (seen[r]) continue;
        if (!locked_by_other(r)) {
          misfit = true;
          return status(error_kind::damaged, "zapis " + std::to_string(r) + " nema ključa",
                        cdx->name());
        }
        auto rv = read_fresh(r);
        if (!rv) return rv.error();
        if (o.entry_of(record_view(lay.get(), rv->data(), r), entry)) {
          extra += entry;
          ++extra_count;
        }
      }
    }
    o.finish_load(std::move(extra), extra_count);
    // A few records, spread over the table, must stand in the tag with the
    // keys they have now.
    const uint32_t count = h.count;
    for (uint32_t k = 0; k < sampled_records + 4 && count; ++k) {
      uint32_t r = k < sampled_records
                       ? 1 + static_cast<uint32_t>(uint64_t{count} * k / sampled_records)
                       : count - (k - sampled_records);
      if (r < 1 || r > count || locked_by_other(r)) continue;
      auto rv = read_fresh(r);
      if (!rv) return rv.error();
      bool expect = o.entry_of(record_view(lay.get(), rv->data(), r), entry);
      bool fits = false;
      if (expect && r < seen.size() && seen[r]) {
        auto p = o.lower_bound(entry);
        fits = p != o.end() && o.at(p) == entry;
      } else if (!expect) {
        fits = r >= seen.size() || !seen[r];
      }
      if (!fits) {
        misfit = true;
        return status(error_kind::damaged,
                      "ključ zapisa " + std::to_string(r) + " ne odgovara zapisu", cdx->name());
      }
    }
    return {};
  };
  o.start_load();
  status st = walk_held(i, visit, check);
  if (st.kind() == error_kind::not_found && st.message().empty()) return build(o);
  if (st.ok()) st = bad;
  if (!st.ok()) o.invalidate();
  return st;
}

void table_state::note_broken_cdx(const status& why, bool tell) {
  if (!cdx || cdx_broken) return;
  cdx_broken = true;
  // Writes from now on miss the file: it says so, and the next open of ours
  // that has the table alone builds it anew.
  cdx->discard();
  deferring = false;
  if (!opt.read_only) (void)cdx->set_unfinished(true);
  for (size_t i = 0; i < orders.size(); ++i)
    if (held_tag[i] >= 0) orders[i]->invalidate();
  if (!tell) return;
  this->tell("Indeksna datoteka " + cdx->name() + " ne odgovara tablici " + name + " (" +
             why.message() + "). Izgradit će se ponovo kad tablicu ne bude koristio nitko drugi.");
}

status table_state::repair_cdx(const status& why) {
  // Records that do not fit a sound index are not trusted either (a check
  // of tables brought in): damage, not an index to build anew.
  if (strict_fit && misfit) {
    misfit = false;
    return status(error_kind::damaged,
                  "Tablica " + name + " je oštećena: njezini zapisi ne odgovaraju njezinoj "
                  "indeksnoj datoteci " + file_name(cdx_file_path()) + " (" + why.message() + ").",
                  path + ": " + why.message());
  }
  misfit = false;
  if (opt.read_only || repairing || !opt.index_file) {
    note_broken_cdx(why);
    return {};
  }
  auto alone = have_alone();
  if (!alone) return alone.error();
  if (!*alone) {
    if (!cdx) {
      // Nothing to read at all: the orders live in memory until then.
      tell("Indeksna datoteka tablice " + name + " je oštećena (" + why.message() +
           "). Izgradit će se ponovo kad tablicu ne bude koristio nitko drugi.");
      return {};
    }
    note_broken_cdx(why);
    return {};
  }
  repairing = true;
  status st = write_index_file();
  repairing = false;
  if (auto back = back_to_shared(); !back.ok()) return back;
  if (!st.ok()) return st;
  if (cdx) {
    // No tag of the file is known (it could not be read, and the table was
    // opened without tags of its own): nothing to build it from.
    note_broken_cdx(why);
    return {};
  }
  tell("Indeksna datoteka " + file_name(cdx_file_path()) + " nije odgovarala tablici " + name +
       " (" + why.message() + ") pa je izgrađena ponovo.");
  // A file just built that does not read back is not built again.
  repairing = true;
  st = open_index();
  repairing = false;
  return st;
}

status table_state::write_index_file() {
  // Records another open appended before it closed are in the new file too.
  if (opt.mode != share_mode::exclusive)
    if (auto st = sync_header(false); !st.ok()) return st;
  const codepage& page = lay->page();
  // Every order the file can hold: this open's, but not where another
  // program's tag has the name, and the other programs' tags we keep.
  std::vector<size_t> chosen;
  std::vector<std::string> names;
  for (size_t i = 0; i < orders.size(); ++i) {
    if (held_tag[i] == -2 || !holdable(*orders[i], page)) continue;
    std::string n = upper(orders[i]->name());
    if (std::find(names.begin(), names.end(), n) != names.end()) continue;
    names.push_back(n);
    chosen.push_back(i);
  }
  // A table without an order to hold gets no file.
  if (chosen.empty()) return {};
  // What an exclusive open held back goes with the old file.
  if (cdx) cdx->discard();
  deferring = false;
  std::vector<cdx_tag_def> defs;
  for (size_t i : chosen) {
    const order& o = *orders[i];
    cdx_tag_def d;
    d.name = upper(o.name());
    d.key = *page.from_utf8(o.tag().key);
    d.condition = *page.from_utf8(o.tag().condition);
    d.descending = o.tag().descending;
    d.unique = o.tag().unique;
    d.form = o.form();
    defs.push_back(std::move(d));
  }
  const std::string cp = cdx_file_path();
  const std::string tmp = cp + ".nova~";
  auto out = e->open(tmp, open_mode::replace);
  if (!out) return out.error();
  auto fail = [&](status st) {
    out->reset();
    (void)e->remove(tmp);
    return st;
  };
  // Each tag from its order, built from the table; the keys go out in the
  // file's ascending order, and a unique tag keeps one record per key: the
  // first that is not deleted, else the first. The tags go out in runs, as
  // many orders as one pass over the table may build together, the tags of
  // a run written side by side.
  std::vector<bool> was_built(orders.size());
  for (size_t i = 0; i < orders.size(); ++i) was_built[i] = orders[i]->built();
  // The keys and records a unique tag keeps, picked before its run is
  // written (picking reads records).
  struct picked {
    std::string keys;
    std::vector<uint32_t> recnos;
  };
  std::vector<picked> kept(chosen.size());
  auto pick = [&](const order& o, picked& out) -> status {
    std::vector<std::pair<std::string, uint32_t>> run;
    std::string key;
    auto flush_run = [&]() -> status {
      if (run.empty()) return {};
      size_t at = 0;
      bool live = false;
      for (size_t q = 0; q < run.size(); ++q) {
        auto rv = record_bytes(run[q].second);
        if (!rv) return rv.error();
        if (better_holder((*rv)[0] != '*', run[q].second, q > 0, live, run[at].second)) {
          at = q;
          live = (*rv)[0] != '*';
        }
      }
      out.keys += run[at].first;
      out.recnos.push_back(run[at].second);
      run.clear();
      return {};
    };
    auto visit = [&](order::pos p) -> status {
      o.cdx_key_of_entry(o.at(p), key);
      if (!run.empty() && run.front().first != key)
        if (auto st = flush_run(); !st.ok()) return st;
      run.emplace_back(key, o.recno_at(p));
      return {};
    };
    if (!o.tag().descending) {
      for (auto p = o.begin(); p != o.end(); p = o.next(p))
        if (auto st = visit(p); !st.ok()) return st;
    } else {
      auto p = o.end();
      while (o.prev(p))
        if (auto st = visit(p); !st.ok()) return st;
    }
    return flush_run();
  };
  cdx_tag_runs runs;
  runs.ready = [&](size_t first) -> result<size_t> {
    std::vector<size_t> group;
    size_t bytes = 0, end = first;
    for (; end < chosen.size(); ++end) {
      const order& o = *orders[chosen[end]];
      if (o.built()) continue;
      const size_t more = build_footprint(o);
      if (!group.empty() && bytes + more > build_budget) break;
      group.push_back(chosen[end]);
      bytes += more;
    }
    if (auto st = build_orders(group); !st.ok()) return st;
    for (size_t k = first; k < end; ++k)
      if (orders[chosen[k]]->tag().unique)
        if (auto st = pick(*orders[chosen[k]], kept[k]); !st.ok()) return st;
    return end;
  };
  // A tag's keys from its order, or as picked.
  class order_keys final : public cdx_key_source {
   public:
    order_keys(const order& o, const picked* kept) : o_(o), kept_(kept) { rewind(); }
    bool next(std::string& key, uint32_t& recno) override {
      if (kept_) {
        if (at_ >= kept_->recnos.size()) return false;
        const size_t kw = o_.form().length;
        key.assign(kept_->keys, at_ * kw, kw);
        recno = kept_->recnos[at_++];
        return true;
      }
      if (o_.tag().descending) {
        if (!o_.prev(cursor_)) return false;
      } else if (cursor_ == o_.end()) {
        return false;
      }
      o_.cdx_key_of_entry(o_.at(cursor_), key);
      recno = o_.recno_at(cursor_);
      if (!o_.tag().descending) cursor_ = o_.next(cursor_);
      return true;
    }
    void rewind() override {
      at_ = 0;
      cursor_ = o_.tag().descending ? o_.end() : o_.begin();
    }

   private:
    const order& o_;
    const picked* kept_;
    size_t at_ = 0;
    order::pos cursor_;
  };
  runs.source = [&](size_t k) -> std::unique_ptr<cdx_key_source> {
    const order& o = *orders[chosen[k]];
    return std::make_unique<order_keys>(o, o.tag().unique ? &kept[k] : nullptr);
  };
  // Orders built only for the file go again.
  runs.done = [&](size_t first, size_t end) {
    for (size_t k = first; k < end; ++k) {
      if (!was_built[chosen[k]]) orders[chosen[k]]->invalidate();
      kept[k] = {};
    }
  };
  uint32_t change = cdx ? cdx->change() + 1 : 1;
  status written = write_cdx(**out, defs, runs, change, h.count);
  if (!written.ok()) return fail(written);
  if (auto st = (*out)->sync(); !st.ok()) return fail(st);
  out->reset();
  // The table claims its index before the file takes its name: a table
  // that claims one whose file is missing opens without it.
  if (!(h.flags & flag_cdx)) {
    char flags = static_cast<char>(h.flags | flag_cdx);
    if (auto st = f->write_at(at_flags, &flags, 1); !st.ok()) return fail(st);
    h.flags = static_cast<uint8_t>(flags);
    prefix[at_flags] = flags;
  }
  cdx.reset();
  // Whoever could use the old file (or, for a first one, the table) can
  // use the new one: the same mode, group and access list.
  (void)e->keep_access(e->exists(cp) ? cp : path, tmp);
  if (auto st = e->rename(tmp, cp); !st.ok()) return fail(st);
  return {};
}

status table_state::update_index(const std::vector<key_change>& changes, uint32_t recno, bool live,
                                 bool appended, bool announced) {
  // Keys a batch holds back go first, in the order of the writes.
  if (auto st = flush_batch(); !st.ok()) return st;
  if (!cdx_usable()) return {};
  std::vector<index_step> one(1);
  one[0].changes = changes;
  one[0].recno = recno;
  one[0].live = live;
  one[0].appended = appended;
  one[0].announced = announced;
  return update_index(one);
}

status table_state::flush_batch() {
  if (batch.empty()) return {};
  std::vector<index_step> steps;
  steps.swap(batch);
  status st = update_index(steps);
  recycle(steps);
  // The batch keeps its room for the next appends.
  if (batch.empty()) batch.swap(steps);
  return st;
}

void table_state::recycle(std::vector<index_step>& steps) {
  constexpr size_t kept = 64;
  for (auto& step : steps)
    if (spare_changes.size() < kept) spare_changes.push_back(std::move(step.changes));
  steps.clear();
}

void table_state::release_steps(std::vector<index_step>& steps) {
  for (size_t i = 0; i < steps.size();) {
    if (!steps[i].locked) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < steps.size() && steps[j].locked && steps[j].recno == steps[j - 1].recno + 1) ++j;
    unlock_run(steps[i].recno, static_cast<uint32_t>(j - i));
    for (size_t k = i; k < j; ++k) steps[k].locked = false;
    i = j;
  }
}

status table_state::update_index(std::vector<index_step>& steps) {
  // The records stay locked until their keys are in (or cannot be).
  auto release = [&] { release_steps(steps); };
  // An append moves the count of records with keys, an announced change
  // takes its writer back, even when no tag of the file has its keys.
  const bool any =
      cdx_usable() && std::any_of(steps.begin(), steps.end(), [&](const auto& step) {
        return step.appended || step.announced ||
               std::any_of(step.changes.begin(), step.changes.end(),
                           [&](const key_change& c) { return held_tag[c.order] >= 0; });
      });
  if (!any) {
    release();
    return {};
  }
  const bool shared = opt.mode != share_mode::exclusive;
  if (shared)
    if (auto st = wait_lock(cdx->handle(), index_lock, 1, lock_kind::exclusive, "Indeks");
        !st.ok()) {
      release();
      return kept_without_index(st);
    }
  auto unlock = [&] {
    if (shared) (void)cdx->handle().unlock(index_lock, 1);
  };
  status st;
  if (shared) {
    auto moved = cdx->refresh();
    if (!moved) {
      st = moved.error();
    } else if (*moved) {
      // Another program changed the file since: its keys are in the tags,
      // not in the orders in memory, which load again at their next use.
      link_tags();
      for (size_t i = 0; i < orders.size(); ++i)
        if (held_tag[i] >= 0) orders[i]->invalidate();
    }
  }
  if (!shared && !deferring) {
    st = cdx->set_unfinished(true);
    deferring = st.ok();
  }
  std::string a, b;
  for (const auto& step : steps) {
    for (const auto& c : step.changes) {
      if (!st.ok()) break;
      const int tag = held_tag[c.order];
      if (tag < 0) continue;
      order& o = *orders[c.order];
      const cdx_key_form& form = o.form();
      if (!c.before.empty()) o.cdx_key_of_entry(c.before, a);
      if (!c.after.empty()) o.cdx_key_of_entry(c.after, b);
      if (!o.tag().unique) {
        if (!c.before.empty()) {
          status e1 = cdx->erase(tag, form, a, step.recno);
          if (!e1.ok() && e1.kind() != error_kind::not_found) st = e1;
        }
        if (st.ok() && !c.after.empty()) st = cdx->insert(tag, form, b, step.recno);
        continue;
      }
      st = update_unique(c, tag, a, b, step.recno, step.live);
    }
  }
  if (st.ok() && shared) {
    uint32_t appended = 0, announced = 0;
    for (const auto& step : steps) {
      appended += step.appended ? 1 : 0;
      announced += step.announced ? 1 : 0;
    }
    st = commit_covered(appended, announced);
  }
  if (st.ok() && !shared && cdx->pending() > deferred_pages) st = cdx->commit();
  if (!st.ok()) cdx->discard();
  unlock();
  release();
  if (!st.ok()) return kept_without_index(st);
  return {};
}

status table_state::flush_index() {
  if (!deferring || !cdx_usable()) return {};
  status st = cdx->commit_covered(h.count, 0);
  if (st.ok()) st = cdx->set_unfinished(false);
  if (!st.ok()) return kept_without_index(st);
  deferring = false;
  return {};
}

status table_state::update_unique(const key_change& c, int tag, const std::string& a,
                                  const std::string& b, uint32_t recno, bool live) {
  order& o = *orders[c.order];
  const cdx_key_form& form = o.form();
  const bool moved_key = c.before.empty() || c.after.empty() || a != b;
  if (!c.before.empty() && moved_key) {
    auto holder = cdx->first_of(tag, form, a);
    if (!holder) return holder.error();
    if (*holder == recno) {
      if (auto st = cdx->erase(tag, form, a, recno); !st.ok()) return st;
      // Another record with the key takes its place: the first that is not
      // deleted, else the first.
      if (auto st = ensure_built(o); !st.ok()) return st;
      const size_t kw = o.key_width();
      std::string_view probe(c.before.data(), kw);
      uint32_t pick = 0;
      bool pick_live = false;
      for (auto p = o.lower_bound(probe); p != o.end(); p = o.next(p)) {
        if (o.at(p).substr(0, kw) != probe) break;
        uint32_t r = o.recno_at(p);
        if (r == recno) continue;
        auto rv = record_bytes(r);
        if (!rv) return rv.error();
        bool l = (*rv)[0] != '*';
        if (better_holder(l, r, pick != 0, pick_live, pick)) {
          pick = r;
          pick_live = l;
        }
      }
      if (pick)
        if (auto st = cdx->insert(tag, form, a, pick); !st.ok()) return st;
    }
  }
  if (c.after.empty()) return {};
  auto holder = cdx->first_of(tag, form, b);
  if (!holder) return holder.error();
  if (*holder == 0) return cdx->insert(tag, form, b, recno);
  if (*holder == recno || !live) return {};
  auto rv = record_bytes(*holder);
  if (!rv) return rv.error();
  if ((*rv)[0] != '*') return {};
  if (auto st = cdx->erase(tag, form, b, *holder); !st.ok()) return st;
  return cdx->insert(tag, form, b, recno);
}

status table_state::kept_without_index(const status& why) {
  const std::string file = cdx ? cdx->name() : file_name(cdx_file_path());
  note_broken_cdx(why, false);
  // Built anew at once when this open has the table alone.
  if (!opt.read_only && !repairing && opt.index_file) {
    auto alone = have_alone();
    if (alone && *alone) {
      repairing = true;
      status st = write_index_file();
      if (st.ok()) st = open_index();
      repairing = false;
      (void)back_to_shared();
      if (st.ok() && cdx_usable()) {
        tell("Zapis je spremljen u tablicu " + name +
             ". Njegovi ključevi nisu se mogli upisati u indeksnu datoteku " + file + " (" +
             why.message() + ") pa je ona izgrađena ponovo.");
        return {};
      }
    }
  }
  tell("Zapis je spremljen u tablicu " + name +
       ". Njegovi ključevi nisu se mogli upisati u indeksnu datoteku " + file + " (" +
       why.message() + "); izgradit će se ponovo kad tablicu ne bude koristio nitko drugi.");
  return {};
}

status table_state::commit_covered(uint32_t appended, uint32_t announced) {
  // When another program wrote the file last the count is not known here:
  // it stays unknown until an open has the table alone again.
  std::optional<uint32_t> indexed;
  if (cdx->coverage_current()) indexed = cdx->covered().indexed + appended;
  return cdx->commit_covered(indexed, -static_cast<int>(announced));
}

bool table_state::keys_would_change(const record& r) {
  if (!cdx_usable() || r.recno() == 0) return false;
  record_view before(lay.get(), r.original().data(), r.recno());
  record_view after(lay.get(), r.bytes().data(), r.recno());
  for (const auto& c : key_changes(&before, &after))
    if (held_tag[c.order] >= 0) return true;
  return false;
}

status table_state::announce_write(int delta) {
  if (!cdx_usable() || opt.mode == share_mode::exclusive) return {};
  if (auto st = wait_lock(cdx->handle(), index_lock, 1, lock_kind::exclusive, "Indeks"); !st.ok())
    return st;
  status st;
  auto moved = cdx->refresh();
  if (!moved) {
    st = moved.error();
  } else {
    if (*moved) {
      link_tags();
      for (size_t i = 0; i < orders.size(); ++i)
        if (held_tag[i] >= 0) orders[i]->invalidate();
    }
    st = cdx->announce(delta);
  }
  (void)cdx->handle().unlock(index_lock, 1);
  return st;
}

status table_state::check_crash() {
  if (!cdx_usable()) return {};
  const bool shared = opt.mode != share_mode::exclusive;
  if (shared)
    if (auto st = wait_lock(cdx->handle(), index_lock, 1, lock_kind::shared, "Indeks"); !st.ok())
      return st;
  // The count and the file's header are read afresh under the lock: a
  // record another open counted since may have its keys in already.
  status st;
  if (shared) st = sync_header();
  std::string why;
  if (st.ok() && cdx_usable()) why = cdx->cut_short();
  if (st.ok() && cdx_usable() && why.empty()) {
    const cdx_file::coverage c = cdx->covered();
    // Writers of ours left between a record and its keys: crashed ones,
    // unless another open (one of them, still at work) has the table.
    if (c.writers > 0) {
      auto alone = have_alone();
      if (alone && *alone) why = "izmjena zapisa nije dovršena u indeksu";
      (void)back_to_shared();
    }
    if (why.empty() && cdx->coverage_current()) {
      if (c.indexed > h.count) {
        why = "indeks ima ključeve zapisa kojih nema";
      } else if (c.indexed < h.count) {
        // Only appends under way (their records locked) may lack keys. They
        // need not be the last records: a batch whose keys wait for the
        // index lock holds its records while other opens append after
        // them and put their keys in, however many they write meanwhile.
        const uint32_t missing = h.count - c.indexed;
        if (locked_by_others(1, h.count, missing) < missing) why = "ključeva je manje nego zapisa";
      }
    } else if (why.empty()) {
      // Another program wrote the file last: the last records must have
      // their keys, as a crash in the middle of an append would not leave.
      why = probe_tail();
      // Then, with no append under way, every record has its keys.
      if (why.empty() && !opt.read_only) {
        auto alone = have_alone();
        if (alone && *alone) (void)cdx->cover(h.count);
        (void)back_to_shared();
      }
    }
  }
  if (shared) (void)cdx->handle().unlock(index_lock, 1);
  if (!st.ok()) return st;
  if (why.empty()) return {};
  return status(error_kind::damaged, why, cdx ? cdx->handle().path() : path);
}

std::string table_state::probe_tail() {
  std::string entry, key;
  uint32_t probed = 0;
  for (uint32_t r = h.count; r > 0 && probed < tail_probes && h.count - r < pending_reach; --r) {
    if (locked_by_other(r)) continue;
    ++probed;
    auto bytes = read_fresh(r);
    if (!bytes) return bytes.error().message();
    const record_view v(lay.get(), bytes->data(), r);
    for (size_t i = 0; i < orders.size(); ++i) {
      if (i >= held_tag.size() || held_tag[i] < 0) continue;
      const order& o = *orders[i];
      if (!o.entry_of(v, entry)) continue;
      o.cdx_key_of_entry(entry, key);
      auto there = o.tag().unique ? cdx->first_of(held_tag[i], o.form(), key)
                                  : cdx->holds(held_tag[i], o.form(), key, r);
      if (!there) return there.error().message();
      if (*there == 0)
        return "zapis " + std::to_string(r) + " nema ključa u oznaci " +
               cdx->tags()[static_cast<size_t>(held_tag[i])].name;
    }
  }
  return {};
}

}  // namespace platform::dbf

namespace platform::dbf {

result<bool> table::records_keyed(std::string_view field, std::string_view bytes,
                                  std::vector<uint32_t>& out) {
  table_state& s = *s_;
  out.clear();
  if (auto st = refresh(); !st.ok()) return st;
  const int f = s.lay->find(field);
  if (f < 0 || (*s.lay)[f].type != field_type::character) return false;
  const size_t width = static_cast<size_t>((*s.lay)[f].width);
  // An order of every record by the field alone, ascending.
  const std::string want = normalized(std::string(field));
  size_t which = s.orders.size();
  for (size_t i = 0; i < s.orders.size(); ++i) {
    const order& o = *s.orders[i];
    if (o.tag().unique || o.tag().descending || o.has_condition() ||
        o.kind() != value_kind::text || o.key_width() != width ||
        normalized(o.tag().key) != want)
      continue;
    if (o.built() || (i < s.held_tag.size() && s.held_tag[i] >= 0)) {
      which = i;
      break;
    }
  }
  if (which == s.orders.size()) return false;
  // A field holds no more than its width.
  if (bytes.size() > width) return true;
  order& o = *s.orders[which];

  // The keys of the records wanted are `bytes` followed by blanks and NULs:
  // they stand together, from the first key with `bytes` and the lightest
  // bytes after it, up to the first whose next byte weighs more than a blank
  // or a NUL.
  const size_t n = bytes.size();
  if (o.built()) {
    const std::string probe = o.encode_bytes(bytes);
    const uint8_t blank = static_cast<uint8_t>(o.encode_bytes(std::string_view(" ", 1))[0]);
    const uint8_t nul = static_cast<uint8_t>(o.encode_bytes(std::string_view("\0", 1))[0]);
    const uint8_t heaviest = std::max(blank, nul);
    for (auto p = o.lower_bound(probe); p != o.end(); p = o.next(p)) {
      const std::string_view e = o.at(p);
      if (e.compare(0, n, probe) != 0) break;
      if (n < width && static_cast<uint8_t>(e[n]) > heaviest) break;
      bool padding = true;
      for (size_t q = n; q < width && padding; ++q)
        padding = static_cast<uint8_t>(e[q]) == blank || static_cast<uint8_t>(e[q]) == nul;
      if (padding) out.push_back(o.recno_at(p));
    }
    if (!std::is_sorted(out.begin(), out.end())) std::sort(out.begin(), out.end());
    return true;
  }

  // From the index file: every record must have its keys there, which holds
  // while the count of records with keys, as our writers keep it, is the
  // table's count and no writer of ours is between a record and its keys.
  if (!s.cdx_usable()) return false;
  if (auto st = s.flush_batch(); !st.ok()) return st;
  if (auto st = s.flush_index(); !st.ok()) return st;
  const bool shared = s.opt.mode != share_mode::exclusive;
  if (shared && s.cdx_usable())
    if (auto st = s.wait_lock(s.cdx->handle(), index_lock, 1, lock_kind::shared, "Indeks");
        !st.ok())
      return st;
  auto unlock = [&] {
    if (shared && s.cdx) (void)s.cdx->handle().unlock(index_lock, 1);
  };
  // The count of records is read under the index lock: a record counted
  // has its keys in, or is still being written.
  if (shared)
    if (auto st = s.sync_header(); !st.ok()) {
      unlock();
      return st;
    }
  if (!s.cdx_usable() || s.held_tag[which] < 0 || !s.cdx->coverage_current() ||
      s.cdx->covered().indexed != s.h.count || s.cdx->covered().writers != 0) {
    unlock();
    return false;
  }
  const cdx_key_form& form = o.form();
  auto weight = [&](char c) {
    return form.order ? form.order->weight(c) : static_cast<uint8_t>(c);
  };
  char lightest = 0;
  for (int b = 0; b < 256; ++b)
    if (weight(static_cast<char>(b)) < weight(lightest)) lightest = static_cast<char>(b);
  const uint8_t heaviest = std::max(weight(' '), weight('\0'));
  std::string start(bytes);
  start.resize(width, lightest);
  const uint32_t count = s.h.count;
  bool beyond = false;  // a key of a record the table does not have
  status st = s.cdx->walk_from(
      s.held_tag[which], form, start, [&](const char* keys, const uint32_t* recnos, size_t k) {
        for (size_t q = 0; q < k; ++q) {
          const char* key = keys + q * width;
          // The same bytes weigh the same: only a key that differs is
          // weighed byte by byte.
          const bool same = std::memcmp(key, bytes.data(), n) == 0;
          if (!same)
            for (size_t i = 0; i < n; ++i)
              if (weight(key[i]) != weight(bytes[i])) return false;
          if (n < width && weight(key[n]) > heaviest) return false;
          if (!same) continue;
          bool padding = true;
          for (size_t i = n; i < width && padding; ++i) padding = key[i] == ' ' || key[i] == '\0';
          if (!padding) continue;
          if (recnos[q] > count) {
            beyond = true;
            return false;
          }
          out.push_back(recnos[q]);
        }
        return true;
      });
  unlock();
  if (!st.ok() || beyond) {
    out.clear();
    // A damaged file is found and rebuilt when an order next loads from it.
    if (beyond || st.kind() == error_kind::damaged) return false;
    return st;
  }
  if (!std::is_sorted(out.begin(), out.end())) std::sort(out.begin(), out.end());
  return true;
}

}  // namespace platform::dbf
