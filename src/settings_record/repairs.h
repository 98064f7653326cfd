// Repairs the start makes to the restored settings.
//
// Older versions of the program stored some settings in other kinds or
// codings, left some empty that later code expects filled, and kept the
// paths of outside programs that may have moved. After the settings files
// are read (files.h) the start runs these repairs in the order below; the
// single-instance test sits between the first group (1 to 8) and the second
// (10 to 17), so each group is one call, and each repair is a function of
// its own for the settings window and the tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/env.h"
#include "platform/memfile.h"
#include "settings_record/record.h"

namespace settings {

// Where the outside programs are looked for: the value of PATH (folders
// joined by ':').
struct program_search {
  platform::env& e;
  std::string path_var;
};

// 1. A trial-balance level colour `korbilnivo1boja`..`korbilnivo4boja` of 0
// gets its default back.
void repair_level_colours(record& r);
// 2. `nivo1boja`..`nivo4boja` from the level colours: "#" and the red, green
// and blue bytes as two upper-case hex digits each (10079487 is "#FFCC99").
void derive_nivoboja(record& r);
// 3. `lenracun` from `korminnivo`: 1 gives 4, 2 gives 5, 3 gives 0; any other
// value leaves it.
void derive_lenracun(record& r);
// 4. `korprintizvr` and `korfakpisipnb_pon` stored as numbers by older
// versions (set aside by the restore) become yes for 1 and no otherwise.
void convert_old_flags(record& r, const platform::mem_variables& set_aside);
// 5. An empty `koruismodel` from the reference scheme `korpnbo`: 1 and 4 give
// "00", 2, 5 and 8 "64", 3 and 6 "68"; other schemes leave it empty.
void derive_koruismodel(record& r);
// 6. `korttv01`..`korttv20` stored as the behaviour's name become its
// position in `arkortt` (trailing blanks aside); a name not in the list
// gives 1.
void convert_voucher_behaviours(record& r, const platform::mem_variables& set_aside);
// 7. The word processor `korputtp`, spreadsheet `korputtk` and browsers
// `korputfirefox` and `korputchrome`: a restored path that names an existing
// file stays; otherwise the first of the Linux programs for that role found
// in a folder of PATH, else empty.
void find_programs(record& r, const program_search& where);
// 8. An empty `korime2a` takes `korime2`.
void fill_korime2a(record& r);

// 10. The one-time conversion of the reference schemes of older versions,
// while `korup01` is yes: schemes 3, 4 and 6 set `korrkp` to "9265", "9273"
// and "9312"; then 3, 4 and 6 become 2, 5 becomes 3 and 7 becomes 4;
// `korup01` becomes no.
void convert_reference_schemes(record& r);
// 11. `korenterizbor` off at every start.
void reset_korenterizbor(record& r);
// 12. An empty `korputbaze` becomes `current_dir` without a trailing '/'.
void default_korputbaze(record& r, std::string_view current_dir);
// 13. A `korvrstakur` of 0 becomes 1.
void fix_korvrstakur(record& r);
// 14. An empty `korumjestu` takes `kormjesto`.
void fill_korumjestu(record& r);
// 15. `kor169` off at every start.
void reset_kor169(record& r);
// 16. A `koriban` that does not begin with "HR" (blanks before it and letter
// case aside) is rebuilt from the giro account `korziro`: "HR", its check
// digits and its digits without hyphens; a `korziro` that is itself an IBAN
// is taken as it is. Without a giro account the IBAN is left as it is.
void complete_koriban(record& r);
// 17. An empty `korputkmeleon` takes its default.
void fill_korputkmeleon(record& r);

// Repairs 1 to 8, in order.
void repair_before_instance_test(record& r, const platform::mem_variables& set_aside,
                                 const program_search& where);
// Repairs 10 to 17, in order.
void repair_after_instance_test(record& r, std::string_view current_dir);

}  // namespace settings
