// The row table likaprihodi41, written by tools/rowtable.py from
// tools/rowtables/likaprihodi41.txt; regenerate it rather than edit it.
// clang-format off
#include "reports/row_table.h"

namespace reports::layouts {

namespace {

using namespace std::string_view_literals;

// Rows refer to this pool by position, so an entry put in the middle shifts the start of each row
// after it. Prefixes that one row adds together must stand side by side: row 35 starts at 28 with
// a count of 3 and takes "724", "725" and "726".
constexpr std::string_view prefixes[] = {
    "6"sv, "63"sv, "636"sv, "64"sv, "641"sv, "642"sv, "643"sv, "65"sv,
    "651"sv, "652"sv, "653"sv, "66"sv, "661"sv, "663"sv, "67"sv, "671"sv,
    "673"sv, "68"sv, "681"sv, "683"sv, "7"sv, "71"sv, "711"sv, "712"sv,
    "72"sv, "721"sv, "722"sv, "723"sv, "724"sv, "725"sv, "726"sv, "8"sv,
    "811"sv, "812"sv, "813"sv, "814"sv, "815"sv, "816"sv, "817"sv, "84"sv,
    "841"sv, "842"sv, "843"sv, "844"sv, "845"sv, "846"sv, "847"sv,
};

// Each term is a factor and a row number. Rows 7, 27 and 36 are those of the prefixes "6", "7" and
// "8", and row 41 adds them.
constexpr term terms[] = {
    {1, 7}, {1, 27}, {1, 36},
};

// Headings such as row 8 ("63") are leaves with a prefix of their own, not sums of the rows
// beneath them. The rows therefore overlap: "636" in row 9 also begins with "63" and with "6" in
// row 7. That is why row 41 adds only the three one-digit rows; adding the rest as well would
// count the same postings again. Row 41 has no prefixes, only terms 0 to 2.
constexpr row_def rows[] = {
    {7, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 0, 1, 0, 0},
    {8, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 1, 1, 0, 0},
    {9, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 2, 1, 0, 0},
    {10, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 3, 1, 0, 0},
    {11, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 4, 1, 0, 0},
    {12, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 5, 1, 0, 0},
    {13, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 6, 1, 0, 0},
    {14, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 7, 1, 0, 0},
    {15, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 8, 1, 0, 0},
    {16, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 9, 1, 0, 0},
    {17, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 10, 1, 0, 0},
    {18, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 11, 1, 0, 0},
    {19, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 12, 1, 0, 0},
    {20, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 13, 1, 0, 0},
    {21, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 14, 1, 0, 0},
    {22, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 15, 1, 0, 0},
    {23, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 16, 1, 0, 0},
    {24, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 17, 1, 0, 0},
    {25, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 18, 1, 0, 0},
    {26, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 19, 1, 0, 0},
    {27, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 20, 1, 0, 0},
    {28, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 21, 1, 0, 0},
    {29, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 22, 1, 0, 0},
    {30, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 23, 1, 0, 0},
    {31, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 24, 1, 0, 0},
    {32, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 25, 1, 0, 0},
    {33, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 26, 1, 0, 0},
    {34, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 27, 1, 0, 0},
    {35, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 28, 3, 0, 0},
    {36, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 31, 1, 0, 0},
    {37, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 32, 1, 0, 0},
    {38, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 33, 6, 0, 0},
    {39, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 39, 1, 0, 0},
    {40, row_kind::leaf, amount::p_minus_d, voucher_test::any, false, false, 40, 7, 0, 0},
    {41, row_kind::parent, amount::d_minus_p, voucher_test::any, false, false, 47, 0, 0, 3},
};

// Sixteen columns, C to R, numbered without a gap.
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

// One run covers the whole table, rows 7 to 41, so each row defined above has its place.
constexpr sheet_run runs[] = {
    {7, 41, 0, 0, ""sv},
};

// Filler for an empty list, as are `crumbs` and `skipped` below; `map` passes all three with a
// count of 0.
constexpr caption_def captions[] = {
    {0, 0, ""sv},
};

constexpr caption_def crumbs[] = {
    {0, 0, ""sv},
};

// The 0 is not a row to skip, as the span over this array is empty.
constexpr int skipped[] = {
    0,
};

constexpr cell_map map = {1, rounding::units, {true, true, true}, columns, std::span(runs, 1), std::span(captions, 0), std::span(skipped, 0), std::span(crumbs, 0)};

}  // namespace

// The range 7 to 41 matches the first and last entry of `rows`, which goes in whole and so needs
// no count. The counts 47 and 3 are written by hand of the generator and must equal the sizes of
// `prefixes` and `terms`. As a row_table it stands by itself: it names no base and has no fill.
extern const row_table likaprihodi41 = {"likaprihodi41"sv, 7, 41, {closing_rule::both, closing_rule::both}, false, rows, std::span(prefixes, 47), std::span(terms, 3), &map, {}};

}  // namespace reports::layouts
