// The records of a list of record numbers, read straight from the file a
// run at a time by a few threads, for the postings of one account or one
// partner found from an order: a read of each record alone costs a system
// call, and a tenth of the table's records read one by one takes longer
// than a pass over all of them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/status.h"

namespace data {

// Visits the records `recnos` (ascending, each within the table's count as
// it stands) in that order, deleted ones included, on the calling thread,
// until `visit` returns false. Records a few apart are read in one run
// with those between; the runs are shared among `threads` workers (0: a
// few, as many as the list is worth).
platform::status each_listed(platform::dbf::table& t, const std::vector<uint32_t>& recnos,
                             const std::function<bool(const platform::dbf::record_view&)>& visit,
                             int threads = 0);

// The same records visited on the workers' threads as each run of them is
// read, in no set order: `visit(worker, r)`, `worker` from 0 to the number
// of workers less one, for work on each record that needs no other.
platform::status each_listed_shared(
    platform::dbf::table& t, const std::vector<uint32_t>& recnos,
    const std::function<void(size_t worker, const platform::dbf::record_view&)>& visit,
    int threads = 0);

// How many workers the visits of a list of `records` records share them
// among (their `worker` runs from 0 to this less one).
size_t listed_workers(size_t records, int threads = 0);

// The same, with each record's place in `recnos`: `visit(worker, at, r)`
// with recnos[at] == r.recno(), so that work kept by place needs no search.
platform::status each_listed_at(
    platform::dbf::table& t, const std::vector<uint32_t>& recnos,
    const std::function<void(size_t worker, size_t at, const platform::dbf::record_view&)>& visit,
    int threads = 0);

}  // namespace data
