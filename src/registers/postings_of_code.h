// The postings that hold a register's code: a register's postings window,
// and whether a record may still be deleted or its code changed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/dbf/table.h"
#include "platform/status.h"

namespace registers::detail {

// The record numbers of the postings data::each_holding visits for `code` in
// `field`, in date order, those of one day in record order, for a
// register's postings window; `keep`, when given, leaves out the postings
// it refuses. A table without "datum" keeps record order.
platform::result<std::vector<uint32_t>> postings_by_date(
    platform::dbf::table& promet, std::string_view field, std::string_view code,
    const std::function<bool(const platform::dbf::record_view&)>& keep = {});

// Whether a non-deleted posting holds exactly `code` in `field` ("racun",
// "skom", "soje", "pozicija"). In network mode the shared postings of the
// data folder are asked as well as the local copy, so that a posting another
// workstation made since the last refresh counts too.
platform::result<bool> posting_holds(app::workspace& ws, std::string_view field,
                                     std::string_view code);

// The shared postings of the data folder, opened read-only, in network
// mode when they exist there; nullptr otherwise.
platform::result<std::shared_ptr<platform::dbf::table>> shared_postings(app::workspace& ws);

}  // namespace registers::detail
