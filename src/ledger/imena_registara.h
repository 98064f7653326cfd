// The names of the registers' codes as the ledger's prints and lists show
// them: the account's name from the chart of accounts, the unit's, the
// partner's display name and the budget position's.
//
// A print names the codes of thousands of postings; looking each up in its
// register would cost a search per cell. The names are read instead once
// per register, the first time one of its codes is asked for, and kept for
// the life of the object (one print or one window), so a print sees the
// registers as they stood when it began.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/workspace.h"

namespace ledger {

class imena_registara {
 public:
  explicit imena_registara(const app::workspace& ws) : ws_(ws) {}

  // The name of a code, empty for an empty code or one the register lacks
  // (also when the register is not open). Codes are compared whole, with
  // trailing blanks ignored; names come trimmed.
  const std::string& racun(std::string_view racun);        // `imerac` of `kpl`
  const std::string& jedinica(std::string_view soje);      // `poje` of `oje`
  const std::string& pozicija(std::string_view pozicija);  // `imepoz` of `poz`
  // The partner's `komitent`, then " /", `komitent1` and "/" when the second
  // name line is set.
  const std::string& komitent(std::string_view skom);
  // The partner's name `komitent` alone.
  const std::string& naziv_komitenta(std::string_view skom);
  // The partner's tax number as `kojioib` gives it: the payer's OIB
  // `pl_oib` when set, else the partner's `oib`; trimmed.
  const std::string& oib(std::string_view skom);

  // Whether the register holds the code (an empty code is in none).
  bool ima_racun(std::string_view racun) { return ima(kpl_, "kpl", racun); }
  bool ima_jedinicu(std::string_view soje) { return ima(oje_, "oje", soje); }
  bool ima_komitenta(std::string_view skom) { return ima(kom_, "kom", skom); }

  // Forgets what was read, so the next look-up reads the registers again
  // (after a record was added to one of them).
  void zaboravi() { kpl_ = oje_ = kom_ = poz_ = kom_naziv_ = kom_oib_ = std::nullopt; }

 private:
  using imena = std::optional<std::unordered_map<std::string, std::string>>;
  const std::string& ime(imena& cache, const char* alias, std::string_view code);
  bool ima(imena& cache, const char* alias, std::string_view code);
  void load(imena& cache, const char* alias);

  const app::workspace& ws_;
  // The partners' register fills all three in one reading.
  imena kpl_, oje_, kom_, poz_, kom_naziv_, kom_oib_;
};

}  // namespace ledger
