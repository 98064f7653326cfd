// The postings as the budget's realisation and the execution report read
// them: debit minus credit by account and position, from one pass over the
// postings with the year-end closing vouchers ("klase 3-8", "zaključak")
// left out, kept as running sums over the accounts in order, so that the
// total of every account beginning with a row's account costs two binary
// searches however many rows and budgets ask for it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace plan {

class promet_po_racunima {
 public:
  // One pass over the live postings of `promet`; invalid_input when it
  // lacks racun, pozicija, duguje or potrazuje, damaged naming the first
  // posting whose amount is not a number. `threads` as data::pass_threads.
  static platform::result<promet_po_racunima> izracunaj(platform::dbf::table& promet,
                                                        int threads = 0);

  // Debit minus credit of the postings on every account that begins with
  // `racun`, of position `pozicija` compared exactly (trimmed), or of every
  // position when `pozicija` is null.
  platform::decimal pod(std::string_view racun, const std::string* pozicija = nullptr) const;
  // Debit minus credit of the postings of position `pozicija` on every account.
  platform::decimal pozicije(std::string_view pozicija) const;

 private:
  // Accounts in order and the running sums before each: zbroj[i] is the
  // total of racuni[0 .. i-1].
  struct niz {
    std::vector<std::string> racuni;
    std::vector<platform::decimal> zbroj;
    platform::decimal pod(std::string_view racun) const;
  };
  niz sve_;
  std::unordered_map<std::string, niz> po_poziciji_;
};

}  // namespace plan
