/*
 * Words the notice that posting entry comes later, for a "nalog" or a "temeljnica" as the settings
 * decide.
 */
#include "ledger/ui/support.h"

#include "app/ui/later.h"
#include "ledger/tem.h"

namespace ledger::ui {

std::string unos_stavki_kasnije(const settings::record& s) {
  return app::ui::dolazi_kasnije(std::string("Unos stavki ") +
                                 (nalog(s) ? "naloga" : "temeljnice"));
}

}  // namespace ledger::ui
