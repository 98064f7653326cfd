#include "data/as_read.h"

namespace data {

as_read read_of(const platform::dbf::record& r) { return {r.recno(), r.bytes()}; }

namespace {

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

platform::status still_as_read(const platform::dbf::record& now, const as_read& then,
                               std::string_view table,
                               std::initializer_list<std::string_view> own) {
  if (then.bytes.empty() || (now.recno() == then.recno && now.bytes() == then.bytes)) return {};
  if (now.recno() != then.recno || now.bytes().size() != then.bytes.size() ||
      now.bytes()[0] != then.bytes[0])
    return changed(then, table);
  const platform::dbf::layout& l = *now.layout_ptr();
  const platform::dbf::record_view was(&l, then.bytes.data(), then.recno);
  const platform::dbf::record_view is(&l, now.bytes().data(), now.recno());
  for (int i = 0; i < l.size(); ++i) {
    bool skipped = false;
    for (std::string_view f : own) skipped = skipped || l.find(f) == i;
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
  if (then.recno < 1 || then.recno > t.count() ||
      static_cast<size_t>(t.record_length()) != then.bytes.size())
    return changed(then, table);
  std::string now(then.bytes.size(), '\0');
  if (auto st = t.read_records(then.recno, 1, now.data()); !st.ok()) return st;
  if (now == then.bytes) return {};
  return changed(then, table);
}

}  // namespace data
