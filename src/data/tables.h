// The table definitions, by group; catalogue.cpp puts them together.
#pragma once

#include <vector>

#include "data/catalogue.h"

namespace data {

// Postings, vouchers, registers, users, counter-posting tables and the
// report selection tables.
void add_ledger_tables(std::vector<table_entry>& out);
// Invoice books, invoice lines, offers, contracts, orders, e-invoices.
void add_invoice_tables(std::vector<table_entry>& out);
// Payment orders, tax forms, financial plans and budgets.
void add_other_tables(std::vector<table_entry>& out);

}  // namespace data
