// The row table aopprras995gradri, written by tools/rowtable.py from
// tools/rowtables/aopprras995gradri.txt; regenerate it rather than edit it.
// The rows of aopprras995, but for those given here.
// clang-format off
#include "reports/row_table.h"

namespace reports::layouts {

namespace {

using namespace std::string_view_literals;

// Filler, like `terms` and `rows` below: this table replaces no row of aopprras995, and the three
// are passed as spans of 0.
constexpr std::string_view prefixes[] = {
    ""sv,
};

constexpr term terms[] = {
    {1, 0},
};

constexpr row_def rows[] = {
    {0, row_kind::none, amount::d_minus_p, voucher_test::any, false, false, 0, 0, 0, 0},
};

constexpr column_def columns[] = {
    {1, "D"sv},
    {2, "E"sv},
    {3, "F"sv},
};

// Rows 281 to 283, 401 to 410, 640 to 648 and 958 fall between the runs.
constexpr sheet_run runs[] = {
    {4, 280, 15, 0, ""sv},
    {284, 400, 16, 0, ""sv},
    {411, 639, 17, 0, ""sv},
    {649, 957, 18, 0, ""sv},
    {959, 995, 20, 0, ""sv},
};

// Grouped by column, with the rows ascending in each group: 3 columns of 4 captions make the 12
// that `map` counts.
constexpr caption_def captions[] = {
    {4, 1, "D"sv, true},
    {341, 1, "D353"sv, true},
    {717, 1, "D731"sv, true},
    {939, 1, "D953"sv, true},
    {4, 2, "E"sv, true},
    {341, 2, "E353"sv, true},
    {717, 2, "E731"sv, true},
    {939, 2, "E953"sv, true},
    {4, 3, "F"sv, true},
    {341, 3, "F353"sv, true},
    {717, 3, "F731"sv, true},
    {939, 3, "F953"sv, true},
};

constexpr caption_def crumbs[] = {
    {0, 0, ""sv},
};

// 76 and 79 are holes inside the first run, 4 to 280; 640 to 642 already lie between two runs.
constexpr int skipped[] = {
    76, 79, 640, 641, 642,
};

constexpr cell_map map = {1, rounding::units, {true, false, false}, columns, std::span(runs, 5), std::span(captions, 12), std::span(skipped, 5), std::span(crumbs, 0)};

constexpr std::string_view progress[] = {
    "radim...51%"sv,
    "radim...61%"sv,
    "radim...71%"sv,
    "radim...81%"sv,
};

constexpr fill_def fill = {fill_kind::consolidated, 3, "konsolidacijski PR-RAS, 3 grupe"sv, "prras_3_grupe.xlsx"sv, false, ""sv, std::span(progress, 4)};

}  // namespace

// With no rows, prefixes or terms of its own, it differs from its base in the `map` and the
// `fill`, so a change to a row of aopprras995 reaches this table too.
extern const derived_table aopprras995gradri = {"aopprras995gradri"sv, "aopprras995"sv, 4, 995, {closing_rule::none, closing_rule::none}, false, std::span(rows, 0), std::span(prefixes, 0), std::span(terms, 0), &map, {}, &fill};

}  // namespace reports::layouts
