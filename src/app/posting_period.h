// The report period the windows' preparations take from the postings: the
// first and last date of the postings with an account.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/status.h"

namespace app {

// The first and last posting date of all undeleted postings with an
// account; the postings without one go to `no_account` when it is given.
// `also` sees every posting with an account and its date.
platform::status posting_dates(
    const workspace& ws, platform::date& first, platform::date& last,
    std::vector<uint32_t>* no_account = nullptr,
    const std::function<void(std::string_view racun, platform::date d)>& also = {});

// Postings without an account are marked deleted and the report period
// becomes the first and last posting date. In network mode only the local
// copy is marked.
platform::status set_period(workspace& ws);
// The report period becomes the first and last date of the postings with
// an account; a posting without one is left as it is (it may be a line
// another workstation is still typing), and the reports leave it out.
platform::status set_period_of_accounts(workspace& ws);

// Runs `set` (one of the two above) and gives the first and last date it
// put in the report period in `od` and `do_`, whether it failed or not; the
// report period keeps its own first and last date.
platform::status period_apart(workspace& ws, platform::status (*set)(workspace&),
                              platform::date& od, platform::date& do_);

}  // namespace app
