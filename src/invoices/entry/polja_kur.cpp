#include "invoices/entry/polja_kur.h"

// The entry boxes come from the record description.
#define BOOK_DESCRIPTION "data/records/kur.def"
#define BOOK_RECORD kur
#define BOOK_LINE kur_linija
#define BOOK_KIND polje_kur
#define BOOK_ALIAS "kur"
#define BOOK_SUFFIXES sufiksi
#include "invoices/entry/polja_knjige.inc"
