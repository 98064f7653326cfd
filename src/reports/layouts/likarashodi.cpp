// The row table likarashodi, written by tools/rowtable.py from
// tools/rowtables/likarashodi.txt; regenerate it rather than edit it.
// clang-format off
#include "reports/row_table.h"

namespace reports::layouts {

namespace {

using namespace std::string_view_literals;

// The order follows the slices the rows take, not the numbers alone. "44" stands before "431"
// because row 47 takes "43" and "44" as one slice (start 45, count 2) and row 48 takes "431" and
// "441" as the next (start 47, count 2). Sorting the pool would give both rows the wrong prefixes.
constexpr std::string_view prefixes[] = {
    "3"sv, "31"sv, "311"sv, "312"sv, "313"sv, "32"sv, "321"sv, "322"sv,
    "323"sv, "324"sv, "329"sv, "34"sv, "341"sv, "342"sv, "343"sv, "35"sv,
    "351"sv, "352"sv, "36"sv, "361"sv, "362"sv, "363"sv, "366"sv, "367"sv,
    "368"sv, "37"sv, "371"sv, "372"sv, "38"sv, "381"sv, "382"sv, "383"sv,
    "384"sv, "386"sv, "4"sv, "41"sv, "411"sv, "412"sv, "42"sv, "421"sv,
    "422"sv, "423"sv, "424"sv, "425"sv, "426"sv, "43"sv, "44"sv, "431"sv,
    "441"sv, "45"sv, "451"sv, "452"sv, "453"sv, "454"sv, "5"sv, "51"sv,
    "511"sv, "512"sv, "513"sv, "514"sv, "515"sv, "516"sv, "517"sv, "518"sv,
    "52"sv, "521"sv, "522"sv, "523"sv, "524"sv, "53"sv, "531"sv, "532"sv,
    "533"sv, "534"sv, "54"sv, "541"sv, "542"sv, "543"sv, "544"sv, "545"sv,
    "546"sv, "547"sv, "55"sv, "551"sv, "552"sv, "553"sv, "922"sv, "9221"sv,
    "9222"sv,
};

// Factor and row number again: rows 51, 38 and 8 hold the prefixes "5", "4" and "3". The terms
// point at row numbers, not at positions in `rows`, so they must be changed if those rows are
// renumbered.
constexpr term terms[] = {
    {1, 51}, {1, 38}, {1, 8},
};

// The slices follow one another: each start is the start plus the count of the row before, so row
// 53 (start 56, count 8) takes "511" to "518" and row 54 starts at 64. Row 62 adds the three
// one-digit rows alone, since rows such as 9 ("31") repeat part of them. Rows 63 to 65 come after
// that sum and are not in it; they alone set the first flag, and "922" in row 63 also covers
// "9221" and "9222". Rows 66 and 67 are zero rows without prefixes or terms.
constexpr row_def rows[] = {
    {8, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 0, 1, 0, 0},
    {9, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 1, 1, 0, 0},
    {10, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 2, 1, 0, 0},
    {11, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 3, 1, 0, 0},
    {12, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 4, 1, 0, 0},
    {13, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 5, 1, 0, 0},
    {14, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 6, 1, 0, 0},
    {15, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 7, 1, 0, 0},
    {16, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 8, 1, 0, 0},
    {17, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 9, 1, 0, 0},
    {18, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 10, 1, 0, 0},
    {19, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 11, 1, 0, 0},
    {20, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 12, 1, 0, 0},
    {21, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 13, 1, 0, 0},
    {22, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 14, 1, 0, 0},
    {23, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 15, 1, 0, 0},
    {24, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 16, 2, 0, 0},
    {25, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 18, 1, 0, 0},
    {26, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 19, 2, 0, 0},
    {27, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 21, 1, 0, 0},
    {28, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 22, 3, 0, 0},
    {29, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 25, 1, 0, 0},
    {30, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 26, 1, 0, 0},
    {31, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 27, 1, 0, 0},
    {32, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 28, 1, 0, 0},
    {33, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 29, 1, 0, 0},
    {34, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 30, 1, 0, 0},
    {35, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 31, 1, 0, 0},
    {36, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 32, 1, 0, 0},
    {37, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 33, 1, 0, 0},
    {38, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 34, 1, 0, 0},
    {39, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 35, 1, 0, 0},
    {40, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 36, 1, 0, 0},
    {41, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 37, 1, 0, 0},
    {42, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 38, 1, 0, 0},
    {43, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 39, 1, 0, 0},
    {44, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 40, 1, 0, 0},
    {45, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 41, 1, 0, 0},
    {46, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 42, 3, 0, 0},
    {47, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 45, 2, 0, 0},
    {48, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 47, 2, 0, 0},
    {49, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 49, 1, 0, 0},
    {50, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 50, 4, 0, 0},
    {51, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 54, 1, 0, 0},
    {52, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 55, 1, 0, 0},
    {53, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 56, 8, 0, 0},
    {54, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 64, 1, 0, 0},
    {55, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 65, 4, 0, 0},
    {56, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 69, 1, 0, 0},
    {57, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 70, 4, 0, 0},
    {58, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 74, 1, 0, 0},
    {59, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 75, 7, 0, 0},
    {60, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 82, 1, 0, 0},
    {61, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 83, 3, 0, 0},
    {62, row_kind::parent, amount::d_minus_p, voucher_test::any, false, false, 86, 0, 0, 3},
    {63, row_kind::leaf, amount::d_minus_p, voucher_test::any, true, false, 86, 1, 3, 0},
    {64, row_kind::leaf, amount::d_minus_p, voucher_test::any, true, false, 87, 1, 3, 0},
    {65, row_kind::leaf, amount::d_minus_p, voucher_test::any, true, false, 88, 1, 3, 0},
    {66, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 89, 0, 3, 0},
    {67, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 89, 0, 3, 0},
};

// The same sixteen numbers and letters, C to R, as in likaprihodi41.
constexpr column_def columns[] = {
    {1, "C"sv},
    {2, "D"sv},
    {3, "E"sv},
    {4, "F"sv},
    {5, "G"sv},
    {6, "H"sv},
    {7, "I"sv},
    {8, "J"sv},
    {9, "K"sv},
    {10, "L"sv},
    {11, "M"sv},
    {12, "N"sv},
    {13, "O"sv},
    {14, "P"sv},
    {15, "Q"sv},
    {16, "R"sv},
};

// A single run from 8 to 67, the full range of the table, so the sum in row 62 and the zero rows
// 66 and 67 are within it too.
constexpr sheet_run runs[] = {
    {8, 67, 0, 0, ""sv},
};

// C++ does not allow an array without elements, so an empty list keeps one dummy entry here and
// gets its real length, 0, from the span in `map`. The same holds for `crumbs` and `skipped`.
constexpr caption_def captions[] = {
    {0, 0, ""sv},
};

constexpr caption_def crumbs[] = {
    {0, 0, ""sv},
};

// Row 0 is outside the range 8 to 67; the entry is never part of the span.
constexpr int skipped[] = {
    0,
};

// `columns` is passed as a whole array, so its length follows by itself. The other lengths are
// written out: a caption, crumb or skipped row added above has no effect until its count here is
// raised from 0.
constexpr cell_map map = {3, rounding::units, {true, true, true}, columns, std::span(runs, 1), std::span(captions, 0), std::span(skipped, 0), std::span(crumbs, 0)};

}  // namespace

// The numbers 8 and 67 are the first and last row of `rows`. The 89 prefixes end with "9222" at
// position 88, the slice of row 65; a smaller count would cut off the last rows' slices. The word
// extern lets index.cpp link to this const object, and the pointer to `map` holds for the whole
// run of the program.
extern const row_table likarashodi = {"likarashodi"sv, 8, 67, {closing_rule::both, closing_rule::both}, false, rows, std::span(prefixes, 89), std::span(terms, 3), &map, {}};

}  // namespace reports::layouts
