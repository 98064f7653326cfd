// The row table aopprras995pgz, written by tools/rowtable.py from
// tools/rowtables/aopprras995pgz.txt; regenerate it rather than edit it.
// The rows of aopprras995, but for those given here.
// clang-format off
#include "reports/row_table.h"

namespace reports::layouts {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view prefixes[] = {
    ""sv,
};

constexpr term terms[] = {
    {1, 0},
};

// A filler row numbered 0, outside the table's range of 4 to 995. The table passes a span of 0
// rows, so each row comes from aopprras995 as it is.
constexpr row_def rows[] = {
    {0, row_kind::none, amount::d_minus_p, voucher_test::any, false, false, 0, 0, 0, 0},
};

constexpr column_def columns[] = {
    {1, "D"sv},
    {2, "E"sv},
    {3, "F"sv},
    {4, "G"sv},
    {5, "H"sv},
    {6, "I"sv},
    {7, "J"sv},
};

constexpr sheet_run runs[] = {
    {4, 280, 12, 0, ""sv},
    {284, 400, 13, 0, ""sv},
    {411, 639, 14, 0, ""sv},
    {649, 957, 15, 0, ""sv},
    {959, 995, 16, 0, ""sv},
};

// Three entries for each of 7 columns, 21 in all. Two of them share row 4 and the same column,
// first the letter and then the progress text, so row and column do not identify a caption and the
// order in the array tells the two apart. The blank at row 995, the last of the table, leaves out
// the final flag, which then takes its default.
constexpr caption_def captions[] = {
    {4, 1, "D"sv, true},
    {4, 1, "radim...1%"sv, true},
    {995, 1, " "sv},
    {4, 2, "E"sv, true},
    {4, 2, "radim...1%"sv, true},
    {995, 2, " "sv},
    {4, 3, "F"sv, true},
    {4, 3, "radim...1%"sv, true},
    {995, 3, " "sv},
    {4, 4, "G"sv, true},
    {4, 4, "radim...1%"sv, true},
    {995, 4, " "sv},
    {4, 5, "H"sv, true},
    {4, 5, "radim...1%"sv, true},
    {995, 5, " "sv},
    {4, 6, "I"sv, true},
    {4, 6, "radim...1%"sv, true},
    {995, 6, " "sv},
    {4, 7, "J"sv, true},
    {4, 7, "radim...1%"sv, true},
    {995, 7, " "sv},
};

constexpr caption_def crumbs[] = {
    {0, 0, ""sv},
};

// These three rows also lie in the gap between the runs that end at 639 and start at 649.
constexpr int skipped[] = {
    640, 641, 642,
};

constexpr cell_map map = {1, rounding::units, {true, false, false}, columns, std::span(runs, 5), std::span(captions, 21), std::span(skipped, 3), std::span(crumbs, 0)};

constexpr std::string_view progress[] = {
    "radim...34%"sv,
    "radim...51%"sv,
    "radim...61%"sv,
    "radim...71%"sv,
    "radim...81%"sv,
};

constexpr fill_def fill = {fill_kind::consolidated, 2, "konsolidacijski PR-RAS, 7 grupa"sv, "prras_7_grupa.xlsx"sv, false, ""sv, std::span(progress, 5)};

}  // namespace

// Has the same base, range and closing rules as aopprras995gradri; the two part only in `map` and
// `fill`, here with seven columns, D to J.
extern const derived_table aopprras995pgz = {"aopprras995pgz"sv, "aopprras995"sv, 4, 995, {closing_rule::none, closing_rule::none}, false, std::span(rows, 0), std::span(prefixes, 0), std::span(terms, 0), &map, {}, &fill};

}  // namespace reports::layouts
