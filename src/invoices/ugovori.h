// The contracts and purchase orders of `ugo` as the invoice books name
// them: an invoice links one by its key `codeugo`, whose last two letters
// tell a contract ("ug") from a purchase order ("na").
//
// The books read the table once (`ugovori::procitaj`) and then look each
// invoice's link up in memory.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/status.h"
#include "registers/detail.h"

namespace invoices {

// What the books show of a contract or order.
struct ugovor {
  std::string brojufa;  // the contract's number, a text
  platform::date datumtem;
  std::string imetem;  // its name
};

class ugovori {
 public:
  // The records not deleted of `ugo`, by key (blanks around it removed; the
  // first record of a key counts). An empty list when the table is not
  // open; a failed read comes back as its error.
  static platform::result<ugovori> procitaj(const app::workspace& ws);

  // The contract or order of `codeugo` (blanks around it ignored); nullptr
  // for an empty key or one no record has.
  const ugovor* nadji(std::string_view codeugo) const;

  // `kojiugo2`: the text under the outgoing book's grid. Empty for an empty
  // key or one no record has; a contract gives its number, a blank, its
  // date as "05.03.2019", a blank and its name; an order "nar. " and its
  // name; any other key the name alone.
  std::string kojiugo2(std::string_view codeugo) const;

 private:
  std::unordered_map<std::string, ugovor, registers::detail::string_hash, std::equal_to<>> by_key_;
};

}  // namespace invoices
