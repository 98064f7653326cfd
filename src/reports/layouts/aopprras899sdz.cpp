// The row table aopprras899sdz, written by tools/rowtable.py from
// tools/rowtables/aopprras899sdz.txt; regenerate it rather than edit it.
// The rows of aopprras899, but for those given here.
// clang-format off
#include "reports/row_table.h"

namespace reports::layouts {

namespace {

using namespace std::string_view_literals;

// The rows below take slices of this pool by a start position and a count, so the order is part of
// the data: an entry put in or taken out shifts the start of each later row. Row 699 starts at 6
// with a count of 1 and gets "36813"; row 712 starts at 19 and gets "36829". "11" stands three
// times because rows 607, 608 and 609 each have a slice of their own, at 3, 4 and 5.
constexpr std::string_view prefixes[] = {
    "92213"sv, "92223"sv, "191"sv, "11"sv, "11"sv, "11"sv, "36813"sv, "36814"sv,
    "36815"sv, "36816"sv, "36817"sv, "36818"sv, "36819"sv, "36823"sv, "36824"sv, "36825"sv,
    "36826"sv, "36827"sv, "36828"sv, "36829"sv,
};

// No row here adds up other rows, so this entry only fills the array: C++ has no arrays of length
// zero. The table at the end passes a span of 0 terms, and the entry is not part of it.
constexpr term terms[] = {
    {1, 0},
};

// Each entry replaces the row of the same number in aopprras899; a number not listed, such as 885
// between 884 and 886, keeps the base row. The last four numbers are the start and count in
// `prefixes`, then the start and count in `terms`. Rows 607, 608 and 609 read the same prefix "11"
// through three amounts: d_minus_p, debit and credit. The zero rows have a count of 0; from row
// 731 on their start is 20, one past the last prefix, which holds only while the count stays 0.
constexpr row_def rows[] = {
    {249, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 0, 0, 0, 0},
    {250, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 0, 0, 0, 0},
    {596, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 0, 1, 0, 0},
    {597, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 1, 1, 0, 0},
    {606, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 2, 1, 0, 0},
    {607, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 3, 1, 0, 0},
    {608, row_kind::leaf, amount::debit, voucher_test::any, false, false, 4, 1, 0, 0},
    {609, row_kind::leaf, amount::credit, voucher_test::any, false, false, 5, 1, 0, 0},
    {699, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 6, 1, 0, 0},
    {700, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 7, 1, 0, 0},
    {701, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 8, 1, 0, 0},
    {702, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 9, 1, 0, 0},
    {703, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 10, 1, 0, 0},
    {704, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 11, 1, 0, 0},
    {705, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 12, 1, 0, 0},
    {706, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 13, 1, 0, 0},
    {707, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 14, 1, 0, 0},
    {708, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 15, 1, 0, 0},
    {709, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 16, 1, 0, 0},
    {710, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 17, 1, 0, 0},
    {711, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 18, 1, 0, 0},
    {712, row_kind::leaf, amount::d_minus_p, voucher_test::any, false, false, 19, 1, 0, 0},
    {731, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {732, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {733, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {734, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {735, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {736, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {865, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {866, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {867, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {868, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {869, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {870, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {871, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {872, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {873, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {874, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {875, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {876, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {877, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {878, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {879, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {880, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {881, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {882, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {883, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {884, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {886, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {887, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {888, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {889, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {890, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {891, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {892, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {893, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {894, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {895, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {896, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {897, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {898, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
    {899, row_kind::zero, amount::d_minus_p, voucher_test::any, false, false, 20, 0, 0, 0},
};

// Pairs a column number with its letter in the sheet. The four letters D to G go with the four
// groups in the title of `fill`, and `captions` uses the same numbers.
constexpr column_def columns[] = {
    {1, "D"sv},
    {2, "E"sv},
    {3, "F"sv},
    {4, "G"sv},
};

// Each run opens with its first and last row, both included. The runs ascend without overlap and
// leave gaps: rows 251 to 253 and 384 to 386 are in none of them, and the last run ends at 423,
// just before the first row of `skipped`.
constexpr sheet_run runs[] = {
    {4, 250, 10, 0, ""sv},
    {254, 383, 11, 0, ""sv},
    {387, 423, 12, 0, ""sv},
};

// One caption for each column, all at row 4, where the first run starts. The text repeats the
// letter from `columns`, so a change of letter has to be made in both arrays.
constexpr caption_def captions[] = {
    {4, 1, "D"sv, true},
    {4, 2, "E"sv, true},
    {4, 3, "F"sv, true},
    {4, 4, "G"sv, true},
};

// An entry to fill the array only; `map` passes a span of 0 crumbs.
constexpr caption_def crumbs[] = {
    {0, 0, ""sv},
};

// Rows 424 to 899 without a gap, 899 - 424 + 1 = 476 numbers, which is the count `map` passes. The
// replaced rows from 596 up are all in this list, so of the rows changed above only 249 and 250
// fall within a run.
constexpr int skipped[] = {
    424, 425, 426, 427, 428, 429, 430, 431, 432, 433, 434, 435,
    436, 437, 438, 439, 440, 441, 442, 443, 444, 445, 446, 447,
    448, 449, 450, 451, 452, 453, 454, 455, 456, 457, 458, 459,
    460, 461, 462, 463, 464, 465, 466, 467, 468, 469, 470, 471,
    472, 473, 474, 475, 476, 477, 478, 479, 480, 481, 482, 483,
    484, 485, 486, 487, 488, 489, 490, 491, 492, 493, 494, 495,
    496, 497, 498, 499, 500, 501, 502, 503, 504, 505, 506, 507,
    508, 509, 510, 511, 512, 513, 514, 515, 516, 517, 518, 519,
    520, 521, 522, 523, 524, 525, 526, 527, 528, 529, 530, 531,
    532, 533, 534, 535, 536, 537, 538, 539, 540, 541, 542, 543,
    544, 545, 546, 547, 548, 549, 550, 551, 552, 553, 554, 555,
    556, 557, 558, 559, 560, 561, 562, 563, 564, 565, 566, 567,
    568, 569, 570, 571, 572, 573, 574, 575, 576, 577, 578, 579,
    580, 581, 582, 583, 584, 585, 586, 587, 588, 589, 590, 591,
    592, 593, 594, 595, 596, 597, 598, 599, 600, 601, 602, 603,
    604, 605, 606, 607, 608, 609, 610, 611, 612, 613, 614, 615,
    616, 617, 618, 619, 620, 621, 622, 623, 624, 625, 626, 627,
    628, 629, 630, 631, 632, 633, 634, 635, 636, 637, 638, 639,
    640, 641, 642, 643, 644, 645, 646, 647, 648, 649, 650, 651,
    652, 653, 654, 655, 656, 657, 658, 659, 660, 661, 662, 663,
    664, 665, 666, 667, 668, 669, 670, 671, 672, 673, 674, 675,
    676, 677, 678, 679, 680, 681, 682, 683, 684, 685, 686, 687,
    688, 689, 690, 691, 692, 693, 694, 695, 696, 697, 698, 699,
    700, 701, 702, 703, 704, 705, 706, 707, 708, 709, 710, 711,
    712, 713, 714, 715, 716, 717, 718, 719, 720, 721, 722, 723,
    724, 725, 726, 727, 728, 729, 730, 731, 732, 733, 734, 735,
    736, 737, 738, 739, 740, 741, 742, 743, 744, 745, 746, 747,
    748, 749, 750, 751, 752, 753, 754, 755, 756, 757, 758, 759,
    760, 761, 762, 763, 764, 765, 766, 767, 768, 769, 770, 771,
    772, 773, 774, 775, 776, 777, 778, 779, 780, 781, 782, 783,
    784, 785, 786, 787, 788, 789, 790, 791, 792, 793, 794, 795,
    796, 797, 798, 799, 800, 801, 802, 803, 804, 805, 806, 807,
    808, 809, 810, 811, 812, 813, 814, 815, 816, 817, 818, 819,
    820, 821, 822, 823, 824, 825, 826, 827, 828, 829, 830, 831,
    832, 833, 834, 835, 836, 837, 838, 839, 840, 841, 842, 843,
    844, 845, 846, 847, 848, 849, 850, 851, 852, 853, 854, 855,
    856, 857, 858, 859, 860, 861, 862, 863, 864, 865, 866, 867,
    868, 869, 870, 871, 872, 873, 874, 875, 876, 877, 878, 879,
    880, 881, 882, 883, 884, 885, 886, 887, 888, 889, 890, 891,
    892, 893, 894, 895, 896, 897, 898, 899,
};

// Ties the arrays above into one map. `columns` goes in whole, but the other spans carry a written
// count that must follow the array: too small a count silently drops the last entries, and too
// large a one reads past the end. The 0 for `crumbs` keeps its filler entry out.
constexpr cell_map map = {1, rounding::units, {true, false, false}, columns, std::span(runs, 3), std::span(captions, 4), std::span(skipped, 476), std::span(crumbs, 0)};

// Fixed texts, percentages included; nothing here works them out from the rows done. The five
// entries match the count given in `fill`.
constexpr std::string_view progress[] = {
    "radim...34%"sv,
    "radim...51%"sv,
    "radim...61%"sv,
    "radim...71%"sv,
    "radim...81%"sv,
};

// Describes the workbook fill: its title, the workbook's file name and the progress texts. It also
// names a second table, aopprras995sdz, by its string; index.cpp lists that one among the derived
// tables, so a change of name there has to be made here too.
constexpr fill_def fill = {fill_kind::consolidated, 4, "konsolidacijski PR-RAS, 4 grupe (stari obrazac)"sv, "prras_4_grupe_stari.xlsx"sv, false, "aopprras995sdz"sv, std::span(progress, 5)};

}  // namespace

// A const at namespace scope is private to its source file unless it is marked extern; without the
// word the declaration in index.cpp would not link. The base is given by name, "aopprras899", and
// index.cpp passes that table in its first list. The 62 rows come with their own 20 prefixes, so
// their starts count from this file's pool and not from the base's. `map` and `fill` are kept as
// pointers, which stay valid because both objects have static storage.
extern const derived_table aopprras899sdz = {"aopprras899sdz"sv, "aopprras899"sv, 1, 899, {closing_rule::both, closing_rule::none}, true, std::span(rows, 62), std::span(prefixes, 20), std::span(terms, 0), &map, {}, &fill};

}  // namespace reports::layouts
