// The budget user's payment cover sheet "prilog 1": the one-page cover
// form handed to the state payment agency with the orders of a batch. It
// names the competent ministry, the budget user and its RKP number, shows
// the ministry's account and states the number and the total of the
// orders in one of three categories (`korprilog1`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/workspace.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace payments {

inline constexpr const char* ime_priloga1 = "prilog1.html";

// The orders the orders window shows (batch `tip`, only its marked orders
// when `samo_oznaceni`; marking is not otherwise looked at): how many have
// an amount other than zero, and the sum of all their amounts.
struct zbroj_priloga1 {
  int64_t broj = 0;
  platform::decimal ukupno;
};
platform::result<zbroj_priloga1> zbroji_prilog1(const app::workspace& ws, std::string_view tip,
                                                bool samo_oznaceni);

// "piši" of `kprilog1`: writes "prilog1.html" into the program folder with
// the ministry and firm settings and the count and total in the row of
// category `korprilog1` (1 to 3; another value fills no row), and puts its
// name into `korexcel`. The settings are not saved. Returns the page's path.
platform::result<std::string> ispis_priloga1(app::workspace& ws, std::string_view tip,
                                             bool samo_oznaceni);

}  // namespace payments
