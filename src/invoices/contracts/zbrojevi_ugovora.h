// What has been invoiced and paid against each contract and purchase order
// of `ugo`: the invoices of both books name the record they belong to by its
// key in their `codeugo`, and the postings that pay those invoices are found
// by the invoice's number and book (invoices/books/veza.h) under the one rule of
// what pays an invoice (data/placa_racun.h).
//
// Nothing here is stored. The lists and prints of the register read every
// invoice book once and the postings once (`izracunaj`), then answer each
// row from memory: a screen of a million postings costs one pass, not a
// scan of the postings for every row. The VAT options of the two lists
// (`korugopdv` for contracts, `kornarpdv` for orders: 1 gross, 2 net of VAT)
// are read when a sum is asked, so a click on the option shows new sums
// without a new pass.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "app/workspace.h"
#include "platform/decimal.h"
#include "platform/status.h"
#include "platform/string_hash.h"
#include "settings_record/record.h"

namespace invoices {

// What the invoices linked to one key add up to.
struct zbroj_veze {
  platform::decimal ulazni_bruto, ulazni_neto;    // incoming: `svotaufa`, less its VAT
  platform::decimal izlazni_bruto, izlazni_neto;  // outgoing: `svotaifa`, less `porez23`
  platform::decimal placeno;                      // what the postings paid on them
};

class zbrojevi_ugovora {
 public:
  // One pass over each invoice book and one over the postings (the local
  // copies in network mode). A book or the postings not open count as
  // empty; a read error or a damaged amount comes back as its error.
  static platform::result<zbrojevi_ugovora> izracunaj(const app::workspace& ws);

  // `fakturirano`: the invoiced sum of the record `codeugo`, gross or net
  // by the list's VAT option (`korugopdv` for a key ending "ug", else
  // `kornarpdv`): every incoming and outgoing invoice of every book.
  platform::decimal fakturirano(std::string_view codeugo, const settings::record& s) const;
  // `priznos`: what the postings paid on those invoices, as posted.
  platform::decimal priznos(std::string_view codeugo) const;
  // `stanje`: the order's amount `iznos` less its incoming invoices, gross
  // or net by `kornarpdv`; the outgoing invoices do not count.
  platform::decimal stanje(std::string_view codeugo, const platform::decimal& iznos,
                           const settings::record& s) const;

  const zbroj_veze* nadji(std::string_view codeugo) const;

 private:
  std::unordered_map<std::string, zbroj_veze, platform::string_hash, std::equal_to<>> po_kljucu_;
};

// Whether the list's option asks for gross amounts: 1 "iznosi su sa PDV-om".
bool sa_pdv(const platform::decimal& opcija);

}  // namespace invoices
