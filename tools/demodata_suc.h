// The pupils' ledger of the school's student-service program, where the
// bulk invoicing takes its bill runs from (the setting `korputsuc`): the
// kinds of charges with their accounts, the pupils with their classes and
// payers, and January's bill runs for meals and day care, charged and not
// yet invoiced. The same seed gives the same pupils.
#pragma once

#include <cstdint>
#include <string>

#include "demodata_random.h"
#include "demodata_registers.h"
#include "platform/env.h"
#include "platform/status.h"

namespace demodata {

// The subfolder of the data folder that holds the pupils' ledger.
inline constexpr std::string_view pupils_folder = "ucenici";

platform::status write_pupils(platform::env& e, const std::string& dir, int year, uint64_t seed);

}  // namespace demodata
