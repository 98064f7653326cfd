// The payment state both books reckon alike from the payments their
// postings made (placanja.h), over the book's members (racun_knjige.h):
// the paid tick `placeno1` and the advance mark `predujam` settle an
// invoice whatever the postings say, an invoice numbered 0 has no
// postings, and the postings of book 1 are those of books 0 and 1. Which
// postings pay is each book's own rule (stanje.h, stanjeifa.h).
#pragma once

#include <cstdint>

#include "invoices/books/placanja.h"
#include "invoices/books/racun_knjige.h"
#include "invoices/books/veza.h"
#include "platform/decimal.h"

namespace invoices {

// What the postings of book `knjiga` (book 1 with book 0) paid on number
// `broj`, with the date of the latest payment.
inline saldo_racuna placeno_u_knjizi(const placanja& p, int64_t knjiga, int64_t broj) {
  saldo_racuna out;
  for (int64_t stored : knjige_veze(knjiga)) {
    if (const placanja_racuna* r = p.nadji(stored, broj)) {
      out.aldo += r->vrste[0].iznos;
      if (r->vrste[0].zadnji > out.plado) out.plado = r->vrste[0].zadnji;
    }
  }
  return out;
}

template <class Z>
bool podmiren_rucno(const Z& z) {
  return z.placeno1 || z.predujam;
}

// The open amount of `z` in the book shown `knjiga`: 0 for a paid tick, an
// advance or number 0, else the gross less what the postings paid.
template <class Z>
platform::decimal otvoreno(const clanovi_racuna<Z>& c, const placanja& p, const Z& z,
                           int64_t knjiga) {
  if (podmiren_rucno(z) || z.*c.broj == 0) return {};
  return z.*c.svota - placeno_u_knjizi(p, knjiga, z.*c.broj).aldo;
}

// The paid amount of `z` in the book shown: the gross for a paid tick or
// an advance, 0 for number 0, else what the postings paid.
template <class Z>
platform::decimal placeno_racuna(const clanovi_racuna<Z>& c, const placanja& p, const Z& z,
                                 int64_t knjiga) {
  if (podmiren_rucno(z)) return z.*c.svota;
  if (z.*c.broj == 0) return {};
  return placeno_u_knjizi(p, knjiga, z.*c.broj).aldo;
}

// The balance the recompute stores in `aldo` and `plado`: the open amount
// in the invoice's own book with the date of the latest payment (none for
// a settled invoice).
template <class Z>
saldo_racuna saldo_u_svojoj_knjizi(const clanovi_racuna<Z>& c, const placanja& p, const Z& z) {
  if (podmiren_rucno(z) || z.*c.broj == 0) return {};
  saldo_racuna out = placeno_u_knjizi(p, z.*c.vrsta, z.*c.broj);
  out.aldo = z.*c.svota - out.aldo;
  return out;
}

}  // namespace invoices
