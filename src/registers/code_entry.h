// A code typed over a register's code cell: what it asks for, and the
// question before the code change it may start.
#pragma once

#include <string>
#include <string_view>

namespace registers {

// The question before a code change: "Zaista želite zamijeniti " + the old
// code + " sa " + the new one + "?", both trimmed.
std::string pitanje_zamjene(std::string_view stari, std::string_view novi);

// What a code typed over a register's code cell asks for.
enum class korak_zamjene {
  nista,        // emptied, or the same code again: the old code stays shown
  uz_pitanje,   // the code change, once `pitanje_zamjene` is answered yes
  bez_pitanja,  // the record had no code: nothing can refer to it
};

// The step for `novi`, as typed (blanks around it ignored), over `stari`,
// as stored. Trailing blanks never make another code; leading ones do
// only with `exact_codes` (the positions).
korak_zamjene zamjena_unosa(std::string_view stari, std::string_view novi, bool exact_codes);

}  // namespace registers
