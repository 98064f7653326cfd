// Windows that the register windows open but other parts of the program
// supply, by what they are for.
//
// The universal picker adds a missing record through its register's own
// new-record dialog (`novikpl`, `novioje`, `novikom`, `novipoz`, the new
// batch `novivrk`); the chart of accounts opens the postings window of an
// account (`promet1`). Each of those windows registers here when it is part
// of the program; until then the picker's "novi" is disabled for that
// register and the chart says the postings window comes later.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "registers/picker.h"

class QWidget;

namespace registers::ui {

// Opens the new-record dialog of a register modally over `parent`,
// prepared as the register's own "novi" prepares it (a proposed code for
// units, positions and partners), and returns the text of its code field
// when it closes, whether a record was added or not.
using novi_zapis = std::function<std::string(QWidget* parent, app::workspace& ws)>;

// Registers the dialog of `popis`; an empty function takes it out again.
void register_novi_zapis(izbor_popis popis, novi_zapis open);
// The dialog of `popis`; nullptr when none is part of the program.
const novi_zapis* find_novi_zapis(izbor_popis popis);

// The postings of one account, as the chart hands them to `promet1`.
struct prikaz_prometa {
  std::string racun;   // the account number, trimmed (`m.racunot`)
  std::string imedok;  // the heading: the number padded to 10 characters, then the name
  // The non-deleted postings of the account in record order; their
  // positions 1, 2, 3 ... are the running numbers `rb1` of the window's
  // running balance.
  std::vector<uint32_t> stavke;
};

using promet1_opener =
    std::function<void(QWidget* parent, app::workspace& ws, const prikaz_prometa& p)>;

// Registers the postings window of an account; an empty function takes it
// out again.
void register_promet1(promet1_opener open);
const promet1_opener* find_promet1();

}  // namespace registers::ui
