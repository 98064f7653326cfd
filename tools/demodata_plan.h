// The demo school's financial plans of the working year, as its accountant
// makes them in the program: the plan adopted at the start of the year from
// last year's execution, and its amendment late in the year, the default
// plan, with their revenue and expense line files by funding source; and
// the rows of the execution report by activity (the table `ioi`), each
// position's accounts with the two plans.
#pragma once

#include <string>

#include "demodata_random.h"
#include "platform/env.h"
#include "platform/status.h"
#include "settings_record/record.h"

namespace demodata {

// The funding source (1 to 12) that pays for an expense account or brings
// a revenue account's money, as the school plans them.
int plan_source(std::string_view racun);

// Writes the plans into the data folder `dir` (its postings this year's,
// `kor.korputlane` last year's). Plan and row codes are drawn from `codes`,
// so that the same seed gives the same files.
platform::status plan_year(platform::env& e, const std::string& dir, settings::record kor, int year,
                           code_source& codes);

}  // namespace demodata
