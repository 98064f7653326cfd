// The tables of the data set, of the program folder and the shared working
// tables: for each its fields, its index orders, where it lies and how the
// start-up opens it.
//
// The catalogue describes what this program creates and what it needs. A
// table made by another installation may have other widths or more fields;
// it is opened as it is, and a field the catalogue needs that the table lacks
// is added to it (see open_table in dataset.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/structure.h"

namespace data {

// Where a table's file lies.
enum class location {
  data_folder,     // the organisation's data folder (korputbaze)
  program_folder,  // the folder the program runs in (virman, report work tables)
  named,           // a family of files named at run time (plan line files)
};

struct table_entry {
  platform::dbf::table_def def;  // file name, fields, index orders
  location where = location::data_folder;
  // Work area and alias the start-up opens it in; 0 and empty for tables
  // the start-up does not open.
  int area = 0;
  std::string alias;
  // What the table holds, in one line (for the data-set file list and logs).
  std::string purpose;
};

// Every table, in the order the start-up opens them (then the rest).
const std::vector<table_entry>& catalogue();
// A table by file name without extension ("promet"), any case; nullptr when
// the catalogue has none.
const table_entry* find_table(std::string_view name);

// Widths chosen where the tables' own descriptions leave them open, kept in
// one place so that every table that holds a code holds it alike.
namespace width {
inline constexpr int record_code = 12;   // codepro, codekur ...: 10 or 12 characters
inline constexpr int voucher_code = 10;  // codedok
inline constexpr int account = 10;       // racun
inline constexpr int unit = 10;          // soje
inline constexpr int partner = 10;       // skom
inline constexpr int position = 10;      // pozicija
inline constexpr int name = 80;          // imerac, komitent, poje, imepoz
inline constexpr int document = 30;      // naziv of a posting
inline constexpr int note = 80;          // napomena
inline constexpr int amount = 15;        // N(15,2): nine digits before the point and more
inline constexpr int amount_decimals = 2;
inline constexpr int invoice_number = 80;  // a supplier's or a printed invoice number, free text
inline constexpr int order_key = 20;  // erbe: N(20,10) holds order keys made by repeated halving
inline constexpr int order_key_decimals = 10;
}  // namespace width

}  // namespace data
