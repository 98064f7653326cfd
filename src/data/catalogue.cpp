#include "data/catalogue.h"

#include <algorithm>

#include "data/tables.h"

namespace data {

namespace {

std::vector<table_entry> assemble() {
  std::vector<table_entry> all;
  add_ledger_tables(all);
  add_invoice_tables(all);
  add_other_tables(all);
  // The start-up opens its tables from the highest work area down; the
  // tables it does not open keep their order after them.
  std::stable_sort(all.begin(), all.end(),
                   [](const table_entry& a, const table_entry& b) { return a.area > b.area; });
  return all;
}

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

const std::vector<table_entry>& catalogue() {
  static const std::vector<table_entry> all = assemble();
  return all;
}

const table_entry* find_table(std::string_view name) {
  for (const auto& e : catalogue())
    if (same_name(e.def.name, name)) return &e;
  return nullptr;
}

}  // namespace data
