/*
 * Takes a snapshot of a stored record and later tells whether the record still matches it. The two
 * read_of forms make the snapshot, without or with memo texts; the still_as_read forms compare it
 * with a record already in hand or one read again from the table. A snapshot with empty bytes
 * skips the byte comparison. Each difference found ends in the same locked status, while a failed
 * read returns its own error.
 */
#include "data/as_read.h"

namespace data {

as_read read_of(const platform::dbf::record& r) { return {r.recno(), r.bytes(), {}}; }

namespace {

namespace dbf = platform::dbf;

// The stored bytes of every memo field of `r`, in field order.
platform::result<std::vector<std::string>> memos_of(dbf::table& t, const dbf::record_view& r) {
  std::vector<std::string> out;
  const dbf::layout& l = r.fields();
  for (int i = 0; i < l.size(); ++i) {
    // Positions in the list count memo fields only: with memos at fields 1 and 3, out[0] belongs
    // to field 1 and out[1] to field 3. Comparisons of two lists rely on this order.
    if (!dbf::is_memo_type(l[i].type)) continue;
    auto m = t.memo(r, i);
    if (!m) return m.error();
    out.push_back(std::move(*m));
  }
  return out;
}

// Of the snapshot only the record number is used, so a caller without the bytes can still build
// the refusal.
platform::status changed(const as_read& then, std::string_view table) {
  return platform::status(
      platform::error_kind::locked,
      "Ovaj zapis tablice " + std::string(table) +
          " u međuvremenu je promijenio drugi korisnik ili program. Vaše izmjene nisu "
          "spremljene, a njegove su sačuvane: otvorite zapis ponovo i upišite izmjene.",
      std::string(table) + ": record " + std::to_string(then.recno) + " changed since it was read");
}

}  // namespace

platform::status still_as_read(const platform::dbf::record& now, const as_read& then,
                               std::string_view table) {
  if (then.bytes.empty() || (now.recno() == then.recno && now.bytes() == then.bytes)) return {};
  return changed(then, table);
}

platform::result<as_read> read_of(platform::dbf::table& t, const platform::dbf::record& r) {
  as_read out = read_of(r);
  auto memos = memos_of(t, r.view());
  if (!memos) return memos.error();
  out.memos = std::move(*memos);
  return out;
}

// The bytes are compared first, so memos are read only when those agree and the snapshot holds
// memos to compare.
platform::status still_as_read(platform::dbf::table& t, const platform::dbf::record& now,
                               const as_read& then, std::string_view table) {
  if (auto st = still_as_read(now, then, table); !st.ok() || then.memos.empty()) return st;
  auto memos = memos_of(t, now.view());
  if (!memos) return memos.error();
  if (*memos != then.memos) return changed(then, table);
  return {};
}

platform::status still_as_read(const platform::dbf::record& now, const as_read& then,
                               std::string_view table,
                               std::initializer_list<std::string_view> own) {
  if (then.bytes.empty() || (now.recno() == then.recno && now.bytes() == then.bytes)) return {};
  // The first byte is the deletion mark, which belongs to no field, so the loop below would miss a
  // record deleted or recalled meanwhile. Equal sizes let one layout serve both views.
  if (now.recno() != then.recno || now.bytes().size() != then.bytes.size() ||
      now.bytes()[0] != then.bytes[0])
    return changed(then, table);
  const platform::dbf::layout& l = *now.layout_ptr();
  const platform::dbf::record_view was(&l, then.bytes.data(), then.recno);
  const platform::dbf::record_view is(&l, now.bytes().data(), now.recno());
  for (int i = 0; i < l.size(); ++i) {
    bool skipped = false;
    // A name the layout lacks matches no index and so excuses no field.
    for (std::string_view f : own) skipped = skipped || l.find(f) == i;
    // Stored bytes are compared, not values: a number rewritten with other padding counts as
    // changed. For a memo field this sees only the pointer, as the memo texts are not read here.
    if (!skipped && was.raw(i) != is.raw(i)) return changed(then, table);
  }
  return {};
}

platform::status still_as_read(platform::dbf::table& t, const as_read& then,
                               std::string_view table) {
  if (then.bytes.empty()) return {};
  // A record appended by another open since this one last looked.
  if (then.recno > t.count())
    if (auto st = t.refresh(); !st.ok()) return st;
  // With 10 records and a snapshot of record 12, the count is refreshed first; if it is still
  // below 12, the record is refused as changed. The length must match because the buffer below is
  // sized from the snapshot but filled with a whole record of the table.
  if (then.recno < 1 || then.recno > t.count() ||
      static_cast<size_t>(t.record_length()) != then.bytes.size())
    return changed(then, table);
  std::string now(then.bytes.size(), '\0');
  if (auto st = t.read_records(then.recno, 1, now.data()); !st.ok()) return st;
  if (now != then.bytes) return changed(then, table);
  if (then.memos.empty()) return {};
  auto memos = memos_of(t, dbf::record_view(&t.fields(), now.data(), then.recno));
  if (!memos) return memos.error();
  if (*memos != then.memos) return changed(then, table);
  return {};
}

// Here recno is the record's number in the copy and may differ from then.recno, so the two are not
// compared.
platform::status still_as_read_in(platform::dbf::table& copy, uint32_t recno,
                                  const platform::dbf::layout& read_with, const as_read& then,
                                  std::string_view table) {
  if (then.bytes.empty()) return {};
  if (recno > copy.count())
    if (auto st = copy.refresh(); !st.ok()) return st;
  // The length is checked against read_with, whose offsets are applied to the snapshot; the copy
  // may have another record length and gets a buffer of its own size.
  if (recno < 1 || recno > copy.count() ||
      static_cast<size_t>(read_with.record_length()) != then.bytes.size())
    return changed(then, table);
  std::string bytes(static_cast<size_t>(copy.record_length()), '\0');
  if (auto st = copy.read_records(recno, 1, bytes.data()); !st.ok()) return st;
  const dbf::record_view was(&read_with, then.bytes.data(), then.recno);
  const dbf::record_view is(&copy.fields(), bytes.data(), recno);
  if (was.deleted() != is.deleted()) return changed(then, table);
  size_t memo = 0;
  for (int i = 0; i < read_with.size(); ++i) {
    const dbf::field_info& f = read_with[i];
    const bool memo_field = dbf::is_memo_type(f.type);
    // Fields are paired by name, so their order may differ between the two layouts. One that the
    // copy lacks, or holds with another type, is left out of the comparison.
    const int j = copy.fields().find(f.name);
    if (j >= 0 && copy.fields()[j].type == f.type) {
      if (memo_field) {
        // The pointers differ from copy to copy; the texts may not.
        if (memo < then.memos.size()) {
          auto m = copy.memo(is, j);
          if (!m) return m.error();
          if (*m != then.memos[memo]) return changed(then, table);
        }
      } else if (was.raw(i) != is.raw(j)) {
        return changed(then, table);
      }
    }
    // Counts each memo field of read_with, even one not compared, to stay in step with the
    // snapshot's list: if the copy lacks the first memo, the second is still checked against
    // memos[1].
    if (memo_field) ++memo;
  }
  return {};
}

platform::status changed_since_read(std::string_view table, uint32_t recno) {
  return changed(as_read{recno, {}}, table);
}

}  // namespace data
