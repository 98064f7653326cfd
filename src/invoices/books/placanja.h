// What the postings paid on the invoices of a book, from one pass.
//
// A posting names the invoice it pays by the invoice's number in its link
// field (`ufaifa` for the incoming book, `ifaufa` for the outgoing one) and
// by the book in its `vrstakur`. Which postings pay, and on which side, is
// a rule of each book (`pravilo_placanja`): the rule sorts a posting's
// account into one of two kinds of payment, or none, and the amounts of
// each kind are summed with the latest date that has an amount.
//
// The totals are kept by the book as the posting stores it (0 stays 0) and
// the number, so that each book's own rules can read book 0 as they must.
// All invoices of the year are answered from one pass over the postings
// (`zbroji_placanja`); one invoice alone from its postings found through
// the postings' order on the link (`zbroji_placanja_broja`). Both add the
// same way, so they never disagree.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/dbf/structure.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace invoices {

struct pravilo_placanja {
  const char* veza = "ufaifa";  // the link field of the postings
  bool duguje = true;           // the debit pays (else the credit)
  // The kind of payment a posting on account `racun` (the stored bytes,
  // padding removed at the end) makes: 0 or 1; -1 when it pays nothing.
  // Asked only of postings that name an invoice.
  std::function<int(std::string_view racun)> vrsta;
  // The totals are kept by the postings' book (else all under book 0, for
  // a book whose payments name the number alone).
  bool po_knjizi = true;
};

// One kind of payment of one invoice.
struct placeno {
  platform::decimal iznos;
  platform::date zadnji;  // the latest date with an amount; empty when none
};

struct placanja_racuna {
  std::array<placeno, 2> vrste;
};

// The balance the main menu's recompute stores in an invoice's `aldo` and
// the date of the last payment counted in it, `plado`.
struct saldo_racuna {
  platform::decimal aldo;
  platform::date plado;
};

class placanja {
 public:
  // The totals of invoice number `broj` from postings of book `vrstakur`
  // as stored; nullptr when no posting pays it.
  const placanja_racuna* nadji(int64_t vrstakur, int64_t broj) const;
  // Adds one posting's amount of kind `vrsta` (0 or 1) on `datum`.
  void dodaj(int64_t vrstakur, int64_t broj, int vrsta, const platform::decimal& iznos,
             platform::date datum);
  size_t size() const { return totals_.size(); }
  // Adds every total of `druge` (the merge of a pass shared among workers).
  void dodaj_sve(const placanja& druge);
  // Replaces the totals of number `broj`, in every book, by those `svjeze`
  // holds for it: what a change of the postings of one number brings.
  void zamijeni(int64_t broj, const placanja& svjeze);

 private:
  struct key_hash {
    size_t operator()(const std::pair<int64_t, int64_t>& k) const {
      return std::hash<int64_t>{}(k.first * 1000003 + k.second);
    }
  };
  std::unordered_map<std::pair<int64_t, int64_t>, placanja_racuna, key_hash> totals_;
};

// The failure of a pass that meets a posting whose amount cannot be read.
platform::status neispravan_iznos(uint32_t recno);

// One pass over the live postings (the local copy in network mode), shared
// among a few threads block by block: the payments of every invoice number
// other than 0 by the rule. not_found
// when the postings are not open; invalid_input when they lack a field the
// rule reads; a damaged amount stops the pass with its record named.
platform::result<placanja> zbroji_placanja(const app::workspace& ws, const pravilo_placanja& p);

// The same for the invoices numbered `broj` alone, through the postings'
// order on the link field (its tag bears the field's name).
platform::result<placanja> zbroji_placanja_broja(const app::workspace& ws,
                                                 const pravilo_placanja& p, int64_t broj);

// Keeps `u` in step with the postings after they changed for the numbers
// `brojevi` (0 is skipped): each is added up again through the order.
platform::status osvjezi_brojeve(const app::workspace& ws, const pravilo_placanja& p, placanja& u,
                                 const std::vector<int64_t>& brojevi);

}  // namespace invoices
