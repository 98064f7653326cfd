// What the voucher windows share: the window helpers of app/ui by their
// names here, and the text of the posting entry that is not built yet.
#pragma once

#include <string>

#include "app/ui/button_row.h"
#include "app/ui/failure.h"
#include "app/ui/header_fields.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "settings/record.h"

namespace ledger::ui {

using app::ui::add_button;
using app::ui::button_of;
using app::ui::ok_x;
using app::ui::polje;
using app::ui::q;
using app::ui::red_oznacivanja;
using app::ui::s;
using app::ui::show_all;
using app::ui::show_failure;
using app::ui::upozori_na_godinu;

// The posting entry of an opened voucher when no posting window is part of
// the program yet.
std::string unos_stavki_kasnije(const settings::record& s);

}  // namespace ledger::ui
