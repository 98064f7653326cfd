/*
 * Brings book 0 to book 1 through app::knjiga_racuna and answers the same rule twice: as a test of
 * one posting and as the books to search.
 */
#include "invoices/books/veza.h"

#include "app/brojevi_faktura.h"

namespace invoices {

int64_t knjiga(int64_t vrstakur) { return app::knjiga_racuna(vrstakur); }

bool pripada_knjizi(int64_t knjiga_racuna, int64_t veza) {
  return knjiga(knjiga_racuna) == 1 ? veza == 0 || veza == 1 : veza == knjiga_racuna;
}

knjige_veze::knjige_veze(int64_t knjiga_racuna) {
  if (knjiga(knjiga_racuna) == 1) {
    books_ = {0, 1};
    count_ = 2;
  } else {
    books_ = {knjiga_racuna, 0};
    count_ = 1;
  }
}

}  // namespace invoices
