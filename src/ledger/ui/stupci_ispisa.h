// The ticks of the voucher print's columns (`korprintpromet*`), which the
// voucher print and the print of the vouchers of a range share: five in a
// row in a frame, each bound to its setting, so a choice is kept with all
// settings.
#pragma once

#include <vector>

#include "settings_record/record.h"

class QBoxLayout;
class QCheckBox;
class QWidget;

namespace ledger::ui {

// The frame of ticks under `into`; the position column only when
// `s_pozicijom`. `s` must outlive the ticks.
std::vector<QCheckBox*> dodaj_stupce(QWidget* parent, QBoxLayout* into, settings::record& s,
                                     bool s_pozicijom);

}  // namespace ledger::ui
