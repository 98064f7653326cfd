// The contracts and purchase orders of `ugo` as the invoice books name
// them: an invoice links one by its key `codeugo`, whose last two letters
// tell a contract ("ug") from a purchase order ("na").
//
// The books read the table once (`ugovori::procitaj`) and then look each
// invoice's link up in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/status.h"
#include "platform/string_hash.h"

namespace invoices {

// What the books show of a contract or order.
struct ugovor {
  std::string codeugo;  // the key, blanks around it removed
  std::string codedok;  // ends "ug" for a contract, "na" for an order
  std::string brojufa;  // the contract's number, a text
  int64_t brojtem = 0;  // the number the invoice books' pickers order by
  platform::date datumtem;
  std::string imetem;           // its name
  std::string skom, komitent;  // the partner
};

// Which records an invoice's link picker offers: the contracts or the
// purchase orders.
enum class vrsta_veze { ugovor, narudzbenica };

// One row of the link picker: the text shown and the key it answers.
struct red_veze {
  std::string tekst;
  std::string codeugo;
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

  // The text an incoming invoice keeps in `ugovor` for its link: "ug. "
  // or "nar. " by the key's last two letters, followed by the name of the
  // record; empty for an empty key. A key no record has keeps its word
  // alone ("nar."), so the book shows that a link is there.
  std::string oznaka(std::string_view codeugo) const;

  // The picker of "izbor ugovora" ("izbor narudžb."): the contracts (orders)
  // whose partner is `skom`, ordered by `brojtem` (records of one number in
  // stored order), each shown as `brojtem`, its date, its name and the
  // partner's name separated by blanks; the single row "nema pronađenih"
  // with an empty key when there is none. Codes and partners compared
  // without the blanks around them.
  std::vector<red_veze> izbor(std::string_view skom, vrsta_veze v) const;

 private:
  std::unordered_map<std::string, ugovor, platform::string_hash, std::equal_to<>> by_key_;
  std::vector<ugovor> svi_;  // every record not deleted, in stored order
};

}  // namespace invoices
