// Adding an account (the dialog `novikpl`) and editing one in place (the
// chart grid's cells and its unit and position pickers).
//
// The number of an existing account is never changed here: that is the
// code change of kpl_zamjena.h, which rewrites every reference.
//
// Refusals come back as statuses whose message the window shows as it is
// (invalid_input, duplicate_key); any other kind is a failure for the error
// handler (ws.report).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/workspace.h"
#include "platform/status.h"

namespace registers {

// The fields of the new-account dialog (`m.racun`, `m.imerac`, `m.zbraja`,
// `m.komi`).
struct novi_racun {
  std::string racun;
  std::string imerac;
  bool zbraja = false;  // "program zbraja upisane iznose u saldo izvoda"
  bool komi = false;    // "dozvoljen upis komitenata"
};

// "OK" of `novikpl`. Adds the account with its number (blanks around it
// removed), name and the two ticks, no default unit or position and no
// deletion stamps; then appends the log line "KPL.NOVI" with the number
// and the name. Returns the new record's number.
// Refusals, after which the dialog stays open and nothing is written:
// - an empty number: invalid_input with an empty message (nothing to show);
// - a non-deleted account whose trimmed number equals it: duplicate_key
//   "Račun već postoji." (the window titles it "računski plan");
// - a number or name the table cannot hold (too long, a character without a
//   windows-1250 form): invalid_input naming the field.
// The chart's unique order refuses a number another workstation added in
// the meantime the same way.
platform::result<uint32_t> novikpl(const app::workspace& ws, const novi_racun& m);

// The fields of an account the grid edits in place; what is not set stays.
struct izmjena_racuna {
  std::optional<std::string> imerac;
  std::optional<std::string> soje;      // typed or picked, not checked against the units
  std::optional<std::string> pozicija;  // typed or picked, not checked against the positions
  std::optional<bool> zbraja;
  std::optional<bool> komi;
};

// Writes `m` into the non-deleted account `racun` at once; only the fields
// set are written, over what the table holds now. The names already copied
// onto postings stay as they are. not_found when no live account has the
// number; invalid_input for a text the field cannot hold (nothing written).
platform::status uredi(const app::workspace& ws, std::string_view racun, const izmjena_racuna& m);

}  // namespace registers
