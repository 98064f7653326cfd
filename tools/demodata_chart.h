// The demo school's chart of accounts: the budget chart of accounts
// (računski plan proračuna) from the classes down to the five- and
// six-character analytic accounts a primary school posts to.
#pragma once

#include <span>
#include <string_view>

namespace demodata {

struct konto {
  std::string_view racun;
  std::string_view imerac;
  bool komi = false;               // takes a partner: supplier and customer accounts
  bool zbraja = false;             // counts into the bank statement check
  std::string_view pozicija = {};  // default budget position
};

// Every account, classes and groups included, in account order.
std::span<const konto> chart();
// The account with that number; nullptr when the chart has none.
const konto* find_konto(std::string_view racun);

}  // namespace demodata
