// The windows of the partners, units and budget positions that the main
// menu opens ("kom", "oje", "poz"), their new-record dialogs for the
// universal picker, and the postings windows those registers hand their
// postings to.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "registers/ui/support.h"

class QWidget;

namespace registers::ui {

// The postings of one partner, unit or position, as its register hands
// them to its postings window (`promet11`, `prometoj`, `promet2`).
struct prikaz_stavki {
  std::string sifra;   // the code, trimmed
  std::string imedok;  // the heading
  // The postings in the order of the window; their positions 1, 2, 3 ...
  // are the running numbers `rb1` of its running balance.
  std::vector<uint32_t> stavke;
};

using promet_opener =
    std::function<void(QWidget* parent, app::workspace& ws, const prikaz_stavki& p)>;

// Registers the postings window named `window` ("promet11", "prometoj",
// "promet2"); an empty function takes it out again. Until one is part of
// the program, its register's "promet" says it comes later.
void register_promet_prozor(const std::string& window, promet_opener open);
const promet_opener* find_promet_prozor(const std::string& window);

}  // namespace registers::ui
