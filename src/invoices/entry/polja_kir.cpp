#include "invoices/entry/polja_kir.h"

// The entry boxes come from the record description.
#define BOOK_DESCRIPTION "data/records/kir.def"
#define BOOK_RECORD kir
#define BOOK_LINE kir_linija
#define BOOK_KIND vrsta_kir
#define BOOK_ALIAS "kir"
#define BOOK_SUFFIXES sufiksi_kir
#include "invoices/entry/polja_knjige.inc"
