// The two prints of the voucher list, both written into "temeljnice.html":
// the list of the vouchers it shows with their counts and totals, and the
// vouchers of a number range with all their postings, each printed as the
// voucher print does (ispis_temeljnice.h).
//
// The from-to print takes the vouchers by ascending number from `kortemod`
// to `kortemdo` (both included) whose kind is ticked (`korcvt01` ...) or
// who have no kind, whatever kind the list is restricted to. The choice is
// made in memory: the voucher table's selection marks are not written, so
// two users printing at once do not disturb each other. The vouchers go
// into one page, one after the other, separated by a page break
// (`korprinttemstr`) or three line breaks.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "ledger/ispis_temeljnice.h"
#include "ledger/tem.h"
#include "platform/status.h"

namespace ledger {

inline constexpr const char* ime_ispisa_popisa = "temeljnice.html";

// `ispis`: logs "TEM piši", writes the list as the voucher list shows it
// (its kind restriction and order, popis.h) into "temeljnice.html" in the
// program folder, sets `korexcel` and returns the path; the window opens it
// with `korpr_ktem`.
platform::result<std::string> ispis_popisa_temeljnica(app::workspace& ws);

// The kind ticks of the from-to print (`korcvt01` to `korcvt20`), kind 1
// first.
const std::array<bool settings::record::*, 20>& kvacice_vrsta();

// The vouchers the from-to print takes, in the order it prints them.
platform::result<std::vector<tem>> temeljnice_oddo(const app::workspace& ws);

// `okprintajoddo`: writes those vouchers with their postings (in the
// posting windows' order, `kortagpromet`) into "temeljnice.html", sets
// `korexcel` and returns the path; the window opens it with
// `korpr_ktempromet`. No voucher in the range gives a page without one.
platform::result<std::string> okprintajoddo(app::workspace& ws);

}  // namespace ledger
