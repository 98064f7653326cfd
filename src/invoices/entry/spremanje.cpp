/*
 * Finds a book's mirrored table by its alias, turning a missing or closed one into a not_open
 * status.
 */
#include "invoices/entry/spremanje.h"

#include "data/open_set.h"

namespace invoices {

platform::result<data::mirrored_table*> tablica_knjige(app::workspace& ws, const opis_knjige& o) {
  data::mirrored_table* m = ws.tables.mirrored(o.alias);
  if (!m || !m->is_open()) return data::not_open(o.alias);
  return m;
}

}  // namespace invoices
