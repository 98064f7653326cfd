// The operations that build a table's file anew: zap, pack, added fields.
// Each writes a complete new file beside the old one, locks it for this
// open and renames it over the old file, so the table is at every moment
// either the old one or the new one.
#include "platform/dbf/table_state.h"

namespace platform::dbf {

namespace {

status need_exclusive(const table_state& s, const char* what) {
  if (s.opt.mode == share_mode::exclusive && !s.opt.read_only) return {};
  return status(error_kind::locked,
                std::string(what) + " tablice " + s.name +
                    " traži da je nitko drugi nema otvorenu (isključivo otvaranje).",
                s.path);
}

// Writes, from `at` on, what `make` builds of each record of the table
// (false leaves the record out), in large blocks; returns how many.
result<uint32_t> copy_records(table_state& s, file& out, uint64_t at,
                              const std::function<bool(const record_view&, std::string&)>& make) {
  uint32_t n = 0;
  std::string batch, rec;
  status written;
  status st = s.scan_all([&](const record_view& r) {
    if (!make(r, rec)) return true;
    batch += rec;
    ++n;
    if (batch.size() >= scan_bytes) {
      written = out.write_at(at, batch.data(), batch.size());
      at += batch.size();
      batch.clear();
      if (!written.ok()) return false;
    }
    return true;
  });
  if (!st.ok()) return st;
  if (!written.ok()) return written;
  if (!batch.empty())
    if (auto w = out.write_at(at, batch.data(), batch.size()); !w.ok()) return w;
  return n;
}

}  // namespace

status table_state::rebuild(std::string new_header,
                            const std::function<result<uint32_t>(file& out, uint64_t at)>& fill) {
  if (auto st = flush_index(); !st.ok()) return st;
  std::string tmp = path + ".nova~";
  auto out = e->open(tmp, open_mode::replace);
  if (!out) return out.error();
  file& o = **out;
  auto fail = [&](status st) {
    out->reset();
    (void)e->remove(tmp);
    return st;
  };
  if (auto st = o.try_lock_file(lock_kind::exclusive); !st.ok()) return fail(st);
  if (auto st = o.write_at(0, new_header.data(), new_header.size()); !st.ok()) return fail(st);
  auto n = fill(o, new_header.size());
  if (!n) return fail(n.error());
  uint16_t rl = le16(new_header.data() + 10);
  uint64_t end = new_header.size() + static_cast<uint64_t>(*n) * rl;
  char eof = 0x1A;
  if (auto st = o.write_at(end, &eof, 1); !st.ok()) return fail(st);
  char cnt[4];
  put_le32(cnt, *n);
  if (auto st = o.write_at(at_count, cnt, 4); !st.ok()) return fail(st);
  if (auto st = o.sync(); !st.ok()) return fail(st);
  (void)e->keep_access(path, tmp);
  if (auto st = e->rename(tmp, path); !st.ok()) return fail(st);
  // The new file is ours and already locked; the old one closes now. Its
  // index is looked at by the caller, once the table is complete.
  cdx.reset();
  f = std::move(*out);
  return open_files(false);
}

table_state::index_plan table_state::plan_index() const {
  index_plan p;
  p.clash.assign(tags.size(), false);
  for (size_t i = 0; i < orders.size() && i < held_tag.size(); ++i) {
    if (i < tags.size()) {
      p.clash[i] = held_tag[i] == -2;
    } else if (held_tag[i] >= 0) {
      p.foreign.push_back(orders[i]->tag());
      p.offered.push_back(offered[i]);
    }
  }
  return p;
}

status table_state::reopen_index(const index_plan& p, bool renumbered) {
  for (size_t k = 0; k < p.foreign.size(); ++k) {
    auto o = order::compile(p.foreign[k], *lay);
    if (o) orders.push_back(std::make_unique<order>(std::move(*o)));
  }
  held_tag.assign(orders.size(), -1);
  offered.assign(orders.size(), true);
  for (size_t i = 0; i < p.clash.size() && i < orders.size(); ++i)
    if (p.clash[i]) held_tag[i] = -2;
  for (size_t i = tags.size(); i < orders.size(); ++i) offered[i] = p.offered[i - tags.size()];
  // Records that moved take the index file with them: it is written anew.
  if (renumbered && opt.index_file)
    if (auto st = write_index_file(); !st.ok()) return st;
  return open_index();
}

status table::zap() {
  table_state& s = *s_;
  if (auto st = need_exclusive(s, "Brisanje svih zapisa"); !st.ok()) return st;
  std::string head(s.h.header_length, '\0');
  auto n = s.f->read_at(0, head.data(), head.size());
  if (!n) return n.error();
  const auto plan = s.plan_index();
  if (auto st = s.rebuild(head, [](file&, uint64_t) -> result<uint32_t> { return uint32_t{0}; });
      !st.ok())
    return st;
  if (auto st = s.reopen_index(plan, true); !st.ok()) return st;
  // Without records no memo is used; the file starts again empty. When this
  // fails the table is already empty, and the old blocks only take space.
  if (s.memo) {
    std::string mp = s.memo->path();
    s.memo.reset();
    std::string tmp = mp + ".nova~";
    auto m = memo_file::create(*s.e, tmp, memo_kind_of(s.h.format));
    if (!m) return m.error();
    m->reset();
    (void)s.e->keep_access(mp, tmp);
    if (auto st = s.e->rename(tmp, mp); !st.ok()) return st;
    s.cdx.reset();
    if (auto st = s.open_files(false); !st.ok()) return st;
    if (auto st = s.reopen_index(plan, false); !st.ok()) return st;
  }
  return {};
}

status table::pack() {
  table_state& s = *s_;
  if (auto st = need_exclusive(s, "Sažimanje"); !st.ok()) return st;
  std::string head(s.h.header_length, '\0');
  auto n = s.f->read_at(0, head.data(), head.size());
  if (!n) return n.error();
  // Memo blocks stay where they are, so the records keep their pointers and
  // the memo file never has to change together with the table.
  const auto plan = s.plan_index();
  if (auto st = s.rebuild(head,
                          [&](file& out, uint64_t at) {
                            return copy_records(s, out, at,
                                                [&](const record_view& r, std::string& rec) {
                                                  if (r.deleted()) return false;
                                                  rec.assign(r.bytes(), s.h.record_length);
                                                  return true;
                                                });
                          });
      !st.ok())
    return st;
  return s.reopen_index(plan, true);
}

status table::add_fields(const std::vector<field_def>& more) {
  table_state& s = *s_;
  if (auto st = need_exclusive(s, "Dodavanje polja"); !st.ok()) return st;
  table_def def;
  def.name = s.name;
  def.format = s.h.format;
  def.codepage = codepage_of_mark(s.h.codepage_mark);
  for (const auto& f : s.lay->fields()) {
    if (f.type == field_type::nullflags) continue;
    def.fields.push_back({f.name, f.type, f.width, f.decimals, f.flags});
  }
  std::vector<field_def> added;
  for (const auto& f : more)
    if (!def.find_field(f.name)) {
      def.fields.push_back(f);
      added.push_back(f);
    }
  if (added.empty()) return {};
  bool had_memo = s.lay->has_memo();
  if (has_memo_fields(def) && def.format == dialect::dbase3) def.format = dialect::dbase3_memo;
  auto head = build_header(def, s.e->now().day);
  if (!head) return head.error();
  // Keep what the old header says beyond the fields: flags, the reserved
  // bytes and a Visual FoxPro database backlink.
  std::string old(s.h.header_length, '\0');
  if (auto n = s.f->read_at(0, old.data(), old.size()); !n) return n.error();
  (*head)[at_flags] = static_cast<char>(static_cast<uint8_t>(old[at_flags]) |
                                        static_cast<uint8_t>((*head)[at_flags]));
  std::memcpy(head->data() + 12, old.data() + 12, 16);
  if ((def.format == dialect::vfp || def.format == dialect::vfp_autoinc) &&
      old.size() >= vfp_backlink && head->size() >= vfp_backlink)
    std::memcpy(head->data() + head->size() - vfp_backlink, old.data() + old.size() - vfp_backlink,
                vfp_backlink);

  auto parsed = parse_header(*head, head->size(), s.name);
  if (!parsed) return parsed.error();
  layout nl = make_layout(*parsed);
  const layout& ol = *s.lay;
  std::string blank_new(parsed->record_length, ' ');
  for (const auto& f : nl.fields())
    if (ol.find(f.name) < 0 || f.type == field_type::nullflags)
      std::memset(blank_new.data() + f.offset, blank_byte(f, nl), static_cast<size_t>(f.width));

  if (!had_memo && nl.has_memo()) {
    auto m = memo_file::create(*s.e, memo_path(*s.e, s.path, fpt_memo(def.format)),
                               memo_kind_of(def.format));
    if (!m) return m.error();
  }
  // Old fields keep their bytes at their new offsets; null flags are carried
  // bit by bit. Records keep their numbers and keys, so the index file stays.
  const auto plan = s.plan_index();
  status built = s.rebuild(*head, [&](file& out, uint64_t at) {
    return copy_records(s, out, at, [&](const record_view& r, std::string& rec) {
      rec = blank_new;
      rec[0] = r.bytes()[0];
      for (int i = 0; i < ol.size(); ++i) {
        const field_info& f = ol[i];
        if (f.type == field_type::nullflags) continue;
        int j = nl.find(f.name);
        std::memcpy(rec.data() + nl[j].offset, r.bytes() + f.offset, static_cast<size_t>(f.width));
        if (f.null_bit >= 0 && r.is_null(i) && nl.nullflags_index() >= 0 && nl[j].null_bit >= 0) {
          const field_info& nf = nl[nl.nullflags_index()];
          rec[static_cast<size_t>(nf.offset + nl[j].null_bit / 8)] |=
              static_cast<char>(1 << (nl[j].null_bit % 8));
        }
      }
      return true;
    });
  });
  if (!built.ok()) return built;
  return s.reopen_index(plan, false);
}

}  // namespace platform::dbf
