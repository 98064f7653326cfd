// The pupils' ledger of the school's student-service program, where the
// bulk invoicing takes its bill runs from (the setting `korputsuc`): the
// kinds of charges with their accounts, the pupils with their classes and
// payers, and January's bill runs for meals and day care, charged and not
// yet invoiced. The same seed gives the same pupils.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demodata_random.h"
#include "demodata_registers.h"
#include "platform/env.h"
#include "platform/status.h"

namespace demodata {

// The subfolder of the data folder that holds the pupils' ledger.
inline constexpr std::string_view pupils_folder = "ucenici";

platform::status write_pupils(platform::env& e, const std::string& dir, int year, uint64_t seed);

// The subfolder of the data folder that holds the contracts of the
// school's pupils' employment service, where the bulk invoicing's file
// dialog opens (the setting `korpathusdatoteka`).
inline constexpr std::string_view student_service_folder = "ucenicki_servis";

// The service's contracts of December of `year`, each to be invoiced to
// its employer: the same contracts in the service's two file layouts,
// "ugovori_12_GGGG.txt" (fields closed by ";") and "ugovori_12_GGGG.csv"
// (fixed columns), windows-1250 with CR LF. Most employers are customers
// of the school's registers (`partners`), found by their OIB; two are not
// and are made by the import.
platform::status write_student_service(platform::env& e, const std::string& dir, int year,
                                       uint64_t seed, const std::vector<partner>& partners);
// The names of the two files for `year`.
std::string student_service_file(int year, bool columns);

}  // namespace demodata
