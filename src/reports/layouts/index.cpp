// Every row table of the folder, written by tools/rowtable.py.
// clang-format off
#include "reports/row_table.h"

namespace reports {

namespace layouts {
// Declared here and not in a header, so each type must agree with the definition in the table's
// own file.
extern const row_table aopbil310;
extern const row_table aopbilanca316;
extern const row_table aopbilnpf201;
extern const row_table aopizrprras;
extern const row_table aopprras899;
extern const row_table aopprras992;
extern const row_table aopprras995;
extern const row_table aopprrasnpf169;
extern const row_table aopsprras126;
extern const row_table likaprihodi41;
extern const row_table likarashodi;
extern const derived_table aopprras899sdz;
extern const derived_table aopprras995gradri;
extern const derived_table aopprras995pgz;
extern const derived_table aopprras995sdz;
}  // namespace layouts

// The list is built on the first call and kept for the life of the program; C++ makes that step
// run once even when threads call together. Base tables go in the first list and derived ones in
// the second, since a derived table names its base by string.
const std::vector<const row_table*>& row_tables() {
  static const std::vector<const row_table*> all = resolve_row_tables({
      &layouts::aopbil310,
      &layouts::aopbilanca316,
      &layouts::aopbilnpf201,
      &layouts::aopizrprras,
      &layouts::aopprras899,
      &layouts::aopprras992,
      &layouts::aopprras995,
      &layouts::aopprrasnpf169,
      &layouts::aopsprras126,
      &layouts::likaprihodi41,
      &layouts::likarashodi,
  }, {
      &layouts::aopprras899sdz,
      &layouts::aopprras995gradri,
      &layouts::aopprras995pgz,
      &layouts::aopprras995sdz,
  });
  return all;
}

}  // namespace reports
