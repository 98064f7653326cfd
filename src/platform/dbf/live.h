// A pass over the records of a table that are not deleted, in stored order.
//
// The passes over the postings sum hundreds of thousands of records: the
// table is read a block at a time and the visitor is called directly for
// each live record, not through a std::function.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dbf/table.h"

namespace platform::dbf {

// Calls `visit(const record_view&)` for every record of `t` that is not
// deleted; the view is valid during the call only.
template <class Visit>
status for_each_live(table& t, Visit&& visit) {
  const layout& l = t.fields();
  const int length = t.record_length();
  return t.scan_blocks([&](const char* records, uint32_t first, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      record_view r(&l, records + static_cast<size_t>(i) * length, first + i);
      if (!r.deleted()) visit(r);
    }
    return true;
  });
}

}  // namespace platform::dbf
