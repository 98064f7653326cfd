// A table's records as one of its orders lists them, for comparing orders
// with each other and with what another program lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dbf/table.h"
#include "platform/dbf/view.h"

namespace testing_support {

// Record numbers in the order of `tag`, deleted records included unless
// `live_only`.
inline std::vector<uint32_t> records_in_order(const std::shared_ptr<platform::dbf::table>& t,
                                              const std::string& tag, bool live_only = false) {
  std::vector<uint32_t> out;
  platform::dbf::view v(t);
  v.show_deleted(!live_only);
  EXPECT_TRUE(v.set_order(tag).ok());
  EXPECT_TRUE(v.for_each([&](const platform::dbf::record_view& r) {
                 out.push_back(r.recno());
                 return true;
               }).ok());
  return out;
}

}  // namespace testing_support
